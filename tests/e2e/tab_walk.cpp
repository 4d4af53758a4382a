#include "tab_walk.h"

#include <X11/keysym.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QPoint>
#include <QRadioButton>
#include <QRect>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_lifetime.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "uikit/dui_control.h"
#include "uikit/dui_scroll_bar.h"
#include "uikit/dui_tab.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"

namespace e2e {

namespace {

constexpr int kMostPresses = 400;

// The kit window drawn on `window`, of whichever group; null when none.
uikit::DuiWindow* KitWindowOn(const QWidget* window) {
  const platform::win::HWND handle = platform::win::WindowFromWidget(const_cast<QWidget*>(window));
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    for (int w = 1; w <= registry.Count(); ++w) {
      const uikit::DuiWindowRecord* record = registry.At(w);
      if (record && record->Hwnd == handle && record->Owner) return record->Owner;
    }
  }
  return nullptr;
}

const char* KindName(int kind) {
  switch (kind) {
    case uikit::KindButton: return "drawn button";
    case uikit::KindImageButton: return "drawn image button";
    case uikit::KindList: return "drawn list";
    case uikit::KindEdit: return "drawn text box";
    case uikit::KindCheckBox: return "drawn check box";
    default: return "drawn tab strip";
  }
}

// A control a hand works: not a label, a picture or a list's own scroll bar.
bool WorkedByHand(const uikit::DuiControlRecord& control) {
  switch (control.Kind) {
    case uikit::KindButton:
    case uikit::KindImageButton:
    case uikit::KindList:
    case uikit::KindEdit:
    case uikit::KindCheckBox: return true;
    case uikit::KindScrollOrTab: return dynamic_cast<const uikit::DuiTab*>(control.Object) != nullptr;
    default: return false;
  }
}

std::string Place(const QRect& r) { return "at (" + std::to_string(r.x()) + "," + std::to_string(r.y()) + ")"; }

TabStop DrawnStop(const uikit::DuiControlRecord& control) {
  TabStop stop;
  stop.drawnId = control.Id;
  const uikit::KitRect& r = control.Rect;
  stop.place = QRect(int(r.x), int(r.y), int(r.width), int(r.height));
  stop.name = std::string(KindName(control.Kind)) + " " + Place(stop.place);
  return stop;
}

std::string WidgetName(const QWidget* window, const QWidget* widget) {
  std::string name = widget->property("tavrinControl").toString().toStdString();
  if (name.empty()) name = widget->objectName().toStdString();
  return name + " (" + widget->metaObject()->className() + ") " +
         Place(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

// Inside a scrolling view's viewport (a grid's cell editor): part of that view.
const QWidget* OutermostTaker(const QWidget* window, const QWidget* widget) {
  const QWidget* taker = widget;
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
    const auto* view = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
    if (view && up == view->viewport() && !qobject_cast<const QScrollArea*>(view)) taker = view;
  }
  return taker;
}

// Whether the drawn control's outline changed between two pictures of the window: the
// focus mark is a dashed frame along it.
bool OutlineChanged(const QImage& before, const QImage& now, const uikit::KitRect& r) {
  if (before.size() != now.size()) return true;
  const QRect ring = QRect(int(r.x), int(r.y), int(r.width), int(r.height)).adjusted(-1, -1, 1, 1) & now.rect();
  int changed = 0;
  for (int x = ring.left(); x <= ring.right(); ++x)
    for (int y : {ring.top(), ring.top() + 1, ring.bottom() - 1, ring.bottom()})
      if (before.pixel(x, y) != now.pixel(x, y)) ++changed;
  for (int y = ring.top(); y <= ring.bottom(); ++y)
    for (int x : {ring.left(), ring.left() + 1, ring.right() - 1, ring.right()})
      if (before.pixel(x, y) != now.pixel(x, y)) ++changed;
  return changed >= 6;
}

// A group of radio buttons is one stop (the arrow keys choose within it), whichever of
// them has the keyboard: the group is named by its first button.
const QWidget* RadioGroupHead(const QWidget* widget) {
  const auto* button = qobject_cast<const QRadioButton*>(widget);
  if (!button || !button->parentWidget()) return widget;
  if (const QButtonGroup* group = button->group()) return group->buttons().value(0, nullptr);
  if (!button->autoExclusive()) return widget;
  for (const QRadioButton* other : button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (other->autoExclusive() && !other->group()) return other;
  return widget;
}

// The drawn controls a hand works on the window, each with its record.
std::vector<const uikit::DuiControlRecord*> DrawnControls(const QWidget* window) {
  std::vector<const uikit::DuiControlRecord*> found;
  if (const uikit::DuiWindow* kit = KitWindowOn(window))
    if (const uikit::DuiWindowRecord* record = kit->Record())
      for (const uikit::DuiControlRecord& control : record->Controls)
        if ((control.Enabled & 1) && control.Object && control.Object->Visible() && control.Object->UserData() == 0 &&
            WorkedByHand(control))
          found.push_back(&control);
  return found;
}

// The drawn control a widget is laid over, if any.
const uikit::DuiControlRecord* DrawnUnder(const QWidget* window, const QRect& place) {
  for (const uikit::DuiControlRecord* control : DrawnControls(window)) {
    const uikit::KitRect& r = control->Rect;
    const QRect drawn(int(r.x), int(r.y), int(r.width), int(r.height));
    if (place.contains(drawn.center()) && place.width() <= 2 * drawn.width() && place.height() <= 2 * drawn.height())
      return control;
  }
  return nullptr;
}

// A grid in data entry: Tab goes from cell to cell of its entry order.
bool TakesFigures(const QWidget* widget) {
  const auto* grid = qobject_cast<const platform::grid::GridControl*>(widget);
  return grid != nullptr && grid->dataEntry().on;
}

}  // namespace

std::vector<TabStop> ControlsTabShouldReach(const QWidget* window) {
  std::vector<TabStop> found;
  // The window's own controls: Qt says which of them show.
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() ||
        !widget->isVisible() || !widget->isEnabled() || OutermostTaker(window, widget) != widget)
      continue;
    // Where the window shows it: not cut away by its window's edge.
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!window->rect().intersects(inWindow) || DrawnUnder(window, inWindow)) continue;
    const QWidget* head = RadioGroupHead(widget);
    if (head != widget) {
      const bool groupListed =
          std::any_of(found.begin(), found.end(), [&](const TabStop& s) { return s.widget == head; });
      if (!groupListed) found.push_back(TabStop{head, 0, WidgetName(window, head), inWindow, false});
      continue;
    }
    if (std::any_of(found.begin(), found.end(), [&](const TabStop& s) { return s.widget == widget; })) continue;
    found.push_back(TabStop{widget, 0, WidgetName(window, widget), inWindow, false});
  }
  for (const uikit::DuiControlRecord* control : DrawnControls(window)) found.push_back(DrawnStop(*control));
  return found;
}

