// 选择: selects a range of the designer grid by its numbers.
#include <QPointer>

#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_dialogs.h"
#include "statements/range_windows.h"

namespace statements {

void OpenRangeSelection(QWidget*, platform::grid::GridControl& designerGrid) {
  using platform::forms::Event;
  using platform::forms::EventKind;
  // Freed here just when OpenForm returns false; once the window has opened, this function does
  // not touch the form again.
  auto* form = new platform::forms::Form(RangeFormDefinition(kRangeSelectionWindowName, 110));
  // A QPointer turns null when the grid is destroyed, so a click after that skips the selection
  // and still closes the window.
  QPointer<platform::grid::GridControl> grid = &designerGrid;
  form->On(kRangeOkButton, EventKind::Click, [form, grid](Event&) {
    // The boxes are read before CloseForm, while the form is certainly there.
    const GridRange r = RangeInBoxes(*form);
    if (grid) platform::GridSelectRange(*grid, r.firstRow, r.firstColumn, r.lastRow, r.lastColumn);
    platform::forms::CloseForm(form);
  });
  form->On(kRangeCancelButton, EventKind::Click, [form](Event&) { platform::forms::CloseForm(form); });
  // Modal, with no owner.
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
}

}  // namespace statements
