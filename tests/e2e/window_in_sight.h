#pragma once
// Whether a window stands where a user sees it, judged from the X server: the stacking of the
// program's windows and their rectangles on the screen, not Qt's idea of what is visible.
#include <string>
#include <vector>

#include "program/x_session.h"
#include "support/event_waits.h"

class QWidget;

namespace e2e {

// Why the window is out of a user's sight, one sentence a fault; empty when it is in sight:
// mapped and not minimised, stacked above its owner and above the main window, no other
// window of the program stacked above it over its rectangle, and inside the screen.
std::vector<std::string> WhyOutOfSight(const XSession& x, const QWidget* window, const QWidget* owner,
                                       const QWidget* mainWindow);

// The windows of the program that `window` owns and shows (the editor beside 科目设置,
// 财务单据 over the main window).
std::vector<QWidget*> OwnedShown(const QWidget* window);

// Why the windows `window` owns and shows are out of sight above it (WhyOutOfSight, each
// fault led by the window's title), once they have had `ms` milliseconds to come into
// sight; empty when all are in sight.
std::vector<std::string> OwnedOutOfSight(const XSession& x, const QWidget* window, const QWidget* mainWindow,
                                         int ms = testsupport::kWaitGuardMs);

}  // namespace e2e
