// The registration card's two pages: the built-in card, the designer's shape
// changes on both pages, bindings, the marks for use and design, and the card
// files read as outside input.
#include "personnel/card_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "personnel/card_shape.h"
#include "personnel/staff_editor_record.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_file.h"
#include "support/test_support.h"

using namespace personnel::editing;
using platform::grid::CellRange;
using platform::grid::GridModel;

namespace {

// The merged block holding a cell, 1-based, on a page.
CellRange Block(const GridModel& page, int row, int column) {
  // The grid counts from 0 and the card functions from 1, so all four edges are shifted. A cell
  // outside any merged block comes back as a block of one cell.
  const CellRange s = page.spanAt(row - 1, column - 1);
  return {s.top + 1, s.left + 1, s.bottom + 1, s.right + 1};
}

// A failed ASSERT here leaves only this helper, and the calling test goes on. Row heights and
// column widths are not compared.
void ExpectSameShape(const CardPages& pages) {
  ASSERT_EQ(pages.card.rowCount(), pages.reference.rowCount());
  ASSERT_EQ(pages.card.columnCount(), pages.reference.columnCount());
  EXPECT_EQ(pages.card.merges(), pages.reference.merges());
}

}  // namespace

TEST(CardPage, DefaultCardHasTheStaffLabelsAndMarkers) {
  const CardPages pages = DefaultCardPages();
  ExpectSameShape(pages);
  EXPECT_EQ(pages.card.rowCount(), 42);
  EXPECT_EQ(pages.card.columnCount(), 7);
  EXPECT_EQ(pages.card.rowHeight(0), 141);
  // Grid calls count from 0, so this is row 10 of the card.
  EXPECT_EQ(pages.card.rowHeight(9), 61);
  EXPECT_EQ(pages.card.rowHeight(41), 57);
  EXPECT_EQ(pages.card.columnWidth(3), 311);

  struct Label {
    int row, column;
    const char* label;
    const char* code;  // on the reference page right of the label
  };
  // Positions count from 1. The code sits one cell to the right of its label, so 档案编号 at (2, 1)
  // has its "10" at (2, 2).
  const Label labels[] = {{2, 1, "档案编号", "10"}, {3, 3, "出生年月", "8"},     {4, 3, "部门", "12"},
                          {7, 5, "电子邮件", "10"}, {10, 4, "身份证号码", "10"}, {36, 1, "培训记录", "12"}};
  for (const Label& l : labels) {
    SCOPED_TRACE(l.label);
    EXPECT_EQ(CellText(pages.card, l.row, l.column), l.label);
    EXPECT_EQ(CellText(pages.reference, l.row, l.column), l.label);
    // The code is kept on the reference page only; on the card the same cell stays empty for the
    // value.
    EXPECT_EQ(CellText(pages.card, l.row, l.column + 1), "");
    EXPECT_EQ(CellText(pages.reference, l.row, l.column + 1), l.code);
  }
  // Any cell of a block leads to the whole block, here the full first row.
  EXPECT_EQ(Block(pages.card, 1, 4), (CellRange{1, 1, 1, 7}));
  EXPECT_EQ(Block(pages.card, 4, 7), (CellRange{2, 7, 6, 7}));
  // The photo block is known by a marker in its top left cell on the reference page.
  EXPECT_EQ(CellText(pages.reference, 2, 7), kPhotoMarker);
  EXPECT_EQ(Block(pages.reference, 30, 5), (CellRange{29, 2, 35, 7}));

  // Everything is found from the reference page. The number cell is the one right of the label
  // 档案编号, hence (2, 2).
  const CardLocations cells = LocateCardCells(pages.reference);
  EXPECT_EQ(cells.photoRow, 2);
  EXPECT_EQ(cells.photoColumn, 7);
  EXPECT_EQ(cells.numberRow, 2);
  EXPECT_EQ(cells.numberColumn, 2);
  // 部门 in row 4 carries the code 12 as well, so a search by code alone would stop there.
  EXPECT_EQ(cells.clauseStartRow, 12);  // the department's memo is not a clause
}

