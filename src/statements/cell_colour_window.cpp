// 单元格颜色: the text and background colour of a range of the designer grid.
#include <QPointer>

#include "platform/forms/control_adder.h"
#include "platform/grid/grid_operations.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_dialogs.h"
#include "statements/range_windows.h"

namespace statements {

namespace {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;
using platform::grid::GridControl;

// The range boxes and the OK and cancel buttons come from RangeFormDefinition; this adds the two
// labelled colour pickers.
platform::forms::FormDefinition CellColourForm() {
  platform::forms::FormDefinition d = RangeFormDefinition(kCellColourWindowName, 180);
  const ControlAdder add(d);
  add("标签单元格文字颜色", ControlKind::Label, 14, 110, 120, 20, {{"text", "单元格文字颜色："}});
  add(kCellTextColourPicker, ControlKind::ColourPicker, 140, 106, 60, 24);
  add("标签单元格背景颜色", ControlKind::Label, 14, 142, 120, 20, {{"text", "单元格背景颜色："}});
  add(kCellBackColourPicker, ControlKind::ColourPicker, 140, 138, 60, 24);
  return d;
}

}  // namespace

struct CellColourWindow::Impl {
  Impl(QWidget* designerWindow, GridControl& grid)
      : grid(&grid), dialog(new Form(CellColourForm()), DesignerWindowOwner(designerWindow)) {}

  // Sets the boxes to the grid's present selection and the pickers to the colours of its first
  // cell, which stands for the whole range.
  void Fill() {
    Form& form = *dialog.form();
    const GridRange range{platform::GridSelectionStartRow(*grid), platform::GridSelectionStartColumn(*grid),
                          platform::GridSelectionEndRow(*grid), platform::GridSelectionEndColumn(*grid)};
    ShowRangeInBoxes(form, range);
    const platform::grid::GridSettings& s = platform::GridGetSettings(*grid);
    const platform::grid::Colour text = platform::GridCellTextColour(*grid, range.firstRow, range.firstColumn);
    const platform::grid::Colour back = platform::GridCellBackColour(*grid, range.firstRow, range.firstColumn);
    // A negative colour means the cell has none of its own, so the picker shows the grid's general
    // colour instead.
    form.SetColourValue(kCellTextColourPicker, text >= 0 ? text : s.textColour);
    form.SetColourValue(kCellBackColourPicker, back >= 0 ? back : s.backColour);
  }

  void Apply() {
    if (!grid) return;
    const Form& form = *dialog.form();
    // The range is taken from the boxes, not from the selection, so what the user typed there
    // counts. Both colours are then written to the whole range: cells that differed from the first
    // one take its colours unless the pickers were changed.
    const GridRange r = RangeInBoxes(form);
    // A range outside the grid changes nothing.
    platform::GridRangeBackColour(*grid, r.firstRow, r.firstColumn, r.lastRow, r.lastColumn,
                                  form.ColourValue(kCellBackColourPicker));
    platform::GridRangeTextColour(*grid, r.firstRow, r.firstColumn, r.lastRow, r.lastColumn,
                                  form.ColourValue(kCellTextColourPicker));
    dialog.Hide();
  }

  // Becomes null when the grid is destroyed, which is what Apply and Show test for before using
  // it.
  QPointer<GridControl> grid;
  HiddenDialog dialog;
};

// Owned by the designer: the designer is modal, and a window of its own is the
// only one beside it that takes the mouse and keys.
CellColourWindow::CellColourWindow(QWidget* designerWindow, GridControl& designerGrid)
    : impl_(std::make_unique<Impl>(designerWindow, designerGrid)) {
  Form* form = impl_->dialog.form();
  // Without a form no handlers are attached, Show does nothing and widget() gives null.
  if (form == nullptr) return;
  // The handlers hold the bare Impl address, which stays the same because impl_ keeps the object
  // on the heap.
  Impl* impl = impl_.get();
  form->On(kRangeOkButton, EventKind::Click, [impl](Event&) { impl->Apply(); });
  form->On(kRangeCancelButton, EventKind::Click, [impl](Event&) { impl->dialog.Hide(); });
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
CellColourWindow::~CellColourWindow() = default;

// The dialog is hidden, not closed, between uses, so it is filled anew each time to follow the
// current selection.
void CellColourWindow::Show() {
  if (impl_->dialog.form() == nullptr || !impl_->grid) return;
  impl_->Fill();
  impl_->dialog.Show();
}

QWidget* CellColourWindow::widget() const { return impl_->dialog.form() ? impl_->dialog.form()->Window() : nullptr; }

}  // namespace statements
