/*
 * Builds the window that edits the formula in the designer grid's current cell, with one editor
 * for each formula kind stacked in the same place. The cell's text goes through
 * ReadFormulaForEditor into the matching editor, and saving sends that editor through
 * ComposeFormula into whichever designer cell is then current. The chosen kind, kept in kind_,
 * decides which editor shows and which grid the row buttons act on, so it must be set before a
 * grid is looked up. Signals from the editor grids fill in direction codes, place the detail
 * account box and join excluded rows.
 */
#include "statements/item_properties_window.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/grid_record_list.h"
#include "core/program_lifetime.h"
#include "core/table_walk.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_dialogs.h"
#include "statements/formula_composer.h"
#include "uikit/message_box.h"

namespace statements {

namespace {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;
using platform::grid::GridControl;

// Layout: the caption grid with the kind box over its second column, the
// editors one above the other at the same place, the shortcut search beside
// them, the button panel right under the visible editor.
constexpr int kWindowWidth = 720;
constexpr int kEditorLeft = 10, kEditorTop = 46, kEditorWidth = 560, kEditorHeight = 220;
constexpr int kPanelHeight = 64;
constexpr int kCaptionFirstColumn = 150;

// The order is fixed by FormulaKind: the Change handler adds 1 to the item index to get the kind,
// and LoadDesignerCell subtracts 1 to get back, so 科目计算 at index 1 is kind 2.
const std::vector<std::string> kKinds{"固定文本", "科目计算", "表内横向计算", "表内纵向计算"};
const std::vector<std::string> kSigns{"+", "-", "×", "/"};
const std::vector<std::string> kPeriods{"本月合计", "本年累计", "上年结转"};
const std::vector<std::string> kSides{"借方", "贷方", "余额"};

const std::vector<std::string> kTermTitles{"一级科目", "明细科目", "计算符号", "计算时间", "借贷余", ""};
// The titles are more than labels. Their count sets the grid's column count, and TakeFromDesigner
// compares the title above the current cell with these words to decide what to write, so a renamed
// title must be changed there too.
const std::vector<std::string> kRowTitles{"开始行", "结束行", "排除行", "运算列", "符号", "被运算列", "结果列"};
const std::vector<std::string> kColumnTitles{"开始行", "符号", "结束行", "排除行"};
// Positions within the title lists above; moving a title means changing these and the literal
// column numbers used in Build.
constexpr int kAccountColumn = 0, kDetailColumn = 1, kDirectionColumn = 5;
constexpr int kRowExcludedColumn = 2, kColumnExcludedColumn = 3;

// One account of the chart. The members are filled by position in Build, so their order must match
// the fields read there. The direction is kept as the table holds it and becomes a code only when
// written into a term.
struct ChartAccount {
  std::string name, direction, shortcut;
};

// The text box and the three grids get the same rectangle, and ShowKind later leaves one of them
// visible. The height comes to 46 + 220 + 64 + 30 = 360, the same sum ShowKind arrives at when it
// places the button panel.
platform::forms::FormDefinition ItemPropertiesForm() {
  platform::forms::FormDefinition d;
  d.name = kItemPropertiesWindowName;
  d.frameless = true;  // no caption; Esc closes it
  d.resizable = false;
  d.width = kWindowWidth;
  d.height = kEditorTop + kEditorHeight + kPanelHeight + 30;
  const ControlAdder add(d);
  add("边框", ControlKind::Shape, 0, 0, d.width, d.height, {{"shape", "rectangle"}, {"colour", "8421504"}});
  add(kFormulaCaptionGrid, ControlKind::Grid, 10, 8, kWindowWidth - 20, 32);
  // The caption grid starts at 10 and its first column is 150 wide, so with a gap of 6 the box
  // starts at 166, inside the second column.
  add(kFormulaKindBox, ControlKind::ComboBox, 10 + kCaptionFirstColumn + 6, 12, 200, 24);
  add(kFixedTextBox, ControlKind::Edit, kEditorLeft, kEditorTop, kEditorWidth, kEditorHeight, {{"multiline", "1"}});
  for (const char* grid : {kAccountTermGrid, kRowCalculationGrid, kColumnTermGrid})
    add(grid, ControlKind::Grid, kEditorLeft, kEditorTop, kEditorWidth, kEditorHeight);
  add(kShortcutSearchBox, ControlKind::Edit, 580, kEditorTop, 130, 24, {{"tooltip", "输入快捷方式查找科目"}});
  add(kShortcutResultList, ControlKind::ListBox, 580, kEditorTop + 28, 130, kEditorHeight - 28);
  // The position is only a placeholder: PlaceDetailBox moves the box over a detail cell and sizes
  // it before showing it.
  add(kDetailAccountBox, ControlKind::ComboBox, 0, 0, 200, 24, {{"visible", "0"}});
  add(kFormulaButtonPanel, ControlKind::PictureBox, kEditorLeft, kEditorTop + kEditorHeight, kWindowWidth - 20,
      kPanelHeight);
  const ControlAdder panel(d, kFormulaButtonPanel);
  panel("移动光标", ControlKind::GroupBox, 0, 2, 180, 56, {{"text", "移动光标"}});
  const ControlAdder moves(d, "移动光标");
  moves(kCursorUpButton, ControlKind::Button, 8, 20, 38, 26, {{"text", "↑"}});
  moves(kCursorDownButton, ControlKind::Button, 50, 20, 38, 26, {{"text", "↓"}});
  moves(kCursorLeftButton, ControlKind::Button, 92, 20, 38, 26, {{"text", "←"}});
  moves(kCursorRightButton, ControlKind::Button, 134, 20, 38, 26, {{"text", "→"}});
  panel(kInsertRowButton, ControlKind::Button, 192, 22, 76, 28, {{"text", "插入行"}});
  panel(kDeleteRowButton, ControlKind::Button, 274, 22, 76, 28, {{"text", "删除行"}});
  panel(kTakeFromDesignerButton, ControlKind::Button, 356, 22, 96, 28, {{"text", "从表格选择"}});
  panel(kClearCellButton, ControlKind::Button, 458, 22, 96, 28, {{"text", "清空单元格"}});
  panel(kFormulaSaveButton, ControlKind::Button, 600, 22, 90, 28, {{"text", "保存"}});
  return d;
}

// The old items are cleared before the new ones go in, so a second call for the same column
// replaces its list instead of lengthening it.
void SetListColumn(GridControl& grid, int column, int type, const std::vector<std::string>& items) {
  platform::GridColumnType(grid, column, type);
  platform::GridClearColumnListItems(grid, column);
  for (const std::string& item : items) platform::GridAddColumnListItem(grid, column, item);
}

// Gives "1" up to `last`, and an empty list when `last` is zero or negative, as happens in Build
// when the designer grid is gone and its count is taken as 0.
std::vector<std::string> NumbersUpTo(int last) {
  std::vector<std::string> numbers;
  for (int n = 1; n <= last; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

// An editor grid: its title row, read-only, bold and centred; the first column bold.
void SetUpEditorGrid(GridControl& grid, const std::vector<std::string>& titles) {
  // Row 0 holds the titles and is there at all times, so an editor without terms has a row count
  // of 1 and the data rows start at 1. The other methods rely on this when they test for row >= 1.
  platform::GridSetRowCount(grid, 1);
  platform::GridSetColumnCount(grid, static_cast<int>(titles.size()));
  platform::GridSetFixedRows(grid, 1);
  platform::GridSetFixedColumns(grid, 0);
  const int last = static_cast<int>(titles.size()) - 1;
  for (int c = 0; c <= last; ++c) platform::GridSetCell(grid, 0, c, titles[c]);
  platform::GridRangeFontStyle(grid, 0, 0, 0, last, platform::grid::kBold);
  platform::GridRangeAlignment(grid, 0, 0, 0, last, platform::grid::kAlignCentre);
  platform::GridRangeReadOnly(grid, 0, 0, 0, last, true);
  platform::GridSetEditable(grid, true);
}

// The state and behaviour of one open window. Its event handlers capture `this`, so the object has
// to live as long as the form; OpenItemProperties sees to that by letting the form's Destroyed
// handler share ownership.
class ItemPropertiesWindow {
 public:
  ItemPropertiesWindow(Form* form, GridControl& designer, const core::UnitBooks& books)
      : form_(form), designer_(&designer), books_(books) {}

  void Wire();
  // The editors emptied, then the cell now current in the designer read into them.
  void Reload() {
    ResetEditors();
    LoadDesignerCell();
  }
  // The window takes the keyboard: Esc and typing go to it, never to the designer below.
  void TakeKeyboard();

 private:
  GridControl* Grid(const char* name) const { return form_->Grid(name); }
  GridControl* KindGrid() const;
  void Build();
  void ResetEditors();
  void LoadDesignerCell();
  void ShowKind(int kind);
  void Save();
  void Move(CursorMove move);
  void InsertRow();
  void DeleteRow();
  void TakeFromDesigner();
  void ClearCell();
  void Search(const std::string& shortcut);
  void ChooseSearchEntry();
  void TermAccountChanged(int row, const std::string& account);
  void PlaceDetailBox(int row, int column);
  void FillDetailBox();
  void ChooseDetail(int index);
  void ExcludedRowChanged(GridControl& grid, int excludedColumn, int row, int column, const std::string& value);
  void Say(const std::string& text) const;
  bool DesignerHasCell() const { return designer_ && platform::GridCurrentRow(*designer_) >= 0; }

  Form* form_;
  // Becomes null by itself when the designer grid is destroyed, so methods test it before use
  // instead of holding a dangling pointer.
  QPointer<GridControl> designer_;
  core::UnitBooks books_;
  std::vector<ChartAccount> chart_;
  // Runs parallel to the list box: Search clears and fills both together, so entry i of one
  // belongs to entry i of the other.
  std::vector<std::string> searchDirections_;  // 方向 of each entry of the search list
  // Stays kNoFormulaKind until a kind is chosen or loaded; Save refuses to write in that state.
  int kind_ = kNoFormulaKind;
  std::string heldExcludedRows_;  // what a 排除行 cell held when its editor opened
  // Set while code changes the detail box, so that a Change event raised by the filling is not
  // taken for the user's choice.
  bool fillingDetails_ = false;
};

void ItemPropertiesWindow::Say(const std::string& text) const { SayOver(*form_, text); }

// The focus goes to the first of these that is usable: the visible grid of the current kind, then
// the fixed text box, then the kind box when no editor is up yet.
void ItemPropertiesWindow::TakeKeyboard() {
  platform::forms::ShowForm(form_);
  if (GridControl* grid = KindGrid(); grid && grid->isVisible())
    grid->setFocus();
  else if (form_->Visible(kFixedTextBox))
    form_->Focus(kFixedTextBox);
  else
    form_->Focus(kFormulaKindBox);
}

// Null for a fixed text and for no kind at all. Callers take null to mean that there are no rows
// to work on.
GridControl* ItemPropertiesWindow::KindGrid() const {
  switch (kind_) {
    case kAccountTermsKind: return Grid(kAccountTermGrid);
    case kRowCalculationKind: return Grid(kRowCalculationGrid);
    case kColumnCalculationKind: return Grid(kColumnTermGrid);
    default: return nullptr;
  }
}

void ItemPropertiesWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) { Build(); });
  form_->On(kFormulaKindBox, EventKind::Change, [this](Event& e) {
    // An index of -1 means the selection was cleared, as Build does after filling the box, and
    // must not be turned into kind 0.
    if (e.index >= 0) ShowKind(e.index + 1);
  });
  form_->On(kFormulaSaveButton, EventKind::Click, [this](Event&) { Save(); });
  form_->On(kCursorUpButton, EventKind::Click, [this](Event&) { Move(CursorMove::Up); });
  form_->On(kCursorDownButton, EventKind::Click, [this](Event&) { Move(CursorMove::Down); });
  form_->On(kCursorLeftButton, EventKind::Click, [this](Event&) { Move(CursorMove::Left); });
  form_->On(kCursorRightButton, EventKind::Click, [this](Event&) { Move(CursorMove::Right); });
  form_->On(kInsertRowButton, EventKind::Click, [this](Event&) { InsertRow(); });
  form_->On(kDeleteRowButton, EventKind::Click, [this](Event&) { DeleteRow(); });
  form_->On(kTakeFromDesignerButton, EventKind::Click, [this](Event&) { TakeFromDesigner(); });
  form_->On(kClearCellButton, EventKind::Click, [this](Event&) { ClearCell(); });
  form_->On(kShortcutSearchBox, EventKind::Change, [this](Event&) { Search(form_->Text(kShortcutSearchBox)); });
  form_->On(kShortcutResultList, EventKind::Click, [this](Event&) { ChooseSearchEntry(); });
  // The detail accounts are read only when the list is opened, so moving through the grid does not
  // read the table for each row passed.
  form_->On(kDetailAccountBox, EventKind::DropDown, [this](Event&) { FillDetailBox(); });
  form_->On(kDetailAccountBox, EventKind::Change, [this](Event& e) { ChooseDetail(e.index); });
  form_->On(kDetailAccountBox, EventKind::DoubleClick, [this](Event&) { form_->SetVisible(kDetailAccountBox, false); });
}

// Fills the controls in a set order: the chart first, since the account list is made from it, then
// the grids, then their signals, and last the designer's cell. A reading error is held back until
// the end, so the message appears over a window that is already usable.
void ItemPropertiesWindow::Build() {
  std::string error;
  const bool read = books_.ReadWholeIfPresent(
      books_.Accounts(),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          chart_.push_back({r.Text("总账科目"), r.Text("方向"), r.Text("快捷方式")});
        });
        return walk;
      },
      &error);
  // Part of the chart offers accounts as if they were all there.
  if (!read) chart_.clear();

  GridControl& caption = *Grid(kFormulaCaptionGrid);
  platform::GridSetRowCount(caption, 1);
  platform::GridSetColumnCount(caption, 2);
  platform::GridSetFixedRows(caption, 0);
  platform::GridSetCell(caption, 0, 0, "指定单元格运算方法");
  caption.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  caption.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  platform::GridSetColumnWidth(caption, 0, kCaptionFirstColumn);
  platform::GridSetColumnWidth(caption, 1, platform::GridWidth(caption) - kCaptionFirstColumn - 4);
  platform::GridSetRowHeight(caption, 0, 28);
  platform::GridRangeFontStyle(caption, 0, 0, 0, 1, platform::grid::kBold);
  platform::GridRangeAlignment(caption, 0, 0, 0, 1, platform::grid::kAlignCentre);
  platform::GridSetEditable(caption, false);
  form_->BringToFront(kFormulaKindBox);
  for (const std::string& kind : kKinds) form_->ListAddItem(kFormulaKindBox, kind);
  form_->SetListIndex(kFormulaKindBox, -1);  // the first item added chose itself
  // Adding the first item may already have run ShowKind(1) through the Change handler. The kind is
  // put back to none here because LoadDesignerCell offers account terms for an empty cell only
  // while no kind is set.
  kind_ = kNoFormulaKind;

  GridControl& terms = *Grid(kAccountTermGrid);
  SetUpEditorGrid(terms, kTermTitles);
  std::vector<std::string> accounts;
  for (const ChartAccount& account : chart_) accounts.push_back(account.name);
  // Lists that also keep a typed text: a term read from a cell whose account
  // is not in the chart (any more) is not emptied by opening its cell.
  SetListColumn(terms, kAccountColumn, platform::grid::kList, accounts);
  SetListColumn(terms, 2, platform::grid::kList, kSigns);
  SetListColumn(terms, 3, platform::grid::kList, kPeriods);
  SetListColumn(terms, 4, platform::grid::kList, kSides);
  SetListColumn(terms, kDirectionColumn, platform::grid::kList, {"1", "2"});
  platform::GridSetColumnWidth(terms, kAccountColumn, 120);
  platform::GridSetColumnWidth(terms, kDetailColumn, 200);
  for (int c : {2, 3, 4}) platform::GridSetColumnWidth(terms, c, 70);
  // A width of 0 hides the direction code from the user while it stays in the grid as a cell of
  // the term. TermAccountChanged and ChooseSearchEntry write it.
  platform::GridSetColumnWidth(terms, kDirectionColumn, 0);

  const int designerRows = designer_ ? platform::GridRowCount(*designer_) : 0;
  const int designerColumns = designer_ ? platform::GridColumnCount(*designer_) : 0;
  // Row 0 and column 0 of the designer are titles and row numbers, so a grid of 5 rows offers "1"
  // to "4". The counts are taken once, while the window is being built.
  const std::vector<std::string> rowNumbers = NumbersUpTo(designerRows - 1);
  const std::vector<std::string> columnNumbers = NumbersUpTo(designerColumns - 1);
  GridControl& rows = *Grid(kRowCalculationGrid);
  SetUpEditorGrid(rows, kRowTitles);
  for (int c : {0, 1, 2}) SetListColumn(rows, c, platform::grid::kList, rowNumbers);
  for (int c : {3, 5, 6}) SetListColumn(rows, c, platform::grid::kList, columnNumbers);
  SetListColumn(rows, 4, platform::grid::kList, kSigns);
  GridControl& columns = *Grid(kColumnTermGrid);
  SetUpEditorGrid(columns, kColumnTitles);
  for (int c : {0, 2, 3}) SetListColumn(columns, c, platform::grid::kList, rowNumbers);
  SetListColumn(columns, 1, platform::grid::kList, kSigns);
  for (GridControl* grid : {&rows, &columns})
    for (int c = 0; c < platform::GridColumnCount(*grid); ++c) platform::GridSetColumnWidth(*grid, c, 78);

  QObject::connect(&terms, &GridControl::cellValueChanged, &terms,
                   [this](int row, int column, const std::string& value) {
                     // Only the account column leads to a direction code. The code goes into
                     // another column, so writing it cannot start this step again.
                     if (column == kAccountColumn) TermAccountChanged(row, value);
                   });
  QObject::connect(&terms, &GridControl::currentCellChanged, &terms,
                   [this](int row, int column) { PlaceDetailBox(row, column); });
  for (GridControl* grid : {&rows, &columns}) {
    const int excluded = grid == &rows ? kRowExcludedColumn : kColumnExcludedColumn;
    QObject::connect(grid, &GridControl::cellEntered, grid, [this, grid, excluded](int row, int column) {
      // The old text is noted before editing starts, because the change signal carries only the
      // new value. Entering a cell of another column empties the note, so that nothing is joined
      // by mistake.
      heldExcludedRows_ = column == excluded ? platform::GridGetCell(*grid, row, column) : std::string();
    });
    QObject::connect(grid, &GridControl::cellValueChanged, grid,
                     [this, grid, excluded](int row, int column, const std::string& value) {
                       ExcludedRowChanged(*grid, excluded, row, column, value);
                     });
  }

  Reload();
  if (!error.empty()) Say(error);
}

