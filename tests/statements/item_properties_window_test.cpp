// The designer's formula window driven over a bare grid standing in for the
// designer's: each kind composed from its editor and written into the current
// cell, the term rows added to the account and column lists, the shortcut
// search and the detail accounts, the excluded rows, the cursor buttons, and
// cells read back into their editors.
#include "statements/item_properties_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "core/unit_tables.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/designer_dialogs.h"
#include "support/kit_start.h"
#include "support/window_closing.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::grid::GridControl;
namespace st = statements;

class ItemPropertiesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  void SetUp() override {
    const core::UnitBooks books = unit.Books();
    ASSERT_TRUE(books.Create(books.Accounts(), core::AccountTableDef().fields));
    ASSERT_TRUE(books.Create(books.DetailAccounts(), core::DetailAccountTableDef().fields));
    {
      core::ScopedTable chart = books.Open(books.Accounts());
      for (const auto& [name, direction, shortcut] :
           std::vector<std::tuple<std::string, std::string, std::string>>{{"现金", "真", "xj"},
                                                                          {"银行存款", "真", "yhck"},
                                                                          {"应交税费", "假", "yjsf"},
                                                                          {"应付账款", "假", "yfzk"}})
        platform::TableAppendRecord(*chart,
                                    {platform::Value(name), platform::Value(direction), platform::Value(shortcut)});
      core::ScopedTable details = books.Open(books.DetailAccounts());
      for (const auto& [account, detail] : std::vector<std::pair<std::string, std::string>>{
               {"应交税费", "应交增值税"}, {"应付账款", "甲公司"}, {"应交税费", "应交所得税"}})
        platform::TableAppendRecord(
            *details, {platform::Value(""), platform::Value(""), platform::Value(account), platform::Value(detail)});
    }
    designer.resize(500, 300);
    platform::GridSetRowCount(designer, 12);
    platform::GridSetColumnCount(designer, 5);
    for (int r = 0; r < 12; ++r) platform::GridSetCell(designer, r, 0, std::to_string(r));
  }

  void TearDown() override {
    if (Form* form = platform::forms::FindForm(st::kItemPropertiesWindowName)) platform::forms::CloseForm(form);
    platform::forms::ProcessEvents();
  }

  // Opens the window on the designer's cell (row, column); null when it did not open.
  Form* Open(int row, int column) {
    platform::GridSetCurrentCell(designer, row, column);
    st::OpenItemProperties(&designer, designer, unit.Books());
    platform::forms::ProcessEvents();
    return platform::forms::FindForm(st::kItemPropertiesWindowName);
  }

  static GridControl& Editor(Form& form, const char* name) { return *form.Grid(name); }

  // A user's choice in a cell: the cell's editor opened, the text put in, stored.
  static void Enter(GridControl& grid, int row, int column, const std::string& text) {
    platform::GridSetCurrentCell(grid, row, column);
    ASSERT_TRUE(grid.beginEdit());
    auto* combo = qobject_cast<QComboBox*>(grid.editor());
    if (combo && combo->isEditable())
      combo->setEditText(QString::fromStdString(text));
    else if (combo)
      combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
    else if (auto* line = qobject_cast<QLineEdit*>(grid.editor()))
      line->setText(QString::fromStdString(text));
    grid.commitEdit();
  }

  static void SetRow(GridControl& grid, int row, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) platform::GridSetCell(grid, row, static_cast<int>(c), cells[c]);
  }

  void Shoot(Form& form, const std::string& name) {
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("statements") + "/" + name + ".png");
  }

  std::string Cell(int row, int column) const { return platform::GridGetCell(designer, row, column); }

  statementfixture::Unit unit;
  GridControl designer;
  std::vector<std::string> messages;
  platform::forms::ScopedModalHandler answer{[this](const ModalRequest& r) {
    if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
    return ModalAnswer{};
  }};
};

TEST_F(ItemPropertiesTest, WithoutACurrentCellItSaysWhereToPutTheCursor) {
  designer.model().clearCurrent();
  st::OpenItemProperties(&designer, designer, unit.Books());
  EXPECT_EQ(platform::forms::FindForm(st::kItemPropertiesWindowName), nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{st::kNoDesignerCellMessage});
}

