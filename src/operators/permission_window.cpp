/*
 * Shows the permission window, in which an administrator edits the operators, units and rights of
 * each group. Selecting a leaf of the group tree loads its record into operators_ and the grids;
 * operator edits go into operators_, while the rights live in their grid until they are collected.
 * Grid row 0 is the header, so row n belongs to entry n - 1 of operators_ or of rightsLayout_. 保存
 * hands both to SavePermissions, and closing the window returns the signed-in group's rights read
 * afresh from the table.
 */
#include "permission_window.h"

#include <QObject>

#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/tree_loading.h"
#include "operators/group_editor_window.h"
#include "operators/operator_tables.h"
#include "operators/unit_import.h"
#include "operators/unit_import_window.h"
#include "operators/unit_window.h"
#include "operators/units.h"
#include "operators/window_parts.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"
#include "uikit/message_box.h"

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace operators {

namespace {

constexpr platform::grid::Colour kTitleColour = 0xFFFF;    // yellow
constexpr platform::grid::Colour kRightColour = 0xFFFFFF;  // white

// The window now running, or null. Run restores the earlier value when it ends, so one window may
// open above another.
PermissionWindow* g_activePermissionWindow = nullptr;

// The drawn buttons, at their places in client pixels.
struct ButtonPlace {
  // The caption is also the command: Press compares it to choose the action, so a renamed button
  // needs the same change there.
  const char* caption;
  int x, y, w, h;
};
// Drawn in this order, so buttons_[i] belongs to kButtons[i]; click handling and DrawnButton rely
// on the shared index.
constexpr ButtonPlace kButtons[] = {
    {"保存", 600, 472, 72, 32},          {"增减分组", 32, 432, 184, 22},     {"删除", 228, 432, 60, 22},
    {"导入单位", 312, 432, 68, 22},      {"核算单位设置", 384, 432, 82, 22}, {"选择全部权限", 476, 432, 104, 22},
    {"关闭全部权限", 580, 432, 104, 22}, {"添加行", 230, 248, 104, 25},      {"删除行", 356, 248, 104, 25},
};

// The drawn labels: the window's title, then one over each list.
struct LabelPlace {
  const char* text;
  int x, y, w, h;
};
constexpr LabelPlace kTitleLabel = {"操作员权限设置", 16, 6, 300, 24};
constexpr LabelPlace kListLabels[] = {
    {"操作员分组", 32, 34, 184, 20},
    {"分组姓名表", 230, 34, 230, 20},
    {"姓名对应核算单位表", 230, 280, 230, 20},
    {"分组权限表", 476, 34, 208, 20},
};

// Holds the native controls only. Labels and buttons are drawn over the form later and have to
// keep clear of these rectangles.
platform::forms::FormDefinition PermissionForm() {
  platform::forms::FormDefinition d;
  d.name = kPermissionWindowName;
  d.caption = kPermissionWindowName;
  d.width = 700;
  d.height = 516;
  d.frameless = true;  // the kit draws frame and close button
  d.resizable = false;
  const ControlAdder add(d);
  add(kGroupTree, ControlKind::TreeView, 32, 56, 184, 370);
  add(kNameGrid, ControlKind::Grid, 230, 56, 230, 186);
  add(kUnitGrid, ControlKind::Grid, 230, 302, 230, 124);
  add(kRightsGrid, ControlKind::Grid, 476, 56, 208, 370);
  return d;
}

// One row is the header alone, so this empties the list.
void ResetToHeader(platform::grid::GridModel& grid) { grid.setRowCount(1); }

// The group table named by its place in the data folder, as the operator knows it.
std::string GroupTableShownName() { return std::string(kDataStem) + "/" + OperatorGroupTableDef().file; }

std::string GroupTableUnreadableMessage() {
  return "分组表“" + GroupTableShownName() + "”不能读取，单位权限不能打开；请从备份恢复数据";
}

// Whether the group table opens under the password and reads to its last record.
bool GroupTableReadable(const std::string& path, const std::string& password) {
  // Opening alone would not reveal a damaged block further in, so the whole table is walked with a
  // visitor that does nothing.
  const core::ScopedTable table(platform::TableOpen(path, password));
  return table && core::WalkTable(*table, [](const platform::Record&) {});
}

}  // namespace

PermissionWindow::PermissionWindow(PermissionWindowSetup setup) : setup_(std::move(setup)) {}
PermissionWindow::~PermissionWindow() {
  // Cleared only if it still points here, so that another window's entry is not lost.
  if (g_activePermissionWindow == this) g_activePermissionWindow = nullptr;
  buttons_.clear();
  labels_.clear();
  host_.reset();
}
PermissionWindow* PermissionWindow::Active() { return g_activePermissionWindow; }

platform::grid::GridModel& PermissionWindow::Grid(const char* name) const { return form_->Grid(name)->model(); }

// Opens the window over `owner` and returns when it has closed. The rights are loaded after that,
// so a save made inside shows in the result, and a refused opening still answers with the stored
// rights.
RightsList PermissionWindow::Run(platform::forms::Form* owner) {
  // Without the group tree the window could neither show nor keep any group's rights: it
  // does not open, and the operator hears why over the window that asked.
  if (!GroupTableReadable(OperatorGroupTablePath(setup_.programFolder), setup_.tablePassword())) {
    if (setup_.kit) uikit::ShowMessageBox(*setup_.kit, owner, GroupTableUnreadableMessage(), 0, "提示：", 16);
    return LoadOperatorRights(OperatorTablePath(setup_.programFolder), setup_.tablePassword(), setup_.signedInGroup);
  }
  form_ = new platform::forms::Form(PermissionForm());
  form_->On("", EventKind::Created, [this](platform::forms::Event&) { Created(); });
  form_->On(kGroupTree, EventKind::Change, [this](platform::forms::Event& e) { SelectGroup(e.index); });
  // Text edited in the name grid is copied into operators_, from which 保存 takes it.
  form_->On(kNameGrid, EventKind::Change, [this](platform::forms::Event& e) {
    EditNameCell(e.row, e.column, Grid(kNameGrid).text(e.row, e.column));
  });
  // A password is typed into a masked input box, never into the grid.
  form_->On(kNameGrid, EventKind::DoubleClick, [this](platform::forms::Event& e) {
    std::string typed;
    // Only the password column below the header reacts. A cancelled or empty input leaves the
    // password as it was.
    if (e.column == 1 && e.row >= 1 &&
        platform::forms::InputBox("请输入新密码", kPermissionWindowName, "", &typed,
                                  platform::forms::InputMode::Password, form_->Window()) &&
        !typed.empty())
      EditNameCell(e.row, 1, typed);
  });
  // The drawn surface lets go of the form while the form is still being destroyed, since host_
  // itself lives on until Run or the destructor resets it.
  form_->On("", EventKind::Destroyed, [this](platform::forms::Event&) {
    if (host_ && host_->IsAttached()) host_->DetachNow();
  });
  mainCaption_ = owner ? owner->Caption() : std::string();
  PermissionWindow* previous = g_activePermissionWindow;
  g_activePermissionWindow = this;
  // A form that did not open is still owned here and has to be deleted; after a successful run it
  // is not deleted here.
  if (!platform::forms::OpenForm(form_, owner, true)) delete form_;
  g_activePermissionWindow = previous;
  // Grid and the other helpers use form_ without a check, so they must not be called from here on.
  form_ = nullptr;
  // Controls leave their host before the host goes.
  buttons_.clear();
  labels_.clear();
  host_.reset();
  return LoadOperatorRights(OperatorTablePath(setup_.programFolder), setup_.tablePassword(), setup_.signedInGroup);
}

// Attaches the drawn window to the form and puts the labels and buttons on it. Needs a kit;
// Created skips it without one.
void PermissionWindow::DrawSurface() {
  uikit::KitInstance& kit = *setup_.kit;
  host_ = std::make_unique<uikit::DuiWindow>(kit);
  // Clicks arrive with a control id. The button with that id gives the index, and the index gives
  // the caption for Press.
  host_->SetOnClick([this](const uikit::KitControlEvent& event) {
    if (event.Kind != uikit::KindButton) return;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i]->GetId() == event.ControlId) Press(kButtons[i].caption);
  });
  uikit::AttachOptions options;
  options.ThemeColour = 0xFFFFFF;
  options.CaptionFlags = uikit::CaptionClose;
  options.FixedSize = true;
  // The host must be attached before the labels and buttons are created on it.
  host_->Attach(*form_, MainSkinPicture(setup_.programFolder, mainCaption_), options);

  auto label = [&](const LabelPlace& place, const uikit::LabelOptions& look) {
    labels_.push_back(std::make_unique<uikit::DuiLabel>(kit));
    labels_.back()->Create(*host_, place.text, place.x, place.y, place.w, place.h, look);
  };
  uikit::LabelOptions title;
  title.Font.Name = "黑体";
  title.Font.Size = 16;
  label(kTitleLabel, title);
  uikit::LabelOptions listTitle;
  listTitle.Font.Size = 14;
  for (const auto& place : kListLabels) label(place, listTitle);

  uikit::ButtonOptions look;
  look.TextColour = uikit::ColorToArgb(0, 150);
  for (const auto& b : kButtons) {
    buttons_.push_back(std::make_unique<uikit::DuiButton>(kit));
    buttons_.back()->Create(*host_, b.caption, b.x, b.y, b.w, b.h, look);
  }
}

