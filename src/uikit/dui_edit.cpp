/*
 * Runs a one-line text box with a caret, a mouse selection and a password display. The text is
 * kept as GBK bytes, while the caret and the selection anchor count characters; measuring converts
 * these positions to units of the shown string. Layout must follow a change of text, because the
 * caret, selection and hit-testing code works from the extent it measures. Paint composes the box
 * into the host's frame, and the caret is drawn on top of the finished window, so it can be erased
 * by copying the frame back. Mouse messages set anchor and caret, and the control's timer blinks
 * the caret.
 */
#include "uikit/dui_edit.h"

#include <QString>
#include <algorithm>

#include "platform/text/gbk.h"
#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_edit_text.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr int kTextFormatFlags = 0x1000 | 0x800;   // one line, trailing spaces measured
constexpr ColorRef kSelectionColour = 0x00FF8800;  // RGB(0, 136, 255)

// The text is drawn and hit-tested inside the box's frame.
KitRect TextAreaOf(const KitRect& rect) { return KitRect{rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4}; }

}  // namespace

DuiEdit::~DuiEdit() { ReleaseResources(); }

// Runs on WM_DESTROY and again in the destructor; the pen and brush are set to null so that the
// second run skips them.
void DuiEdit::ReleaseResources() {
  if (caretPen_) GdipDeletePen(caretPen_);
  if (textBrush_) GdipDeleteBrush(textBrush_);
  caretPen_ = nullptr;
  textBrush_ = nullptr;
  font_.Release();
  format_.Delete();
}

int DuiEdit::Create(KitWindowRef host, const std::string& text, int x, int y, int width, int height,
                    const EditOptions& options) {
  font_.Build(Kit(), options.Font);
  const Argb textColour = options.TextColour.value_or(ColorToArgb(0, 230));
  background_ = options.BackgroundColour.value_or(ColorToArgb(0xFFFFFF, 160));
  passwordChar_ = platform::ToGbk(options.PasswordCharacter.value_or("*"));
  format_.CreateGenericTypographic();
  formatFirstFlags_ = options.Wrap.value_or(false) ? 0 : 0x1000;
  format_.SetFlags(formatFirstFlags_);
  format_.SetTrimming(0);
  format_.SetAlign(0);
  caretPen_ = CreatePen(ColorToArgb(0, 255), 1.0f);
  textBrush_ = CreateSolidBrush(textColour);
  text_ = platform::ToGbk(text);
  // The limit is applied before anything is measured, so the layout matches the text that is kept.
  EnforceMaxLength();
  borderStyle_ = options.BorderStyle.value_or(1);
  mode_ = options.Mode.value_or(ModeNormal);
  const KitRect rect = MakeRect(float(x), float(y), float(width), float(height));
  textArea_ = TextAreaOf(rect);
  const bool enabled = options.Enabled.value_or(true);
  DuiControl::Create(host, rect, KindEdit, enabled ? 1 : 0, 1, IDC_IBEAM);
  caret_ = anchor_ = 0;
  scrollOffset_ = lineTop_ = lineHeight_ = 0;
  // Layout needs the host's graphics, which can be found only after DuiControl::Create has
  // attached the control.
  Layout(GetWindowIndex());
  caretX_ = textArea_.x;
  if (enabled) Redraw();
  return GetId();
}

std::string DuiEdit::Text(std::optional<std::string> text) {
  if (text) {
    text_ = platform::ToGbk(*text);
    selected_.clear();
    EnforceMaxLength();
    // Caret, anchor and scroll go back to the start, since their old values may lie beyond the end
    // of the new text.
    caret_ = anchor_ = 0;
    scrollOffset_ = lineTop_ = lineHeight_ = 0;
    Layout(GetWindowIndex());
    Redraw();
  }
  return platform::FromGbk(text_);
}

void DuiEdit::SelectAll() {
  anchor_ = 0;
  caret_ = Count();
  selected_ = text_;
  Redraw();
}

void DuiEdit::SetTextColour(Argb colour) {
  if (textBrush_) GdipDeleteBrush(textBrush_);
  textBrush_ = CreateSolidBrush(colour);
  Redraw();
}

