#pragma once
// The controls of a form's window a hand reaches: widgets in sight, and those the UI kit
// draws (buttons, lists, boxes), found in every kit group's registry at their drawn places.
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

#include "core/program_lifetime.h"
#include "platform/forms/form.h"
#include "uikit/dui_control.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"

namespace e2e {

// A widget the user can reach: shown, enabled and inside its window's visible part.
inline bool Reachable(const QWidget* widget) {
  // A control inside its window: Qt's own state; the window's is judged apart.
  if (!widget->isVisible() || !widget->isEnabled()) return false;
  const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  return widget->window()->rect().contains(inWindow.center()) && !widget->visibleRegion().isEmpty();
}

// The enabled kit-drawn controls of a window, of the kind asked for (uikit::KindButton, ...).
template <typename Control>
std::vector<Control*> DrawnControlsOf(const platform::forms::Form& form, int kind) {
  std::vector<Control*> found;
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    for (int w = 1; w <= registry.Count(); ++w) {
      const uikit::DuiWindowRecord* record = registry.At(w);
      if (!record || record->Hwnd != form.Handle()) continue;
      for (const uikit::DuiControlRecord& control : record->Controls)
        if (control.Kind == kind && (control.Enabled & 1))
          if (auto* object = dynamic_cast<Control*>(control.Object)) found.push_back(object);
    }
  }
  return found;
}

}  // namespace e2e