// Empties the editors but leaves kind_ alone, so a reload on an empty designer cell keeps the kind
// the user was working with.
void ItemPropertiesWindow::ResetEditors() {
  form_->SetText(kFixedTextBox, "");
  platform::GridSetRowCount(*Grid(kFormulaCaptionGrid), 1);
  platform::GridSetRowCount(*Grid(kAccountTermGrid), 1);
  platform::GridSetRowCount(*Grid(kColumnTermGrid), 1);
  // Going down to the title row first throws away the old data rows. Setting the count straight to
  // 2 would keep the former row 1 with its contents.
  platform::GridSetRowCount(*Grid(kRowCalculationGrid), 1);
  platform::GridSetRowCount(*Grid(kRowCalculationGrid), 2);  // one empty row to fill
  form_->SetVisible(kDetailAccountBox, false);
}

void ItemPropertiesWindow::LoadDesignerCell() {
  if (!designer_) return;
  const std::string text =
      platform::GridGetCell(*designer_, platform::GridCurrentRow(*designer_), platform::GridCurrentColumn(*designer_));
  const FormulaEditorContent content = ReadFormulaForEditor(text);
  if (content.kind == kNoFormulaKind) {
    // An empty cell keeps what the window shows; a fresh window offers account terms.
    if (kind_ == kNoFormulaKind) form_->SetListIndex(kFormulaKindBox, kAccountTermsKind - 1);
    return;
  }
  // The box and the editor are set separately: if the box already stands on this item there may be
  // no Change event, and the explicit ShowKind still brings up the right editor.
  form_->SetListIndex(kFormulaKindBox, content.kind - 1);
  ShowKind(content.kind);
  if (content.kind == kFixedTextKind) {
    form_->SetText(kFixedTextBox, content.fixedText);
    return;
  }
  // The editor keeps its own columns: a damaged text is cut or padded to them.
  GridControl& grid = *KindGrid();
  // The grid cannot be null here, since the kind is 2 to 4 at this point and ShowKind has just
  // stored it. With 7 columns, a row of 4 cells leaves the last 3 empty, and a row of 9 loses its
  // last 2.
  const int columns = platform::GridColumnCount(grid);
  platform::GridSetRowCount(grid, 1);
  // One more than the rows read, for the title row: 2 terms give a count of 3, and term r goes
  // into grid row r + 1.
  platform::GridSetRowCount(grid, static_cast<int>(content.rows.size()) + 1);
  for (std::size_t r = 0; r < content.rows.size(); ++r)
    for (int c = 0; c < columns && c < static_cast<int>(content.rows[r].size()); ++c)
      platform::GridSetCell(grid, static_cast<int>(r) + 1, c, content.rows[r][c]);
}