TEST_F(ItemPropertiesTest, AccountTermsAreComposedFromAddedRows) {
  Form* form = Open(3, 2);
  ASSERT_NE(form, nullptr);
  // An empty cell opens with account terms and no term row yet.
  EXPECT_EQ(form->ListIndex(st::kFormulaKindBox), 1);
  GridControl& terms = Editor(*form, st::kAccountTermGrid);
  EXPECT_TRUE(form->Visible(st::kAccountTermGrid));
  EXPECT_FALSE(form->Visible(st::kFixedTextBox));
  EXPECT_EQ(platform::GridRowCount(terms), 1);
  ASSERT_TRUE(form->Enabled(st::kInsertRowButton));

  // Two term rows; the first account found by its shortcut.
  form->Click(st::kInsertRowButton);
  form->Click(st::kInsertRowButton);
  ASSERT_EQ(platform::GridRowCount(terms), 3);
  platform::GridSetCurrentCell(terms, 1, 0);
  form->SetText(st::kShortcutSearchBox, "y");
  EXPECT_EQ(form->ListCount(st::kShortcutResultList), 3);
  form->SetText(st::kShortcutSearchBox, "x");
  ASSERT_EQ(form->ListCount(st::kShortcutResultList), 1);
  form->SetListIndex(st::kShortcutResultList, 0);
  form->Click(st::kShortcutResultList);
  Enter(terms, 1, 2, "+");
  Enter(terms, 1, 3, "本月合计");
  Enter(terms, 1, 4, "借方");

  // The second account chosen in its cell, a credit-side one, with a detail account.
  Enter(terms, 2, 0, "应交税费");
  EXPECT_EQ(platform::GridGetCell(terms, 2, 5), "2");
  platform::GridSetCurrentCell(terms, 2, 1);
  emit terms.currentCellChanged(2, 1);  // as a click on the detail cell reports it
  EXPECT_TRUE(form->Visible(st::kDetailAccountBox));
  platform::forms::Event drop;
  drop.kind = platform::forms::EventKind::DropDown;
  drop.control = st::kDetailAccountBox;
  form->Fire(drop);
  ASSERT_EQ(form->ListCount(st::kDetailAccountBox), 2);
  EXPECT_EQ(form->ListItemText(st::kDetailAccountBox, 1), "应交所得税");
  Shoot(*form, "item_properties_account_terms");
  form->SetListIndex(st::kDetailAccountBox, 1);
  EXPECT_FALSE(form->Visible(st::kDetailAccountBox));
  Enter(terms, 2, 2, "-");
  Enter(terms, 2, 3, "本年累计");
  Enter(terms, 2, 4, "贷方");

  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(3, 2), "2|现金**+*本月合计*借方*1#应交税费*应交所得税*-*本年累计*贷方*2");
  EXPECT_TRUE(messages.empty());

  // The second row removed; a row whose code was never set keeps a blank.
  platform::GridSetCurrentCell(terms, 2, 0);
  form->Click(st::kDeleteRowButton);
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(3, 2), "2|现金**+*本月合计*借方*1");
  form->Click(st::kInsertRowButton);
  SetRow(terms, 2, {"未列科目", "", "+", "上年结转", "余额"});
  // An account the chart does not list survives its cell being opened and left.
  platform::GridSetCurrentCell(terms, 2, 0);
  ASSERT_TRUE(terms.beginEdit());
  terms.commitEdit();
  EXPECT_EQ(platform::GridGetCell(terms, 2, 0), "未列科目");
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(3, 2), "2|现金**+*本月合计*借方*1#未列科目**+*上年结转*余额* ");
  // No term rows at all: the kind and its bar.
  form->Click(st::kDeleteRowButton);
  platform::GridSetCurrentCell(terms, 1, 0);
  form->Click(st::kDeleteRowButton);
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(3, 2), "2|");
}

