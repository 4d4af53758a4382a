/*
 * Builds two modal forms in code: one spreads an allocation line's amount over the columns of its
 * account, the other edits the named ratio schemes that the first one applies. Each form has one
 * state object, held by a shared_ptr that its event handlers capture, so the state lives as long
 * as they do. The typed figures stay in the grid's text and are parsed afresh at each check and
 * again at saving. Schemes pass between the two windows through storage, which is why the scheme
 * list is read again at each drop-down.
 */
#include "allocation_window.h"

#include <memory>
#include <optional>

#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "vouchers/allocation_schemes.h"
#include "vouchers/allocation_shares.h"
#include "vouchers/typed_amount.h"

namespace vouchers {

namespace {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

// Grid row 0 holds the field names and row 1 the figures. Entry i of `columns` belongs to grid
// column kAllocationRowFixedFields + i, and the amounts that Columns() returns and ShowColumns
// takes follow the same order.
struct AllocationWindow {
  Form* form = nullptr;
  core::UnitBooks place;
  AllocationShared shared;
  std::vector<std::string> columns;  // the account's columns, grid columns 10 onwards

  platform::grid::GridModel& Grid() const { return form->Grid(kAllocationGrid)->model(); }
  // The amount to apportion; none (said) when the line's amounts cannot be held as money.
  std::optional<core::Money> Amount() const {
    // Worked out from `shared` each time; the amount box on the form is only a display and is not
    // read back.
    const core::Money amount = AllocationAmount(shared.debit, shared.credit, shared.direction);
    if (amount.IsValid()) return amount;
    platform::forms::RuntimeMessageBox("分摊额超出金额范围，不能分摊", 16, "", form->Window());
    return std::nullopt;
  }

  // The typed column amounts; none when a cell holds no amount (said, and its editor opened again).
  std::optional<std::vector<core::Money>> Columns() const {
    // Stops at the first unreadable cell, so the user gets one message at a time and a caller gets
    // either an amount for each column or none.
    std::vector<core::Money> amounts;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int column = kAllocationRowFixedFields + static_cast<int>(i);
      const std::optional<core::Money> amount = core::ParseFenAmount(Grid().text(1, column));
      if (!amount) {
        AmountRefused(column);
        return std::nullopt;
      }
      amounts.push_back(*amount);
    }
    return amounts;
  }

  // Said with the column's name: the shares are kept to the fen.
  void AmountRefused(int column) const {
    const std::string text = Grid().text(1, column);
    platform::forms::RuntimeMessageBox(
        Grid().text(0, column) + "：" + UnreadableAmountMessage(text) + "（最多两位小数）", 0, "", form->Window());
    ReopenForCorrection(form->Grid(kAllocationGrid), 1, column, text);
  }

  // A column amount typed: text that is no amount is said at once.
  void CellEdited(int row, int column) const {
    // The header row and the fixed fields are passed over. Nothing is recorded here: Columns()
    // parses the same cell again, so a refused text left standing still stops a save.
    if (row == 1 && column >= kAllocationRowFixedFields && !core::ParseFenAmount(Grid().text(row, column)))
      AmountRefused(column);
  }

  // Changes the grid only; the work table is not touched until Save.
  void ShowColumns(const std::vector<core::Money>& amounts) {
    for (std::size_t i = 0; i < amounts.size(); ++i)
      Grid().setText(1, kAllocationRowFixedFields + static_cast<int>(i), amounts[i].ToText());
  }

  // Refilled each time the list drops down, so schemes saved in the editor meanwhile are offered;
  // the chosen name stays in the box.
  void FillSchemes() {
    // Taken before the list is cleared and put back afterwards, because ApplyScheme goes by the
    // box's text and not by a list position.
    const std::string chosen = form->Text(kSchemeCombo);
    form->ListClear(kSchemeCombo);
    for (const std::string& name : SchemeNames(place, shared.account)) form->ListAddItem(kSchemeCombo, name);
    form->SetText(kSchemeCombo, chosen);
  }

  // Fills the window from the work table's row. `names` and `values` run in parallel, one grid
  // column for each field, fixed fields included.
  void Created() {
    form->SetText(kAllocationAmountBox, AllocationAmount(shared.debit, shared.credit, shared.direction).ToText());
    std::vector<std::string> names;
    std::vector<double> values;
    if (!OpenAllocationRow(place, shared, names, values)) {
      platform::forms::RuntimeMessageBox("数据操作失败", 16, "", form->Window());
      return;
    }
    // The column amounts are typed one after the other.
    form->Grid(kAllocationGrid)->setDataEntry({.on = true});
    auto& grid = Grid();
    // The grid gets its size before any text is set, so that the cells written in the loop exist.
    grid.setColumnCount(static_cast<int>(names.size()));
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedColumns(0);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      grid.setText(0, i, names[i]);
      // A stored number that money cannot hold is shown as 0, which Columns() can read. The fixed
      // fields take the same path, but their cells are not read back for saving.
      const core::Money value = core::Money::FromDouble(values[i]);
      grid.setText(1, i, value.IsValid() ? value.ToText() : "0");
      // Width 0 hides the fixed fields while keeping them in the grid, so a grid column number
      // stays equal to the field's position in the row.
      grid.setColumnWidth(i, i < kAllocationRowFixedFields ? 0 : 90);
      if (i >= kAllocationRowFixedFields) columns.push_back(names[i]);
    }
    FillSchemes();
  }