// Makes `kind` current and shows its editor with the controls that belong to it. The shortcut
// search appears for account terms only, and the detail box is hidden in any case because the cell
// it lay over may no longer be in view.
void ItemPropertiesWindow::ShowKind(int kind) {
  kind_ = kind;
  form_->SetVisible(kFixedTextBox, kind == kFixedTextKind);
  form_->SetVisible(kAccountTermGrid, kind == kAccountTermsKind);
  form_->SetVisible(kRowCalculationGrid, kind == kRowCalculationKind);
  form_->SetVisible(kColumnTermGrid, kind == kColumnCalculationKind);
  form_->SetVisible(kShortcutSearchBox, kind == kAccountTermsKind);
  form_->SetVisible(kShortcutResultList, kind == kAccountTermsKind);
  form_->SetVisible(kDetailAccountBox, false);
  if (kind == kFixedTextKind) form_->Focus(kFixedTextBox);
  // The three grids share one rectangle, so the account grid's serves for each of them.
  // QRect::bottom() is the last row inside, 46 + 220 - 1 = 265, hence the + 1 that puts the panel
  // at 266.
  const QRect editor = form_->Geometry(kind == kFixedTextKind ? kFixedTextBox : kAccountTermGrid);
  const QRect panel = form_->Geometry(kFormulaButtonPanel);
  form_->Move(kFormulaButtonPanel, panel.x(), editor.bottom() + 1, panel.width(), panel.height());
  form_->Window()->setFixedHeight(editor.bottom() + 1 + panel.height() + 30);
  // Rows are added to every kind's grid (the term lists too, which have no other way).
  const bool rowsEditable = kind >= kAccountTermsKind && kind <= kColumnCalculationKind;
  form_->SetEnabled(kInsertRowButton, rowsEditable);
  form_->SetEnabled(kDeleteRowButton, rowsEditable);
}