// Finds a button by its caption; null when there is none, and also when no surface was drawn.
uikit::DuiButton* PermissionWindow::DrawnButton(const std::string& caption) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (caption == kButtons[i].caption) return buttons_[i].get();
  return nullptr;
}

uikit::DuiLabel* PermissionWindow::DrawnLabel(const std::string& text) const {
  for (const auto& label : labels_)
    if (label->Text() == text) return label.get();
  return nullptr;
}

// Sends a simulated click to the drawn button, so the action runs through the click handler. An
// unknown caption does nothing.
void PermissionWindow::ClickButton(const std::string& caption) {
  if (uikit::DuiButton* button = DrawnButton(caption)) uikit::SimulateClick(*button);
}

// Sets up the form once its controls exist. The grids and rightsLayout_ must be ready before the
// tree is loaded, because selecting a group fills them.
void PermissionWindow::Created() {
  if (setup_.kit) DrawSurface();
  // Column 1 of the unit grid holds the unit code, not shown.
  SetUpHeaderGrid(Grid(kUnitGrid), {"可核算单位", ""}, {226, 0}, false);
  SetUpHeaderGrid(Grid(kNameGrid), {"姓名", "密码"}, {110, 110}, true);
  // Moving the current cell, by mouse or keyboard, brings up the units of the operator in that
  // row.
  QObject::connect(form_->Grid(kNameGrid), &platform::grid::GridControl::currentCellChanged,
                   [this](int row, int) { SelectNameRow(row); });

  PermissionCatalogue catalogue;
  BuildPermissionCatalogue(catalogue, setup_.editionCode);
  // The layout is fixed by the edition and stays unchecked; each selected group starts from a copy
  // of it.
  rightsLayout_ = RightsGridRows(catalogue);
  auto& rights = Grid(kRightsGrid);
  SetUpHeaderGrid(rights, {"名称", "权限"}, {130, 60}, true);
  // One row more than the layout for the header: 40 entries give 41 rows, and entry 0 stands in
  // row 1.
  rights.setRowCount(1 + static_cast<int>(rightsLayout_.size()));
  rights.updateColumnFormat(1, [](platform::grid::ColumnFormat& f) { f.type = platform::grid::kCheck; });
  for (std::size_t i = 0; i < rightsLayout_.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const bool title = rightsLayout_[i].title;
    rights.setText(row, 0, rightsLayout_[i].name);
    // Title rows are yellow, read-only and merged across both columns; they only head the rights
    // below them.
    rights.updateFormats({row, 0, row, 1}, [title](platform::grid::CellFormat& f) {
      f.backColour = title ? kTitleColour : kRightColour;
      f.readOnly = title;
    });
    // Names of rights are read-only as well, which leaves the check column as the one the user can
    // change.
    rights.updateFormats({row, 0, row, 0}, [](platform::grid::CellFormat& f) { f.readOnly = true; });
    if (title) rights.merge({row, 0, row, 1});
  }
  ApplyRightsToGrid(rightsLayout_);

  LoadTree();
  if (form_->TreeItemCount(kGroupTree) > 0) form_->TreeSetCurrentItem(kGroupTree, 0);
  // Loads the first item explicitly. This does nothing if the tree is empty or the item has
  // children.
  SelectGroup(0);
  if (host_) host_->RedrawControls(std::nullopt, 1);
}