// The text, its caret and its selection travel with the box. The caret keeps
// its place in the text; a box that became wider or narrower scrolls again
// from the left until the caret is in view.
void DuiEdit::Moved() {
  // The caret's distance from the start of the text is taken before the area and the scroll
  // change. With the caret at 60, the area at 12 and a scroll of -20 it is 60 - 12 + 20 = 68.
  const float caretInText = caretX_ - textArea_.x - scrollOffset_;
  const KitRect area = TextAreaOf(GetRect());
  if (area.width != textArea_.width) scrollOffset_ = 0;
  textArea_ = area;
  Layout(GetWindowIndex());
  ScrollToCaret(textArea_.x + caretInText + scrollOffset_);
  // ScrollToCaret changes only the offset, so the caret is worked out again from it.
  caretX_ = textArea_.x + caretInText + scrollOffset_;
}

int DuiEdit::Mode(std::optional<int> mode) { return mode ? (mode_ = *mode) : mode_; }
int DuiEdit::MaxLength(std::optional<int> bytes) { return bytes ? (maxLength_ = *bytes) : maxLength_; }
std::string DuiEdit::SelectedText() const { return platform::FromGbk(selected_); }

int DuiEdit::Count() const { return CharCount(text_); }

std::string DuiEdit::ShownGbk() const {
  if (mode_ != ModePassword) return text_;
  std::string shown;
  for (std::size_t i = 0; i < text_.size(); ++i) shown += passwordChar_;
  return shown;
}

std::string DuiEdit::ShownText() const { return platform::FromGbk(ShownGbk()); }

// Turns a character position into an index in the shown string. In password mode with "*", a
// one-byte character followed by a two-byte one shows three stars, so position 2 becomes unit 3.
int DuiEdit::UnitOf(int position) const {
  if (mode_ != ModePassword) return position;
  // Each byte of the text shows one password character.
  const int units = int(QString::fromStdString(platform::FromGbk(passwordChar_)).size());
  return ByteOffsetOfPosition(text_, position) * units;
}

// Null while the control has no host; measuring then fails, and Layout keeps the extent it had.
GpGraphics* DuiEdit::Graphics() const {
  const DuiWindowRecord* record = HostRecord();
  return record ? record->FrameGraphics : nullptr;
}

// Called before both measuring and drawing, because the two must use the same settings for the
// caret to fall between the drawn characters. With no hotkey prefix, an "&" is shown as typed.
void DuiEdit::SetTextFormat() {
  format_.SetFlags(kTextFormatFlags);
  format_.SetAlign(0);
  format_.SetTrimming(0);
  format_.SetHotkeyPrefix(0);
}

// Gives the box of the characters from one position up to, but not including, the other, relative
// to the text's start and without scroll. A range past the end fails, so the character at Count()
// cannot be measured.
bool DuiEdit::MeasurePositions(int from, int to, KitRect& box) const {
  GpGraphics* g = Graphics();
  if (!g || from < 0 || to > Count() || from > to) return false;
  const CharacterRange range{UnitOf(from), UnitOf(to) - UnitOf(from)};
  GdipSetStringFormatMeasurableCharacterRanges(format_.Handle(), 1, &range);
  GpRegion* region = nullptr;
  GdipCreateRegion(&region);
  const RectF layout{textExtent_.x, textExtent_.y, textExtent_.width, textExtent_.height};
  bool ok = GdipMeasureCharacterRanges(g, ShownText(), -1, font_.Get(), layout, format_.Handle(), 1, &region) == Ok;
  RectF bounds{};
  if (ok) ok = GdipGetRegionBounds(region, g, &bounds) == Ok;
  GdipDeleteRegion(region);
  if (ok) box = KitRect{bounds.X, bounds.Y, bounds.Width, bounds.Height};
  return ok;
}

// Measures the text and centres the line in the area: an area at 12 with height 20 and a line of
// 15 gives 12 + (20 - 15 + 1) / 2 = 15. Empty text has no extent to use, so the font height gives
// the caret its size.
float DuiEdit::Layout(int) {
  doubleByteCount_ = CountDoubleByteChars(text_);
  GpGraphics* g = Graphics();
  if (!text_.empty()) {
    SetTextFormat();
    KitRect extent;
    if (g && MeasureString(g, ShownText(), font_.Get(), format_.Handle(), KitRect{}, extent)) textExtent_ = extent;
    lineHeight_ = textExtent_.height;
  } else {
    REAL height = 0;
    if (g && font_.Get()) GdipGetFontHeight(font_.Get(), g, &height);
    lineHeight_ = height;
    caretX_ = textArea_.x;
  }
  lineTop_ = textArea_.y + (textArea_.height - lineHeight_ + 1) / 2;
  return lineTop_;
}