// Writes the composed text over the designer's current cell. It changes the grid only; storing the
// statement is not done here.
void ItemPropertiesWindow::Save() {
  if (kind_ == kNoFormulaKind) return Say(kNoFormulaKindMessage);
  if (!DesignerHasCell()) return Say(kNoDesignerCellMessage);
  GridControl* grid = KindGrid();
  // A value still being typed exists only in the cell editor. Committing first brings it into the
  // grid, and lets an excluded row be joined, before the rows are read.
  if (grid != nullptr) grid->commitEdit();
  const std::optional<std::string> text =
      ComposeFormula(kind_, form_->Text(kFixedTextBox), grid ? core::GridTextRows(*grid) : FormulaRows{});
  if (!text) return;
  platform::GridSetCell(*designer_, platform::GridCurrentRow(*designer_), platform::GridCurrentColumn(*designer_),
                        *text);
}

// Moves the designer's current cell and loads the new one. The reload also runs when the cursor
// stops at an edge, so the editors then show the stored text again and entries not yet saved are
// dropped.
void ItemPropertiesWindow::Move(CursorMove move) {
  if (!DesignerHasCell()) return Say(kNoDesignerCellMessage);
  const int row = platform::GridCurrentRow(*designer_), column = platform::GridCurrentColumn(*designer_);
  const auto [toRow, toColumn] =
      MoveDesignerCursor(move, row, column, platform::GridRowCount(*designer_), platform::GridColumnCount(*designer_));
  if (toRow != row || toColumn != column) platform::GridSetCurrentCell(*designer_, toRow, toColumn);
  Reload();
}

