// Totals, account lines as the sums of their details, and the header checks.
#include "vouchers/voucher_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>

#include "voucher_fixture.h"

namespace {

using core::Money;
using voucherfixture::Line;
using vouchers::VoucherLine;
using vouchers::VoucherLines;

// An account line carries both the kind and the colour, as the totals treat it differently from a
// plain line. The debit given here is only what the cell shows beforehand: when details follow,
// VoucherTotals replaces it with their sum.
VoucherLine AccountLine(const std::string& account, std::int64_t shownDebitCents) {
  VoucherLine l = Line(account, shownDebitCents, 0);
  l.kind = vouchers::kAccountLine;
  l.amountColour = vouchers::kAccountLineColour;
  return l;
}

// A detail line has an empty account and only a detail account, which places it under the nearest
// account line above it. Giving it an account of its own would take it out of that line's sum.
VoucherLine DetailLine(const std::string& detail, std::int64_t debitCents, std::int64_t creditCents) {
  VoucherLine l = Line("", debitCents, creditCents);
  l.detailAccount = detail;
  return l;
}

struct TotalsCase {
  const char* name;
  VoucherLines lines;
  std::int64_t debitCents;
  std::int64_t creditCents;
  std::string message;
  std::string clipboard;
};

// The difference is debit less credit, so its sign tells which side is over, and it is written in
// yuan: 10000 less 9000 is 1000 cents, shown as 10, and one cent is shown as 0.01. The clipboard
// takes the bare number without the sentence around it. In the account line case the 99900 shown
// is ignored and 3000 + 7000 = 10000 counts.
TEST(VoucherTotals, SumsBalanceAndTheDifferenceMessage) {
  const std::vector<TotalsCase> cases{
      {"balanced",
       {Line("库存现金", 10000, 0), Line("库存现金", 5000, 0), Line("银行存款", 0, 15000)},
       15000,
       15000,
       "",
       ""},
      {"debit 10 over",
       {Line("库存现金", 10000, 0), Line("银行存款", 0, 9000)},
       10000,
       9000,
       "借贷相差10,已复制到剪贴板",
       "10"},
      {"credit 10 over",
       {Line("库存现金", 9000, 0), Line("银行存款", 0, 10000)},
       9000,
       10000,
       "借贷相差-10,已复制到剪贴板",
       "-10"},
      {"a cent apart is not balanced",
       {Line("库存现金", 10001, 0), Line("银行存款", 0, 10000)},
       10001,
       10000,
       "借贷相差0.01,已复制到剪贴板",
       "0.01"},
      {"account line counts through its details",
       {AccountLine("应收账款", 99900), DetailLine("甲", 3000, 0), DetailLine("乙", 7000, 0),
        Line("银行存款", 0, 10000)},
       10000,
       10000,
       "",
       ""},
      {"empty grid", {}, 0, 0, "", ""},
  };
  // Each case is copied because VoucherTotals writes the sums into the account lines it is given,
  // and the table of cases is const.
  for (TotalsCase c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = vouchers::VoucherTotals(c.lines);
    EXPECT_EQ(result.debit, Money::Cents(c.debitCents));
    EXPECT_EQ(result.credit, Money::Cents(c.creditCents));
    // An empty message stands for a balanced voucher, so the cases need no separate flag; the
    // empty grid counts as balanced at 0 and 0.
    EXPECT_EQ(result.balanced, c.message.empty());
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.clipboard, c.clipboard);
  }
}

TEST(VoucherTotals, AccountLinesShowTheSumOfTheDetailsUpToTheNextAccountLine) {
  VoucherLines lines{Line("库存现金", 500, 0),  // before any account line: left alone
                     AccountLine("应收账款", 12345), DetailLine("甲", 3000, 0),  DetailLine("乙", 7000, 0),
                     Line("其他", 0, 100),  // a line with an account does not end the account line
                     DetailLine("丙", 0, 200),       AccountLine("应付账款", 1), DetailLine("丁", 0, 400)};
  // The return value is dropped here: what is tested is the change made to the lines themselves.
  // The line at index 1 takes 3000 + 7000 as debit and 200 as credit, the latter from the detail
  // after 其他, whose own 100 stays out.
  vouchers::VoucherTotals(lines);
  EXPECT_EQ(lines[0].debit, Money::Cents(500));
  EXPECT_EQ(lines[1].debit, Money::Yuan(100));
  EXPECT_EQ(lines[1].credit, Money::Cents(200));
  // The cent typed on the second account line is overwritten with zero, since its only detail has
  // a credit of 400. Both sides are replaced, not just the one that has details.
  EXPECT_EQ(lines[6].debit, Money{});
  EXPECT_EQ(lines[6].credit, Money::Cents(400));

  // No detail chosen yet (a blank line is none): the typed amount stays, counted nowhere.
  VoucherLines open{AccountLine("应交税费", 10000), VoucherLine{}, Line("银行存款", 0, 10000)};
  // The typed 10000 stays visible in the line but is missing from the debit total, so an account
  // line never counts by its own amount.
  const auto totals = vouchers::VoucherTotals(open);
  EXPECT_EQ(open[0].debit, Money::Yuan(100));
  EXPECT_EQ(totals.debit, Money{});
  EXPECT_FALSE(vouchers::HasDetailLines(open, 0));
}