TabStop KeyboardStop(const XSession& x, const QWidget* window) {
  const QWidget* focus = QApplication::focusWidget();
  const bool keyboardHere = KeyboardIn(x, window);
  if (!focus || focus->window() != window) return {};
  if (focus != window) {
    const QWidget* taker = RadioGroupHead(OutermostTaker(window, focus));
    const QRect place(taker->mapTo(window, QPoint(0, 0)), taker->size());
    if (const uikit::DuiControlRecord* under = DrawnUnder(window, place)) {
      TabStop stop = DrawnStop(*under);
      stop.widget = taker;
      stop.focusShown = keyboardHere && focus->hasFocus();
      return stop;
    }
    return TabStop{taker, 0, WidgetName(window, taker), place, keyboardHere && focus->hasFocus()};
  }
  const uikit::DuiWindow* kit = KitWindowOn(window);
  const uikit::DuiWindowRecord* record = kit ? kit->Record() : nullptr;
  if (!record || kit->FocusIndex < 1 || kit->FocusIndex > int(record->Controls.size())) return {};
  TabStop stop = DrawnStop(record->Controls[std::size_t(kit->FocusIndex - 1)]);
  stop.focusShown = keyboardHere && kit->FocusMarks == 1;
  return stop;
}

std::vector<TabStop> WalkTab(XSession& x, const QWidget* window, int stops, bool backwards) {
  std::vector<TabStop> met;
  TabStop at = KeyboardStop(x, window);
  QImage before = const_cast<QWidget*>(window)->grab().toImage();
  // Each Tab read once the program took it in: a busy program does not see the next press first.
  const KeysTaken tabs({Qt::Key_Tab, Qt::Key_Backtab});
  for (int press = 0; press < kMostPresses && int(met.size()) < stops; ++press) {
    // Tab walks the cells of a grid for figures; Ctrl+Tab leaves it, as a hand would.
    const int taken = tabs.Count();
    x.Key(XK_Tab, backwards, TakesFigures(at.widget));
    if (!tabs.Beyond(taken)) break;  // the program no longer takes keys: the stops met so far say so
    platform::forms::Delay(40);
    TabStop now = KeyboardStop(x, window);
    if (now == at && !now.name.empty()) continue;  // a cell of the same grid
    platform::forms::Delay(40);
    now = KeyboardStop(x, window);
    const QImage picture = const_cast<QWidget*>(window)->grab().toImage();
    // A drawn control shows its focus where the window is drawn: its outline changed.
    if (now.drawnId != 0 && now.widget == nullptr && now.focusShown)
      if (const uikit::DuiWindow* kit = KitWindowOn(window))
        if (const uikit::DuiWindowRecord* record = kit->Record())
          for (const uikit::DuiControlRecord& control : record->Controls)
            if (control.Id == now.drawnId) now.focusShown = OutlineChanged(before, picture, control.Rect);
    before = picture;
    at = now;
    met.push_back(now);
  }
  return met;
}