// Fills the tree from the group table; called at the start and again after the group editor has
// closed.
void PermissionWindow::LoadTree() {
  const std::string path = OperatorGroupTablePath(setup_.programFolder);
  // Held open with its password while the tree reads it by path.
  const core::ScopedTable table(platform::TableOpen(path, setup_.tablePassword()));
  if (!table) {
    Message(GroupTableUnreadableMessage(), 16);
    return;
  }
  core::LoadTreeFromTable(*form_, kGroupTree, path);
}

// Replaces the operators, units and rights on display with those of the chosen group. Edits not
// saved for the previous group are dropped.
void PermissionWindow::SelectGroup(int item) {
  if (item < 0 || item >= form_->TreeItemCount(kGroupTree)) return;
  // Only a named item without children is a group to edit; for other items the display and
  // groupPath_ stay as they are.
  if (form_->TreeHasChildren(kGroupTree, item) || form_->TreeItemText(kGroupTree, item).empty()) return;
  ResetToHeader(Grid(kNameGrid));
  ResetToHeader(Grid(kUnitGrid));
  operators_.clear();
  // The path has to equal the 分组 text of the record, which holds the titles from the top down.
  groupPath_ = core::TreeItemPath(*form_, kGroupTree, item);
  // Starts with all rights off, so a group without a record shows none instead of those of the
  // group before.
  auto rows = rightsLayout_;
  SetAllRights(rows, false);
  std::vector<OperatorRecord> records;
  std::string error;
  if (!ReadOperatorRecords(OperatorTablePath(setup_.programFolder), setup_.tablePassword(), records, &error))
    Message(error, 16);
  // The first matching record is taken, as LoadOperatorRights does.
  for (const auto& record : records) {
    if (record.group != groupPath_) continue;
    ApplyRightFlags(rows, record.rightFlags);
    operators_ = OperatorRowsOf(record);
    break;
  }
  ApplyRightsToGrid(rows);
  // The mask stands in the password column; the hashes stay in operators_.
  for (const auto& op : operators_) AddNameRow(op.name, kPasswordMask);
}

