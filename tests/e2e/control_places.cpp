#include "control_places.h"

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>
#include <utility>

#include "core/program_lifetime.h"
#include "platform/win/win.h"
#include "support/kit_start.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_scroll_bar.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_geometry.h"
#include "uikit/kit_instance.h"

namespace e2e {
namespace {

std::string Place(const uikit::KitRect& r) {
  return std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "+" + std::to_string(int(r.x)) + "+" +
         std::to_string(int(r.y));
}

// A drawn control as a person looking at the window names it: its kind, its text, its place.
std::string Named(const uikit::DuiControlRecord& control) {
  std::string what;
  std::string text;
  switch (control.Kind) {
    case uikit::KindCaptionButton: what = "caption button"; break;
    case uikit::KindButton: what = "button"; break;
    case uikit::KindLabel: what = "label"; break;
    case uikit::KindPicture: what = "picture"; break;
    case uikit::KindImageButton: what = "image button"; break;
    case uikit::KindList: what = "list"; break;
    case uikit::KindEdit: what = "text box"; break;
    case uikit::KindCheckBox: what = "check box"; break;
    default: what = "scroll bar or tab"; break;
  }
  if (auto* button = dynamic_cast<uikit::DuiButton*>(control.Object)) text = button->Text();
  if (auto* button = dynamic_cast<uikit::DuiImageButton*>(control.Object)) text = button->Text();
  if (auto* label = dynamic_cast<uikit::DuiLabel*>(control.Object)) text = label->Text();
  if (auto* list = dynamic_cast<uikit::DuiList*>(control.Object); list && list->ColumnCount() > 0)
    text = list->ColumnTitle(1);
  return what + (text.empty() ? "" : " \"" + text + "\"") + " " + Place(control.Rect);
}

bool Inside(const uikit::KitRect& inner, const uikit::KitRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const uikit::KitRect& a, const uikit::KitRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool HasRoom(const uikit::DuiControlRecord& control) {
  return (control.Enabled & 1) && control.Object && control.Rect.width >= 1 && control.Rect.height >= 1;
}

// A control that holds others on it: a picture (the banner under a window's title and tools)
// or a tab control (the controls of its pages).
bool HoldsOthers(const uikit::DuiControlRecord& control) {
  return control.Kind == uikit::KindPicture ||
         (control.Kind == uikit::KindScrollOrTab && !dynamic_cast<uikit::DuiScrollBar*>(control.Object));
}

// Two controls that share room by design: a scroll bar on the control it scrolls (a list's
// bars), a control on one that holds others, and a label on a wider label it lies wholly in
// (the operator's name on the main window's footer band).
bool SharesRoomByDesign(const uikit::DuiControlRecord& a, const uikit::DuiControlRecord& b) {
  for (const auto& [inner, outer] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    if (auto* scrollBar = dynamic_cast<uikit::DuiScrollBar*>(inner->Object);
        scrollBar && scrollBar->Owner() == outer->Object && Inside(inner->Rect, outer->Rect))
      return true;
    if (inner->Kind == uikit::KindLabel && outer->Kind == uikit::KindLabel && Inside(inner->Rect, outer->Rect))
      return true;
  }
  return HoldsOthers(a) || HoldsOthers(b);
}

uikit::KitRect MiddleOf(const uikit::KitRect& r) {
  return uikit::KitRect{float(int(r.x + r.width / 2)), float(int(r.y + r.height / 2)), 1, 1};
}

// One control lies over another when it covers the other's middle, where a hand aims (a
// sliver of transparent margin over a neighbour's edge takes nothing from it).
bool LiesOver(const uikit::DuiControlRecord& a, const uikit::DuiControlRecord& b) {
  return Overlap(a.Rect, b.Rect) && (Overlap(MiddleOf(a.Rect), b.Rect) || Overlap(MiddleOf(b.Rect), a.Rect));
}

// A list whose rows take more room than it shows scrolls by a vertical bar inside it with a
// thumb to drag; empty when it does, else what is missing.
std::string ListScrollFault(uikit::DuiList& list, const uikit::DuiWindowRegistry& registry, int windowIndex) {
  const uikit::KitRect r = list.GetRect();
  const int sideways = list.HorizontalBar().GetId() != 0 ? 15 : 0;
  const int shown = int(r.height) - list.HeaderHeight() - 2 - sideways;
  if (list.RowCount() * list.RowHeight() <= shown) return {};
  const uikit::DuiScrollBar& bar = list.VerticalBar();
  const std::string rows = std::to_string(list.RowCount()) + " rows in " + std::to_string(shown) + " pixels";
  if (bar.GetId() == 0) return rows + ", no vertical scroll bar";
  const uikit::DuiControlRecord* record =
      registry.ControlAt(windowIndex, registry.ControlIndexById(windowIndex, bar.GetId()));
  if (!record || !(record->Enabled & 1)) return rows + ", its vertical scroll bar is not shown";
  if (!Inside(bar.GetRect(), r)) return rows + ", its vertical scroll bar stands outside it at " + Place(bar.GetRect());
  if (!bar.ThumbRect()) return rows + ", its vertical scroll bar has no thumb";
  return {};
}

}  // namespace

std::vector<std::string> ControlsPastTheEdges(QWidget* window) {
  std::vector<std::string> past;
  // The window's own controls: Qt says which of them show.
  for (QWidget* child : window->findChildren<QWidget*>()) {
    const QWidget* parent = child->parentWidget();
    if (child->window() != window || child->isWindow() || !child->isVisible() || parent == nullptr) continue;
    if (parent != window && parent->objectName() != "client") continue;
    const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
    if (!window->rect().contains(place))
      past.push_back(child->objectName().toStdString() + " " + std::to_string(place.width()) + "x" +
                     std::to_string(place.height()) + "+" + std::to_string(place.x()) + "+" +
                     std::to_string(place.y()));
  }
  return past;
}

std::vector<std::string> ControlPlaceFaults(QWidget* window) {
  std::vector<std::string> faults;
  for (const std::string& widget : ControlsPastTheEdges(window))
    faults.push_back(widget + " reaches past the window's edges");
  const std::optional<core::KitGroup> group = testsupport::KitGroupOfWindow(window);
  if (!group) return faults;
  uikit::KitInstance& kit = core::Kit(*group);
  const int windowIndex = kit.Registry.WindowIndexByHandle(platform::win::WindowFromWidget(window));
  const uikit::DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record) return faults;
  const std::vector<uikit::DuiControlRecord>& controls = record->Controls;
  const uikit::KitRect edges{0, 0, float(window->width()), float(window->height())};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const uikit::DuiControlRecord& control = controls[i];
    if (!HasRoom(control)) continue;
    if (!Inside(control.Rect, edges)) faults.push_back(Named(control) + " reaches past the window's edges");
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (HasRoom(controls[j]) && LiesOver(control, controls[j]) && !SharesRoomByDesign(control, controls[j]))
        faults.push_back(Named(controls[j]) + " lies over " + Named(control));
    if (const uikit::KitRect middle = MiddleOf(control.Rect); Inside(middle, edges)) {
      const int hit = uikit::HitTestControl(kit, windowIndex, platform::win::MAKELPARAM(int(middle.x), int(middle.y)));
      if (hit != int(i) + 1 && !(hit > 0 && SharesRoomByDesign(control, controls[std::size_t(hit - 1)])))
        faults.push_back("a click at the middle of " + Named(control) + " reaches " +
                         (hit > 0 ? Named(controls[std::size_t(hit - 1)]) : std::string("no control")));
    }
    if (auto* list = dynamic_cast<uikit::DuiList*>(control.Object))
      if (const std::string fault = ListScrollFault(*list, kit.Registry, windowIndex); !fault.empty())
        faults.push_back(Named(control) + ": " + fault);
  }
  return faults;
}

}  // namespace e2e