KitRect DuiEdit::SelectionRect() const {
  KitRect box;
  // The anchor may lie after the caret when the mouse was dragged to the left, so the ends are put
  // in order first.
  if (!MeasurePositions(std::min(anchor_, caret_), std::max(anchor_, caret_), box)) return KitRect{};
  return KitRect{textArea_.x + box.x + scrollOffset_, lineTop_ - 2, box.width, lineHeight_ + 3};
}

void DuiEdit::Paint(int windowIndex, int controlIndex, int paintFlag) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const KitRect rect = GetRect();
  PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, 0, paintFlag);
  GpGraphics* g = record->FrameGraphics;
  if (background_ != 0) FillRect(g, rect, background_);
  if (borderStyle_ != 0) DrawBorder(g, rect, std::uint32_t(borderStyle_));
  if (onPaint_) {
    // A copy is called, so the routine may replace onPaint_ while it runs.
    const PaintRoutine routine = onPaint_;
    routine(windowIndex, controlIndex);
  }
  SetTextFormat();
  {
    // The inner block ends the life of the clip object before the paint is completed. The
    // selection is filled before the text so that the characters stay on top of it.
    const ClipWithin text(g);
    SetClipRect(g, textArea_, CombineIntersect);
    if (!text_.empty()) FillRect(g, SelectionRect(), ColorToArgb(kSelectionColour, 155));
    const RectF layout{textArea_.x + scrollOffset_, lineTop_, textExtent_.width, lineHeight_};
    GdipDrawString(g, ShownText(), -1, font_.Get(), &layout, format_.Handle(), textBrush_);
  }
  CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 0, paintFlag, 1);
  // The present covered the caret; a focused box shows it again at once
  // instead of leaving it off until the next blink.
  if (caretDrawn_ && HasFocus()) DrawCaret(windowIndex, true);
}

// The caret is never drawn into the frame, so hiding it copies one pixel column back from there.
// While caretShown_ is false the call does nothing at all, not even erase.
void DuiEdit::DrawCaret(int windowIndex, bool show) {
  if (!caretShown_) return;
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const int x = Trunc(caretX_), top = Trunc(lineTop_), height = Trunc(lineHeight_);
  if (!record->IsLayered()) {
    if (show) {
      GpGraphics* g = nullptr;
      if (GdipCreateFromHDC(record->WindowDC, &g) == Ok) {
        GdipDrawLine(g, caretPen_, float(x), float(top), float(x), float(top + height));
        GdipDeleteGraphics(g);
      }
    } else {
      BitBlt(record->WindowDC, x, top, 1, height + 1, record->FrameDC, x, top, SRCCOPY);
    }
  } else {
    if (show) {
      GdipDrawLine(record->LayerGraphics, caretPen_, float(x), float(top), float(x), float(top + height - 2));
    } else {
      BitBlt(record->LayerDC, x, top, 1, height + 1, record->FrameDC, x, top, SRCCOPY);
    }
    PresentLayeredWindow(record->Hwnd, record->LayerDC, record->WindowWidth(), record->WindowHeight());
  }
  caretDrawn_ = show;
}

// Shifts the text just far enough to show the given x. With an area at 12 of width 100 and a text
// of width 150, a caret at 130 scrolls by -18; the offset stays between -50 and 0. Text that fits
// is not scrolled.
void DuiEdit::ScrollToCaret(float caretX) {
  const float overflow = textExtent_.width - textArea_.width;
  if (overflow <= 0) return;
  if (caretX > textArea_.x + textArea_.width + kKitTolerance) {
    scrollOffset_ -= caretX - textArea_.x - textArea_.width;
    if (-scrollOffset_ > overflow) scrollOffset_ = -overflow;
  } else if (caretX < textArea_.x) {
    scrollOffset_ -= caretX - textArea_.x;
    if (scrollOffset_ > 0) scrollOffset_ = 0;
  }
}