// Appends a row to the grid only. The caller keeps operators_ in step, or the row has no operator
// behind it.
void PermissionWindow::AddNameRow(const std::string& name, const std::string& password) {
  auto& names = Grid(kNameGrid);
  const int row = names.rowCount();
  names.setRowCount(row + 1);
  names.setText(row, 0, name);
  names.setText(row, 1, password);
  // Locked because passwords are entered through the input box on a double click.
  names.updateFormats({row, 1, row, 1}, [](platform::grid::CellFormat& f) { f.readOnly = true; });
}

void PermissionWindow::SelectNameRow(int row) {
  if (row < 1 || row >= Grid(kNameGrid).rowCount()) return;
  // ShowUnitsOfName asks the grid for its current row, so the row is made current first. A missing
  // current column (below 0) becomes column 0.
  Grid(kNameGrid).setCurrent(row, Grid(kNameGrid).currentColumn() < 0 ? 0 : Grid(kNameGrid).currentColumn());
  ShowUnitsOfName();
}

// Puts a changed name or password into the operator behind the row. The mask is not accepted as a
// password, so the text shown in that column cannot replace a real one.
void PermissionWindow::EditNameCell(int row, int column, const std::string& text) {
  if (row < 1 || row > static_cast<int>(operators_.size())) return;
  OperatorRow& op = operators_[row - 1];
  auto& names = Grid(kNameGrid);
  if (column == 0) {
    op.name = text;
    names.setText(row, 0, text);
  } else if (column == 1 && text != kPasswordMask) {
    // A typed password replaces the stored one at 保存; the grid never shows it.
    op.newPassword = text;
    names.setText(row, 1, kPasswordMask);
  }
}

