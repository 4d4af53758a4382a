/*
 * Judges whether a window can be seen from one snapshot of the X server's stacking list, which
 * runs from bottom to top. OwnedOutOfSight collects a window's owned windows through OwnedShown,
 * puts each through WhyOutOfSight, and repeats both while faults remain and time is left. Faults
 * are gathered as text, so an empty list means success.
 */
#include "window_in_sight.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/win/window_owners.h"
#include "program/x_session.h"
#include "screen_checks.h"

namespace e2e {

namespace {

// The created flag is tested first because winId() would otherwise create a native window for a
// widget that has none yet.
bool OfTheProgram(unsigned long id) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
    return window->testAttribute(Qt::WA_WState_Created) && window->winId() == id;
  });
}

QRect RectOf(const TopWindow& window) { return QRect(window.x, window.y, window.width, window.height); }

std::string Named(const TopWindow& window) { return "\"" + window.title + "\""; }

}  // namespace

std::vector<std::string> WhyOutOfSight(const XSession& x, const QWidget* window, const QWidget* owner,
                                       const QWidget* mainWindow) {
  std::vector<std::string> faults;
  const std::vector<TopWindow> stacked = x.StackedWindows();
  auto placeOf = [&](const QWidget* widget) {
    for (std::size_t i = 0; i < stacked.size(); ++i)
      if (widget && stacked[i].id == widget->winId()) return int(i);
    return -1;
  };
  const int place = placeOf(window);
  // Returns at once, since the checks below index the stack with this place.
  if (place < 0) return {"it is not mapped on the screen"};
  if (x.WindowManagerRuns() && x.Iconic(window->winId())) faults.push_back("the window manager has it minimised");
  for (const QWidget* below : {owner, mainWindow}) {
    if (!below || below == window) continue;
    // An owner or main window that is not mapped gets -1, which is never greater than a valid
    // place, so it adds no fault.
    const int belowPlace = placeOf(below);
    if (belowPlace > place)
      faults.push_back("it is stacked below " + std::string(below == mainWindow ? "the main window " : "its owner ") +
                       Named(stacked[belowPlace]));
  }
  const QRect rect = RectOf(stacked[place]);
  // Only later entries can cover the window; those of other programs are ignored, and touching
  // edges without overlap do not count.
  for (std::size_t i = place + 1; i < stacked.size(); ++i)
    if (OfTheProgram(stacked[i].id) && RectOf(stacked[i]).intersects(rect))
      faults.push_back("the program's window " + Named(stacked[i]) + " covers it");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // On a 1024x768 screen at the origin, a 300x200 window at (900, 100) leaves 124x200 here, which
  // differs from its rectangle and is a fault.
  const QRect shown = rect.intersected(screen);
  // A window larger than the screen shows its top left corner; any other shows whole.
  const bool inside = rect.width() <= screen.width() && rect.height() <= screen.height()
                          ? shown == rect
                          : screen.contains(rect.topLeft());
  if (!inside)
    faults.push_back("it reaches off the screen: (" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) +
                     ") " + std::to_string(rect.width()) + "x" + std::to_string(rect.height()));
  return faults;
}

std::vector<QWidget*> OwnedShown(const QWidget* window) {
  std::vector<QWidget*> owned;
  for (platform::forms::Form* form : platform::forms::OpenForms()) {
    QWidget* other = form->Window();
    // Qt names the windows the program means to show; whether the screen shows them is judged after.
    if (other && other != window && other->isVisible() && platform::win::BelongsTo(other, window))
      owned.push_back(other);
  }
  return owned;
}

std::vector<std::string> OwnedOutOfSight(const XSession& x, const QWidget* window, const QWidget* mainWindow, int ms) {
  std::vector<std::string> faults;
  BecomesTrue(
      [&] {
        // Each try starts afresh, so the list returned holds the last try's faults and not those
        // of a window still on its way.
        faults.clear();
        for (const QWidget* owned : OwnedShown(window))
          for (const std::string& fault : WhyOutOfSight(x, owned, window, mainWindow))
            faults.push_back(owned->windowTitle().toStdString() + ": " + fault);
        return faults.empty();
      },
      ms);
  return faults;
}

}  // namespace e2e