// Neither the boxes' texts nor unread numbers make a header: only VoucherHeader::Read does.
static_assert(!std::is_constructible_v<vouchers::VoucherHeader, vouchers::VoucherHeaderBoxes>);
static_assert(!std::is_constructible_v<vouchers::VoucherHeader, std::string, std::string, std::string, std::string,
                                       std::string, std::string, std::string, std::string, std::string>);
// The five numbers match the five that a read header gives out: year, month, day, number and
// attachments.
static_assert(!std::is_constructible_v<vouchers::VoucherHeader, int, int, int, int, int>);
static_assert(!std::is_default_constructible_v<vouchers::VoucherHeader>);

TEST(VoucherHeader, RefusesInOrderAndAcceptsAGoodHeader) {
  using Box = vouchers::VoucherHeaderBoxes;
  struct Case {
    vouchers::VoucherHeaderBoxes header;
    const char* expected;
    int box;  // the box the refusal names
  };
  // Several rows hold more than one fault to fix the order of the checks. The second lacks the
  // year, has number 0 and names another maker, yet only the time is reported; the third from the
  // end has a good date and number, so the maker is reached. An empty day is accepted, while a day
  // that is filled in must exist: February 30 is refused, February 29 passes in 2024.
  const std::vector<Case> cases{
      {{"2026", "3", "5", "1", "", "", "", "", "张会计"}, "", Box::kNoHeaderBox},
      {{"", "3", "5", "0", "", "", "", "", "李四"}, "请填写时间", Box::kYear},
      {{"2026", "", "5", "1", "", "", "", "", "张会计"}, "请填写时间", Box::kMonth},
      {{"2026", "3", "", "0", "", "", "", "", "张会计"}, "请填写凭证号码", Box::kNumber},
      {{"2026", "3", "", "", "", "", "", "", "张会计"}, "请填写凭证号码", Box::kNumber},
      {{"2026", "3", "", "0.5", "", "", "", "", "张会计"}, "请填写凭证号码", Box::kNumber},
      {{"2026", "3", "", "1.5", "", "", "", "", "张会计"}, "请填写凭证号码", Box::kNumber},  // never filed as voucher 1
      {{"2026", "3", "", "abc", "", "", "", "", "张会计"}, "请填写凭证号码", Box::kNumber},
      {{"2026", "3", "", "12abc", "", "", "", "", "张会计"}, "请填写凭证号码", Box::kNumber},
      // A date that is none is named, never filed under another month.
      {{"abc", "3", "5", "1", "", "", "", "", "张会计"}, "会计年度填写错误", Box::kYear},
      {{"2026", "13", "5", "1", "", "", "", "", "张会计"}, "会计月份填写错误", Box::kMonth},
      {{"2026", "1.5", "5", "1", "", "", "", "", "张会计"}, "会计月份填写错误", Box::kMonth},
      {{"2026", "2", "30", "1", "", "", "", "", "张会计"}, "日期填写错误", Box::kDay},
      {{"2024", "2", "29", "1", "", "", "", "", "张会计"}, "", Box::kNoHeaderBox},
      {{"2026", "3", "abc", "1", "", "", "", "", "张会计"}, "日期填写错误", Box::kDay},
      {{"2026", "3", "5", "1", "abc", "", "", "", "张会计"}, "附件张数应为0至9999的整数：abc", Box::kAttachments},
      {{"2026", "3", "5", "1", "1,234", "", "", "", "张会计"}, "附件张数应为0至9999的整数：1,234", Box::kAttachments},
      {{"2026", "3", "5", "1", "-5", "", "", "", "张会计"}, "附件张数应为0至9999的整数：-5", Box::kAttachments},
      {{"2026", "3", "5", "1", "12", "", "", "", "张会计"}, "", Box::kNoHeaderBox},
      {{"2026", "3", "", "1", "", "", "", "", "李四"}, "不能修改他人制作的凭证", Box::kNoHeaderBox},
      {{"2026", "3", "", "1", "", "", "", "", ""}, "不能修改他人制作的凭证", Box::kNoHeaderBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.year + "/" + c.header.month + " no " + c.header.number + " by " + c.header.maker);
    // Read is expected to set the box in every row, also when the header is good or when the maker
    // is refused, which belongs to no box; the preset must not survive.
    int box = -2;
    // Refusal() is asked of accepted headers too and must then be empty, so one comparison serves
    // both outcomes.
    EXPECT_EQ(vouchers::VoucherHeader::Read(c.header, voucherfixture::kOperator, &box).Refusal(), c.expected);
    EXPECT_EQ(box, c.box);
  }
}

TEST(VoucherHeader, CarriesTheValuesRead) {
  // Blanks around a number and a leading zero are tolerated: " 2026", "03" and "12 " become 2026,
  // 3 and 12, and the empty day becomes 0. The operator passed must equal the maker, or nothing
  // could be read.
  const auto header =
      vouchers::VoucherHeader::Read({" 2026", "03", "", "12 ", "2", "主管", "出纳", "审核", "张会计"}, "张会计");
  // An assertion that ends the test, because the lines below reach into the header.
  ASSERT_TRUE(header);
  EXPECT_EQ((std::array{header->Year(), header->Month(), header->Day(), header->Number(), header->Attachments()}),
            (std::array{2026, 3, 0, 12, 2}));
  EXPECT_EQ((std::array{header->Chief(), header->Cashier(), header->Reviewer(), header->Maker()}),
            (std::array<std::string, 4>{"主管", "出纳", "审核", "张会计"}));
}

}  // namespace