void ItemPropertiesWindow::InsertRow() {
  GridControl* grid = KindGrid();
  if (grid == nullptr) return;
  grid->commitEdit();
  const int row = platform::GridCurrentRow(*grid);
  // The new row goes below the current one: with rows 0 to 3, a current row 1 puts it at 2, while
  // row 3 or no current row appends. From the title row it lands at 1, never above the titles.
  const int position = row >= 0 && row + 1 < platform::GridRowCount(*grid) ? row + 1 : platform::kGridAppend;
  platform::GridInsertRow(*grid, "", position);
  const int added = position == platform::kGridAppend ? platform::GridRowCount(*grid) - 1 : position;
  platform::GridSetCurrentCell(*grid, added, 0);
}

void ItemPropertiesWindow::DeleteRow() {
  GridControl* grid = KindGrid();
  if (grid == nullptr) return;
  // The edit is cancelled, not committed, because its text belongs to the row about to go.
  grid->cancelEdit();
  const int row = platform::GridCurrentRow(*grid);
  if (row >= 1) platform::GridDeleteRow(*grid, row);  // never the title row
  form_->SetVisible(kDetailAccountBox, false);
}

// Copies the designer's current position into the current editor cell, as a row or a column number
// depending on the title above it. Under any other title, such as those of the account terms,
// nothing is written.
void ItemPropertiesWindow::TakeFromDesigner() {
  GridControl* grid = KindGrid();
  if (grid == nullptr || !designer_) return;
  grid->commitEdit();
  const int row = platform::GridCurrentRow(*grid), column = platform::GridCurrentColumn(*grid);
  if (row < 1) return;
  const std::string title = platform::GridGetCell(*grid, 0, column);
  const std::string designerRow = std::to_string(platform::GridCurrentRow(*designer_));
  const std::string designerColumn = std::to_string(platform::GridCurrentColumn(*designer_));
  // The grid index can be written as it is: the titles take row 0, so index 5 is also row number
  // 5. For an excluded row, a cell holding "3" then becomes "3/5".
  if (title == "开始行" || title == "结束行")
    platform::GridSetCell(*grid, row, column, designerRow);
  else if (title == "运算列" || title == "被运算列" || title == "结果列")
    platform::GridSetCell(*grid, row, column, designerColumn);
  else if (title == "排除行")
    platform::GridSetCell(*grid, row, column, JoinExcludedRow(platform::GridGetCell(*grid, row, column), designerRow));
}