std::string CheckTabWalk(XSession& x, QWidget* window, const std::string& windowName) {
  std::ostringstream fault;
  const std::vector<TabStop> wanted = ControlsTabShouldReach(window);
  if (wanted.empty()) return "";
  const int count = int(wanted.size());
  if (count == 1) {
    // Tab has nowhere else to go: it takes the one control, which keeps the keyboard.
    x.Key(XK_Tab);
    testsupport::AfterARoundTrip();
    const TabStop only = KeyboardStop(x, window);
    if (!(only == wanted.front()))
      return windowName + ": the keyboard is not on its only control " + wanted.front().name;
    return "";
  }
  const std::vector<TabStop> forward = WalkTab(x, window, count + 1, false);
  auto named = [](const std::vector<TabStop>& stops) {
    std::string list;
    for (const TabStop& stop : stops) list += "\n    " + (stop.name.empty() ? std::string("(nothing)") : stop.name);
    return list;
  };
  if (int(forward.size()) < count + 1) {
    fault << windowName << ": Tab stayed on one control after " << forward.size() << " moves:" << named(forward);
    return fault.str();
  }
  const std::vector<TabStop> round(forward.begin(), forward.begin() + count);
  for (const TabStop& control : wanted) {
    const auto visits = std::count(round.begin(), round.end(), control);
    if (visits != 1) fault << windowName << ": Tab visits " << control.name << " " << visits << " times\n";
  }
  for (const TabStop& stop : round) {
    if (stop.name.empty())
      fault << windowName << ": a Tab left the keyboard on no control\n";
    else if (!stop.focusShown)
      fault << windowName << ": " << stop.name << " has the keyboard but shows no focus\n";
  }
  if (!(forward[std::size_t(count)] == forward.front()))
    fault << windowName << ": Tab does not come back to " << forward.front().name << "\n";
  if (!fault.str().empty()) return fault.str() + "  the walk:" + named(forward);

  // Backwards from the first stop: the same stops the other way round.
  const std::vector<TabStop> back = WalkTab(x, window, count, true);
  std::vector<TabStop> expected(round.rbegin(), round.rend() - 1);
  expected.push_back(round.front());
  if (back != expected)
    fault << windowName << ": Shift+Tab does not walk the stops backwards:" << named(back)
          << "\n  expected:" << named(expected);
  return fault.str();
}

}  // namespace e2e