  // False when the amount or a column holds no amount.
  bool CheckTotal() {
    // The amount is tested before the cells, so a line that cannot be apportioned is refused
    // without opening a cell for correction.
    const std::optional<core::Money> amount = Amount();
    if (!amount) return false;
    std::optional<std::vector<core::Money>> amounts = Columns();
    if (!amounts) return false;
    // A false result means the columns needed no change. Otherwise the vector was adjusted in
    // place and must be shown, because Save reads the amounts from the grid again. Either way the
    // check passes, so a save goes on with the adjusted figures.
    if (!BringColumnsToAmount(*amounts, *amount)) return true;
    platform::forms::RuntimeMessageBox("金额不相等,系统将为你修改", 16, "", form->Window());
    ShowColumns(*amounts);
    return true;
  }

  // Without a scheme the button only checks the typed columns against the amount. With one, the
  // typed figures are overwritten unread, so an unreadable cell does not stop it.
  void ApplyScheme() {
    const std::string scheme = form->Text(kSchemeCombo);
    if (scheme.empty()) {
      CheckTotal();
      return;
    }
    if (const std::optional<core::Money> amount = Amount())
      ShowColumns(SharesByRatios(*amount, SchemeRatios(place, shared.account, scheme, columns)));
  }

  // CheckTotal must come first: it proves that each cell can be read, which is what allows
  // Columns() to be dereferenced untested below, and it may have rewritten the cells. When the
  // write fails the window stays open with its figures.
  void Save() {
    if (!CheckTotal()) return;
    if (!SaveAllocationRow(place, shared, *Columns())) {
      platform::forms::RuntimeMessageBox("数据操作失败", 16, "", form->Window());
      return;
    }
    platform::forms::CloseForm(form);
  }
};

// Grid row 0 holds the titles, and each row below pairs a column name with its ratio. The name
// box, not the list selection, decides which scheme Save writes.
struct SchemeEditor {
  Form* form = nullptr;
  core::UnitBooks place;
  std::string account;

  platform::grid::GridModel& Grid() const { return form->Grid(kSchemeGrid)->model(); }

  void ShowRows(const SchemeRows& rows) {
    auto& grid = Grid();
    // One row more than the scheme has, for the titles. Setting the count also drops rows left
    // over from a longer scheme shown before.
    grid.setRowCount(1 + static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      grid.setText(1 + i, 0, rows[i].first);
      // A ratio of 0 is shown as an empty cell, and Save reads an empty cell as 0, so the value
      // survives the round trip.
      grid.setText(1 + i, 1, rows[i].second == 0 ? "" : platform::ValueToText(platform::Value(rows[i].second)));
      grid.updateFormats({1 + i, 0, 1 + i, 0}, [](platform::grid::CellFormat& f) { f.readOnly = true; });
    }
  }

  // Gives false when the account has no columns; the Created handler then closes the form.
  bool Created() {
    const std::vector<std::string> columns = AccountColumns(place, account);
    if (columns.empty()) {
      platform::forms::RuntimeMessageBox("尚未创建多栏账户明细科目或该科目不是多栏科目", 0, "", form->Window());
      return false;
    }
    // The ratios are typed down their column, past the read-only names.
    form->Grid(kSchemeGrid)->setDataEntry({.on = true});
    auto& grid = Grid();
    grid.setColumnCount(2);
    grid.setFixedRows(1);
    grid.setFixedColumns(0);
    // Whole-number division: a grid 330 wide gives 330 * 46 / 100 = 151, so the two columns take
    // 302 and leave 28 free.
    const int width = form->Geometry(kSchemeGrid).width() * 46 / 100;
    for (int c = 0; c < 2; ++c) grid.setColumnWidth(c, width);
    grid.setRowCount(1);
    grid.setText(0, 0, "科目名称");
    grid.setText(0, 1, "分配比例");
    SchemeRows rows;
    // A new scheme starts with all the account's columns at ratio 0.
    for (const std::string& column : columns) rows.emplace_back(column, 0);
    ShowRows(rows);
    for (const std::string& name : SchemeNamesByName(place, account)) form->ListAddItem(kSchemeList, name);
    return true;
  }

  void OpenScheme() {
    const int index = form->ListIndex(kSchemeList);
    // A negative index means that no list entry is chosen; the grid and the name box then stay as
    // they are.
    if (index < 0) return;
    const std::string name = form->ListItemText(kSchemeList, index);
    form->SetText(kSchemeNameBox, name);
    ShowRows(ReadScheme(place, account, name));
  }