// The offset scrolls by the new caret place, so one placement brings the
// caret into view.
bool DuiEdit::PlaceCaretAt(int windowIndex, float xInText) {
  // The old caret is erased before caretX_ changes, because the erase uses caretX_ to find its
  // column.
  DrawCaret(windowIndex, false);
  ScrollToCaret(textArea_.x + xInText + scrollOffset_);
  caretX_ = textArea_.x + xInText + scrollOffset_;
  DrawCaret(windowIndex, true);
  return true;
}

// Puts the caret at the left edge of the character at the position. For text that is not empty,
// the position Count() has no such character and fails; SetCaretAfter serves the end.
bool DuiEdit::SetCaretPos(int windowIndex, int position) {
  if (text_.empty()) {
    scrollOffset_ = 0;
    DrawCaret(windowIndex, false);
    caretX_ = textArea_.x;
    DrawCaret(windowIndex, true);
    return true;
  }
  SetTextFormat();
  KitRect box;
  if (!MeasurePositions(position, position + 1, box)) return false;
  return PlaceCaretAt(windowIndex, box.x);
}

// Uses the right edge of the character before the position, so it needs a position of at least 1.
bool DuiEdit::SetCaretAfter(int windowIndex, int position) {
  SetTextFormat();
  KitRect box;
  if (position <= 0 || !MeasurePositions(position - 1, position, box)) return false;
  return PlaceCaretAt(windowIndex, box.x + box.width);
}

bool DuiEdit::PlaceCaret(int windowIndex) {
  const int n = Count();
  if (caret_ == n && n > 0) return SetCaretAfter(windowIndex, caret_);
  return SetCaretPos(windowIndex, caret_);
}

// Finds the character position nearest the mouse, moves the caret there and returns it. For ten
// characters 80 wide in an area at 12, x = 42 guesses (42 - 12) / 8 = 3; that character spans 36
// to 44, and x lies past its middle at 40, so the result is 4.
int DuiEdit::PositionFromCursor(int windowIndex) {
  const int n = Count();
  if (n == 0) {
    caretX_ = textArea_.x;
    return 0;
  }
  const float x = float(CursorInHost().x) - scrollOffset_;
  // First guess from the average character width; narrow text (average
  // below one pixel) starts from the first character.
  const int average = Trunc(textExtent_.width / float(n));
  int i = average > 0 ? Trunc((x - textArea_.x) / float(average)) : 0;
  // Double-byte characters can make the average width misleading, so a guess at or past the end is
  // moved back by their count.
  if (i >= n) i -= doubleByteCount_;
  SetTextFormat();
  KitRect box{};
  int lastStep = 0;
  // Walks one character at a time towards x. At i == n the measurement fails and ends the loop,
  // and a step past either end leaves i at n + 1 or -1 for the cases below.
  while (i >= 0 && i <= n) {
    KitRect measured;
    if (!MeasurePositions(i, i + 1, measured)) break;
    box = measured;
    const float left = textArea_.x + box.x, right = left + box.width;
    if (left <= x && x <= right) break;
    const int step = left > x ? -1 : 1;
    if (lastStep != 0 && step != lastStep) break;  // x lies in the gap between two characters
    lastStep = step;
    i += step;
  }
  if (i > n) {
    i = n;
    SetCaretAfter(windowIndex, n);
  } else if (i < 0) {
    i = 0;
    SetCaretPos(windowIndex, 0);
  } else {
    if (textArea_.x + box.x + box.width / 2 < x) {
      ++i;
      if (i > n) {
        SetCaretAfter(windowIndex, n);
        return n;
      }
    }
    i == n ? SetCaretAfter(windowIndex, i) : SetCaretPos(windowIndex, i);
  }
  const int before = i;
  // A caret still outside the area after scrolling moves one character back towards it, and the
  // clamp keeps the result within the text.
  if (caretX_ > textArea_.x + textArea_.width + kKitTolerance) {
    --i;
  } else if (caretX_ < textArea_.x) {
    ++i;
  }
  i = std::clamp(i, 0, n);
  if (i != before) i == n ? SetCaretAfter(windowIndex, i) : SetCaretPos(windowIndex, i);
  return i;
}

