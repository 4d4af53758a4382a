// A designed statement on disk: its layout file in the program's "grf" and
// its 数据 in the unit's "bbzt.edb", written both or neither, removed, and
// read back into the designer grid.
#include "statements/designer_statement_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/grid_record_list.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/statement_table.h"
#include "support/failing_writes.h"

namespace {

using platform::grid::GridControl;
using Texts = std::vector<std::string>;

// A small designed statement: titles, a fixed text, a formula, a merge, a
// line, a number column with two decimals, a bold centred title.
void Design(GridControl& grid) {
  // The number of fixed rows and columns matters as much as the texts: row 0 holds the titles,
  // column 0 the row numbers, and the statements are saved and compared with both in place.
  platform::GridSetRowCount(grid, 3);
  platform::GridSetColumnCount(grid, 4);
  platform::GridSetFixedRows(grid, 1);
  platform::GridSetFixedColumns(grid, 1);
  // The last cell of row 1 is empty on purpose for the data test, and the third column holds
  // formulas with bars and stars inside, which must come through saving unchanged.
  const std::vector<Texts> cells = {{"0", "项目", "本月数", "备注"},
                                    {"1", "现金收入", "2|库存现金**+*本月合计*借方*1", ""},
                                    {"2", "合计", "4|1*+*1*", "说明"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) platform::GridSetCell(grid, r, c, cells[r][c]);
  // Ranges are given as first row, first column, last row, last column, so this covers the three
  // titles in row 0 and leaves out the number column.
  platform::GridRangeFontStyle(grid, 0, 1, 0, 3, platform::grid::kBold);
  platform::GridRangeAlignment(grid, 0, 1, 0, 3, platform::grid::kAlignCentre);
  platform::GridMergeRange(grid, 2, 2, 2, 3);
  platform::GridAddCellLine(grid, 1, 3, platform::grid::kCross);
  platform::GridColumnType(grid, 2, platform::grid::kNumber);
  platform::GridColumnDecimals(grid, 2, 2);
  platform::GridSetColumnWidth(grid, 1, 120);
  platform::GridRangeBackColour(grid, 1, 1, 1, 1, 0x00FFFF);
}

// Changes the list directly, without the functions under test. Only rows that carry the name
// already are updated; no row is added for a name that is missing.
void SetData(const statementfixture::Unit& unit, const std::string& name, const std::string& data) {
  platform::TableHandle h = platform::TableOpen(unit.Path("bbzt.edb"), statementfixture::kPassword);
  platform::TableSetFieldsWhere(h, [&](const platform::Record& r) { return r.Text("名称") == name; },
                                {{"数据", platform::Value(data)}});
  platform::TableClose(h);
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

class DesignerStoreTest : public ::testing::Test {
 protected:
  // The list must exist before a statement can be stored in it. The "grf" folder is made here too,
  // because saving fails without it and does not create it.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(statements::EnsureStatementTable(unit.Books(), &error)) << error;
    platform::CreateFolder(unit.Path("grf"));
  }
  // Spells the path out instead of asking DesignerGridFile, so that function can be checked
  // against it.
  std::string Layout(const std::string& name) const { return unit.Path("grf/" + name + ".egd"); }

  statementfixture::Unit unit;
  std::string error;
};

// Follows a statement through a full round: save, look at the file name and the data, load into a
// fresh grid, save again.
TEST_F(DesignerStoreTest, SaveWritesTheLayoutAndTheDataAndReopensToTheSameBytes) {
  GridControl grid;
  Design(grid);
  ASSERT_TRUE(statements::SaveDesignedStatement(grid, unit.Books(), "利润表", &error)) << error;
  EXPECT_EQ(statements::DesignerGridFile(unit.folder.path(), "利润表"), Layout("利润表"));
  // Row 1 ends with an empty cell: a blank keeps it.
  EXPECT_EQ(unit.StatementData("利润表"), "1!现金收入!2|库存现金**+*本月合计*借方*1! &2!合计!4|1*+*1*!说明");
  // Saving one statement must leave the data of the others in the list as it was, here still
  // empty.
  EXPECT_EQ(unit.StatementData("资产负债表"), "");

  GridControl reopened;
  ASSERT_EQ(statements::LoadDesignedStatement(reopened, unit.Books(), "利润表", &error),
            statements::LayoutShown::Loaded);
  EXPECT_TRUE(reopened.model().sameContent(grid.model()));
  // Saving the reopened grid has to give the same bytes. Anything lost or reordered in loading
  // would show here, even where sameContent did not notice it.
  const std::string first = Bytes(Layout("利润表"));
  ASSERT_TRUE(statements::SaveDesignedStatement(reopened, unit.Books(), "利润表", &error)) << error;
  EXPECT_EQ(Bytes(Layout("利润表")), first);
}

TEST_F(DesignerStoreTest, AFailedSaveKeepsTheOldLayoutAndTheOldData) {
  GridControl old;
  Design(old);
  ASSERT_TRUE(statements::SaveDesignedStatement(old, unit.Books(), "利润表", &error)) << error;
  const std::string oldLayout = Bytes(Layout("利润表"));
  const std::string oldData = unit.StatementData("利润表");
  // Differs from the saved statement in one cell, so a layout or data that was replaced after all
  // would no longer match the old copies.
  GridControl changed;
  Design(changed);
  platform::GridSetCell(changed, 1, 1, "改过的项目");

  // The list cannot be written (its file is larger than the disk now lets a file grow).
  const std::uintmax_t listSize = std::filesystem::file_size(unit.Path("bbzt.edb"));
  // The limit lies 256 bytes above the size of the new layout and, as asserted next, below that of
  // the list. So the layout itself can be written and the failure strikes at the list, the case in
  // which the old layout has to be kept or put back.
  const std::uint64_t limit = platform::grid::GridFileText(changed.model()).size() + 256;
  ASSERT_GT(listSize, limit);
  // Starts as true so that the check below passes only if the save really ran and returned false.
  bool saved = true;
  testsupport::WithFileWritesFailing(
      [&] { saved = statements::SaveDesignedStatement(changed, unit.Books(), "利润表", &error); }, limit);
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("报表目录无法写入"), std::string::npos) << error;
  EXPECT_EQ(Bytes(Layout("利润表")), oldLayout);
  EXPECT_EQ(unit.StatementData("利润表"), oldData);

  // No layout folder: nothing is written anywhere.
  SetData(unit, "现金流量表", "旧的");
  std::filesystem::remove_all(unit.Path("grf"));
  // The unit's list is writable this time and the layout is what fails, so the data "旧的" must
  // survive the opposite failure as well.
  EXPECT_FALSE(statements::SaveDesignedStatement(changed, unit.Books(), "现金流量表", &error));
  EXPECT_NE(error.find("grf"), std::string::npos) << error;
  EXPECT_EQ(unit.StatementData("现金流量表"), "旧的");
  // A failed save must not create the missing folder on the way.
  EXPECT_FALSE(platform::FileExists(unit.Path("grf")));
}

TEST_F(DesignerStoreTest, ANameThatIsNoFileNameIsRefusedBeforeAnythingIsWritten) {
  platform::TableHandle h = platform::TableOpen(unit.Path("bbzt.edb"), statementfixture::kPassword);
  // Puts the bad names into the list directly, so that they are refused for their form and not
  // because the row is missing. The rows get a name and no data.
  for (const char* name : {"../外面", "a/b", ".."}) platform::TableAppendRecord(h, {platform::Value(name)});
  platform::TableClose(h);
  GridControl grid;
  Design(grid);
  for (const char* name : {"../外面", "a/b", "..", ""}) {
    EXPECT_FALSE(statements::SaveDesignedStatement(grid, unit.Books(), name, &error)) << name;
    EXPECT_NE(error.find("不能用作文件名"), std::string::npos) << name;
  }
  // This is where "../外面" would lead from inside "grf": one folder up, into the program folder.
  EXPECT_FALSE(platform::FileExists(unit.Path("外面.egd")));
  // An empty text means the row is there without data, unlike "(no row)", which is what the check
  // after the deletion expects.
  EXPECT_EQ(unit.StatementData("../外面"), "");

  // Such a row can still be deleted; no file outside "grf" is touched.
  platform::WriteFileBytes(unit.Path("外面.egd"), "x");
  // Deleting accepts a name that saving refuses, but then removes only the row. The file written
  // just above stands at the path the name would reach, and must survive.
  EXPECT_TRUE(statements::DeleteDesignedStatement(unit.Books(), "../外面", &error)) << error;
  EXPECT_EQ(unit.StatementData("../外面"), "(no row)");
  EXPECT_TRUE(platform::FileExists(unit.Path("外面.egd")));
  EXPECT_EQ(statements::LoadDesignedStatement(grid, unit.Books(), "../外面", &error), statements::LayoutShown::Missing);
}

TEST_F(DesignerStoreTest, DeleteRemovesTheRowsAndTheLayoutUnlessAnotherUnitListsIt) {
  // A second unit of the same program folder lists 利润表 too.
  const std::string otherFolder = unit.Path("hsk/1002");
  // The parent folder is made first and the unit's folder inside it second.
  platform::CreateFolder(unit.Path("hsk"));
  platform::CreateFolder(otherFolder);
  const core::UnitBooks other = statementfixture::BooksOver(otherFolder, statementfixture::kPassword);
  const core::UnitBooks books = unit.Books();
  ASSERT_TRUE(statements::EnsureStatementTable(other, &error)) << error;
  GridControl grid;
  Design(grid);
  for (const char* name : {"利润表", "利润分配表"})
    ASSERT_TRUE(statements::SaveDesignedStatement(grid, books, name, &error)) << error;
  // Takes 利润分配表 out of the second unit's list, so the two statements differ in one point: 利润表 is
  // listed by both units, 利润分配表 by the first alone.
  platform::TableHandle h = platform::TableOpen(other.Path("bbzt.edb"), statementfixture::kPassword);
  platform::TableDeleteWhere(h, [](const platform::Record& r) { return r.Text("名称") == "利润分配表"; });
  platform::TablePurge(h);
  platform::TableClose(h);

  EXPECT_TRUE(statements::AnotherUnitListsStatement(books, "利润表"));
  // Removes the row from this unit's list but keeps the layout, because both units share the "grf"
  // folder and the other would lose its grid.
  ASSERT_TRUE(statements::DeleteDesignedStatement(books, "利润表", &error)) << error;
  EXPECT_TRUE(platform::FileExists(Layout("利润表")));  // the other unit still shows it
  ASSERT_TRUE(statements::DeleteDesignedStatement(books, "利润分配表", &error)) << error;
  EXPECT_FALSE(platform::FileExists(Layout("利润分配表")));
  // Both rows are gone from this unit, also that of 利润表, whose layout file stayed.
  EXPECT_EQ(statements::ReadStatementNames(books, &error), (Texts{"资产负债表", "现金流量表"}));
}

TEST_F(DesignerStoreTest, AMissingOrDamagedLayoutShowsTheEmptyTwoByTwoGrid) {
  GridControl grid;
  // Fills the grid first, so the empty two by two grid has to replace real content instead of
  // merely being what a new grid looks like.
  Design(grid);
  // The table has been set up but no layout was saved, which counts as Missing and not as Damaged.
  EXPECT_EQ(statements::LoadDesignedStatement(grid, unit.Books(), "利润表", &error), statements::LayoutShown::Missing);
  EXPECT_EQ(platform::GridRowCount(grid), 2);
  EXPECT_EQ(platform::GridColumnCount(grid), 2);
  EXPECT_EQ(platform::GridGetCell(grid, 0, 1), "");
  EXPECT_EQ(platform::GridGetCell(grid, 1, 1), "");
  EXPECT_EQ(platform::GridCurrentRow(grid), -1);

  // A file that begins like a layout but claims 99999999 rows. Loading must report it as damaged
  // and end with two rows, not with a grid of the claimed size.
  platform::WriteFileBytes(Layout("利润表"), "TAVRIN-EGD 1\ngrid rows=99999999\n");
  Design(grid);
  EXPECT_EQ(statements::LoadDesignedStatement(grid, unit.Books(), "利润表", &error), statements::LayoutShown::Damaged);
  EXPECT_NE(error.find("无法读取"), std::string::npos);
  EXPECT_EQ(platform::GridRowCount(grid), 2);
  EXPECT_EQ(platform::GridGetCell(grid, 1, 1), "");
}

}  // namespace
