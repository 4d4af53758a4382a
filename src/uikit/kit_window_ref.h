#pragma once
// KitWindowRef names a window for the code above the kit without a window
// handle: made from a form or from a kit window, it is what controls are
// created on, what message boxes are owned by, and what shows, hides,
// maximises and sizes the window. Inside the kit it converts to the handle.
#include <cstddef>
#include <string>

#include "platform/win/win.h"

namespace platform::forms {
class Form;
}

namespace uikit {

class DuiWindow;

class KitWindowRef {
 public:
  KitWindowRef() = default;  // no window
  KitWindowRef(std::nullptr_t) {}
  KitWindowRef(platform::win::HWND hwnd) : hwnd_(hwnd) {}
  KitWindowRef(const platform::forms::Form& form);
  KitWindowRef(const platform::forms::Form* form);
  // The window a DuiWindow is attached to (none before Attach).
  KitWindowRef(const DuiWindow& window);

  operator platform::win::HWND() const { return hwnd_; }
  explicit operator bool() const { return hwnd_ != nullptr; }

  // The widget behind the window (for placement), null when there is none.
  QWidget* Widget() const;
  bool IsVisible() const;
  void Show() const;  // in the state it has (a minimised window stays minimised)
  void ShowNormal() const;
  void ShowMaximized() const;
  void Hide() const;
  bool IsMaximized() const;
  bool IsMinimized() const;
  // As the caption's maximise and restore buttons do (through the window's system commands).
  void Maximize() const;
  void Restore() const;
  void SetTitle(const std::string& text) const;
  int ClientWidth() const;
  int ClientHeight() const;

 private:
  platform::win::HWND hwnd_ = nullptr;
};

}  // namespace uikit
