// The texts the designer's formula window writes into a statement cell, how it
// reads them back into its editors, and what the statement makes of them.
#include "statements/formula_composer.h"

#include <gtest/gtest.h>

#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "statement_fixture.h"
#include "statements/statement_loading.h"

namespace {

using statements::FormulaRows;

// A formula is its kind, a bar, and its terms joined by #, with the cells of a term joined by *.
// An empty last cell is written as a blank, so seven empty cells give six stars and a blank:
// "3|****** ".
TEST(FormulaComposer, ComposesEachKindExactly) {
  struct Case {
    const char* what;
    int kind;
    std::string fixedText;
    FormulaRows rows;
    std::string text;
  };
  // Fixed text gets the prefix "1|" only where the statement would otherwise take its beginning
  // for a kind: "2|现金" becomes "1|2|现金", while "1号仓库" and "a|b|c" stay as typed.
  const Case cases[] = {
      {"fixed text, no prefix", 1, "货币资金", {}, "货币资金"},
      {"empty fixed text", 1, "", {}, ""},
      {"fixed text starting with 1 but no bar", 1, "1号仓库", {}, "1号仓库"},
      {"fixed text the statement would compute", 1, "2|现金", {}, "1|2|现金"},
      {"fixed text the statement would cut", 1, "1|备注", {}, "1|1|备注"},
      {"fixed text with bars that stays plain", 1, "a|b|c", {}, "a|b|c"},
      {"one account term, empty detail and blank code",
       2,
       "",
       {{"现金", "", "+", "本月合计", "借方", ""}},
       "2|现金**+*本月合计*借方* "},
      {"one account term with its code",
       2,
       "",
       {{"现金", "", "+", "本月合计", "借方", "1"}},
       "2|现金**+*本月合计*借方*1"},
      {"two account terms",
       2,
       "",
       {{"银行存款", "", "+", "本年累计", "余额", "1"}, {"应交税费", "应交增值税", "-", "本月合计", "贷方", "2"}},
       "2|银行存款**+*本年累计*余额*1#应交税费*应交增值税*-*本月合计*贷方*2"},
      {"no term rows", 2, "", {}, "2|"},
      {"row calculation", 3, "", {{"5", "9", "7", "2", "-", "3", "4"}}, "3|5*9*7*2*-*3*4"},
      {"row calculation without result column", 3, "", {{"5", "9", "3/5/7", "2", "×", "3", ""}}, "3|5*9*3/5/7*2*×*3* "},
      {"row calculation, empty row", 3, "", {{"", "", "", "", "", "", ""}}, "3|****** "},
      {"column terms", 4, "", {{"5", "+", "9", "7"}, {"12", "-", "12", ""}}, "4|5*+*9*7#12*-*12* "},
      {"no column terms", 4, "", {}, "4|"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = statements::ComposeFormula(c.kind, c.fixedText, c.rows);
    // Has to stop the test, because the next line dereferences the optional.
    ASSERT_TRUE(text.has_value()) << c.what;
    EXPECT_EQ(*text, c.text) << c.what;
  }
  // Kinds outside 1 to 4 give no text at all. That differs from an empty string, which is the
  // proper result for empty fixed text.
  EXPECT_FALSE(statements::ComposeFormula(0, "x", {}).has_value());
  EXPECT_FALSE(statements::ComposeFormula(5, "", {{"1"}}).has_value());
}

TEST(FormulaComposer, ReadsACellIntoTheEditorOfItsKind) {
  struct Case {
    const char* what;
    std::string text;
    int kind;
    std::string fixedText;
    FormulaRows rows;
  };
  // A second bar makes "2|现金|x" plain text, yet after "1|" further bars belong to the text. Short
  // column terms are filled up to the first row's length: "12*-" has two cells and gets two empty
  // ones to match "5*+*9*7".
  const Case cases[] = {
      {"empty cell: the window keeps what it shows", "", 0, "", {}},
      {"plain text", "资产合计", 1, "资产合计", {}},
      {"kind 1 shows what follows its prefix", "1|年初数", 1, "年初数", {}},
      {"kind 1 with bars in its text", "1|a|b", 1, "a|b", {}},
      {"text with more bars", "2|现金|x", 1, "2|现金|x", {}},
      {"no kind of ours", "7|x", 1, "7|x", {}},
      {"a blank before the kind", " 2|x", 1, " 2|x", {}},
      {"account terms, the trailing blank kept as a cell",
       "2|现金**+*本月合计*借方* #银行存款**-*上年结转*余额*1",
       2,
       "",
       {{"现金", "", "+", "本月合计", "借方", " "}, {"银行存款", "", "-", "上年结转", "余额", "1"}}},
      {"account terms with nothing after the bar", "2|", 2, "", {}},
      {"row calculation", "3|5*9*7*2*-*3*4", 3, "", {{"5", "9", "7", "2", "-", "3", "4"}}},
      {"column terms padded to the first row's cells",
       "4|5*+*9*7#12*-",
       4,
       "",
       {{"5", "+", "9", "7"}, {"12", "-", "", ""}}},
  };
  for (const Case& c : cases) {
    const statements::FormulaEditorContent read = statements::ReadFormulaForEditor(c.text);
    EXPECT_EQ(read.kind, c.kind) << c.what;
    EXPECT_EQ(read.fixedText, c.fixedText) << c.what;
    EXPECT_EQ(read.rows, c.rows) << c.what;
  }
}

TEST(FormulaComposer, WhatIsReadBackComposesTheSameText) {
  for (const std::string text : {"资产合计", "1|2|现金", "2|现金**+*本月合计*借方* ", "3|5*9*3/5/7*2*×*3* ",
                                 "4|5*+*9*7#12*-*12* ", "2|", "a|b|c", "2|现金|x"}) {
    // A trailing blank is read as a cell holding a blank, and composing gives the same blank for
    // it as for an empty cell, so the text survives the round trip.
    const statements::FormulaEditorContent read = statements::ReadFormulaForEditor(text);
    EXPECT_EQ(statements::ComposeFormula(read.kind, read.fixedText, read.rows), text);
  }
  // "1|" and a text is written back as that text alone, which the statement shows alike.
  const statements::FormulaEditorContent fixed = statements::ReadFormulaForEditor("1|年初数");
  EXPECT_EQ(statements::ComposeFormula(fixed.kind, fixed.fixedText, fixed.rows), "年初数");
}

// A new row number is added after a slash, an empty one clears the list, and one that repeats or
// already continues the held list does not double it. Numbers count as a whole: 1 is added to 13
// although 13 contains that digit.
TEST(FormulaComposer, ExcludedRowsAccumulate) {
  struct Case {
    std::string held, given, result;
  };
  const Case cases[] = {
      {"", "3", "3"}, {"3", "5", "3/5"}, {"3/5", "7", "3/5/7"},     {"3", "3/5", "3/5"},
      {"3", "", ""},  {"3", "3", "3"},   {"3/5", "3/5/9", "3/5/9"}, {"13", "1", "13/1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(statements::JoinExcludedRow(c.held, c.given), c.result) << c.held << " + " << c.given;
}

// The last row is 4 and the last column 3. Up stops at row 1, short of the title row, while Left
// goes on to column 0.
TEST(FormulaComposer, CursorMovesStopAtTheGridsEdges) {
  using statements::CursorMove;
  struct Case {
    CursorMove move;
    int row, column;
    std::pair<int, int> result;
  };
  // A designer grid of 5 rows and 4 columns.
  const Case cases[] = {
      {CursorMove::Up, 1, 2, {1, 2}},    {CursorMove::Up, 3, 2, {2, 2}},    {CursorMove::Down, 4, 2, {4, 2}},
      {CursorMove::Down, 1, 2, {2, 2}},  {CursorMove::Left, 2, 0, {2, 0}},  {CursorMove::Left, 2, 1, {2, 0}},
      {CursorMove::Right, 2, 3, {2, 3}}, {CursorMove::Right, 2, 1, {2, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(statements::MoveDesignerCursor(c.move, c.row, c.column, 5, 4), c.result) << c.row << "," << c.column;
}

// Composed texts put into a layout and computed as the statement window does.
TEST(FormulaComposer, TheStatementComputesWhatWasComposed) {
  statementfixture::Unit unit;
  // Cash has 300 debit and 50 credit in May, so its balance is 250. The bank loses 300 from the
  // 1000 carried over from 2023 and stands at 700.
  unit.AddLines("pz.edb", {{2024, 5, 1, "库存现金", "库存现金", "", 300, 0},
                           {2024, 5, 1, "银行存款", "银行存款", "", 0, 300},
                           {2024, 5, 2, "库存现金", "库存现金", "", 0, 50},
                           {2024, 5, 2, "管理费用", "管理费用", "", 50, 0}});
  unit.AddBalances("bb.edb", {statementfixture::Row(2023, 12, "银行存款", "", 1000, 0)});
  // Dereferences without a check, so it may be called with kinds 1 to 4 only.
  auto compose = [](int kind, const std::string& fixed, const FormulaRows& rows) {
    return *statements::ComposeFormula(kind, fixed, rows);
  };
  platform::grid::GridModel layout;
  layout.setRowCount(6);
  layout.setColumnCount(4);
  layout.setText(1, 1, compose(1, "库存现金", {}));
  layout.setText(1, 2, compose(2, "", {{"库存现金", "", "+", "本月合计", "借方", ""}}));
  layout.setText(1, 3, compose(2, "", {{"库存现金", "", "+", "本月合计", "余额", "1"}}));
  layout.setText(2, 1, compose(1, "2|银行存款", {}));
  // The bank's 700 less the 50 of 管理费用 gives 650.
  layout.setText(
      2, 2,
      compose(2, "", {{"银行存款", "", "+", "本年累计", "余额", "1"}, {"管理费用", "", "-", "本月合计", "借方", "1"}}));
  // The formula stands in a cell of its own result column. That cell counts as empty in the sum
  // and then receives row 2's result.
  layout.setText(2, 3, compose(3, "", {{"1", "2", "", "2", "+", "3", "3"}}));  // rows 1-2: col 2 + col 3 into col 3
  // Row 1 of column 3 is 550 only once the row calculation has run, so this sum also shows that
  // column terms are computed after it.
  layout.setText(4, 3, compose(4, "", {{"1", "+", "3", "2"}}));                // column 3, rows 1-3 without 2
  // The first term adds rows 1 to 2 of column 2, 300 + 650, and the second takes row 1 off again.
  layout.setText(5, 2, compose(4, "", {{"1", "+", "2", ""}, {"1", "-", "1", ""}}));
  // This unit is made without the shipped layouts, so the folder has to be created before the
  // layout can be saved into it.
  platform::CreateFolder(unit.folder / "grf");
  ASSERT_TRUE(platform::grid::SaveGridFile(layout, unit.folder / "grf/自编表.egd"));

  platform::grid::GridModel shown;
  std::string error;
  // The statement is found by the name of the layout file just written; May 2024 is the month of
  // the vouchers above.
  ASSERT_TRUE(statements::LoadStatement(shown, unit.Books(),
                                        {"自编表", {2024, 5}, statements::StatementSource::Vouchers}, &error))
      << error;
  const auto cells = statementfixture::CellTexts(shown);
  EXPECT_EQ(cells[1][1], "库存现金");
  EXPECT_EQ(cells[1][2], "300");
  EXPECT_EQ(cells[1][3], "550");         // 250 + 300 by the row calculation
  EXPECT_EQ(cells[2][1], "2|银行存款");  // shown as typed, not computed
  EXPECT_EQ(cells[2][2], "650");         // 1000 - 300 - 50
  EXPECT_EQ(cells[2][3], "650");         // 650 + an empty cell
  EXPECT_EQ(cells[4][3], "550");         // rows 1 to 3 of column 3 without row 2
  EXPECT_EQ(cells[5][2], "650");         // (300 + 650) - 300
}

}  // namespace