  // Reads all the rows before storing anything, so one unreadable ratio leaves the stored scheme
  // untouched.
  void Save() {
    SchemeRows rows;
    for (int r = 1; r < Grid().rowCount(); ++r) {
      // An empty ratio is 0; one that cannot be read is said with its row, never taken for 0.
      const std::optional<core::Money> ratio = TypedAmount(Grid().text(r, 1));
      if (!ratio) {
        platform::forms::RuntimeMessageBox(
            Grid().text(r, 0) + "的分配比例“" + Grid().text(r, 1) + "”不是有效的数字，请改正", 0, "", form->Window());
        ReopenForCorrection(form->Grid(kSchemeGrid), r, 1, Grid().text(r, 1));
        return;
      }
      rows.emplace_back(Grid().text(r, 0), ratio->ToDouble());
    }
    const std::string name = form->Text(kSchemeNameBox);
    const std::string why = SaveScheme(place, account, name, rows);
    // SaveScheme answers with the reason for a refusal, and an empty text means success. After a
    // refusal the editor stays open with the typed rows.
    if (!why.empty()) {
      platform::forms::RuntimeMessageBox(why, 0, "", form->Window());
      return;
    }
    form->ListAddItem(kSchemeList, name);
    platform::forms::RuntimeMessageBox("完成", 0, "", form->Window());
  }
};

// Owns the form until it opens: a form that fails to open is deleted here, and the caller's
// pointer is dead after that.
bool RunModal(Form* form) {
  if (platform::forms::OpenForm(form, nullptr, true)) return true;
  delete form;
  return false;
}

}  // namespace

void OpenAllocationWindow(const core::UnitBooks& place, const AllocationShared& shared) {
  platform::forms::FormDefinition d;
  d.name = kAllocationWindowName;
  d.caption = kAllocationWindowName;
  d.width = 640;
  d.height = 220;
  const ControlAdder add(d);
  add("标签1", ControlKind::Label, 16, 16, 60, 22, {{"text", "分摊额"}});
  add(kAllocationAmountBox, ControlKind::Edit, 80, 16, 120, 22, {{"readonly", "1"}});
  add("标签2", ControlKind::Label, 216, 16, 90, 22, {{"text", "选择分摊比例"}});
  add(kSchemeCombo, ControlKind::ComboBox, 310, 16, 120, 22);
  add("按钮3", ControlKind::Button, 440, 14, 80, 26, {{"text", "比例编辑"}});
  add("按钮1", ControlKind::Button, 16, 170, 80, 28, {{"text", "分摊"}});
  add("按钮2", ControlKind::Button, 110, 170, 80, 28, {{"text", "保存"}});
  add(kAllocationGrid, ControlKind::Grid, 16, 56, 608, 100);
  auto* form = new Form(d);
  auto window = std::make_shared<AllocationWindow>();
  window->form = form;
  window->place = place;
  window->shared = shared;
  // The handlers are attached before RunModal, so that Created finds its handler when the form
  // opens.
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  form->On("按钮1", EventKind::Click, [window](Event&) { window->ApplyScheme(); });
  form->On("按钮2", EventKind::Click, [window](Event&) { window->Save(); });
  form->On(kSchemeCombo, EventKind::DropDown, [window](Event&) { window->FillSchemes(); });
  form->On(kAllocationGrid, EventKind::Change, [window](Event& e) { window->CellEdited(e.row, e.column); });
  // The editor gets copies of the place and account from the window's state. Nothing is refreshed
  // on return; the next drop-down of the scheme list does that.
  form->On("按钮3", EventKind::Click, [window](Event&) { OpenSchemeEditor(window->place, window->shared.account); });
  RunModal(form);
}

void OpenSchemeEditor(const core::UnitBooks& place, const std::string& account) {
  platform::forms::FormDefinition d;
  d.name = kSchemeEditorName;
  d.caption = kSchemeEditorName;
  d.width = 520;
  d.height = 360;
  const ControlAdder add(d);
  add(kSchemeList, ControlKind::ListBox, 16, 16, 140, 280);
  add(kSchemeGrid, ControlKind::Grid, 172, 16, 330, 230);
  add("标签1", ControlKind::Label, 172, 252, 330, 40,
      {{"text", "新建分配方案请填写一个方案名称，打开一个分配方案请选择一个方案名称"}, {"wrap", "1"}});
  add(kSchemeNameBox, ControlKind::Edit, 172, 300, 200, 24);
  add("方案编辑", ControlKind::Button, 392, 298, 110, 28, {{"text", "保存"}});
  auto* form = new Form(d);
  auto editor = std::make_shared<SchemeEditor>();
  editor->form = form;
  editor->place = place;
  editor->account = account;
  // Created reports its own message, so for an account without columns the handler only has to
  // close the form.
  form->On("", EventKind::Created, [editor](Event&) {
    if (!editor->Created()) platform::forms::CloseForm(editor->form);
  });
  form->On(kSchemeList, EventKind::Change, [editor](Event&) { editor->OpenScheme(); });
  // Entering the name box starts a new name: an opened scheme is saved under its own name only
  // while the box is left alone.
  form->On(kSchemeNameBox, EventKind::FocusIn, [editor](Event&) { editor->form->SetText(kSchemeNameBox, ""); });
  form->On("方案编辑", EventKind::Click, [editor](Event&) { editor->Save(); });
  RunModal(form);
}

}  // namespace vouchers
