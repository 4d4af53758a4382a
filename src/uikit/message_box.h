#pragma once
// The kit's own modal message box: a small translucent popup kit window with
// an optional icon, the text in a wrapping label and up to three push buttons.
// It grows to fit its text, never past the screen's work area (the text wraps,
// and past the work area's height is cut with an ellipsis), borrows its owner's
// skin, disables the owner while it runs, has the keyboard while it shows (the
// window and widget that had it get it back) and returns the code of the button
// that closed it (1 when closed any other way). Every box has objects of its own, so a second box opened while
// one is showing leaves the first intact.
//
// The wait is a modal one: an installed modal handler (platform::forms, kind
// KitMessageBox) is asked once the box is visible. It may drive the box itself
// (ActiveMessageBox gives its window) or answer with a result code, which
// presses the button with that code (no such button: the box closes with 1).
//
// The box takes the look of the instance's group (message_box_look.h); the
// documents group's box beeps for an icon whatever beep says.
#include <functional>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "uikit/kit_window_ref.h"

namespace uikit {

class KitInstance;

// Result codes.
enum MessageBoxCode : int { MbConfirm = 0, MbCancel = 1, MbAbort = 2, MbRetry = 3, MbIgnore = 4, MbYes = 5, MbNo = 6 };

struct MessageBoxButtonDefinition {
  const char* Caption;
  int Code;
};
// The buttons of a set from right to left; none for a set outside 0..5.
std::vector<MessageBoxButtonDefinition> MessageBoxButtons(int buttonSet);

// Called once with (box window, width, height) after the box is built and
// before it shows.
using MessageBoxRoutine = std::function<void(platform::win::HWND, int, int)>;

int ShowMessageBox(KitInstance& kit, KitWindowRef owner, const std::string& text, int buttonSet = 0,
                   const std::string& title = "提示：", int iconType = 0, const MessageBoxRoutine& routine = {},
                   bool beep = true);

// The window of the innermost box of the kit instance that is showing, or null.
platform::win::HWND ActiveMessageBox(const KitInstance& kit);

}  // namespace uikit
