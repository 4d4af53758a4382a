// 表格属性: the designer grid's size, title counts, row heights and column
// widths, lines, colours, stripes and switches.
#include "statements/table_properties_window.h"

#include <QPointer>

#include "platform/forms/control_adder.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_dialogs.h"
#include "statements/designer_grid_commands.h"

namespace statements {

namespace {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;
using platform::grid::GridControl;

// The position in this list is the stored value: Fill selects the item at s.lineType and Apply
// writes the list index back, so 3 is 表格线. Reordering the items, or adding one without widening
// the clamp in Apply, would break that match.
constexpr const char* kLineTypes = "0、不显示\n1、横线\n2、纵线\n3、表格线";

// The labelled boxes of the group 表格属性, in two columns.
struct LabelledBox {
  const char* name;
  const char* label;
};
// The order is the layout: even entries go to the left column and odd ones to the right, two to a
// row. The loop in TablePropertiesForm counts to 8, so a new entry needs that bound changed as
// well.
constexpr LabelledBox kNumberBoxes[] = {
    {kTableRowsBox, "表格行数："},          {kTableColumnsBox, "表格列数："},
    {kTitleRowsBox, "表头行数："},          {kTitleColumnsBox, "表头列数："},
    {kCurrentRowHeightBox, "当前行的高："}, {kCurrentColumnWidthBox, "当前列的宽："},
    {kAllRowsHeightBox, "所有行的高："},    {kAllColumnsWidthBox, "所有列的宽："},
};
// The first five follow the line type box in reading order and the last two sit under the stripe
// radio buttons. The slot arithmetic in TablePropertiesForm depends on this order and on there
// being seven.
constexpr LabelledBox kColourPickers[] = {
    {kLineColourPicker, "表格线颜色:"},
    {kTextColourPicker, "文字颜色:"},
    {kBackColourPicker, "表背景颜色:"},
    {kHighlightColourPicker, "点燃色:"},
    {kTitleBackColourPicker, "表头背景颜色:"},
    {kOddStripeColourPicker, "奇数斑马线颜色："},
    {kEvenStripeColourPicker, "偶数斑马线颜色："},
};

// Describes the form without creating it; Impl's constructor turns the definition into a Form.
// Controls added through properties and lines are placed relative to their group box, which is why
// their tops start again near 22 in each group.
platform::forms::FormDefinition TablePropertiesForm() {
  platform::forms::FormDefinition d;
  d.name = kTablePropertiesWindowName;
  d.caption = kTablePropertiesWindowName;
  d.width = 470;
  d.height = 440;
  d.resizable = false;
  const ControlAdder add(d);
  add("表格属性", ControlKind::GroupBox, 10, 8, 450, 186, {{"text", "表格属性"}});
  const ControlAdder properties(d, "表格属性");
  for (int i = 0; i < 8; ++i) {
    // Entry 5, the current column's width, gets left 12 + 1 * 220 = 232 and top 22 + 2 * 32 = 86.
    // Its edit box then starts at 318.
    const int left = 12 + (i % 2) * 220, top = 22 + (i / 2) * 32;
    properties(std::string("标签") + kNumberBoxes[i].name, ControlKind::Label, left, top + 4, 84, 20,
               {{"text", kNumberBoxes[i].label}});
    properties(kNumberBoxes[i].name, ControlKind::Edit, left + 86, top, 60, 24);
  }
  // Both buttons stand at 118, the top of the last row of boxes (22 + 3 * 32), just right of the
  // edit box whose number they apply.
  properties(kAllRowsHeightButton, ControlKind::Button, 160, 118, 64, 26, {{"text", "统一行高"}});
  properties(kAllColumnsWidthButton, ControlKind::Button, 380, 118, 64, 26, {{"text", "统一列宽"}});
  properties(kRowResizeCheck, ControlKind::CheckBox, 12, 154, 130, 24, {{"text", "允许调整行高"}});
  properties(kColumnResizeCheck, ControlKind::CheckBox, 160, 154, 130, 24, {{"text", "允许调整列宽"}});
  properties(kEditableCheck, ControlKind::CheckBox, 308, 154, 130, 24, {{"text", "允许编辑"}, {"checked", "1"}});

  add("表格线", ControlKind::GroupBox, 10, 200, 450, 190, {{"text", "表格线"}});
  const ControlAdder lines(d, "表格线");
  lines("标签表格线类型", ControlKind::Label, 12, 26, 84, 20, {{"text", "表格线类型："}});
  lines(kLineTypeBox, ControlKind::ComboBox, 98, 22, 110, 24, {{"items", kLineTypes}});
  // The pickers after the line type, two a row; the stripes come last, under their radio buttons.
  for (int i = 0; i < 7; ++i) {
    // Slot 0 is the line type box, so pickers 0 to 4 take slots 1 to 5. The stripe pickers jump to
    // slots 8 and 9, at top 150, which leaves the row of slots 6 and 7, at top 118, to the radio
    // buttons.
    const int slot = i < 5 ? i + 1 : i + 3;
    const int left = 12 + (slot % 2) * 220, top = 22 + (slot / 2) * 32;
    lines(std::string("标签") + kColourPickers[i].name, ControlKind::Label, left, top + 4, 110, 20,
          {{"text", kColourPickers[i].label}});
    lines(kColourPickers[i].name, ControlKind::ColourPicker, left + 112, top, 60, 24);
  }
  // The shared group name ties the two radio buttons together, so choosing one stripe direction
  // clears the other; columns are the initial choice.
  lines(kRowStripesRadio, ControlKind::RadioButton, 12, 118, 100, 24, {{"text", "行斑马线"}, {"group", "斑马线"}});
  lines(kColumnStripesRadio, ControlKind::RadioButton, 232, 118, 100, 24,
        {{"text", "列斑马线"}, {"group", "斑马线"}, {"checked", "1"}});

  add(kTablePropertiesOkButton, ControlKind::Button, 270, 400, 88, 28, {{"text", "确定"}});
  add(kTablePropertiesCancelButton, ControlKind::Button, 370, 400, 88, 28, {{"text", "取消"}});
  return d;
}

// A whole number in [low, high] typed into a box; false (and a message naming
// the box) otherwise, so that a slip never empties or floods the statement.
bool ReadBox(const Form& form, const LabelledBox& box, int low, int high, int* value) {
  // Spaces around the number are trimmed before parsing, and both ends of the range are accepted.
  if (platform::ParseInteger(platform::Trim(form.Text(box.name)), low, high, *value)) return true;
  // The message reuses the label without its full-width colon, so 当前行的高： becomes 当前行的高请填写0到…. The
  // colon takes several bytes in UTF-8, hence the cut by its measured size rather than by one.
  std::string label = box.label;
  if (label.ends_with("：")) label.resize(label.size() - std::string("：").size());
  SayOver(form, label + "请填写" + std::to_string(low) + "到" + std::to_string(high) + "之间的整数");
  return false;
}

// Compares the text of the names, not the pointers. A name that isn't in kNumberBoxes yields the
// first entry, so a box must be listed there before Apply or the uniform commands read it through
// here.
const LabelledBox& Box(const char* name) {
  for (const LabelledBox& box : kNumberBoxes)
    if (std::string(box.name) == name) return box;
  return kNumberBoxes[0];
}

}  // namespace

struct TablePropertiesWindow::Impl {
  Impl(QWidget* designerWindow, GridControl& grid)
      : grid(&grid), dialog(new Form(TablePropertiesForm()), DesignerWindowOwner(designerWindow)) {}

