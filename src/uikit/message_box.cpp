#include "uikit/message_box.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/forms/modal.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/modal_front.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/message_box_icons.h"
#include "uikit/message_box_look.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr char kIconProperty[] = "msg_wnd";
constexpr ColorRef kBoxTheme = 0xFF8800;
constexpr int kBoxWidth = 320, kBoxHeight = 150;

// The objects of one box.
struct MessageBoxSession {
  explicit MessageBoxSession(KitInstance& kit) : look(BoxLookOf(kit)), window(kit), label(kit) {
    for (auto& button : buttons) button = std::make_unique<DuiButton>(kit);
  }
  const MessageBoxLook& look;
  DuiWindow window;
  DuiLabel label;
  std::unique_ptr<DuiButton> buttons[3];  // right, middle, left
  HWND box = nullptr;
  HWND owner = nullptr;
  int result = MbCancel;
  KeyboardPlace keyboard;      // where the keyboard was as the box opened, given back as it goes
  QEventLoop* loop = nullptr;  // the box's wait, while it runs
  int width = 0, height = 0;   // the size the buttons were placed for
};

struct OpenBox {
  const KitInstance* kit;
  HWND box;
};
std::vector<OpenBox>& OpenBoxes() {
  static std::vector<OpenBox> boxes;
  return boxes;
}

void EnableOwner(const MessageBoxSession& session) {
  if (session.owner) EnableWindow(session.owner, TRUE);
}

// The box is answered and on its way out: keys typed at once after the answer (Return, then the
// next key) still reach it, and go on to the widget the keyboard goes back to.
void Answered(MessageBoxSession& session) { KeyboardLeaves(WidgetFromWindow(session.box), session.keyboard); }

void PaintMessageBoxFace(HWND hwnd, GpGraphics* g, int w, int h, float lineInset) {
  const ColorRef white = 0xFFFFFF;
  FillGradientRect(g, KitRect{5, 5, float(w - 10), 40.1f}, ColorToArgb(white, 1), ColorToArgb(white, 190), 1);
  FillGradientRect(g, KitRect{5, 44, float(w - 10), float(h - 84)}, ColorToArgb(white, 188), ColorToArgb(white, 240),
                   1);
  FillGradientRect(g, KitRect{5, float(h - 40), float(w - 10), 35}, ColorToArgb(white, 190), ColorToArgb(white, 1), 1);
  DrawLine(g, ColorToArgb(white, 210), lineInset, float(h - 40), float(w) - lineInset, float(h - 40));
  const int iconType = int(reinterpret_cast<std::intptr_t>(GetProp(hwnd, kIconProperty)));
  if (iconType == 0) return;
  DuiImage sprite;
  if (GpImage* image = sprite.LoadFromMemory(MessageBoxIconSpritePng()))
    GdipDrawImageRectRect(g, image, 30, 40, 40, 40, float(MessageBoxIconCellX(iconType)), 0, 40, 40, UnitPixel);
}

void PlaceMessageBoxButtons(MessageBoxSession& session, int w, int h) {
  // A hidden window hears of a size it already has once more when it shows.
  if (w == session.width && h == session.height) return;
  session.width = w;
  session.height = h;
  const MessageBoxLook& look = session.look;
  for (int i = 0; i < 3; ++i)
    if (session.buttons[i]->GetId() != 0) session.buttons[i]->Move(w - look.PlaceOffsets[i], h - look.PlaceBottom);
}

void ChooseButton(MessageBoxSession& session, DuiControl* button) {
  session.result = std::atoi(button->Tag().c_str());
  Answered(session);
  RemoveProp(session.box, kIconProperty);
  EnableOwner(session);
  PostMessage(session.box, WM_CLOSE, 0, 0);
}

// An owner that is a kit window with a skin lends the box a copy of it; the
// box window owns that copy alone and frees it when it goes.
// The owner's frame style as the box's own group sees it: a window of another
// group is not in its registry and counts as square (0).
int OwnerFrameStyle(const KitInstance& kit, HWND owner) {
  const DuiWindowRecord* record = kit.Registry.At(kit.Registry.WindowIndexByHandle(owner));
  return record && record->Owner ? record->Owner->FrameStyleValue : 0;
}

void BorrowOwnerSkin(MessageBoxSession& session) {
  auto* skin = reinterpret_cast<GpImage*>(SendMessage(session.owner, KitMsgGetSkinImage, 0, 0));
  const bool withTheme = session.look.BorrowThemeAndFrame;
  const auto theme = withTheme ? ColorRef(SendMessage(session.owner, KitMsgGetThemeColour, 0, 0)) : kBoxTheme;
  const int ownerFrameStyle = OwnerFrameStyle(session.window.Kit(), session.owner);
  if (!skin || ownerFrameStyle == 1) return;
  UINT w = 0, h = 0;
  PixelFormat format = PixelFormat32bppARGB;
  GdipGetImageWidth(skin, &w);
  GdipGetImageHeight(skin, &h);
  GdipGetImagePixelFormat(skin, &format);
  GpBitmap* copy = nullptr;
  if (GdipCloneBitmapAreaI(0, 0, int(w), int(h), format, reinterpret_cast<GpBitmap*>(skin), &copy) != Ok) return;
  session.window.Skin.Dispose();
  session.window.SkinImage(reinterpret_cast<GpImage*>(copy));
  // The documents box keeps its own theme colour over the borrowed skin
  // rather than sampling one from it.
  if (withTheme) session.window.FrameStyle(ownerFrameStyle, false);
  session.window.Compose(nullptr, theme);
}