// Fills the unit grid from the stored list of the current operator. Without a valid row the grid
// is left as it is.
void PermissionWindow::ShowUnitsOfName() {
  const int row = Grid(kNameGrid).currentRow();
  if (row < 1 || row > static_cast<int>(operators_.size())) return;
  auto& units = Grid(kUnitGrid);
  ResetToHeader(units);
  for (const UnitChoice& unit : UnitsOf(operators_[row - 1].units)) {
    const int r = units.rowCount();
    units.setRowCount(r + 1);
    units.setText(r, 0, unit.name);
    units.setText(r, 1, unit.code);
  }
}

// The reverse of ShowUnitsOfName: rebuilds the current operator's unit list from the grid,
// including the hidden code column.
void PermissionWindow::StoreUnitsOfName() {
  const int row = Grid(kNameGrid).currentRow();
  if (row < 1 || row > static_cast<int>(operators_.size())) return;
  std::vector<UnitChoice> units;
  const auto& grid = Grid(kUnitGrid);
  for (int r = 1; r < grid.rowCount(); ++r) units.push_back({grid.text(r, 0), grid.text(r, 1)});
  operators_[row - 1].units = UnitListText(units);
}

// Collects the check marks into a copy of the layout. Entry i is read from row i + 1, and titles
// always come out unchecked.
std::vector<RightsGridRow> PermissionWindow::RightsFromGrid() const {
  auto rows = rightsLayout_;
  const auto& grid = Grid(kRightsGrid);
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i].checked = !rows[i].title && grid.text(static_cast<int>(i) + 1, 1) == "1";
  return rows;
}

// Rows must be in the order of rightsLayout_, because they are matched to the grid by position.
// Title rows are skipped, as their cells are merged.
void PermissionWindow::ApplyRightsToGrid(const std::vector<RightsGridRow>& rows) {
  auto& grid = Grid(kRightsGrid);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].title) grid.setText(static_cast<int>(i) + 1, 1, rows[i].checked ? "1" : "0");
}

// Changes the grid only; nothing is stored until 保存.
void PermissionWindow::SetAll(bool checked) {
  auto rows = RightsFromGrid();
  SetAllRights(rows, checked);
  ApplyRightsToGrid(rows);
}

void PermissionWindow::Save() {
  PermissionSave save;
  save.operatorTablePath = OperatorTablePath(setup_.programFolder);
  save.tablePassword = setup_.tablePassword();
  save.backupPath = core::DataSubfolder(setup_.programFolder, core::kScratchFolder) + "/lsqx.edb";
  save.hashCost = setup_.hashCost;
  save.group = groupPath_;
  // Taken from operators_ and not from the grid, which holds only the mask in place of passwords.
  save.operators = operators_;
  save.rights = RightsFromGrid();
  const PermissionSaveResult result = SavePermissions(save);
  // The group is read back so that its rows carry the new hashes and no typed password; otherwise
  // the next save would hash the same passwords again. If this reading fails, the rows stay as
  // they are.
  if (result.ok) {
    // Typed passwords are now stored hashes.
    std::vector<OperatorRecord> records;
    if (ReadOperatorRecords(save.operatorTablePath, save.tablePassword, records))
      for (const auto& record : records)
        if (record.group == groupPath_) operators_ = OperatorRowsOf(record);
  }
  Message(result.message, result.errorIcon ? 16 : 0);
}