void ItemPropertiesWindow::ClearCell() {
  GridControl* grid = KindGrid();
  if (grid == nullptr) return;
  // An editor left open could put its old text back into the cell after it was emptied.
  grid->cancelEdit();
  const int row = platform::GridCurrentRow(*grid);
  if (row >= 1) platform::GridSetCell(*grid, row, platform::GridCurrentColumn(*grid), "");
}

void ItemPropertiesWindow::Search(const std::string& shortcut) {
  // Every shortcut starts with an empty text, so without this test clearing the box would list the
  // whole chart. Instead the last results stay.
  if (shortcut.empty()) return;
  form_->ListClear(kShortcutResultList);
  searchDirections_.clear();
  for (const ChartAccount& account : chart_) {
    // The shortcut matches from its start and by case: "12" finds "1201" but not "312".
    if (!account.shortcut.starts_with(shortcut)) continue;
    form_->ListAddItem(kShortcutResultList, account.name);
    searchDirections_.push_back(account.direction);
  }
}

void ItemPropertiesWindow::ChooseSearchEntry() {
  const int index = form_->ListIndex(kShortcutResultList);
  GridControl& terms = *Grid(kAccountTermGrid);
  const int row = platform::GridCurrentRow(terms);
  // A term row has to be current already; choosing an entry with only the title row selected does
  // nothing.
  if (index < 0 || index >= static_cast<int>(searchDirections_.size()) || row < 1) return;
  terms.cancelEdit();
  platform::GridSetCell(terms, row, kAccountColumn, form_->ListItemText(kShortcutResultList, index));
  // Written after the account, so the direction of the entry actually chosen stands even if the
  // account cell's change signal has set one by name.
  platform::GridSetCell(terms, row, kDirectionColumn, DirectionCode(searchDirections_[index]));
}

