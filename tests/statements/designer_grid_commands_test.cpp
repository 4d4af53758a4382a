// The commands that shape the designer grid: the row numbers, the grid
// buttons 添加行 to 清空 and the items of the window menu, each on a small
// grid whose cells name their place.
#include "statements/designer_grid_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinterInfo>
#include <algorithm>
#include <deque>
#include <functional>

#include "platform/forms/dialogs.h"
#include "platform/forms/modal.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/text_ops.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::grid::GridControl;
using Rows = std::vector<std::string>;

// The grid's rows as "cell|cell|...".
Rows Snapshot(const GridControl& grid) {
  Rows rows;
  for (int r = 0; r < platform::GridRowCount(grid); ++r) {
    std::string row;
    // The bar goes before each cell except the first, so a row of n cells has n - 1 bars and empty
    // cells still show: a row holding "2" and two empty cells reads "2||". Column counts can
    // therefore be checked through the text alone.
    for (int c = 0; c < platform::GridColumnCount(grid); ++c) row += (c ? "|" : "") + platform::GridGetCell(grid, r, c);
    rows.push_back(row);
  }
  return rows;
}

// Row numbers in column 0, titles 甲 乙 in row 0, "a1" ... below.
void Fill(GridControl& grid) {
  // The size is set before any cell is written, since the loops below address rows 0 to 3 and
  // columns 0 to 2.
  platform::GridSetRowCount(grid, 4);
  platform::GridSetColumnCount(grid, 3);
  // Each string must split into three parts, because the loop indexes the split result with c from
  // 0 to 2 without checking its size.
  const Rows rows = {"0|甲|乙", "1|a1|b1", "2|a2|b2", "3|a3|b3"};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) platform::GridSetCell(grid, r, c, platform::SplitText(rows[r], "|")[c]);
}

TEST(RenumberDesignerRows, WritesEveryRowsIndexIntoColumnZero) {
  // The rows before hold missing numbers, a wrong one ("9") and plain text ("旧"), and all of these
  // have to give way to the row index. Row 0 is numbered as well, even when it is the only row.
  // The case with no rows and three columns has no cell to write to and must stay empty.
  const struct {
    int rows, columns;
    Rows before, after;
  } cases[] = {
      {3, 2, {"|标题", "9|x", "|y"}, {"0|标题", "1|x", "2|y"}},
      {1, 1, {"旧"}, {"0"}},
      {0, 3, {}, {}},
  };
  for (const auto& c : cases) {
    GridControl grid;
    platform::GridSetRowCount(grid, c.rows);
    platform::GridSetColumnCount(grid, c.columns);
    for (int r = 0; r < c.rows; ++r) {
      const auto cells = platform::SplitText(c.before[r], "|");
      // The inner loop follows the number of parts in the text, not c.columns, so a row in the
      // table must not have more parts than the grid has columns.
      for (int col = 0; col < static_cast<int>(cells.size()); ++col) platform::GridSetCell(grid, r, col, cells[col]);
    }
    statements::RenumberDesignerRows(grid);
    EXPECT_EQ(Snapshot(grid), c.after) << c.rows << "x" << c.columns;
  }
}

