/*
 * Edits the designed columns, the clause items and their names in a modal window and stores them
 * as one design. The Created event fills the controls from the settings file; after that the
 * controls hold the working design, and Design() reads it back whenever a name is checked or the
 * design is saved. names_ mirrors the name cells so that a refused name can be put back, so a
 * change of the grid's rows has to be followed by KeepNames(). quiet_ keeps RefuseDuplicate() from
 * answering cells that the code itself writes. The opener returns saved_, which a successful save
 * sets.
 */
#include "personnel/column_designer_window.h"

#include <QObject>
#include <QWidget>
#include <memory>

#include "core/form_lists.h"
#include "core/quiet_change.h"
#include "personnel/personnel_dialogs.h"
#include "personnel/staff_columns.h"
#include "personnel/staff_table.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/grid/grid_control.h"

namespace personnel {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr char kFixedList[] = "固定列表框";
const char* const kHeaders[] = {"栏目名称", "栏目类型", "栏目长度"};
constexpr char kLengthNote[] =
    "栏目长度计算说明：\n1、一个汉字的长度为2，一个数字或字母的长度为1；\n"
    "2、栏目长度 = 栏目最多要容纳的字数 × 每个字的长度。";

platform::forms::FormDefinition ColumnDesignerWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kColumnDesignerCaption;
  d.caption = kColumnDesignerCaption;
  d.width = 760;
  d.height = 520;
  const ControlAdder add(d);
  add("固定栏目", ControlKind::GroupBox, 10, 10, 140, 300, {{"text", "固定栏目"}});
  add(kFixedList, ControlKind::ListBox, 20, 34, 120, 266);
  add("表格式栏目", ControlKind::GroupBox, 160, 10, 370, 460, {{"text", "表格式栏目"}});
  add(kColumnGrid, ControlKind::Grid, 170, 34, 350, 390);
  add("添加行", ControlKind::Button, 170, 432, 80, 28, {{"text", "添加行"}});
  add("删除行", ControlKind::Button, 260, 432, 80, 28, {{"text", "删除行"}});
  add("条款式项目", ControlKind::GroupBox, 540, 10, 210, 380, {{"text", "条款式项目"}});
  add(kClauseList, ControlKind::ListBox, 550, 34, 190, 240);
  add(kClauseEdit, ControlKind::Edit, 550, 282, 190, 24);
  add("添加", ControlKind::Button, 550, 314, 56, 28, {{"text", "添加"}});
  add("修改", ControlKind::Button, 617, 314, 56, 28, {{"text", "修改"}});
  add("删除", ControlKind::Button, 684, 314, 56, 28, {{"text", "删除"}});
  add("保存", ControlKind::Button, 640, 432, 100, 32, {{"text", "保存"}});
  add("说明标签", ControlKind::Label, 10, 320, 140, 150, {{"text", kLengthNote}, {"wrap", "1"}});
  return d;
}

class ColumnDesigner {
 public:
  ColumnDesigner(Form* form, PersonnelFiles files) : form_(form), files_(std::move(files)) {}
  void Wire();
  bool saved() const { return saved_; }

 private:
  platform::grid::GridControl* Grid() const { return form_->Grid(kColumnGrid); }
  // Icon 16 goes with a failed save and 64 with a successful one; plain refusals use 0.
  void Say(const std::string& text, int icon = 0) const { ShowPersonnelMessage(*form_, text, 0, icon); }
  void Created();
  ColumnDesign Design() const;
  void KeepNames();
  void RefuseDuplicate(int row, int column);
  void AddRow();
  void DeleteRow();
  void AddClause();
  void RenameClause();
  void Save();

  Form* form_;
  PersonnelFiles files_;
  // The names of the grid rows as last accepted: what a refused name goes back to.
  std::vector<std::string> names_;
  bool quiet_ = false;
  bool saved_ = false;
};

