/*
 * Keeps one window handle, taken at construction, and passes calls on to the window layer with it,
 * so visibility and size are asked afresh each time and not cached.
 */
#include "uikit/kit_window_ref.h"

#include "platform/forms/form.h"
#include "uikit/dui_window.h"

using namespace platform::win;

namespace uikit {

KitWindowRef::KitWindowRef(const platform::forms::Form& form) : hwnd_(form.Handle()) {}

KitWindowRef::KitWindowRef(const platform::forms::Form* form) : hwnd_(form ? form->Handle() : nullptr) {}

// Copies the handle as it is now: without a record it stays null, and attaching the window later
// does not fill it in.
KitWindowRef::KitWindowRef(const DuiWindow& window) {
  if (const DuiWindowRecord* record = window.Record()) hwnd_ = record->Hwnd;
}

QWidget* KitWindowRef::Widget() const { return WidgetFromWindow(hwnd_); }

bool KitWindowRef::IsVisible() const { return IsWindowVisible(hwnd_) != FALSE; }

void KitWindowRef::Show() const { ShowWindow(hwnd_, SW_SHOW); }

void KitWindowRef::ShowNormal() const { ShowWindow(hwnd_, SW_SHOWNORMAL); }

void KitWindowRef::ShowMaximized() const { ShowWindow(hwnd_, SW_SHOWMAXIMIZED); }

void KitWindowRef::Hide() const { ShowWindow(hwnd_, SW_HIDE); }

bool KitWindowRef::IsMaximized() const { return IsZoomed(hwnd_) != FALSE; }

bool KitWindowRef::IsMinimized() const { return IsIconic(hwnd_) != FALSE; }

// Sent, not posted, so the window's procedure has handled the command before this returns.
void KitWindowRef::Maximize() const { SendMessage(hwnd_, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }

void KitWindowRef::Restore() const { SendMessage(hwnd_, WM_SYSCOMMAND, SC_RESTORE, 0); }

void KitWindowRef::SetTitle(const std::string& text) const { SetWindowText(hwnd_, text); }

int KitWindowRef::ClientWidth() const {
  RECT client{};
  // Client rectangles start at 0,0, so the right edge is the width: {0, 0, 320, 150} gives 320.
  return GetClientRect(hwnd_, &client) ? client.right : 0;
}

int KitWindowRef::ClientHeight() const {
  RECT client{};
  return GetClientRect(hwnd_, &client) ? client.bottom : 0;
}

}  // namespace uikit
