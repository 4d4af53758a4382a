#include "tab_walk.h"

#include <X11/keysym.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/program_lifetime.h"
#include "platform/forms/runtime.h"
#include "platform/win/win.h"
#include "platform/forms/form_caption.h"
#include "platform/grid/grid_control.h"
#include "uikit/dui_button.h"
#include "uikit/dui_check_box.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"
#include "window_controls.h"

namespace e2e {

namespace {

// A control the keyboard can stand on: a widget or a kit-drawn control, and its name for a
// person. A stop without a control is the window itself or nothing at all.
struct TabStop {
  const void* control = nullptr;
  std::string name;
  bool operator==(const TabStop& other) const { return control == other.control && name == other.name; }
};

struct TabWalk {
  std::vector<std::string> stops;   // the stops in the order the keys reached them
  std::vector<std::string> missed;  // the controls never reached
  std::string repeated;             // a control reached again before the walk came back to the first
  std::string stuck;                // a grid or box Tab (Ctrl+Tab for one that takes figures) did not leave
  std::string lost;                 // where the keyboard went when it left the controls
  bool cameBack = false;            // the keys came back to the first control
};

// A widget made of inner parts that take the keyboard for it (an editable box's line, a
// grid's editor): the keyboard in a part stands on the whole.
bool HasInnerParts(const QWidget* widget) {
  return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const platform::grid::GridControl*>(widget);
}

// The widget that stands for `widget` in a walk: its outermost ancestor with inner parts, or itself.
const QWidget* Whole(const QWidget* widget) {
  const QWidget* whole = widget;
  for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
    if (HasInnerParts(up)) whole = up;
  return whole;
}

bool InFormCaption(const QWidget* widget) {
  for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget())
    if (up->objectName() == "formCaption" || up->objectName() == platform::forms::FormCaption::kCloseButtonName)
      return true;
  return false;
}

// The first radio button of this one's group (its button group, else the auto-exclusive
// buttons beside it): a group is one stop.
const QWidget* GroupOf(const QWidget* widget) {
  const auto* radio = qobject_cast<const QRadioButton*>(widget);
  if (!radio) return widget;
  if (const QButtonGroup* group = radio->group()) {
    for (const QAbstractButton* member : group->buttons())
      if (Reachable(member)) return member;
    return widget;
  }
  if (!radio->autoExclusive() || !radio->parentWidget()) return widget;
  for (const QRadioButton* sibling : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (sibling->autoExclusive() && !sibling->group() && Reachable(sibling)) return sibling;
  return widget;
}


std::string WidgetName(const QWidget* widget) {
  std::string name = widget->objectName().toStdString();
  if (name.empty()) {
    name = widget->metaObject()->className();
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
      if (!up->objectName().isEmpty()) {
        name += " in " + up->objectName().toStdString();
        break;
      }
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
    name += " \"" + QString(button->text()).remove('&').toStdString() + "\"";
  return name;
}

std::string DrawnName(const uikit::DuiControlRecord& record) {
  const uikit::KitRect r = record.Object->GetRect();
  const std::string at = " at (" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ")";
  if (auto* button = dynamic_cast<uikit::DuiButton*>(record.Object)) return "drawn button \"" + button->Text() + "\"";
  if (auto* image = dynamic_cast<uikit::DuiImageButton*>(record.Object))
    return "drawn image button \"" + image->Text() + "\"" + at;
  if (auto* tick = dynamic_cast<uikit::DuiCheckBox*>(record.Object)) return "drawn tick \"" + tick->Text() + "\"";
  if (record.Kind == uikit::KindList) return "drawn list" + at;
  return "drawn edit box" + at;
}

bool DrawnTakesKeys(const uikit::DuiControlRecord& record) {
  static const int kKinds[] = {uikit::KindButton, uikit::KindImageButton, uikit::KindList, uikit::KindEdit,
                               uikit::KindCheckBox};
  return (record.Enabled & 1) && record.Object && record.Object->Visible() &&
         std::find(std::begin(kKinds), std::end(kKinds), record.Kind) != std::end(kKinds);
}

// The kit's record of the window, of whichever kit group draws on it; null when none does.
const uikit::DuiWindowRecord* KitRecordOf(const QWidget* window) {
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    if (const uikit::DuiWindowRecord* record = registry.At(registry.WindowIndexByHandle(platform::win::WindowFromWidget(const_cast<QWidget*>(window)))))
      return record;
  }
  return nullptr;
}

// Where the keyboard is, finer than a stop: the widget, and the control the kit has focused.
std::pair<const QWidget*, int> KeyboardSpot(const QWidget* window) {
  const uikit::DuiWindowRecord* record = KitRecordOf(window);
  return {QApplication::focusWidget(), record && record->Owner ? record->Owner->FocusIndex : 0};
}

// A memo box or a grid one types into: Tab is its own (it moves a cell), Ctrl+Tab leaves it.
bool KeepsTab(const void* control, const std::vector<const QWidget*>& widgets) {
  const auto* widget = static_cast<const QWidget*>(control);
  if (std::find(widgets.begin(), widgets.end(), widget) == widgets.end()) return false;
  if (const auto* grid = qobject_cast<const platform::grid::GridControl*>(widget))
    return grid->dataEntry().on || grid->model().settings().editable;
  if (const auto* memo = qobject_cast<const QTextEdit*>(widget)) return !memo->tabChangesFocus();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) return !memo->tabChangesFocus();
  return false;
}

// The sections of a date box after the one being typed: Tab steps through them before it leaves.
int SectionsLeft(const TabStop& stop, const std::vector<const QWidget*>& widgets) {
  if (std::find(widgets.begin(), widgets.end(), stop.control) == widgets.end()) return 0;
  const auto* dateBox = qobject_cast<const QDateTimeEdit*>(static_cast<const QWidget*>(stop.control));
  return dateBox ? dateBox->sectionCount() - 1 - dateBox->currentSectionIndex() : 0;
}

std::vector<const QWidget*> KeyboardWidgets(const QWidget* window) {
  std::vector<const QWidget*> widgets;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) continue;
    if (!Reachable(widget) || InFormCaption(widget) || Whole(widget) != widget) continue;
    const QWidget* stop = GroupOf(widget);
    if (std::find(widgets.begin(), widgets.end(), stop) == widgets.end()) widgets.push_back(stop);
  }
  return widgets;
}