void ColumnDesigner::Created() {
  for (const std::string& name : FixedColumnNames()) form_->ListAddItem(kFixedList, name);
  platform::grid::GridModel& grid = Grid()->model();
  // Row 0 holds the headers, so designed columns start at grid row 1. The loops over the design
  // start there for the same reason.
  grid.setColumnCount(3);
  grid.setRowCount(1);
  grid.setFixedRows(1);
  for (int c = 0; c < 3; ++c) grid.setText(0, c, kHeaders[c]);
  grid.setColumnWidth(0, 150);
  grid.setColumnWidth(1, 90);
  grid.setColumnWidth(2, 90);
  // The type cell offers just these two names. Design() compares the cell with kDateTypeName, so
  // whatever else it holds is stored as text.
  grid.updateColumnFormat(1, [](platform::grid::ColumnFormat& f) {
    f.type = platform::grid::kFixedList;
    f.listItems = {kTextTypeName, kDateTypeName};
  });
  grid.updateColumnFormat(2, [](platform::grid::ColumnFormat& f) { f.type = platform::grid::kNumber; });
  const ColumnDesign design = ReadColumnDesign(files_.Settings());
  {
    const core::QuietChange quietly(quiet_);
    for (const DesignedColumn& c : design.columns) {
      // rowCount() is the index just past the last row, so each column is appended and the stored
      // order is kept.
      const int row = grid.rowCount();
      grid.insertRows(row);
      grid.setText(row, 0, c.name);
      grid.setText(row, 1, c.isDate ? kDateTypeName : kTextTypeName);
      grid.setText(row, 2, c.length);
    }
  }
  KeepNames();
  for (const std::string& clause : design.clauses) form_->ListAddItem(kClauseList, clause);
}

// names_[i] belongs to grid row i + 1. Inserting or removing a row shifts the rows below it, so
// the whole list is read anew rather than patched.
void ColumnDesigner::KeepNames() {
  const platform::grid::GridModel& grid = Grid()->model();
  names_.clear();
  for (int r = 1; r < grid.rowCount(); ++r) names_.push_back(grid.text(r, 0));
}

// Reads the controls as they stand, without checking names or lengths; columns[i] comes from grid
// row i + 1.
ColumnDesign ColumnDesigner::Design() const {
  ColumnDesign design;
  const platform::grid::GridModel& grid = Grid()->model();
  for (int r = 1; r < grid.rowCount(); ++r)
    design.columns.push_back({grid.text(r, 0), grid.text(r, 1) == kDateTypeName, grid.text(r, 2)});
  design.clauses = core::FormListItems(*form_, kClauseList);
  return design;
}

// A name typed into the grid that another row has goes back to what the cell
// held; a fixed or clause name stays for the user to change (保存 refuses it).
void ColumnDesigner::RefuseDuplicate(int row, int column) {
  // The quiet_ test stops the write-back below from calling this method again. Type and length
  // cells may repeat, and row 0 is the header.
  if (quiet_ || column != 0 || row < 1) return;
  platform::grid::GridModel& grid = Grid()->model();
  const std::string typed = grid.text(row, 0);
  // The typed name is already part of this design, at index row - 1: grid row 3 is columns[2].
  // That index goes into the check below so that the row is not compared with itself.
  ColumnDesign design = Design();
  // With the grid columns left out, a hit here comes from the fixed names or the clause items,
  // which tells the two kinds of duplicate apart.
  const bool fixedOrClause = IsColumnNameTaken(ColumnDesign{{}, design.clauses}, typed);
  if (IsColumnNameTaken(design, typed, row - 1) && !fixedOrClause) {
    Say(kDuplicateNameMessage);
    const core::QuietChange quietly(quiet_);
    // names_ still has the names from before this edit, because KeepNames() runs last. With names_
    // {"A", "B"}, typing "A" in row 2 puts names_[1], "B", back. A row that names_ does not reach
    // gets an empty name.
    grid.setText(row, 0, row - 1 < static_cast<int>(names_.size()) ? names_[row - 1] : "");
  } else if (fixedOrClause) {
    Say(kDuplicateNameMessage);
  }
  KeepNames();
}