TEST(DesignerGridButtons, AddDeleteAndClearAroundTheCurrentCell) {
  // The numbers in column 0 of the expected rows are those after renumbering. Adding a row after
  // row 1 puts the empty row at index 2, so "2|a2|b2" becomes "3|a2|b2"; deleting row 2 turns
  // "3|a3|b3" into "2|a3|b3". A new column leaves the numbers alone and shows up as one more bar
  // in each row.
  const struct {
    const char* name;
    // These commands take the grid alone, so one function pointer type serves the whole table and
    // the current cell has to be set on the grid beforehand.
    void (*command)(GridControl&);
    int row, column;  // the current cell; -1: none
    Rows after;
    // Given as an index in the changed grid: a column added after column 1 is column 2, and one
    // added without a current column goes to the end of the three and is column 3.
    int newColumn;  // the column that must be 60 wide, -1: none
  } cases[] = {
      {"添加行 after row 1",
       statements::AddRowAfterCurrent,
       1,
       1,
       {"0|甲|乙", "1|a1|b1", "2||", "3|a2|b2", "4|a3|b3"},
       -1},
      {"添加行 after the last",
       statements::AddRowAfterCurrent,
       3,
       1,
       {"0|甲|乙", "1|a1|b1", "2|a2|b2", "3|a3|b3", "4||"},
       -1},
      {"添加行 without a current row",
       statements::AddRowAfterCurrent,
       -1,
       -1,
       {"0|甲|乙", "1|a1|b1", "2|a2|b2", "3|a3|b3", "4||"},
       -1},
      {"添加列 after column 1",
       statements::AddColumnAfterCurrent,
       2,
       1,
       {"0|甲||乙", "1|a1||b1", "2|a2||b2", "3|a3||b3"},
       2},
      {"添加列 without a current column",
       statements::AddColumnAfterCurrent,
       -1,
       -1,
       {"0|甲|乙|", "1|a1|b1|", "2|a2|b2|", "3|a3|b3|"},
       3},
      {"删除行", statements::DeleteCurrentRow, 2, 1, {"0|甲|乙", "1|a1|b1", "2|a3|b3"}, -1},
      {"删除行 without a current row",
       statements::DeleteCurrentRow,
       -1,
       -1,
       {"0|甲|乙", "1|a1|b1", "2|a2|b2", "3|a3|b3"},
       -1},
      {"删除列", statements::DeleteCurrentColumn, 1, 1, {"0|乙", "1|b1", "2|b2", "3|b3"}, -1},
      {"清空 keeps the titles, row 1 and the numbers",
       statements::ClearDesignerCells,
       1,
       1,
       {"0|甲|乙", "1|a1|b1", "2||", "3||"},
       -1},
  };
  for (const auto& c : cases) {
    GridControl grid;
    Fill(grid);
    // With -1 no cell is set, so the command meets the grid as Fill leaves it. The add commands
    // then append at the end, and 删除行 removes nothing.
    if (c.row >= 0) platform::GridSetCurrentCell(grid, c.row, c.column);
    c.command(grid);
    EXPECT_EQ(Snapshot(grid), c.after) << c.name;
    if (c.newColumn >= 0) {
      EXPECT_EQ(platform::GridColumnWidth(grid, c.newColumn), 60) << c.name;
    }
  }
}

// The menu's commands on a form that carries the designer's menu and a grid.
class DesignerMenuTest : public ::testing::Test {
 protected:
  // The grid reference is taken from the form, so the form has to be built first; members are
  // initialised in the order of their declaration, which puts form before grid. The name asked for
  // here must be the one Definition gives the control, as the pointer is dereferenced unchecked.
  DesignerMenuTest() : form(Definition()), grid(*form.Grid("会计设置表")) {
    Fill(grid);
    // The targets point back into this fixture and the callbacks capture this, which holds because
    // gtest keeps the fixture alive for the whole test. Each callback only notes a name in shown,
    // so a test can see which window was asked for, and in which order, without opening one.
    targets.form = &form;
    targets.grid = &grid;
    targets.showTableProperties = [this] { shown.push_back("表格属性"); };
    targets.showCellColours = [this] { shown.push_back("单元格颜色"); };
    targets.showPrintSetup = [this] { shown.push_back("打印设置"); };
    targets.selectRange = [this] { shown.push_back("选择"); };
  }

  // Static because the constructor calls it while the members are still being initialised. The
  // menu comes from DesignerMenus itself, so the tick checks in the tests look at the real item
  // names.
  static platform::forms::FormDefinition Definition() {
    platform::forms::FormDefinition d;
    d.name = "菜单试验";
    d.controls.emplace_back("会计设置表", platform::forms::ControlKind::Grid, 0, 0, 400, 300);
    d.menus = statements::DesignerMenus();
    return d;
  }