std::vector<TabStop> KeyboardControls(const QWidget* window) {
  std::vector<TabStop> controls;
  for (const QWidget* widget : KeyboardWidgets(window)) controls.push_back({widget, WidgetName(widget)});
  if (const uikit::DuiWindowRecord* record = KitRecordOf(window))
    for (const uikit::DuiControlRecord& drawn : record->Controls)
      if (DrawnTakesKeys(drawn)) controls.push_back({drawn.Object, DrawnName(drawn)});
  return controls;
}

TabStop FocusStop(const QWidget* window, const std::vector<TabStop>& controls) {
  const QWidget* focus = QApplication::focusWidget();
  // An active window whose own procedure takes the keys has no focus widget of Qt's.
  if (!focus && QApplication::activeWindow() == window) focus = window;
  if (!focus || focus->window() != window) return {nullptr, "nothing in the window"};
  const QWidget* whole = GroupOf(Whole(focus));
  for (const TabStop& stop : controls)
    if (stop.control == whole) return stop;
  if (focus == window) {
    if (const uikit::DuiWindowRecord* record = KitRecordOf(window); record && record->Owner) {
      const int index = record->Owner->FocusIndex;
      if (index >= 1 && index <= int(record->Controls.size())) {
        const uikit::DuiControlRecord& drawn = record->Controls[index - 1];
        for (const TabStop& stop : controls)
          if (stop.control == drawn.Object) return stop;
        return {drawn.Object, DrawnName(drawn)};
      }
    }
    return {nullptr, "the window itself"};
  }
  return {whole, WidgetName(whole)};
}