LRESULT DuiEdit::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex, int controlIndex,
                               int paintFlag) {
  switch (message) {
    case WM_DESTROY:
      ReleaseResources();
      caret_ = anchor_ = 0;
      scrollOffset_ = lineTop_ = lineHeight_ = 0;
      text_.clear();
      selected_.clear();
      return 0;
    case WM_CHAR: HandleKey(windowIndex, controlIndex, int(wParam), lParam, paintFlag); return 0;
    case WM_TIMER: {
      const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
      const bool focused = record && record->Owner && record->Owner->FocusIndex == controlIndex;
      // The timer ends itself here once the box has lost focus or its user data is not zero.
      if (!focused || UserData() != 0) {
        blinkCount_ = 0;
        KillTimer(host, wParam);
        blinkRunning_ = false;
      } else {
        ++blinkCount_;
        // Odd counts show the caret. A button press draws it and sets the count to 1, so the next
        // tick makes 2 and hides it.
        DrawCaret(windowIndex, (blinkCount_ & 1) != 0);
        blinkRunning_ = true;
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: doubleClick_ = true; return 0;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: OnMouse(message, lParam, windowIndex, controlIndex, paintFlag); return 0;
    default: return 0;
  }
}

void DuiEdit::OnMouse(UINT message, LPARAM lParam, int windowIndex, int controlIndex, int paintFlag) {
  // Non-zero user data makes the box ignore the mouse, but it is still painted.
  if (message != WM_PAINT && UserData() != 0) return;
  const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record || !record->Owner) return;
  const DuiWindow& host = *record->Owner;
  // During a drag only the caret end moves; the anchor stays where the button went down, and
  // selected_ is not updated until release. The caret is hidden so that only the selection shows.
  if (message == WM_MOUSEMOVE && host.PressedIndex == controlIndex) {
    caretShown_ = false;
    caret_ = PositionFromCursor(windowIndex);
    ScrollToCaret(caretX_);
    Paint(windowIndex, controlIndex, paintFlag);
    lastMessage_ = int(message);
    return;
  }
  // A message that repeats the last one handled is dropped, except for paints and the drag handled
  // above.
  if (message != WM_PAINT && int(message) == lastMessage_) return;
  caretShown_ = true;
  const int n = Count();
  switch (message) {
    case WM_PAINT:
      if (lParam == PaintOrdinary || lParam == PaintFocusLost) Paint(windowIndex, controlIndex, paintFlag);
      // blinkRunning_ becomes true at the first tick or at a press; from then on repaints leave
      // the running timer alone.
      if (host.FocusIndex == controlIndex && !blinkRunning_) {
        DrawCaret(windowIndex, true);
        StartTimer(Kit(), record->Hwnd, TimerId(), kBlinkInterval);
      }
      if (lParam == PaintFocusLost) {
        // The caret must be erased before caretShown_ is cleared, since DrawCaret ignores calls
        // after that.
        DrawCaret(windowIndex, false);
        caretShown_ = false;
        blinkRunning_ = false;
        KillTimer(record->Hwnd, TimerId());
      }
      break;
    case WM_LBUTTONDOWN:
      doubleClick_ = false;
      anchor_ = PositionFromCursor(windowIndex);
      blinkRunning_ = true;
      caretShown_ = true;
      DrawCaret(windowIndex, true);
      blinkCount_ = 1;
      StartTimer(Kit(), record->Hwnd, TimerId(), kBlinkInterval);
      break;
    case WM_LBUTTONUP:
      if (doubleClick_) {
        anchor_ = 0;
        caret_ = n;
        // Scrolls to the end of the text: a width of 150 in an area of 100 gives -50, while a
        // width of 60 gives 0.
        scrollOffset_ = std::min(0.0f, -(textExtent_.width - textArea_.width));
        SetCaretAfter(windowIndex, n);
      } else {
        caret_ = PositionFromCursor(windowIndex);
      }
      Paint(windowIndex, controlIndex, paintFlag);
      selected_ = TextBetweenPositions(text_, anchor_, caret_);
      break;
    default: break;
  }
  lastMessage_ = int(message);
}

}  // namespace uikit
