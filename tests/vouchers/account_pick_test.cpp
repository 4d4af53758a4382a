// What picking a general or a detail account writes into the voucher lines.
#include "vouchers/account_pick.h"

#include <gtest/gtest.h>

#include "voucher_fixture.h"

namespace {

using vouchers::VoucherLine;
using vouchers::VoucherLines;

// The attribute settles three things at once: kind, amount colour and whether the line goes to
// allocation, with only 3 returning true. The line first gets a leftover detail account, kind,
// generated flag and colour, so the pick must clear them. Attribute 0 empties the kind but leaves
// the colour at its preset 0x123456.
TEST(PickGeneralAccount, KindAndColourFollowTheAttribute) {
  struct Case {
    int attribute;
    const char* kind;
    std::uint32_t colour;
    bool allocation;
  };
  for (const Case& c : {Case{1, "假", 0, false}, Case{2, "真", 0xFF0000, false}, Case{3, "真假", 0xFF0090, true},
                        Case{0, "", 0x123456, false}}) {
    SCOPED_TRACE(c.attribute);
    VoucherLines lines(3);
    lines[2].detailAccount = "旧明细";
    lines[2].kind = "真";
    lines[2].generated = true;
    lines[2].amountColour = 0x123456;
    EXPECT_EQ(vouchers::PickGeneralAccount(lines, 2, "应收账款", "真", c.attribute), c.allocation);
    const VoucherLine& l = lines[2];
    EXPECT_EQ(l.kind, c.kind);
    EXPECT_EQ(l.amountColour, c.colour);
    EXPECT_EQ(l.account, "应收账款");
    EXPECT_EQ(l.bookedAccount, "应收账款");
    EXPECT_EQ(l.direction, "真");
    EXPECT_EQ(l.lineNo, 3);
    EXPECT_EQ(l.detailAccount, "");
    EXPECT_FALSE(l.generated);
  }
}

TEST(PickDetailAccount, ByTheLineAbove) {
  struct Case {
    const char* name;
    const char* aboveKind;
    const char* ownAccount;
    const char* aboveKindAfter;
    std::uint32_t aboveColourAfter;
    std::uint32_t ownColourAfter;
    bool detailLine;
  };
  // A detail picked under a 真假 line turns that line into 真 with colour 0xFF0000. The picked line
  // keeps its own 0x777777 under 真 and 真假, and drops to 0 under 假 or when it has an account of its
  // own.
  const std::vector<Case> cases{
      {"under an account line", "真", "", "真", 0xFF0000, 0x777777, true},
      {"under an allocation line", "真假", "", "真", 0xFF0000, 0x777777, true},
      {"under an ordinary line", "假", "", "假", 0, 0, true},
      {"a line with its own account", "真", "库存现金", "真", 0xFF0000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoucherLines lines(2);
    lines[0].kind = c.aboveKind;
    lines[0].account = "应收账款";
    lines[0].bookedAccount = "应收账款";
    lines[0].direction = "假";
    lines[0].amountColour = vouchers::ColourOfKind(c.aboveKind);
    lines[1].account = c.ownAccount;
    // The line with its own account starts with the side opposite to the 假 above it, so a
    // direction wrongly copied down would show.
    lines[1].direction = c.detailLine ? "" : "真";
    lines[1].amountColour = 0x777777;
    vouchers::PickDetailAccount(lines, 1, "甲公司");
    EXPECT_EQ(lines[0].kind, c.aboveKindAfter);
    EXPECT_EQ(lines[0].amountColour, c.aboveColourAfter);
    EXPECT_EQ(lines[1].kind, "假");
    EXPECT_EQ(lines[1].amountColour, c.ownColourAfter);
    EXPECT_EQ(lines[1].detailAccount, "甲公司");
    EXPECT_EQ(lines[1].lineNo, 2);
    EXPECT_EQ(lines[1].generated, c.detailLine);
    EXPECT_EQ(lines[1].direction, c.detailLine ? "假" : "真");
    EXPECT_EQ(lines[1].bookedAccount, c.detailLine ? "应收账款" : "");
  }
}

// Index 0 has no line above it, so the booked account and direction stay empty, while the kind is
// still set to 假.
TEST(PickDetailAccount, OnTheFirstLineNothingIsCopiedFromTheHeading) {
  VoucherLines lines(1);
  vouchers::PickDetailAccount(lines, 0, "甲公司");
  EXPECT_EQ(lines[0].kind, "假");
  EXPECT_EQ(lines[0].bookedAccount, "");
  EXPECT_EQ(lines[0].direction, "");
}

TEST(AccountAttribute, ReadFromTheChart) {
  testsupport::ScopedProgramFolder folder;
  const auto place = voucherfixture::MakeUnit(folder);
  EXPECT_EQ(vouchers::AccountAttribute(place, "库存现金"), 1);
  EXPECT_EQ(vouchers::AccountAttribute(place, "应收账款"), 2);
  EXPECT_EQ(vouchers::AccountAttribute(place, "管理费用"), 3);
  EXPECT_EQ(vouchers::AccountAttribute(place, "没有"), 0);
  // A unit folder without a chart table gives 0, the same answer as an account the chart does not
  // hold.
  const core::UnitBooks withoutChart(folder / "missing", place.Name(), place.Code(), place.Password());
  EXPECT_EQ(vouchers::AccountAttribute(withoutChart, "库存现金"), 0);
}

}  // namespace
