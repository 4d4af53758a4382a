/*
 * Shows a dialog with three boxes that resize another window and zoom its table while the user
 * types. Each change is read, checked against its range and applied at once; the settings file is
 * written only by the save button, after all three boxes pass. Text that does not read is passed
 * over during typing, since a half-typed figure is normal there, and is named only on saving.
 */
#include "personnel/window_size_window.h"

#include <QWidget>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "core/typed_figure.h"
#include "personnel/personnel_dialogs.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/ini/ini_file.h"

namespace personnel {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr char kWidthBox[] = "宽度框";
constexpr char kHeightBox[] = "高度框";
constexpr char kZoomBox[] = "比例框";
constexpr int kShortestSide = 10, kLongestSide = 10000;
// The zoom of the table, in percent, as the card view holds it.
constexpr int kLeastZoom = 10, kMostZoom = 400;

// The zoom typed; none when it does not read as a percentage the table takes.
std::optional<double> TypedZoom(const std::string& text) { return core::ReadTypedFigure(text, kLeastZoom, kMostZoom); }

// Why the boxes cannot be kept: the first that does not read, named with its text; "" when all do.
std::string WindowSizeRefusal(const WindowSizeTexts& texts) {
  // The order of the entries decides which box is named when several are wrong. The texts are held
  // by pointer, so `texts` is not copied.
  for (const auto& [name, text, low, high] : {std::tuple{"窗口宽度", &texts.width, kShortestSide, kLongestSide},
                                              std::tuple{"窗口高度", &texts.height, kShortestSide, kLongestSide},
                                              std::tuple{"表格缩放", &texts.zoom, kLeastZoom, kMostZoom}})
    if (std::string why = core::FigureRefusal(name, *text, low, high); !why.empty()) return why;
  return {};
}

platform::forms::FormDefinition WindowSizeWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kWindowSizeCaption;
  d.caption = kWindowSizeCaption;
  d.width = 300;
  d.height = 190;
  const ControlAdder add(d);
  const char* const labels[] = {"窗口宽度", "窗口高度", "表格缩放"};
  const char* const boxes[] = {kWidthBox, kHeightBox, kZoomBox};
  // Rows are 36 pixels apart, at y 20, 56 and 92. Each label takes its box's name with "标签" added,
  // which keeps control names distinct.
  for (int i = 0; i < 3; ++i) {
    add(std::string(boxes[i]) + "标签", ControlKind::Label, 20, 20 + 36 * i, 80, 24, {{"text", labels[i]}});
    add(boxes[i], ControlKind::Edit, 100, 20 + 36 * i, 160, 24, {{"input", "decimal"}});
  }
  add("按钮1", ControlKind::Button, 180, 134, 80, 30, {{"text", "保存"}});
  return d;
}

}  // namespace

// Each member's initial value serves as the fallback for its own key, so the defaults stand only
// in the struct.
WindowSizeTexts ReadWindowSize(const std::string& settingsPath, const std::string& windowCaption) {
  WindowSizeTexts texts;
  texts.width = platform::IniRead(settingsPath, windowCaption, "宽度", texts.width);
  texts.height = platform::IniRead(settingsPath, windowCaption, "高度", texts.height);
  texts.zoom = platform::IniRead(settingsPath, windowCaption, "比例", texts.zoom);
  return texts;
}

// The writes stop at the first failure; values written before it stay in the file.
bool WriteWindowSize(const std::string& settingsPath, const std::string& windowCaption, const WindowSizeTexts& texts) {
  return platform::IniWrite(settingsPath, windowCaption, "宽度", texts.width) &&
         platform::IniWrite(settingsPath, windowCaption, "高度", texts.height) &&
         platform::IniWrite(settingsPath, windowCaption, "比例", texts.zoom);
}

std::optional<int> WindowLength(const std::string& text) {
  const std::optional<double> length = core::ReadTypedFigure(text, kShortestSide, kLongestSide);
  if (!length) return std::nullopt;
  // Rounds to the nearest pixel, so 800.6 becomes 801; a figure within the limits stays within
  // them, as both are whole numbers.
  return static_cast<int>(std::lround(*length));
}

// With a window of 800 by 600 and the table at y 50, the table becomes 768 wide (16 off each side)
// and 534 high (50 above, 16 below). The lower limit of 1 keeps the size positive in a very small
// window.
void LayOutSizedTable(Form& window, const std::string& table) {
  QWidget* w = window.Window();
  QWidget* t = window.Control(table);
  if (!w || !t) return;
  window.Move(table, 16, t->y(), std::max(w->width() - 32, 1), std::max(w->height() - t->y() - 16, 1));
}

// The handlers copy `target` and the path, so the caller's struct may go, but the window it points
// to must live as long as the dialog.
void OpenWindowSizeDialog(const std::string& settingsPath, const WindowSizeTarget& target) {
  if (!target.window) return;
  auto* form = new Form(WindowSizeWindowDefinition());
  // The caption is read once, so loading and saving use the same section even if the caption
  // changes meanwhile.
  const std::string section = target.window->Caption();
  const auto zoom = [form, target] {
    const std::optional<double> zoom = TypedZoom(form->Text(kZoomBox));
    if (target.zoom && zoom) target.zoom(*zoom);
  };
  // Changes one side and keeps the other at the window's present size, not at what its box says.
  // The table is laid out after the resize because its size is worked out from the window's, and
  // the zoom is applied last, to the table at its new size.
  const auto resize = [form, target, zoom](bool width) {
    const std::optional<int> length = WindowLength(form->Text(width ? kWidthBox : kHeightBox));
    QWidget* w = target.window->Window();
    if (!length || !w) return;
    w->resize(width ? *length : w->width(), width ? w->height() : *length);
    LayOutSizedTable(*target.window, target.table);
    zoom();
  };
  // The stored texts are shown unchecked; one that does not read stays visible until saving
  // refuses it.
  form->On("", EventKind::Created, [form, settingsPath, section](Event&) {
    const WindowSizeTexts texts = ReadWindowSize(settingsPath, section);
    form->SetText(kWidthBox, texts.width);
    form->SetText(kHeightBox, texts.height);
    form->SetText(kZoomBox, texts.zoom);
  });
  form->On(kWidthBox, EventKind::Change, [resize](Event&) { resize(true); });
  form->On(kHeightBox, EventKind::Change, [resize](Event&) { resize(false); });
  form->On(kZoomBox, EventKind::Change, [zoom](Event&) { zoom(); });
  form->On("按钮1", EventKind::Click, [form, settingsPath, section](Event&) {
    // The texts are kept as typed, not as rounded figures: "1,200" is stored with its comma and
    // read by the same rules next time.
    const WindowSizeTexts texts{form->Text(kWidthBox), form->Text(kHeightBox), form->Text(kZoomBox)};
    if (const std::string why = WindowSizeRefusal(texts); !why.empty()) {
      ShowPersonnelMessage(*form, why, 0);
      return;
    }
    ShowPersonnelMessage(*form, WriteWindowSize(settingsPath, section, texts) ? "保存完成" : "保存失败！", 0);
  });
  OpenPersonnelDialog(form, nullptr);
}

}  // namespace personnel