// Takes the first account of that name. If none matches, the direction code is left as it was, so
// a term whose account is not in the chart keeps the code it was loaded with.
void ItemPropertiesWindow::TermAccountChanged(int row, const std::string& account) {
  for (const ChartAccount& entry : chart_) {
    if (entry.name != account) continue;
    platform::GridSetCell(*Grid(kAccountTermGrid), row, kDirectionColumn, DirectionCode(entry.direction));
    return;
  }
}

void ItemPropertiesWindow::PlaceDetailBox(int row, int column) {
  GridControl& terms = *Grid(kAccountTermGrid);
  // The detail box needs a data row, the detail column and an account already entered, since its
  // list is chosen by that account.
  const bool over = row >= 1 && column == kDetailColumn && !platform::GridGetCell(terms, row, kAccountColumn).empty();
  if (!over) {
    form_->SetVisible(kDetailAccountBox, false);
    return;
  }
  // Over the cell as the grid shows it now (scrolled or not).
  const QRect cell = terms.cellRect(row, column);
  // cellRect counts from the grid's viewport, but the box is placed in the form's window, so the
  // corner is converted before the move.
  const QPoint at = terms.viewport()->mapTo(form_->Window(), cell.topLeft());
  fillingDetails_ = true;
  // The items left in the box belong to the account of an earlier row; FillDetailBox brings the
  // new ones when the list is opened.
  form_->ListClear(kDetailAccountBox);
  fillingDetails_ = false;
  form_->Move(kDetailAccountBox, at.x(), at.y(), cell.width(), std::max(cell.height(), 24));
  form_->SetVisible(kDetailAccountBox, true);
  form_->BringToFront(kDetailAccountBox);
}