  // Runs the item with the dialogs answered from `answers` in turn (an input box or font
  // dialog with no answer left is cancelled); message texts are kept.
  void Run(const std::string& item) {
    // The handler lasts for this one call. It must exist before the command runs, since the
    // command asks its dialogs while running.
    platform::forms::ScopedModalHandler handler([this](const ModalRequest& r) {
      ModalAnswer answer;
      if (r.kind == ModalKind::MessageBox) messages.push_back(r.text);
      if (r.kind == ModalKind::InputBox) prompts.push_back(r.text + "|" + r.title + "|" + r.initialText);
      // Only input boxes and font dialogs use up an answer; a message box is noted and gets the
      // default answer. Tests therefore queue answers for the former alone, and an answer that is
      // not used stays queued for the next Run.
      if ((r.kind == ModalKind::InputBox || r.kind == ModalKind::Font) && !answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      return answer;
    });
    // The command must report that it knows the item. A failed ASSERT leaves only Run, not the
    // test that called it, so the item is named in the message.
    ASSERT_TRUE(statements::RunDesignerGridCommand(item, targets)) << item;
  }

  static ModalAnswer Typed(const std::string& text) {
    ModalAnswer answer;
    answer.accepted = true;
    answer.text = text;
    return answer;
  }

  const platform::grid::ColumnFormat& Column(int column) const { return grid.model().columnFormat(column); }

  platform::forms::Form form;
  GridControl& grid;
  statements::DesignerCommandTargets targets;
  // Taken from the front, one for each input box or font dialog, across several Run calls.
  std::deque<ModalAnswer> answers;
  Rows messages, prompts, shown;
};

TEST_F(DesignerMenuTest, RowsAndColumnsAroundTheCurrentCell) {
  // The steps below build on each other: every snapshot includes the rows and columns added by the
  // earlier ones.
  platform::GridSetCurrentCell(grid, 1, 2);
  Run("插入列");  // before the current column, sixty wide
  EXPECT_EQ(Snapshot(grid), (Rows{"0|甲||乙", "1|a1||b1", "2|a2||b2", "3|a3||b3"}));
  EXPECT_EQ(platform::GridColumnWidth(grid, 2), 60);
  // The former column 2 has moved to index 3 and must keep its own width, so the sixty belongs to
  // the new column only.
  EXPECT_NE(platform::GridColumnWidth(grid, 3), 60);

  platform::GridSetCurrentCell(grid, 1, 2);
  Run("插入行");  // before the current row, renumbered
  EXPECT_EQ(Snapshot(grid)[1], "1|||");
  EXPECT_EQ(Snapshot(grid)[2], "2|a1||b1");

  // The grid has four columns by now, so a row without any text, not even a number, reads "|||".
  Run("添加行");  // its number waits for the next renumbering
  EXPECT_EQ(Snapshot(grid).back(), "|||");
  // Adding a column renumbers the rows, which gives the row added just before its number 5. The
  // new column is the fifth, index 4.
  Run("添加列");
  EXPECT_EQ(platform::GridColumnWidth(grid, 4), 60);
  EXPECT_EQ(Snapshot(grid).back(), "5||||");

  // Six rows and five columns at this point. Deleting row 2 removes "a1", and deleting column 1
  // removes 甲 with its cells, which leaves five rows of four columns, numbered 0 to 4 again.
  platform::GridSetCurrentCell(grid, 2, 1);
  Run("删除行");
  // Set once more so that the column deletion starts from a known cell, whatever the row deletion
  // did to the current one.
  platform::GridSetCurrentCell(grid, 2, 1);
  Run("删除列");
  EXPECT_EQ(Snapshot(grid), (Rows{"0||乙|", "1|||", "2||b2|", "3||b3|", "4|||"}));
}

TEST_F(DesignerMenuTest, MergeSplitLinesAndTheRangeWindows) {
  platform::GridSelectRange(grid, 1, 1, 2, 2);
  Run("合并");
  // An ASSERT, because the next line reads the first merge and must not do so on an empty list.
  ASSERT_EQ(grid.model().merges().size(), 1u);
  EXPECT_EQ(grid.model().merges()[0], (platform::grid::CellRange{1, 1, 2, 2}));
  platform::GridSetCurrentCell(grid, 1, 1);
  Run("拆分");
  EXPECT_TRUE(grid.model().merges().empty());

  platform::GridSetCurrentCell(grid, 2, 2);
  // Three runs of 加线条 share these two answers: the first takes "3", the second "9", and the third
  // finds none left and is cancelled.
  answers = {Typed("3"), Typed("9")};
  Run("加线条");
  // Run joins text, title and initial text with bars, so the last part shows that the box opens
  // with 1 filled in.
  EXPECT_EQ(prompts.front(), "输入欲加线条的类型。1为斜线，2为双斜线，3为交叉线。|输入...|1");
  // The typed 3 becomes the crossing line in the current cell, row 2, column 2.
  EXPECT_EQ(grid.model().format(2, 2).line, platform::grid::kCross);
  Run("加线条");  // no such line: nothing changes
  Run("加线条");  // cancelled
  EXPECT_EQ(grid.model().format(2, 2).line, platform::grid::kCross);
  Run("删线条");
  EXPECT_EQ(grid.model().format(2, 2).line, platform::grid::kNoLine);

  // The item names differ from the names the callbacks note: 属性 asks for 表格属性, 表格颜色 for 单元格颜色 and
  // 设置打印表头 for 打印设置. The expected list follows the order of the runs.
  for (const char* item : {"属性", "表格颜色", "选择", "设置打印表头"}) Run(item);
  EXPECT_EQ(shown, (Rows{"表格属性", "单元格颜色", "选择", "打印设置"}));
  Run("全选");
  // Both ends of a range are included: four rows and three columns end at row 3 and column 2, with
  // the title row and the number column selected too.
  EXPECT_EQ(grid.model().selection(), (platform::grid::CellRange{0, 0, 3, 2}));
}

// 打印 and 打印到打印机 on a machine without a default printer open the print
// dialog (a PDF file is offered there) and say nothing; cancelled, nothing is
// printed.
TEST_F(DesignerMenuTest, BothPrintItemsAskWhereWithoutADefaultPrinter) {
  // With a default printer the items would not have to ask, so the test only makes sense without
  // one.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine would print on paper";
  const std::string pdf = testsupport::OutputFolder("statements") + "/designer_grid_printed.pdf";
  for (const char* item : {"打印(&P)", "打印到打印机"}) {
    // Cancelling comes first, when the file must be absent, then accepting, when it must be there.
    // Both items share one path, so the cancelled round of the second also requires the file
    // printed by the first to be gone.
    for (const bool accept : {false, true}) {
      testsupport::PrintDialogAnswer answer(pdf, accept);
      Run(item);
      EXPECT_EQ(answer.Dialogs(), 1) << item;
      EXPECT_EQ(QFile::exists(QString::fromStdString(pdf)), accept) << item;
    }
  }
  EXPECT_EQ(messages, Rows{});
}

TEST_F(DesignerMenuTest, ColumnFormatsGoToTheCurrentColumn) {
  platform::GridSetCurrentCell(grid, 1, 2);
  // A pointer to member lets one table check three different fields of the column format.
  const struct {
    const char* item;
    int platform::grid::ColumnFormat::*field;
    int value;
  } cases[] = {
      {"人民币", &platform::grid::ColumnFormat::currency, 8},
      {"美元", &platform::grid::ColumnFormat::currency, 1},
      {"欧元", &platform::grid::ColumnFormat::currency, 2},
      {"英镑", &platform::grid::ColumnFormat::currency, 3},
      {"长日期格式", &platform::grid::ColumnFormat::dateFormat, 8},
      {"短日期格式1", &platform::grid::ColumnFormat::dateFormat, 1},
      {"短日期格式3", &platform::grid::ColumnFormat::dateFormat, 3},
      {"美式格式1", &platform::grid::ColumnFormat::dateFormat, 4},
      {"美式格式4", &platform::grid::ColumnFormat::dateFormat, 7},
      {"平铺", &platform::grid::ColumnFormat::pictureMode, 5},
      {"拉伸", &platform::grid::ColumnFormat::pictureMode, 1},
      {"图片居中", &platform::grid::ColumnFormat::pictureMode, 2},
      {"适合大小", &platform::grid::ColumnFormat::pictureMode, 4},
  };
  for (const auto& c : cases) {
    // Gives column 2 a different currency setting before each currency item, so the expected value
    // has to come from the item itself; 4 is none of the values expected in the table.
    if (c.field == &platform::grid::ColumnFormat::currency) platform::GridColumnCurrency(grid, 2, 4, "?");
    Run(c.item);
    EXPECT_EQ(Column(2).*c.field, c.value) << c.item;
  }
  // The neighbouring column still equals a default format, so none of the items above reached past
  // the current column.
  EXPECT_EQ(Column(1), platform::grid::ColumnFormat{});

  answers = {Typed("HK$")};
  Run("自定义");
  EXPECT_EQ(prompts.back(), "请输入货币前缀:|货币前缀设置|$");
  EXPECT_EQ(Column(2).currency, platform::grid::kCustomCurrency);
  EXPECT_EQ(Column(2).currencyText, "HK$");
  // The first run takes "2" and the second "-1"; a negative number of decimals is refused and the
  // 2 stays.
  answers = {Typed("2"), Typed("-1")};
  Run("置单元格小数位数");
  Run("置单元格小数位数");
  EXPECT_EQ(Column(2).decimals, 2);
}

TEST_F(DesignerMenuTest, ColumnTypesAreTickedAsTheColumnHasThem) {
  platform::GridSetCurrentCell(grid, 1, 1);
  Run("数值型");
  EXPECT_EQ(Column(1).type, platform::grid::kNumber);
  // Goes through all seven type items, since choosing one must leave exactly that one ticked.
  for (const char* item : {"文本型", "数值型", "日期型", "列表型", "复选型", "图片型", "货币型"})
    EXPECT_EQ(form.MenuChecked(item), std::string(item) == "数值型") << item;
  // The tick moves along with the type, and choosing 列表型 also leaves the grid with three list
  // items.
  Run("列表型");
  EXPECT_EQ(Column(1).type, platform::grid::kList);
  EXPECT_EQ(grid.model().gridListItems().size(), 3u);
  EXPECT_TRUE(form.MenuChecked("列表型"));
  EXPECT_FALSE(form.MenuChecked("数值型"));
}

TEST_F(DesignerMenuTest, FontGoesToTheSelectionItsColourToTheCurrentCellAlone) {
  // Gives one cell of the later selection a font of its own, so the command has to replace a font
  // already set as well as fill in the others.
  platform::GridRangeFontName(grid, 1, 1, 1, 1, "宋体");
  platform::GridSetCurrentCell(grid, 1, 1);
  // The current cell (1,1) is one corner of the selected two by two block. That separates the two
  // targets: font name, size and style go to all four cells, the colour to (1,1) only.
  platform::GridSelectRange(grid, 1, 1, 2, 2);
  ModalAnswer font;
  font.accepted = true;
  font.font.name = "黑体";
  font.font.size = 14;
  font.font.bold = true;
  font.font.underline = true;
  font.font.colour = 0x0000FF;
  answers = {font};
  Run("字体");
  for (int r : {1, 2})
    for (int c : {1, 2}) {
      EXPECT_EQ(platform::GridCellFontName(grid, r, c), "黑体");
      EXPECT_EQ(platform::GridCellFontSize(grid, r, c), 14);
      EXPECT_EQ(platform::GridCellFontStyle(grid, r, c), platform::grid::kBold | platform::grid::kUnderline);
    }
  EXPECT_EQ(grid.model().format(1, 1).textColour, 0x0000FF);
  EXPECT_EQ(grid.model().format(2, 2).textColour, platform::grid::kDefaultColour);
  // The single font answer was used up by the first run, so this dialog is cancelled.
  Run("字体");  // cancelled: nothing changes
  EXPECT_EQ(platform::GridCellFontName(grid, 2, 2), "黑体");
}

TEST_F(DesignerMenuTest, AlignmentMarginsAndSelectionSwitches) {
  platform::GridSetCurrentCell(grid, 1, 1);
  // Selects columns 1 and 2 of row 1. The checks read cell (1,2), which is selected but not
  // current, to show that alignment and margin cover the selection.
  platform::GridSelectRange(grid, 1, 1, 1, 2);
  const struct {
    const char* item;
    int alignment;
    const char* told;
  } cases[] = {{"左对齐", 1, "单元格左对齐"}, {"居中", 2, "单元格居中对齐"}, {"右对齐", 3, "单元格右对齐"}};
  for (const auto& c : cases) {
    Run(c.item);
    EXPECT_EQ(platform::GridCellAlignment(grid, 1, 2), c.alignment) << c.item;
    // Run appends to messages, so the list is emptied to leave only the text 取对齐方式 tells.
    messages.clear();
    Run("取对齐方式");
    EXPECT_EQ(messages, Rows{c.told}) << c.item;
  }

  answers = {Typed("6")};
  Run("边距");
  // The box offers the margin of the whole grid as its initial text. The setting is read here
  // after the command has run, so the match also shows that the typed 6 went to the cells and left
  // the grid's setting alone.
  EXPECT_EQ(prompts.back(), "输入新边距：|输入|" + std::to_string(platform::GridGetSettings(grid).margin));
  EXPECT_EQ(platform::GridCellMargin(grid, 1, 2), 6);
  EXPECT_NE(platform::GridCellMargin(grid, 2, 2), 6);

  // The tick is set by hand to give a known start. Each run then flips it and brings
  // blockSelection to the same state, off first and then on.
  form.SetMenuChecked(statements::kBlockSelectionItem, true);
  Run(statements::kBlockSelectionItem);
  EXPECT_FALSE(platform::GridGetSettings(grid).blockSelection);
  EXPECT_FALSE(form.MenuChecked(statements::kBlockSelectionItem));
  Run(statements::kBlockSelectionItem);
  EXPECT_TRUE(platform::GridGetSettings(grid).blockSelection);
  EXPECT_TRUE(form.MenuChecked(statements::kBlockSelectionItem));
  Run("选择区文字颜色");
  EXPECT_EQ(platform::GridGetSettings(grid).selectedTextColour, 255);
}

// A menu item without a command would do nothing when chosen.
TEST(DesignerMenus, EveryLeafItemIsAGridCommandOrAFileCommand) {
  const auto commands = statements::DesignerGridCommandItems();
  std::vector<std::string> missing;
  // Held in a std::function so that the lambda can call itself by name for submenus; a lambda has
  // no name of its own to call.
  const std::function<void(const std::vector<platform::forms::MenuDefinition>&)> walk = [&](const auto& items) {
    for (const auto& item : items) {
      // An item with children only opens a submenu, so its children are checked and not the item
      // itself. Among the leaves, separators (caption "-") and the four file commands named below
      // are left out.
      if (!item.items.empty()) {
        walk(item.items);
      } else if (item.caption != "-" && std::count(commands.begin(), commands.end(), item.name) == 0 &&
                 item.name != "新建" && item.name != "打开" && item.name != "保存" && item.name != "打开数据库") {
        missing.push_back(item.name);
      }
    }
  };
  walk(statements::DesignerMenus());
  // Comparing with an empty list makes a failure print the names that have no command.
  EXPECT_EQ(missing, Rows{});
}

}  // namespace
