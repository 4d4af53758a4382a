/*
 * Finds and works title bar buttons of windows under test, which come in two kinds: a real Qt
 * button in the form layer's title bar, or one drawn by the kit. A drawn button is no widget, so
 * it is reached from the window to its kit group, then that group's registry, then the window's
 * record. Helpers that click or press a key process events before they return.
 */
#include "support/window_closing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <optional>
#include <string>

#include "core/program_lifetime.h"
#include "platform/forms/runtime.h"
#include "platform/win/win.h"
#include "support/kit_start.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_input.h"
#include "uikit/kit_instance.h"

namespace testsupport {

namespace {

// The form layer's own title bar names its close button so.
constexpr const char* kFormCaptionCloseButton = "formCaptionClose";

// A hidden button counts as none, which lets the callers go on to look for a drawn one.
QAbstractButton* FormCaptionClose(QWidget* window) {
  auto* button = window->findChild<QAbstractButton*>(kFormCaptionCloseButton);
  return button != nullptr && button->isVisible() ? button : nullptr;
}

}  // namespace

// The pointer is borrowed from the record's owner, which keeps the button; callers must not delete
// it or hold it beyond the window. Null comes back when the window has no kit group, no record or
// owner, or no button of that style.
const uikit::DuiCaptionButton* DrawnCaptionButton(QWidget* window, int style) {
  if (window == nullptr) return nullptr;
  const std::optional<core::KitGroup> group = KitGroupOfWindow(window);
  if (!group) return nullptr;
  const uikit::DuiWindowRegistry& registry = core::Kit(*group).Registry;
  const uikit::DuiWindowRecord* record =
      registry.At(registry.WindowIndexByHandle(platform::win::WindowFromWidget(window)));
  if (record == nullptr || record->Owner == nullptr) return nullptr;
  for (const auto& button : record->Owner->CaptionButtons)
    if (button && button->Style() == style) return button.get();
  return nullptr;
}

// Gives the centre of the first button whose text equals `caption` exactly, in the coordinates
// GetRect uses. The centre is cut to whole numbers: x 10 and width 25 give 22.
std::optional<QPoint> DrawnButtonPlace(QWidget* window, const std::string& caption) {
  if (window == nullptr) return std::nullopt;
  const std::optional<core::KitGroup> group = KitGroupOfWindow(window);
  if (!group) return std::nullopt;
  const uikit::DuiWindowRegistry& registry = core::Kit(*group).Registry;
  const uikit::DuiWindowRecord* record =
      registry.At(registry.WindowIndexByHandle(platform::win::WindowFromWidget(window)));
  if (record == nullptr) return std::nullopt;
  for (const uikit::DuiControlRecord& control : record->Controls) {
    // The kind must be checked before the cast below, because static_cast does not verify what
    // Object points to.
    if (control.Kind != uikit::KindButton || control.Object == nullptr) continue;
    auto* button = static_cast<uikit::DuiButton*>(control.Object);
    if (button->Text() != caption) continue;
    const uikit::KitRect r = button->GetRect();
    return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
  }
  return std::nullopt;
}

bool HasCloseButton(QWidget* window) {
  return window != nullptr &&
         (FormCaptionClose(window) != nullptr || DrawnCaptionButton(window, uikit::CaptionClose) != nullptr);
}

// The form layer's button is tried first and the drawn one only without it; false means neither
// was found and nothing was clicked. `window` is not touched after the click, which may have
// closed it.
bool ClickCloseButton(QWidget* window) {
  if (window == nullptr) return false;
  if (QAbstractButton* button = FormCaptionClose(window)) {
    button->click();
  } else if (const uikit::DuiCaptionButton* drawn = DrawnCaptionButton(window, uikit::CaptionClose)) {
    uikit::SimulateClick(*drawn);
  } else {
    return false;
  }
  platform::forms::ProcessEvents();
  return true;
}

// Looks only for a drawn button, so a window without one gives false even if the form layer drew
// its title bar.
bool ClickMinimiseButton(QWidget* window) {
  const uikit::DuiCaptionButton* drawn = window ? DrawnCaptionButton(window, uikit::CaptionMinimize) : nullptr;
  if (drawn == nullptr) return false;
  uikit::SimulateClick(*drawn);
  platform::forms::ProcessEvents();
  return true;
}

// Takes the centre of the button's rectangle as DrawnButtonPlace does, so a test can aim its own
// mouse events there.
std::optional<QPoint> MinimiseButtonPlace(QWidget* window) {
  const uikit::DuiCaptionButton* drawn = window ? DrawnCaptionButton(window, uikit::CaptionMinimize) : nullptr;
  if (drawn == nullptr) return std::nullopt;
  const uikit::KitRect r = drawn->GetRect();
  return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
}

void PressEscape(QWidget* window) {
  if (window == nullptr) return;
  // The key goes to the child that has the window's focus, as a typed one would, or to the window
  // itself when no child has it. Sending directly means the window need not be the active one.
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  platform::forms::ProcessEvents();
}

}  // namespace testsupport