void ItemPropertiesWindow::FillDetailBox() {
  GridControl& terms = *Grid(kAccountTermGrid);
  const std::string account = platform::GridGetCell(terms, platform::GridCurrentRow(terms), kAccountColumn);
  fillingDetails_ = true;
  form_->ListClear(kDetailAccountBox);
  std::string error;
  // The names are gathered here first and go into the box only when the whole table was read, so a
  // failed reading never offers a partial list.
  std::vector<std::string> details;
  const bool read = books_.ReadWholeIfPresent(
      books_.DetailAccounts(),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          if (r.Text("总账科目") == account) details.push_back(r.Text("明细科目"));
        });
        return walk;
      },
      &error);
  if (read)
    for (const std::string& detail : details) form_->ListAddItem(kDetailAccountBox, detail);
  // Adding items can select the first one. Clearing the selection, with the flag still set, lets
  // the user pick that entry as a real change.
  form_->SetListIndex(kDetailAccountBox, -1);
  fillingDetails_ = false;
  if (!read) Say(error);
}

void ItemPropertiesWindow::ChooseDetail(int index) {
  // Leaves out changes made by the filling code and a cleared selection, neither of which names a
  // detail account.
  if (fillingDetails_ || index < 0) return;
  GridControl& terms = *Grid(kAccountTermGrid);
  const int row = platform::GridCurrentRow(terms);
  if (row >= 1) platform::GridSetCell(terms, row, kDetailColumn, form_->ListItemText(kDetailAccountBox, index));
  form_->SetVisible(kDetailAccountBox, false);
}

void ItemPropertiesWindow::ExcludedRowChanged(GridControl& grid, int excludedColumn, int row, int column,
                                              const std::string& value) {
  if (column != excludedColumn) return;
  const std::string joined = JoinExcludedRow(heldExcludedRows_, value);
  // Emptied before the cell is written: if writing raises the signal again, nothing is held, "3/5"
  // comes back unchanged and the chain ends.
  heldExcludedRows_.clear();
  if (joined != value) platform::GridSetCell(grid, row, column, joined);
}

// The one window open, if any.
ItemPropertiesWindow* openWindow = nullptr;

}  // namespace

// Opens the window for the designer's current cell, or reuses the one already open. Without a
// current cell there is nothing to edit, so a message is shown and no form is made.
void OpenItemProperties(QWidget* designerWindow, GridControl& designerGrid, const core::UnitBooks& books) {
  Form* owner = DesignerWindowOwner(designerWindow);
  if (platform::GridCurrentRow(designerGrid) < 0) {
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), owner, kNoDesignerCellMessage);
    return;
  }
  if (Form* open = platform::forms::FindForm(kItemPropertiesWindowName); open && openWindow) {
    // Asked again: the open window shows the cell now current, so that 保存
    // never writes one cell's formula into another.
    openWindow->Reload();
    openWindow->TakeKeyboard();
    return;
  }
  auto* form = new Form(ItemPropertiesForm());
  auto window = std::make_shared<ItemPropertiesWindow>(form, designerGrid, books);
  // The handlers are attached before the form is opened, so that the Created event finds Build.
  window->Wire();
  // The window lives as long as its form: the Destroyed handler holds it.
  form->On("", EventKind::Destroyed, [window](Event&) {
    if (openWindow == window.get()) openWindow = nullptr;
  });
  // Gone with the designer's grid, which it writes into.
  QObject::connect(&designerGrid, &QObject::destroyed, form->Window(), [form] { platform::forms::CloseForm(form); });
  if (!platform::forms::OpenForm(form, owner, false)) {
    delete form;
    return;
  }
  // Set only after the form has opened, so a failed opening leaves no pointer behind. The
  // Destroyed handler clears it only if it still points at its own window.
  openWindow = window.get();
  if (form->IsOpen()) window->TakeKeyboard();
}

}  // namespace statements
