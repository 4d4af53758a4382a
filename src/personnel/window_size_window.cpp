#include "personnel/window_size_window.h"

#include <QWidget>
#include <cmath>

#include "personnel/personnel_dialogs.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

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
constexpr int kLongestSide = 10000;

platform::forms::FormDefinition WindowSizeWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kWindowSizeCaption;
  d.caption = kWindowSizeCaption;
  d.width = 300;
  d.height = 190;
  const ControlAdder add(d);
  const char* const labels[] = {"窗口宽度", "窗口高度", "表格缩放"};
  const char* const boxes[] = {kWidthBox, kHeightBox, kZoomBox};
  for (int i = 0; i < 3; ++i) {
    add(std::string(boxes[i]) + "标签", ControlKind::Label, 20, 20 + 36 * i, 80, 24, {{"text", labels[i]}});
    add(boxes[i], ControlKind::Edit, 100, 20 + 36 * i, 160, 24, {{"input", "decimal"}});
  }
  add("按钮1", ControlKind::Button, 180, 134, 80, 30, {{"text", "保存"}});
  return d;
}

}  // namespace

WindowSizeTexts ReadWindowSize(const std::string& settingsPath, const std::string& windowCaption) {
  WindowSizeTexts texts;
  texts.width = platform::IniRead(settingsPath, windowCaption, "宽度", texts.width);
  texts.height = platform::IniRead(settingsPath, windowCaption, "高度", texts.height);
  texts.zoom = platform::IniRead(settingsPath, windowCaption, "比例", texts.zoom);
  return texts;
}

bool WriteWindowSize(const std::string& settingsPath, const std::string& windowCaption, const WindowSizeTexts& texts) {
  return platform::IniWrite(settingsPath, windowCaption, "宽度", texts.width) &&
         platform::IniWrite(settingsPath, windowCaption, "高度", texts.height) &&
         platform::IniWrite(settingsPath, windowCaption, "比例", texts.zoom);
}

std::optional<int> WindowLength(const std::string& text) {
  const double v = platform::ToNumber(platform::Trim(text));
  if (!(v - 10 >= -0.0000001) || v > kLongestSide) return std::nullopt;
  return static_cast<int>(std::lround(v));
}

void LayOutSizedTable(Form& window, const std::string& table) {
  QWidget* w = window.Window();
  QWidget* t = window.Control(table);
  if (!w || !t) return;
  window.Move(table, 16, t->y(), std::max(w->width() - 32, 1), std::max(w->height() - t->y() - 16, 1));
}

void OpenWindowSizeDialog(const std::string& settingsPath, const WindowSizeTarget& target) {
  if (!target.window) return;
  auto* form = new Form(WindowSizeWindowDefinition());
  const std::string section = target.window->Caption();
  const auto zoom = [form, target] {
    if (target.zoom) target.zoom(platform::ToNumber(form->Text(kZoomBox)));
  };
  const auto resize = [form, target, zoom](bool width) {
    const std::optional<int> length = WindowLength(form->Text(width ? kWidthBox : kHeightBox));
    QWidget* w = target.window->Window();
    if (!length || !w) return;
    w->resize(width ? *length : w->width(), width ? w->height() : *length);
    LayOutSizedTable(*target.window, target.table);
    zoom();
  };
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
    const WindowSizeTexts texts{form->Text(kWidthBox), form->Text(kHeightBox), form->Text(kZoomBox)};
    ShowPersonnelMessage(*form, WriteWindowSize(settingsPath, section, texts) ? "保存完成" : "保存失败！", 0);
  });
  OpenPersonnelDialog(form, nullptr);
}

}  // namespace personnel