TabWalk WalkByTab(XSession& x, const QWidget* shown) {
  TabWalk walk;
  const QPointer<const QWidget> window = shown;
  const auto settle = [] { platform::forms::Delay(60); };
  const std::vector<TabStop> controls = KeyboardControls(window);
  if (controls.empty()) {
    walk.cameBack = true;
    return walk;
  }
  const std::vector<const QWidget*> widgets = KeyboardWidgets(window);
  std::vector<TabStop> seen;
  TabStop at = FocusStop(window, controls);
  walk.stops.push_back("(from) " + at.name);
  if (at.control) seen.push_back(at);
  int presses = int(controls.size()) + 4;
  int sectionsLeft = SectionsLeft(at, widgets);  // a date box's sections Tab still steps through
  int movesWithin = 0;  // steps inside one stop (from radio button to radio button of a group)
  for (int press = 0; press < presses && (window && window->isVisible()); ++press) {
    const bool ctrl = at.control && KeepsTab(at.control, widgets);
    const std::pair<const QWidget*, int> spot = KeyboardSpot(window);
    x.Key(XK_Tab, false, ctrl);
    settle();
    if (!(window && window->isVisible())) break;
    TabStop next = FocusStop(window, controls);
    if (next.control && next == at && sectionsLeft > 0) {
      --sectionsLeft;
      ++presses;
      continue;
    }
    if (next.control && next == at && KeyboardSpot(window) != spot && ++movesWithin <= 4) {
      ++presses;
      continue;
    }
    movesWithin = 0;
    if (next.control && next == at) {
      walk.stuck = next.name + (ctrl ? " by Ctrl+Tab" : " by Tab");
      if (ctrl) break;
      x.Key(XK_Tab, false, true);  // Ctrl+Tab leaves any grid
      settle();
      next = FocusStop(window, controls);
      if (next == at) {
        walk.stuck += " nor Ctrl+Tab";
        break;
      }
    }
    sectionsLeft = SectionsLeft(next, widgets);
    at = next;
    walk.stops.push_back(at.name);
    if (!at.control) {
      walk.lost = at.name;
      break;
    }
    if (!seen.empty() && at == seen.front()) {
      walk.cameBack = true;
      break;
    }
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) {
      walk.repeated = at.name;
      break;
    }
    seen.push_back(at);
  }
  for (const TabStop& control : controls)
    if (std::find(seen.begin(), seen.end(), control) == seen.end()) walk.missed.push_back(control.name);
  return walk;
}

std::vector<std::string> TabWalkFaults(const TabWalk& walk) {
  std::vector<std::string> faults;
  auto joined = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  if (!walk.stuck.empty()) faults.push_back("the keys did not leave " + walk.stuck);
  if (!walk.lost.empty()) faults.push_back("the keyboard went to " + walk.lost);
  if (!walk.repeated.empty()) faults.push_back("Tab came to " + walk.repeated + " twice before coming back to the first");
  if (!walk.missed.empty()) faults.push_back("Tab never reached " + joined(walk.missed));
  if (!walk.cameBack && walk.stuck.empty() && walk.lost.empty() && walk.repeated.empty())
    faults.push_back("Tab did not come back to the first control");
  if (!faults.empty()) faults.push_back("the stops: " + joined(walk.stops));
  return faults;
}

}  // namespace

std::string CheckTabWalk(XSession& x, QWidget* window, const std::string& windowName) {
  const QPointer<QWidget> walked = window;
  const TabWalk walk = WalkByTab(x, window);
  if (!walked || !walked->isVisible()) return "window " + windowName + ": Tab closed it";
  std::string faults;
  for (const std::string& fault : TabWalkFaults(walk)) faults += "\n  " + fault;
  return faults.empty() ? "" : "window " + windowName + ", Tab walk:" + faults;
}

}  // namespace e2e
