// The voucher window's places at the form's width and the grid's column widths.
#include "vouchers/voucher_layout.h"

#include <gtest/gtest.h>

namespace {

using vouchers::LayoutRect;

TEST(LayoutVoucherWindow, AtTheFormsWidth) {
  const auto l = vouchers::LayoutVoucherWindow(1024);
  // The six image buttons stand 62 apart, and the last begins 80 short of the right edge: 1024 -
  // 80 = 944.
  EXPECT_EQ(l.imageButtonX, (std::array<int, 6>{634, 696, 758, 820, 882, 944}));
  EXPECT_EQ(l.buttonX, (std::array<int, 4>{16, 96, 176, 256}));
  std::array<int, 6> dateX{};
  for (int i = 0; i < 6; ++i) dateX[i] = l.dateRow[i].x;
  EXPECT_EQ(dateX, (std::array<int, 6>{266, 346, 385, 424, 463, 502}));
  struct Case {
    const char* name;
    LayoutRect actual, expected;
  };
  // The expected boxes meet without gaps: the month list's 870 + 53 is the number list's 923, and
  // both lists end at 172 + 399 = 571, where the totals and the find box begin.
  for (const Case& c :
       {Case{"号", l.numberEdit, {769, 146, 39, 22}}, Case{"第号：", l.numberLabel, {730, 146, 39, 22}},
        Case{"附件 edit", l.attachmentsEdit, {812, 387, 46, 22}}, Case{"附件", l.attachmentsLabel, {810, 365, 50, 22}},
        Case{"张", l.sheetsLabel, {810, 409, 50, 22}}, Case{"months", l.monthList, {870, 172, 53, 399}},
        Case{"numbers", l.numberList, {923, 172, 78, 399}}, Case{"totals", l.totalsGrid, {16, 571, 792, 28}},
        Case{"find", l.findEdit, {870, 571, 131, 22}}, Case{"find button", l.findButton, {870, 593, 131, 22}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(LayoutVoucherWindow, ButtonsFollowTheRightEdge) {
  // A window 176 wider moves the first button by the same 176, from 634 to 810.
  EXPECT_EQ(vouchers::LayoutVoucherWindow(1200).imageButtonX[0], 810);
  EXPECT_EQ(vouchers::LayoutVoucherWindow(1200).monthList.x, 870);  // the grid does not move
}

TEST(VoucherColumnWidths, AtTheFormsGridWidth) {
  const auto l = vouchers::VoucherColumnWidths(16, 792);
  std::array<int, 27> columns{};
  // Columns 6, 7 and 9 hold whole parts, 205.92 cut to 205 and 118.8 to 118; the fractions stay in
  // the two double widths checked below.
  columns[6] = 205;
  columns[7] = 118;
  columns[9] = 205;
  columns[10] = 102;
  columns[11] = 102;
  columns[26] = 32;
  EXPECT_EQ(l.columns, columns);
  EXPECT_EQ(l.totals, (std::array<int, 4>{530, 102, 102, 0}));
  // The grid's left edge 16, column 6's 205 and one more give 222.
  EXPECT_EQ(l.followBoxX, 222);
  EXPECT_EQ(l.followBoxWidth, 118);
  EXPECT_DOUBLE_EQ(l.accountColumnWidth, 118.8);
  EXPECT_DOUBLE_EQ(l.detailColumnWidth, 205.92);
}

}  // namespace