// Runs the action of a drawn button, chosen by its caption; an unknown caption does nothing.
void PermissionWindow::Press(const std::string& button) {
  auto& names = Grid(kNameGrid);
  auto& units = Grid(kUnitGrid);
  if (button == "保存") {
    Save();
  } else if (button == "增减分组") {
    GroupEditorSetup editor;
    editor.kit = setup_.kit;
    editor.tablePath = OperatorGroupTablePath(setup_.programFolder);
    editor.tablePassword = setup_.tablePassword();
    editor.treeFilePath = core::DataSubfolder(setup_.programFolder, core::kScratchFolder) + "/ggfl.dat";
    editor.title = "登录权限分组";
    // Path and password are copied into the callback, which reads the operators from the table
    // whenever the editor asks, and reports a failed reading as a refusal.
    const std::string operatorTable = OperatorTablePath(setup_.programFolder);
    const std::string password = editor.tablePassword;
    editor.operators = [operatorTable, password]() -> core::Reading<std::vector<OperatorRecord>> {
      std::vector<OperatorRecord> records;
      std::string error;
      if (!ReadOperatorRecords(operatorTable, password, records, &error))
        return core::Reading<std::vector<OperatorRecord>>::Refused(error);
      return records;
    };
    ShowGroupEditor(form_, editor);
    // The editor may have changed the groups, so the tree is read again.
    LoadTree();
  } else if (button == "删除") {
    const int row = units.currentRow();
    if (row >= 1 && row < units.rowCount()) {
      units.removeRows(row);
      // The grid row is removed first, because the operator's list is rebuilt from the rows that
      // remain.
      StoreUnitsOfName();
    }
  } else if (button == "导入单位") {
    const int row = names.currentRow();
    if (row < 1 || row > static_cast<int>(operators_.size())) {
      Message("请选择一个姓名");
      return;
    }
    // Starts from the units the operator already has. Without a result the list stays unchanged.
    auto merged = ShowUnitImport(form_, UnitTablePath(setup_.programFolder), setup_.tablePassword(),
                                 UnitsOf(operators_[row - 1].units));
    if (merged) {
      operators_[row - 1].units = UnitListText(*merged);
      ShowUnitsOfName();
    }
  } else if (button == "核算单位设置") {
    OpenUnitWindow();
  } else if (button == "选择全部权限") {
    SetAll(true);
  } else if (button == "关闭全部权限") {
    SetAll(false);
  } else if (button == "添加行") {
    // Grid row and operator are added together: with two operators the new row is 3 and its
    // operator is operators_[2]. The row has neither hash nor password, so 保存 refuses it until one
    // is typed.
    AddNameRow("", "");
    operators_.push_back({});
  } else if (button == "删除行") {
    const int row = names.currentRow();
    if (row >= 1 && row <= static_cast<int>(operators_.size())) {
      // Removed from both sides, so that the rows below still match their operators.
      operators_.erase(operators_.begin() + (row - 1));
      names.removeRows(row);
      // The units on display may have belonged to the deleted operator.
      ResetToHeader(units);
    }
  }
}

// Opens the unit window with this window's settings and carries its changes over into the rows on
// display.
void PermissionWindow::OpenUnitWindow() {
  UnitWindowSetup unitSetup;
  unitSetup.kit = setup_.kit;
  unitSetup.programFolder = setup_.programFolder;
  unitSetup.templateUnitFolder = setup_.templateUnitFolder;
  unitSetup.tablePassword = setup_.tablePassword;
  unitSetup.signedInUnitCode = setup_.signedInUnitCode;
  unitSetup.mainCaption = mainCaption_;
  unitSetup.print = setup_.printUnits;
  // A unit modified or deleted there has been rewritten in the stored lists; the
  // lists on display are rewritten the same way, so rows and rights not saved yet
  // stay and a later 保存 does not bring old pairs back.
  const std::vector<UnitListChange> changes = ShowUnitWindow(form_, unitSetup);
  if (changes.empty()) return;
  // Applied in the order they were made, so a unit changed twice ends with its last name and code.
  for (OperatorRow& op : operators_)
    for (const UnitListChange& change : changes)
      op.units = RewriteUnitList(op.units, change.code, change.newName, change.newCode);
  ShowUnitsOfName();
}

// Without a kit there is no message box and the text is dropped.
void PermissionWindow::Message(const std::string& text, int icon) {
  if (setup_.kit) uikit::ShowMessageBox(*setup_.kit, *form_, text, 0, "提示：", icon);
}

}  // namespace operators