TEST_F(ItemPropertiesTest, RowAndColumnCalculationsWithExcludedRows) {
  Form* form = Open(5, 2);
  ASSERT_NE(form, nullptr);
  form->SetListIndex(st::kFormulaKindBox, 2);
  ASSERT_TRUE(form->Visible(st::kRowCalculationGrid));
  EXPECT_FALSE(form->Visible(st::kShortcutSearchBox));
  GridControl& rows = Editor(*form, st::kRowCalculationGrid);
  ASSERT_EQ(platform::GridRowCount(rows), 2);  // one row to fill

  // Rows and columns taken from where the designer's cursor stands.
  platform::GridSetCurrentCell(rows, 1, 0);
  form->Click(st::kTakeFromDesignerButton);
  platform::GridSetCurrentCell(rows, 1, 3);
  form->Click(st::kTakeFromDesignerButton);
  Enter(rows, 1, 1, "9");
  Enter(rows, 1, 4, "-");
  Enter(rows, 1, 5, "3");
  // 排除行: a chosen row joins what the cell holds; 从表格选择 adds the designer's row.
  Enter(rows, 1, 2, "3");
  Enter(rows, 1, 2, "5");
  EXPECT_EQ(platform::GridGetCell(rows, 1, 2), "3/5");
  platform::GridSetCurrentCell(designer, 7, 2);
  platform::GridSetCurrentCell(rows, 1, 2);
  form->Click(st::kTakeFromDesignerButton);
  EXPECT_EQ(platform::GridGetCell(rows, 1, 2), "3/5/7");
  Enter(rows, 1, 2, "3/5/7/9");  // typed onto the list: taken as typed
  EXPECT_EQ(platform::GridGetCell(rows, 1, 2), "3/5/7/9");
  Shoot(*form, "item_properties_row_calculation");
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(7, 2), "3|5*9*3/5/7/9*2*-*3* ");  // no result column: a blank after the last "*"

  // 清空单元格 empties the current cell, never a title.
  platform::GridSetCurrentCell(rows, 1, 2);
  form->Click(st::kClearCellButton);
  EXPECT_EQ(platform::GridGetCell(rows, 1, 2), "");
  platform::GridSetCurrentCell(rows, 0, 2);
  form->Click(st::kClearCellButton);
  form->Click(st::kTakeFromDesignerButton);
  EXPECT_EQ(platform::GridGetCell(rows, 0, 2), "排除行");

  // Column terms: two rows added, where the lists had no way to grow.
  form->SetListIndex(st::kFormulaKindBox, 3);
  GridControl& columns = Editor(*form, st::kColumnTermGrid);
  ASSERT_TRUE(form->Visible(st::kColumnTermGrid));
  EXPECT_FALSE(form->Visible(st::kRowCalculationGrid));
  form->Click(st::kInsertRowButton);
  SetRow(columns, 1, {"5", "+", "9", "7"});
  form->Click(st::kInsertRowButton);
  SetRow(columns, 2, {"12", "-", "12", ""});
  Shoot(*form, "item_properties_column_terms");
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(7, 2), "4|5*+*9*7#12*-*12* ");
  // A row inserted after the current one, not at the end.
  platform::GridSetCurrentCell(columns, 1, 0);
  form->Click(st::kInsertRowButton);
  SetRow(columns, 2, {"1", "+", "1", ""});
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(7, 2), "4|5*+*9*7#1*+*1* #12*-*12* ");

  // Switching kinds keeps each editor's rows.
  form->SetListIndex(st::kFormulaKindBox, 2);
  EXPECT_EQ(platform::GridGetCell(rows, 1, 0), "5");
}