  void Fill();
  void Apply();
  void UniformRowHeight();
  void UniformColumnWidth();

  // The window doesn't own the grid. The QPointer turns null when the grid is destroyed, so each
  // command and Show test it before use.
  QPointer<GridControl> grid;
  HiddenDialog dialog;
  // Stripe colours the user never chose stay unset: the stripes then show the
  // table's background rather than hide it.
  bool oddChosen = false, evenChosen = false;
};

// Copies the grid's present state into the controls. It dereferences both the form and the grid
// unchecked; Show, its caller, has tested them.
void TablePropertiesWindow::Impl::Fill() {
  Form& form = *dialog.form();
  const platform::grid::GridSettings& s = platform::GridGetSettings(*grid);
  const int row = platform::GridCurrentRow(*grid), column = platform::GridCurrentColumn(*grid);
  form.SetText(kTableRowsBox, std::to_string(platform::GridRowCount(*grid) - 1));
  form.SetText(kTableColumnsBox, std::to_string(platform::GridColumnCount(*grid) - 1));
  form.SetText(kTitleRowsBox, std::to_string(platform::GridFixedRows(*grid)));
  form.SetText(kTitleColumnsBox, std::to_string(platform::GridFixedColumns(*grid)));
  // A negative height or width is shown as 0, the lowest value Apply accepts for these two boxes.
  form.SetText(kCurrentRowHeightBox, std::to_string(std::max(platform::GridRowHeight(*grid, row), 0)));
  form.SetText(kCurrentColumnWidthBox, std::to_string(std::max(platform::GridColumnWidth(*grid, column), 0)));
  form.SetText(kAllRowsHeightBox, std::to_string(s.defaultRowHeight));
  form.SetText(kAllColumnsWidthBox, std::to_string(s.defaultColumnWidth));
  form.SetListIndex(kLineTypeBox, s.lineType);
  form.SetColourValue(kLineColourPicker, s.lineColour);
  form.SetColourValue(kTextColourPicker, s.textColour);
  form.SetColourValue(kBackColourPicker, s.backColour);
  form.SetColourValue(kHighlightColourPicker, s.highlightColour);
  form.SetColourValue(kTitleBackColourPicker, s.titleBackColour);
  form.SetChecked(kRowResizeCheck, s.rowResizable);
  form.SetChecked(kColumnResizeCheck, s.columnResizable);
  // A negative zebra colour means unset, and the picker then shows the table's background. Once
  // the user has picked a colour, refilling leaves that picker alone.
  if (!oddChosen) form.SetColourValue(kOddStripeColourPicker, s.zebra.odd >= 0 ? s.zebra.odd : s.backColour);
  if (!evenChosen) form.SetColourValue(kEvenStripeColourPicker, s.zebra.even >= 0 ? s.zebra.even : s.backColour);
}

// Validates first, then changes sizes, then stripes, then the remaining settings. Any refused
// number returns with the grid untouched, and ReadBox has already told the user which box to
// correct.
void TablePropertiesWindow::Impl::Apply() {
  if (!grid) return;
  Form& form = *dialog.form();
  const int row = platform::GridCurrentRow(*grid), column = platform::GridCurrentColumn(*grid);
  int rows = 0, columns = 0, height = 0, width = 0;
  // Every number is checked before anything changes.
  if (!ReadBox(form, Box(kTableRowsBox), 1, platform::grid::kMaxRows - 1, &rows) ||
      !ReadBox(form, Box(kTableColumnsBox), 1, platform::grid::kMaxColumns - 1, &columns) ||
      (row >= 1 && !ReadBox(form, Box(kCurrentRowHeightBox), 0, platform::grid::kMaxCellSize, &height)) ||
      (column >= 1 && !ReadBox(form, Box(kCurrentColumnWidthBox), 0, platform::grid::kMaxCellSize, &width)))
    return;
  if (static_cast<long long>(rows + 1) * (columns + 1) > platform::grid::kMaxCells) {
    SayOver(form, "表格的单元格太多，请减少行数或列数");
    return;
  }
  // The grid is resized only when the count really differs, so pressing 确定 for a colour change
  // alone doesn't touch its dimensions.
  if (rows != platform::GridRowCount(*grid) - 1) platform::GridSetRowCount(*grid, rows + 1);
  if (columns != platform::GridColumnCount(*grid) - 1) platform::GridSetColumnCount(*grid, columns + 1);
  if (row >= 1) platform::GridSetRowHeight(*grid, row, height);
  if (column >= 1) platform::GridSetColumnWidth(*grid, column, width);
  // 1 stripes rows and 2 stripes columns. A colour that was never picked is passed as
  // kDefaultColour, even though its picker displays the background.
  platform::GridZebraStripes(*grid, form.Checked(kRowStripesRadio) ? 1 : 2,
                             oddChosen ? form.ColourValue(kOddStripeColourPicker) : platform::grid::kDefaultColour,
                             evenChosen ? form.ColourValue(kEvenStripeColourPicker) : platform::grid::kDefaultColour);
  // Copied after the stripes are set: the whole structure is written back below, and a copy taken
  // earlier would carry the previous stripe values with it.
  platform::grid::GridSettings s = platform::GridGetSettings(*grid);
  // An index outside the list is pulled to the nearest line type, so -1 becomes 0.
  s.lineType = std::clamp(form.ListIndex(kLineTypeBox), 0, 3);
  s.lineColour = form.ColourValue(kLineColourPicker);
  s.textColour = form.ColourValue(kTextColourPicker);
  s.backColour = form.ColourValue(kBackColourPicker);
  s.highlightColour = form.ColourValue(kHighlightColourPicker);
  s.titleBackColour = form.ColourValue(kTitleBackColourPicker);
  s.rowResizable = form.Checked(kRowResizeCheck);
  s.columnResizable = form.Checked(kColumnResizeCheck);
  s.editable = form.Checked(kEditableCheck);
  platform::GridSetSettings(*grid, s);
  // Comes last because a changed row count alters which rows need a number.
  RenumberDesignerRows(*grid);
}

// Acts at once, without waiting for 确定. The minimum is 1 here, while the single-row box accepts 0,
// so one row can be collapsed but not all of them together.
void TablePropertiesWindow::Impl::UniformRowHeight() {
  int height = 0;
  if (grid && ReadBox(*dialog.form(), Box(kAllRowsHeightBox), 1, platform::grid::kMaxCellSize, &height))
    platform::GridSetCommonRowHeight(*grid, height);
}

void TablePropertiesWindow::Impl::UniformColumnWidth() {
  int width = 0;
  // A refused number returns before either call, so column 0 is left as it was too.
  if (!grid || !ReadBox(*dialog.form(), Box(kAllColumnsWidthBox), 1, platform::grid::kMaxCellSize, &width)) return;
  platform::GridSetCommonColumnWidth(*grid, width);
  // Must follow the common width, which would otherwise leave column 0 as wide as the others.
  platform::GridSetColumnWidth(*grid, 0, 0);  // the row numbers are the designer's, not the statement's
}

// The handlers hold a plain pointer to Impl, which owns the dialog they are attached to. Without a
// form nothing is connected, and Show and widget make the same test.
TablePropertiesWindow::TablePropertiesWindow(QWidget* designerWindow, GridControl& designerGrid)
    : impl_(std::make_unique<Impl>(designerWindow, designerGrid)) {
  Form* form = impl_->dialog.form();
  if (form == nullptr) return;
  Impl* impl = impl_.get();
  form->On(kTablePropertiesOkButton, EventKind::Click, [impl](Event&) { impl->Apply(); });
  // Only hides the dialog: changes already applied with 确定 or the uniform buttons stay in the
  // grid.
  form->On(kTablePropertiesCancelButton, EventKind::Click, [impl](Event&) { impl->dialog.Hide(); });
  form->On(kAllRowsHeightButton, EventKind::Click, [impl](Event&) { impl->UniformRowHeight(); });
  form->On(kAllColumnsWidthButton, EventKind::Click, [impl](Event&) { impl->UniformColumnWidth(); });
  // The two flags are set here and not cleared again, so a chosen stripe colour lasts across later
  // openings of the window.
  form->On(kOddStripeColourPicker, EventKind::Change, [impl](Event&) { impl->oddChosen = true; });
  form->On(kEvenStripeColourPicker, EventKind::Change, [impl](Event&) { impl->evenChosen = true; });
}

// Defined in this file because unique_ptr needs the complete Impl to delete it.
TablePropertiesWindow::~TablePropertiesWindow() = default;

// Refills on every opening, so edits that were typed but not applied give way to the grid's
// current values.
void TablePropertiesWindow::Show() {
  if (impl_->dialog.form() == nullptr || !impl_->grid) return;
  impl_->Fill();
  impl_->dialog.Show();
}

// Null when there is no form, so callers must check the result.
QWidget* TablePropertiesWindow::widget() const {
  return impl_->dialog.form() ? impl_->dialog.form()->Window() : nullptr;
}

}  // namespace statements