TEST(CardPage, ShapeChangesKeepBothPagesAlike) {
  struct Case {
    const char* name;
    std::function<bool(CardPages&)> change;
    // What the change must return. When it is false, the size and the label's place must be those
    // of the default card.
    bool done;
    int rows, columns;
    // Where the label "档案编号", at (2, 1) before, is after the change.
    int labelRow, labelColumn;
  };
  // Inserting above row 2 pushes the label down to row 3, inserting below leaves it, and deleting
  // row 1 pulls it up to row 1. Positions run from 1 to 42 and 1 to 7, so row 0, row 43 and column
  // 8 are refused.
  const Case cases[] = {
      {"row above 2", [](CardPages& p) { return InsertCardRowAbove(p, 2); }, true, 43, 7, 3, 1},
      {"row below 2", [](CardPages& p) { return InsertCardRowBelow(p, 2); }, true, 43, 7, 2, 1},
      {"row below the last", [](CardPages& p) { return InsertCardRowBelow(p, 42); }, true, 43, 7, 2, 1},
      {"delete row 1", [](CardPages& p) { return DeleteCardRow(p, 1); }, true, 41, 7, 1, 1},
      {"column before 1", [](CardPages& p) { return InsertCardColumnBefore(p, 1); }, true, 42, 8, 2, 2},
      {"column after 1", [](CardPages& p) { return InsertCardColumnAfter(p, 1); }, true, 42, 8, 2, 1},
      {"delete column 3", [](CardPages& p) { return DeleteCardColumn(p, 3); }, true, 42, 6, 2, 1},
      {"row 0", [](CardPages& p) { return InsertCardRowAbove(p, 0); }, false, 42, 7, 2, 1},
      {"row past the end", [](CardPages& p) { return DeleteCardRow(p, 43); }, false, 42, 7, 2, 1},
      {"column past the end", [](CardPages& p) { return InsertCardColumnAfter(p, 8); }, false, 42, 7, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh card, so the expected sizes do not add up over the cases.
    CardPages pages = DefaultCardPages();
    EXPECT_EQ(c.change(pages), c.done);
    ExpectSameShape(pages);
    EXPECT_EQ(pages.card.rowCount(), c.rows);
    EXPECT_EQ(pages.card.columnCount(), c.columns);
    EXPECT_EQ(CellText(pages.card, c.labelRow, c.labelColumn), "档案编号");
    EXPECT_EQ(CellText(pages.reference, c.labelRow, c.labelColumn), "档案编号");
  }
}

TEST(CardPage, InsertedRowTakesItsNeighboursHeightAndLastRowStays) {
  CardPages pages = DefaultCardPages();
  ASSERT_TRUE(InsertCardRowBelow(pages, 1));
  // The new row is row 2, index 1, and has the 141 of row 1 on both pages.
  EXPECT_EQ(pages.card.rowHeight(1), 141);
  EXPECT_EQ(pages.reference.rowHeight(1), 141);

  CardPages one;
  one.card.setRowCount(1);
  one.card.setColumnCount(1);
  one.reference.setRowCount(1);
  one.reference.setColumnCount(1);
  // A card keeps at least one row and one column.
  EXPECT_FALSE(DeleteCardRow(one, 1));
  EXPECT_FALSE(DeleteCardColumn(one, 1));
}

TEST(CardPage, MergeAndSplitOnBothPages) {
  CardPages pages = DefaultCardPages();
  // The arguments are the first row and column, then the number of rows and columns: rows 40 to
  // 41, columns 3 to 5.
  ASSERT_TRUE(MergeCardCells(pages, 40, 3, 2, 3));
  ExpectSameShape(pages);
  // The new block replaces the one it overlaps.
  EXPECT_EQ(Block(pages.reference, 41, 5), (CellRange{40, 3, 41, 5}));
  // This cell lies outside the new block and now stands alone: an overlapped block is dissolved
  // whole, not trimmed.
  EXPECT_EQ(Block(pages.card, 37, 2), (CellRange{37, 2, 37, 2}));
  // The photo block covered rows 2 to 6; splitting it frees the cells below its first one too,
  // such as (4, 7).
  ASSERT_TRUE(SplitCardCells(pages, 2, 7));
  ExpectSameShape(pages);
  EXPECT_EQ(Block(pages.card, 4, 7), (CellRange{4, 7, 4, 7}));
  EXPECT_FALSE(MergeCardCells(pages, 2, 2, 1, 1));   // one cell is no block
  // Three rows from 41 would end at 43 and three columns from 6 at 8, on a card of 42 by 7.
  EXPECT_FALSE(MergeCardCells(pages, 41, 6, 3, 3));  // runs off the card
}

TEST(CardPage, BindingWritesNameOnBothPagesAndCodeToTheRight) {
  struct Case {
    int row, column;
    const char* name;
    const char* code;
    // Null where no cell exists to hold the code, so the check is skipped.
    const char* expectedCode;
  };
  // An empty name wins over the code passed with it: "10" is not written and the cell to the right
  // is cleared. In the last column the binding still succeeds, with the name written and the code
  // dropped.
  const Case cases[] = {
      {2, 3, "岗位", "10", "10"},
      {3, 3, "出生年月", "8", "8"},
      {2, 3, "", "10", ""},           // the chooser's empty item clears all three
      {2, 7, "备注", "10", nullptr},  // the last column has nothing to its right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " " + c.name);
    CardPages pages = DefaultCardPages();
    ASSERT_TRUE(BindCardCell(pages, c.row, c.column, c.name, c.code));
    EXPECT_EQ(CellText(pages.card, c.row, c.column), c.name);
    EXPECT_EQ(CellText(pages.reference, c.row, c.column), c.name);
    if (c.expectedCode) {
      EXPECT_EQ(CellText(pages.reference, c.row, c.column + 1), c.expectedCode);
    }
    // For the last column this asks for column 8, where CellText gives an empty text.
    EXPECT_EQ(CellText(pages.card, c.row, c.column + 1), "");
  }
  CardPages pages = DefaultCardPages();
  EXPECT_FALSE(BindCardCell(pages, 43, 1, "岗位", "10"));
}

TEST(CardPage, MarksForUseAndForDesign) {
  CardPages pages = DefaultCardPages();
  // For use, labels are locked and value cells stay open; the photo block becomes a picture cell
  // that can still be changed.
  MarkCardCellsForUse(pages);
  const GridModel& card = pages.card;
  EXPECT_TRUE(card.isReadOnly(1, 0));                        // 档案编号
  EXPECT_FALSE(card.isReadOnly(1, 1));                       // its value
  EXPECT_EQ(card.cellType(1, 6), platform::grid::kPicture);  // the photo block
  EXPECT_FALSE(card.isReadOnly(1, 6));
  EXPECT_EQ(card.cellType(1, 1), platform::grid::kText);

  // Design must undo both marks, the locks and the picture type, so that the whole card can be
  // edited. The reference card above sees the change.
  MarkCardCellsForDesign(pages);
  for (int r = 0; r < card.rowCount(); ++r)
    for (int c = 0; c < card.columnCount(); ++c) {
      // ASSERT stops at the first wrong cell instead of reporting up to 294 of them.
      ASSERT_FALSE(card.isReadOnly(r, c)) << r << "," << c;
      ASSERT_EQ(card.cellType(r, c), platform::grid::kText) << r << "," << c;
    }
}

TEST(CardPage, SavedPagesLoadBackWithTheCardsGeometry) {
  testsupport::ScopedProgramFolder home;
  CardPages pages = DefaultCardPages();
  // Inserted after the last column, so it becomes column 8, index 7 in the grid calls below.
  ASSERT_TRUE(InsertCardColumnAfter(pages, 7));
  pages.card.setColumnWidth(7, 120);
  pages.card.setRowHeight(0, 200);
  // The sizes were set on the card page only. This carries them to the reference page before
  // saving, which the checks on the loaded reference rely on.
  CopyCardGeometry(pages);
  MarkCardCellsForUse(pages);
  std::string error;
  ASSERT_TRUE(SaveCardPages(home.path(), pages, &error)) << error;

  CardPages loaded;
  ASSERT_TRUE(LoadCardPages(home.path(), loaded, &error)) << error;
  EXPECT_TRUE(loaded.card.sameContent(pages.card));
  EXPECT_TRUE(loaded.reference.sameContent(pages.reference));
  EXPECT_EQ(loaded.reference.columnWidth(7), 120);
  EXPECT_EQ(loaded.reference.rowHeight(0), 200);
  EXPECT_EQ(loaded.card.cellType(1, 6), platform::grid::kPicture);
}

TEST(CardPage, MissingFilesGiveEmptyPagesAndTheDefaultsAreWrittenOnce) {
  testsupport::ScopedProgramFolder home;
  // Starts with a full card so that the load has something to empty: missing files count as
  // success with no rows, not as an error.
  CardPages pages = DefaultCardPages();
  std::string error;
  ASSERT_TRUE(LoadCardPages(home.path(), pages, &error)) << error;
  EXPECT_EQ(pages.card.rowCount(), 0);

  // Nothing is stored yet, so the default card is written.
  ASSERT_TRUE(EnsureCardPages(home.path(), &error)) << error;
  ASSERT_TRUE(LoadCardPages(home.path(), pages, &error)) << error;
  EXPECT_EQ(pages.card.rowCount(), 42);
  // A card that is there is never replaced by the defaults.
  ASSERT_TRUE(DeleteCardRow(pages, 42));
  ASSERT_TRUE(SaveCardPages(home.path(), pages, &error));
  ASSERT_TRUE(EnsureCardPages(home.path(), &error));
  ASSERT_TRUE(LoadCardPages(home.path(), pages, &error));
  EXPECT_EQ(pages.card.rowCount(), 41);
}

TEST(CardPage, DamagedOrMismatchedFilesKeepTheShownPages) {
  testsupport::ScopedProgramFolder home;
  std::string error;
  ASSERT_TRUE(EnsureCardPages(home.path(), &error));
  std::string bytes;
  // The good bytes are kept so that the first case can write back just half of them.
  ASSERT_TRUE(platform::ReadFileBytes(CardFilePath(home.path()), bytes));

  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"cut card", [&] { platform::WriteFileBytes(CardFilePath(home.path()), bytes.substr(0, bytes.size() / 2)); }},
      {"foreign bytes", [&] { platform::WriteFileBytes(ReferenceFilePath(home.path()), "SDTW\x2a\0\0\0"); }},
      {"reference of another shape",
       [&] {
         // This file can be read, but its 41 rows do not fit the card's 42, so the pair is
         // refused.
         CardPages other = DefaultCardPages();
         DeleteCardRow(other, 1);
         platform::grid::SaveGridFile(other.reference, ReferenceFilePath(home.path()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good pair is written first, so each case has just its own damage and not that of the case
    // before.
    ASSERT_TRUE(SaveCardPages(home.path(), DefaultCardPages(), &error));
    c.damage();
    CardPages shown = DefaultCardPages();
    // This name is not on the default card, so finding it after the failed load shows that the
    // pages were left alone rather than reset.
    ASSERT_TRUE(BindCardCell(shown, 2, 3, "岗位", "10"));
    error.clear();
    EXPECT_FALSE(LoadCardPages(home.path(), shown, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CellText(shown.card, 2, 3), "岗位");
    EXPECT_EQ(shown.card.rowCount(), 42);

    // The card windows are offered the built-in card instead, and the
    // damaged files stay for the designer's save to replace.
    std::string cardBytes, referenceBytes;
    // Taken after the damage and before the next load, to show below that offering the default
    // card writes to neither file.
    platform::ReadFileBytes(CardFilePath(home.path()), cardBytes);
    platform::ReadFileBytes(ReferenceFilePath(home.path()), referenceBytes);
    CardPages offered;
    error.clear();
    // Returns false even though it fills the pages: the result reports the damage, and the pages
    // can be shown all the same.
    EXPECT_FALSE(LoadCardPagesOrDefault(home.path(), offered, &error));
    EXPECT_TRUE(error.ends_with("现显示默认的登记卡。")) << error;
    EXPECT_EQ(offered.card.rowCount(), 42);
    EXPECT_EQ(CellText(offered.card, 2, 1), "档案编号");
    EXPECT_EQ(CellText(offered.reference, 2, 2), "10");
    EXPECT_TRUE(offered.card.isReadOnly(1, 0)) << "marked for use, as saved";
    std::string after;
    ASSERT_TRUE(platform::ReadFileBytes(CardFilePath(home.path()), after));
    EXPECT_EQ(after, cardBytes);
    ASSERT_TRUE(platform::ReadFileBytes(ReferenceFilePath(home.path()), after));
    EXPECT_EQ(after, referenceBytes);
  }
}

TEST(CardPage, CellsBelowTheFirstClauseAreLocatedToo) {
  // A memo field above the photo and the number: the clauses start there, and
  // the photo and the number are still found below it.
  CardPages pages = DefaultCardPages();
  // Pushes the photo and the number from row 2 to row 3.
  ASSERT_TRUE(InsertCardRowAbove(pages, 2));
  // The code 12 in row 2 makes this the first clause, in place of the default card's row 12.
  ASSERT_TRUE(BindCardCell(pages, 2, 1, "个人简历", "12"));
  const CardLocations cells = LocateCardCells(pages.reference);
  EXPECT_EQ(cells.clauseStartRow, 2);
  EXPECT_EQ(cells.photoRow, 3);
  EXPECT_EQ(cells.photoColumn, 7);
  EXPECT_EQ(cells.numberRow, 3);
  EXPECT_EQ(cells.numberColumn, 2);

  // A card without the number label, or with it in the last column (no cell on its right), has no number cell.
  CardPages unnumbered = DefaultCardPages();
  // Clears the label with its code. Rows count from 1, so 0 can stand for not found.
  ASSERT_TRUE(BindCardCell(unnumbered, 2, 1, "", ""));
  EXPECT_EQ(LocateCardCells(unnumbered.reference).numberRow, 0);
  ASSERT_TRUE(BindCardCell(unnumbered, 3, 7, "档案编号", "10"));
  EXPECT_EQ(LocateCardCells(unnumbered.reference).numberRow, 0);
}