// The screen's work area, where every box must fit, less this margin on each side.
constexpr int kWorkAreaMargin = 20;

RECT WorkArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// Grows the box and its label to the text, wrapped to the work area's width;
// a text taller than the work area is cut, its last shown line ending in an
// ellipsis, so that the buttons below it stay on the screen.
void FitText(KitInstance& kit, MessageBoxSession& session, const std::string& text, int& W, int& H, KitRect& label,
             LabelOptions& labelOptions) {
  const DuiWindowRecord* record = session.window.Record();
  if (!record) return;
  const RECT area = WorkArea();
  const float mx = float(W) - label.width, my = float(H) - label.height;
  const float widest = std::max(label.width, float(area.right - area.left - 2 * kWorkAreaMargin) - mx);
  const float tallest = std::max(label.height, float(area.bottom - area.top - 2 * kWorkAreaMargin) - my);
  KitRect bounds;
  if (!MeasureString(record->FrameGraphics, text, kit.DefaultKitFont, nullptr, KitRect{0, 0, widest, 0}, bounds))
    return;
  if (bounds.width > label.width) {
    W = Trunc(bounds.width + mx);
    label.width = bounds.width + 10;
  }
  if (bounds.height > tallest) {
    H = Trunc(tallest + my);
    label.height = tallest;
    labelOptions.Trimming = StringTrimmingEllipsisCharacter;
    labelOptions.FormatFlags |= StringFormatFlagsLineLimit;  // no half line above the ellipsis
  } else if (bounds.height > label.height) {
    H = Trunc(bounds.height + my);
    label.height = bounds.height + 5;
  }
  if (30 - bounds.height > kKitTolerance) label.y += 4;
  if (W == kBoxWidth && H == kBoxHeight) return;
  MoveWindow(session.box, area.left + (area.right - area.left - W) / 2, area.top + (area.bottom - area.top - H) / 2, W,
             H, FALSE);
  // The box is still hidden, and a hidden window hears of its new size only
  // when it shows; the kit window must know it now, before anything presents.
  SendMessage(session.box, WM_SIZE, 0, MAKELPARAM(W, H));
}

void ConnectCallbacks(MessageBoxSession& session) {
  session.window.SetOnClick([&session](const KitControlEvent& event) {
    if (event.Kind == KindCaptionButton) {
      Answered(session);
      EnableOwner(session);  // the caption button closes the box itself
    } else if (event.Kind == KindButton && event.Control) {
      ChooseButton(session, event.Control);
    }
  });
  if (!session.look.EscAlwaysCloses)
    session.window.SetOnKeyDown([&session](const KitKeyEvent& event) {
      if (event.Key != VK_ESCAPE) return false;
      Answered(session);
      EnableOwner(session);
      PostMessage(session.box, WM_CLOSE, 0, 0);
      return true;
    });
  // Alt+F4 closes the box as the system menu's close does; so does Esc in
  // boxes that close on it with or without a focused button.
  // The wait ends when the box goes, however it goes.
  session.window.SetMessageHook([&session](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_DESTROY && session.loop) session.loop->quit();
    if ((message == WM_SYSKEYDOWN && wParam == WPARAM(VK_F4)) ||
        (session.look.EscAlwaysCloses && message == WM_KEYDOWN && wParam == WPARAM(VK_ESCAPE))) {
      PostMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    }
    return -1;
  });
}

// Lets the modal handler answer or drive the box.
void AskHandler(MessageBoxSession& session, const std::string& text, const std::string& title, int buttonSet) {
  platform::forms::ModalRequest request;
  request.kind = platform::forms::ModalKind::KitMessageBox;
  request.text = text;
  request.title = title;
  request.style = buttonSet;
  for (const MessageBoxButtonDefinition& definition : MessageBoxButtons(buttonSet))
    request.choices.push_back(definition.Caption);
  request.owner = session.owner ? WidgetFromWindow(session.owner) : nullptr;
  const std::optional<platform::forms::ModalAnswer> answer = platform::forms::AskModalHandler(request);
  if (!answer) return;
  // What the handler did to the box (keys, clicks) takes effect first.
  QCoreApplication::processEvents();
  if (!IsWindow(session.box)) return;
  for (auto& button : session.buttons)
    if (button->GetId() != 0 && std::atoi(button->Tag().c_str()) == answer->button) {
      ChooseButton(session, button.get());
      return;
    }
  PostMessage(session.box, WM_CLOSE, 0, 0);
}