// The new row starts as text of length 10 with no name, and the name cell becomes current so that
// it can be filled in next.
void ColumnDesigner::AddRow() {
  platform::grid::GridModel& grid = Grid()->model();
  const int current = grid.currentRow();
  // Goes below the current row: with row 2 current, the new row is 3 and the former row 3 becomes
  // 4. When no data row is current it goes to the end.
  const int row = current >= 1 ? current + 1 : grid.rowCount();
  {
    const core::QuietChange quietly(quiet_);
    grid.insertRows(row);
    grid.setText(row, 1, kTextTypeName);
    grid.setText(row, 2, "10");
  }
  grid.setCurrent(row, 0);
  KeepNames();
}

void ColumnDesigner::DeleteRow() {
  platform::grid::GridModel& grid = Grid()->model();
  // Row 0 is the header and stays, as does everything when no row is current.
  if (grid.currentRow() >= 1) grid.removeRows(grid.currentRow());
  KeepNames();
}

void ColumnDesigner::AddClause() {
  const std::string text = form_->Text(kClauseEdit);
  if (text.empty()) return Say("请填写栏目内容");
  // A clause shares one set of names with the grid columns and the fixed columns, so the check
  // runs over the whole design and not just over the clause list.
  if (IsColumnNameTaken(Design(), text)) return Say(kDuplicateNameMessage);
  form_->ListAddItem(kClauseList, text);
}

void ColumnDesigner::RenameClause() {
  // A negative index means that no item is chosen, and there is nothing to rename.
  const int chosen = form_->ListIndex(kClauseList);
  if (chosen < 0) return Say("没有选择修改对象");
  const std::string text = form_->Text(kClauseEdit);
  if (text.empty()) return Say("请填写栏目修改内容");
  if (IsColumnNameTaken(Design(), text)) return Say(kDuplicateNameMessage);
  form_->ListSetItemText(kClauseList, chosen, text);
}

void ColumnDesigner::Save() {
  // A length the cell refuses is named and waits in its editor: nothing is saved meanwhile.
  if (Grid()->isEditing() && !Grid()->commitEdit()) return;
  core::TextTable columns;
  std::string why;
  // On failure the user sees the reason first and then the general message. saved_ is left alone,
  // so an earlier successful save in the same window still counts.
  if (!SaveColumnDesign(files_, Design(), &columns, &why)) {
    Say(why);
    Say("保存失败！", 16);
    return;
  }
  saved_ = true;
  Say("保存成功！", 64);
}

void ColumnDesigner::Wire() {
  form_->On("", EventKind::Created, [this](Event&) {
    Created();
    // Connected after Created() has filled the grid, so loaded cells do not pass through
    // RefuseDuplicate(): a stored design appears as it is, and names are checked from the first
    // edit on.
    QObject::connect(Grid(), &platform::grid::GridControl::cellValueChanged, form_->Window(),
                     [this](int row, int column, const std::string&) { RefuseDuplicate(row, column); });
    // The length cell takes numbers only: what it refuses ("1,234", "abc") is named.
    QObject::connect(Grid(), &platform::grid::GridControl::entryRefused, form_->Window(),
                     [this](int row, int, const std::string& text) {
                       // The row's name is read from the grid when the refusal happens, so the
                       // message names the column as it is called at that moment.
                       Say(ColumnLengthRefusal(Grid()->model().text(row, 0), text));
                     });
  });
  form_->On("添加行", EventKind::Click, [this](Event&) { AddRow(); });
  form_->On("删除行", EventKind::Click, [this](Event&) { DeleteRow(); });
  form_->On("添加", EventKind::Click, [this](Event&) { AddClause(); });
  form_->On("修改", EventKind::Click, [this](Event&) { RenameClause(); });
  form_->On("删除", EventKind::Click, [this](Event&) { core::DeleteChosenListItem(*form_, kClauseList); });
  form_->On("保存", EventKind::Click, [this](Event&) { Save(); });
}

}  // namespace

// The handlers hold a plain pointer to the designer, so the dialog is given shared ownership of
// it. The reference kept here lets saved() be read after the dialog has returned.
bool OpenColumnDesigner(const PersonnelFiles& files, Form* owner) {
  auto* form = new Form(ColumnDesignerWindowDefinition());
  auto designer = std::make_shared<ColumnDesigner>(form, files);
  designer->Wire();
  OpenPersonnelDialog(form, owner, designer);
  return designer->saved();
}

}  // namespace personnel
