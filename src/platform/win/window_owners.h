#pragma once
// Which of the program's windows belong to which. A window owns the windows made with it as
// their parent (forms given an owner, boxes and dialogs over it) and the top-level windows Qt
// shows as its transients (windows made with an owner handle); a manager keeps them above it,
// and on a bare server the program does.
#include <qwindowdefs.h>

#include <functional>
#include <vector>

class QObject;
class QWidget;
class QWindow;

namespace platform::win {

// Whether `window` is `owner` or belongs to it, through its parents or its transient parents.
bool BelongsTo(const QWidget* window, const QWidget* owner);

// The windows `owner` owns that `take` accepts, through its child windows and its transients,
// each followed by the ones it owns in turn (as far as `take` accepts them), so that raising
// them in this order leaves every window above its owner.
std::vector<QWidget*> OwnedWindows(const QWidget* owner, const std::function<bool(const QWidget*)>& take);

// The program's top-level widget that a Qt window, a native window or an event's receiver (a
// widget, or a top-level widget's Qt window) belongs to; null when none does.
QWidget* TopLevelOf(const QWindow* handle);
QWidget* TopLevelOf(WId id);
QWidget* TopLevelOf(QObject* receiver);

// Raises the window, then, without a window manager, the shown windows it owns above it: X
// stacks a raised window over everything, its owned windows included, and only a manager
// keeps them above their owner by itself.
void RaiseWithOwned(QWidget* window);

}  // namespace platform::win