TEST_F(ItemPropertiesTest, FixedTextsAndCellsReadBackIntoTheirEditors) {
  platform::GridSetCell(designer, 2, 1, "1|年初数");
  platform::GridSetCell(designer, 2, 2, "2|现金**+*本月合计*借方*1#银行存款**-*本年累计*余额*1");
  platform::GridSetCell(designer, 2, 3, "2|现金|x");
  platform::GridSetCell(designer, 1, 4, "4|5*+*9");
  Form* form = Open(2, 1);
  ASSERT_NE(form, nullptr);
  // "1|" and a text shows the text, and is written back as that text alone.
  EXPECT_EQ(form->ListIndex(st::kFormulaKindBox), 0);
  EXPECT_TRUE(form->Visible(st::kFixedTextBox));
  EXPECT_EQ(form->Text(st::kFixedTextBox), "年初数");
  EXPECT_FALSE(form->Enabled(st::kInsertRowButton));
  Shoot(*form, "item_properties_fixed_text");
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(2, 1), "年初数");
  form->SetText(st::kFixedTextBox, "2|不是公式");
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(2, 1), "1|2|不是公式");  // shown as typed, never computed

  // → reads the next cell: account terms into their list.
  form->Click(st::kCursorRightButton);
  EXPECT_EQ(platform::GridCurrentColumn(designer), 2);
  EXPECT_EQ(form->ListIndex(st::kFormulaKindBox), 1);
  GridControl& terms = Editor(*form, st::kAccountTermGrid);
  ASSERT_EQ(platform::GridRowCount(terms), 3);
  EXPECT_EQ(platform::GridGetCell(terms, 2, 0), "银行存款");
  EXPECT_EQ(platform::GridGetCell(terms, 2, 5), "1");
  EXPECT_EQ(platform::GridColumnCount(terms), 6);
  // A text with more bars opens whole as fixed text and is written back unchanged.
  form->Click(st::kCursorRightButton);
  EXPECT_EQ(form->Text(st::kFixedTextBox), "2|现金|x");
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(Cell(2, 3), "2|现金|x");
  // → on the last column and ↑ on row 1 stay and read the cell again.
  form->Click(st::kCursorRightButton);
  form->Click(st::kCursorUpButton);
  form->Click(st::kCursorUpButton);
  EXPECT_EQ(platform::GridCurrentRow(designer), 1);
  EXPECT_EQ(platform::GridCurrentColumn(designer), 4);
  form->Click(st::kCursorUpButton);
  EXPECT_EQ(platform::GridCurrentRow(designer), 1);
  // A damaged column text keeps the editor's four columns.
  GridControl& columns = Editor(*form, st::kColumnTermGrid);
  EXPECT_EQ(platform::GridColumnCount(columns), 4);
  EXPECT_EQ(platform::GridGetCell(columns, 1, 2), "9");
  EXPECT_EQ(platform::GridGetCell(columns, 1, 3), "");
  // ← down to the row-number column.
  for (int i = 0; i < 5; ++i) form->Click(st::kCursorLeftButton);
  EXPECT_EQ(platform::GridCurrentColumn(designer), 0);
  form->Click(st::kCursorDownButton);
  EXPECT_EQ(platform::GridCurrentRow(designer), 2);

  // Asked again over another cell, the open window shows that cell.
  platform::GridSetCurrentCell(designer, 2, 2);
  EXPECT_EQ(Open(2, 2), form);
  EXPECT_EQ(form->ListIndex(st::kFormulaKindBox), 1);
  EXPECT_EQ(platform::GridGetCell(terms, 1, 0), "现金");

  // 保存 with the designer's cursor gone says where to put it.
  designer.model().clearCurrent();
  form->Click(st::kFormulaSaveButton);
  EXPECT_EQ(messages, std::vector<std::string>{st::kNoDesignerCellMessage});
}

TEST_F(ItemPropertiesTest, EscapeClosesItAndTheDesignersGridTakesItAlong) {
  Form* form = Open(1, 1);
  ASSERT_NE(form, nullptr);
  testsupport::PressEscape(form->Window());
  EXPECT_EQ(platform::forms::FindForm(st::kItemPropertiesWindowName), nullptr);

  auto* other = new GridControl;
  platform::GridSetRowCount(*other, 3);
  platform::GridSetColumnCount(*other, 3);
  platform::GridSetCurrentCell(*other, 1, 1);
  st::OpenItemProperties(other, *other, unit.Books());
  ASSERT_NE(platform::forms::FindForm(st::kItemPropertiesWindowName), nullptr);
  delete other;
  platform::forms::ProcessEvents();
  EXPECT_EQ(platform::forms::FindForm(st::kItemPropertiesWindowName), nullptr);
}

}  // namespace