// The box's own loop. A WM_QUIT belongs to the loop that waits for it, so
// none can end this one early or be used up by it. A program exit ends every
// running loop, this one included, and the box goes with it.
void RunModalLoop(MessageBoxSession& session) {
  if (!IsWindow(session.box)) return;
  QEventLoop loop;
  session.loop = &loop;
  loop.exec();
  session.loop = nullptr;
  if (IsWindow(session.box)) DestroyWindow(session.box);
}

}  // namespace

std::vector<MessageBoxButtonDefinition> MessageBoxButtons(int buttonSet) {
  switch (buttonSet) {
    case 0: return {{"确认", MbConfirm}};
    case 1: return {{"取消", MbCancel}, {"确认", MbConfirm}};
    case 2: return {{"放弃", MbAbort}, {"重试", MbRetry}, {"忽略", MbIgnore}};
    case 3: return {{"取消", MbCancel}, {"否", MbNo}, {"是", MbYes}};
    case 4: return {{"否", MbNo}, {"是", MbYes}};
    case 5: return {{"取消", MbCancel}, {"重试", MbRetry}};
    default: return {};
  }
}

HWND ActiveMessageBox(const KitInstance& kit) {
  const auto& boxes = OpenBoxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    if (it->kit == &kit) return it->box;
  return nullptr;
}

int ShowMessageBox(KitInstance& kit, KitWindowRef ownerWindow, const std::string& text, int buttonSet,
                   const std::string& title, int iconType, const MessageBoxRoutine& routine, bool beep) {
  const HWND owner = ownerWindow;
  // The box takes the keyboard while it shows and gives it back where it was.
  const KeyboardPlace keyboard = KeyboardPlace::Now();
  auto session = std::make_unique<MessageBoxSession>(kit);
  session->keyboard = keyboard;
  session->owner = owner;
  int W = kBoxWidth, H = kBoxHeight;
  KitRect label =
      iconType != 0 ? KitRect{85, 43, float(W - 120), float(H - 100)} : KitRect{30, 43, float(W - 60), float(H - 100)};
  const MessageBoxLook& look = session->look;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  session->box = CreateWindowEx(WS_EX_TOPMOST | WS_EX_APPWINDOW, kit.Settings().MessageBoxClass.c_str(), title.c_str(),
                                look.Style, (sw - W) / 2, (sh - H) / 2, W, H, owner, nullptr, nullptr, nullptr);
  if (!session->box) return MbCancel;
  const HWND box = session->box;
  if (owner && look.CopyOwnerIcon)
    if (HICON icon = WindowIcon(kit, owner)) SendMessage(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SetProp(box, kIconProperty, reinterpret_cast<HANDLE>(std::intptr_t(iconType)));

  DuiWindow& window = session->window;
  MessageBoxSession& s = *session;
  window.SetOnPaintBackground(
      [box, inset = look.LineInset](GpGraphics* g, int w, int h) { PaintMessageBoxFace(box, g, w, h, inset); });
  window.SetOnSized([&s](int w, int h) { PlaceMessageBoxButtons(s, w, h); });
  AttachOptions options;
  options.ThemeColour = kBoxTheme;
  options.CaptionFlags = CaptionTitle | CaptionClose;
  options.Alpha = 170;
  options.StretchSkin = look.StretchSkin;
  options.AnimateControls = 0;
  options.FixedSize = true;
  window.Attach(box, {}, options);
  ConnectCallbacks(s);

  LabelOptions labelOptions;
  labelOptions.TextColour = ColorToArgb(0x000000, 210);
  labelOptions.Alignment = 0;
  labelOptions.FormatFlags = StringFormatFlagsMeasureTrailingSpaces;
  FitText(kit, s, text, W, H, label, labelOptions);
  if (owner) BorrowOwnerSkin(s);

  s.width = W;
  s.height = H;
  const std::vector<MessageBoxButtonDefinition> definitions = MessageBoxButtons(buttonSet);
  for (size_t i = 0; i < definitions.size(); ++i) {
    s.buttons[i]->Create(box, definitions[i].Caption, W - look.CreateOffsets[i], H - look.CreateBottom, 70, 24);
    s.buttons[i]->Tag(std::to_string(definitions[i].Code));
  }
  s.label.Create(box, text, Trunc(label.x), Trunc(label.y), Trunc(label.width), Trunc(label.height), labelOptions);

  if (routine) routine(box, W, H);
  if (iconType != 0 && (beep || look.BeepAlways)) MessageBeep(UINT(iconType));
  if (!definitions.empty()) window.SetFocusControl(s.buttons[0]->GetId());
  ShowWindow(box, SW_SHOWNORMAL);
  if (owner) EnableWindow(owner, FALSE);
  SetForegroundWindow(box);

  OpenBoxes().push_back(OpenBox{&kit, box});
  {
    // Not only its owner: the whole program waits for the answer.
    const ModalInFront front(WidgetFromWindow(box));
    AskHandler(s, text, title, buttonSet);
    RunModalLoop(s);
  }
  auto& boxes = OpenBoxes();
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [box](const OpenBox& b) { return b.box == box; }),
              boxes.end());
  EnableOwner(s);
  if (!keyboard.GiveBack() && owner && IsWindow(owner)) SetForegroundWindow(owner);
  return s.result;
}

}  // namespace uikit
