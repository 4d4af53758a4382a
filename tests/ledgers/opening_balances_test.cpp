// The arithmetic and the checks of the opening balances: the period a choice
// means, the balance by side, the order of the refusals of both tabs and the
// totals row after a save.
#include "ledgers/opening_balances.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/stored_amount.h"

namespace {

using ledgers::OpeningKind;
using ledgers::PeriodBoxes;

// Tests compare Money values, not doubles, so sums such as 0.1 + 0.2 can be checked for equality.
core::Money Yuan(double yuan) { return core::Money::FromDouble(yuan); }

// The closing of last year is December of the year before, whatever the current month. The
// year-to-date choice means the month before the current one, so 2026-3 gives "2026" and "2".
// Without a choice both boxes are empty.
TEST(OpeningPeriodChoice, FillsLastDecemberOrLastMonth) {
  struct Case {
    OpeningKind kind;
    int year, month;
    PeriodBoxes boxes;
  };
  const Case cases[] = {
      {OpeningKind::LastYearClosing, 2026, 3, {"2025", "12"}},
      {OpeningKind::LastYearClosing, 2026, 1, {"2025", "12"}},
      {OpeningKind::YearToDate, 2026, 3, {"2026", "2"}},
      {OpeningKind::YearToDate, 2026, 1, {"2025", "12"}},  // January: last year's December
      {OpeningKind::YearToDate, 2026, 12, {"2026", "11"}},
      {OpeningKind::None, 2026, 3, {"", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ledgers::PeriodBoxesFor(c.kind, c.year, c.month), c.boxes)
        << static_cast<int>(c.kind) << " " << c.year << "-" << c.month;
}

TEST(OpeningPeriodChoice, OnlyAWholeYearAndAMonthOfTheYearAreAPeriod) {
  struct Case {
    const char* year;
    const char* month;
    bool period;
  };
  // Spaces around a number are accepted, but the whole text must be a number: "3abc" is not read
  // as 3, nor "2025.5" as 2025. The month must lie in 1 to 12.
  const Case cases[] = {{"2025", "12", true},   {" 2025 ", "1", true},    {"", "12", false},
                        {"2025", "", false},    {"2025", "13", false},    {"2025", "0", false},
                        {"2025.5", "3", false}, {"二〇二五", "3", false}, {"2025", "3abc", false}};
  for (const Case& c : cases) {
    const auto period = ledgers::ReadOpeningPeriod(OpeningKind::LastYearClosing, c.year, c.month);
    EXPECT_EQ(period.has_value(), c.period) << c.year << "/" << c.month;
  }
  // Two different values show that year and month land in their own fields.
  const auto period = ledgers::ReadOpeningPeriod(OpeningKind::YearToDate, "2026", "2");
  ASSERT_TRUE(period);
  EXPECT_EQ(period->year, 2026);
  EXPECT_EQ(period->month, 2);
}

// Reading gives an optional amount: an empty or blank text is a real zero, while an unreadable
// text gives no value. The two must stay apart, because the entry checks refuse the second and
// accept the first.
TEST(OpeningAmounts, TypedTextsAndTheirDisplay) {
  EXPECT_EQ(core::StoredAmountOf(""), Yuan(0));
  EXPECT_EQ(core::StoredAmountOf("  "), Yuan(0));
  EXPECT_EQ(core::StoredAmountOf("1,000.5"), Yuan(1000.5));
  EXPECT_EQ(core::StoredAmountOf("-0.01"), Yuan(-0.01));
  EXPECT_FALSE(core::StoredAmountOf("12abc"));
  // Exponents are not accepted as typed amounts, whatever their size.
  EXPECT_FALSE(core::StoredAmountOf("1e20"));
  // Large but still within the limit; the largest accepted amount is 9,999,999,999,999.99, one fen
  // below the text refused next.
  EXPECT_EQ(core::StoredAmountOf("200000000000"), Yuan(200000000000));
  EXPECT_FALSE(core::StoredAmountOf("10000000000000"));  // beyond what a stored double keeps to the cent
  // The lenient reading turns an unreadable text into zero, so a balance can be shown while the
  // amount itself is being refused.
  EXPECT_EQ(ledgers::AmountOrZero("12abc"), Yuan(0));
  EXPECT_FALSE(core::StoredAmountOf("0.001"));  // typed to the fen, never rounded
  // Shown as money with separators, as the ledgers show amounts.
  EXPECT_EQ(ledgers::AmountText(Yuan(1000000)), "1,000,000.00");
  EXPECT_EQ(ledgers::AmountText(Yuan(700)), "700.00");
  EXPECT_EQ(ledgers::AmountText(Yuan(-0.5)), "-0.50");
  EXPECT_EQ(ledgers::AmountText(Yuan(0)), "0.00");
  // 0.1 + 0.2 is exactly 0.3 here: the text reads back as the same amount.
  EXPECT_EQ(ledgers::AmountText(Yuan(0.1) + Yuan(0.2)), "0.30");
  // Reading must accept the separators that the display adds, or a shown amount could not be taken
  // back.
  EXPECT_EQ(core::StoredAmountOf(ledgers::AmountText(Yuan(1234567.89))), Yuan(1234567.89));
  // An entry box takes a shown amount plain, ready for typing.
  EXPECT_EQ(ledgers::EntryBoxText("1,000,000.00"), "1000000.00");
  // An empty cell stays empty instead of turning into 0.00.
  EXPECT_EQ(ledgers::EntryBoxText(""), "");
}

// "真" gives debit less credit and "假" credit less debit, so 2000 against 5000 is -3000 or 3000.
// Any other side text, the empty one included, gives no balance instead of falling back on one of
// the two.
TEST(OpeningSides, AssetsDebitLessCreditLiabilitiesTheOtherWay) {
  struct Case {
    const char* side;
    double debit, credit;
    std::optional<double> balance;
  };
  const Case cases[] = {{"真", 1000, 300, 700},   {"假", 1000, 300, -700},       {"真", 2000, 5000, -3000},
                        {"假", 2000, 5000, 3000}, {"", 1000, 300, std::nullopt}, {"是", 1, 0, std::nullopt}};
  for (const Case& c : cases) {
    const auto balance = ledgers::SideBalance(Yuan(c.debit), Yuan(c.credit), c.side);
    // Presence is compared first, so a missing balance fails here and is never dereferenced below.
    ASSERT_EQ(balance.has_value(), c.balance.has_value()) << c.side;
    if (balance) {
      EXPECT_EQ(*balance, Yuan(*c.balance)) << c.side;
    }
  }
}

// A complete entry that passes the check, so that a test can spoil one field and know what caused
// the refusal. Its balance is 1000 - 300 = 700; the typed 9999 shows whether the check has
// replaced the text.
ledgers::DetailEntryInput DetailInput() {
  ledgers::DetailEntryInput input;
  input.assetSide = true;
  input.kind = OpeningKind::LastYearClosing;
  input.yearText = "2025";
  input.monthText = "12";
  input.account = "银行存款";
  input.detail = "工商银行";
  input.debitText = "1000";
  input.creditText = "300";
  input.balanceText = "9999";  // typed by hand: replaced
  return input;
}

// The balance text tells how far a check got. Without exactly one side there is nothing to compute
// with and 9999 stays; every later refusal still returns the computed balance.
TEST(DetailEntryCheck, RefusesInTheOrderTheOperatorMeetsTheMessages) {
  struct Case {
    const char* what;
    std::function<void(ledgers::DetailEntryInput&)> change;
    const char* message;
    const char* balanceText;
  };
  // An amount that is refused counts as zero in the balance: the letter O in "1O00" leaves 0 - 300
  // = -300.00, and a bad credit leaves 1000 - 0 = 1000.00. Bad text, too large and too many
  // decimals each have their own message, naming the account and the side. An unchosen period kind
  // gets the general account message here, even with both boxes filled.
  const Case cases[] = {
      {"no side", [](auto& i) { i.assetSide = false; }, "请选择科目方向", "9999"},
      {"both sides", [](auto& i) { i.liabilitySide = true; }, "请选择科目方向", "9999"},
      {"empty year", [](auto& i) { i.yearText = ""; }, "请填写上年（月）余额时间", "700.00"},
      {"empty month", [](auto& i) { i.monthText = ""; }, "请填写上年（月）余额时间", "700.00"},
      {"month 13", [](auto& i) { i.monthText = "13"; }, "会计月份填写错误", "700.00"},
      {"year run into the filled one", [](auto& i) { i.yearText = "20252026"; }, "会计年度填写错误", "700.00"},
      {"no general account", [](auto& i) { i.account = ""; }, "请选择总账科目名称", "700.00"},
      {"no period chosen", [](auto& i) { i.kind = OpeningKind::None; }, "请选择总账科目名称", "700.00"},
      {"no detail account", [](auto& i) { i.detail = ""; }, "请选择明细科目名称", "700.00"},
      {"debit not a number", [](auto& i) { i.debitText = "1O00"; }, "工商银行的借方不是金额：1O00", "-300.00"},
      {"credit as an exponent", [](auto& i) { i.creditText = "9e15"; }, "工商银行的贷方不是金额：9e15", "1000.00"},
      {"credit beyond the largest", [](auto& i) { i.creditText = "10000000000000"; },
       "工商银行的贷方超出金额范围（最大9,999,999,999,999.99）", "1000.00"},
      {"debit below the fen", [](auto& i) { i.debitText = "0.001"; }, "工商银行的借方最多两位小数：0.001", "-300.00"},
  };
  for (const Case& c : cases) {
    ledgers::DetailEntryInput input = DetailInput();
    c.change(input);
    const ledgers::EntryCheck check = ledgers::CheckDetailEntry(input);
    EXPECT_EQ(check.message, c.message) << c.what;
    EXPECT_EQ(check.balanceText, c.balanceText) << c.what;
    // A refusal never carries an entry, so the presence of the entry tells whether there is
    // something to save.
    EXPECT_FALSE(check.entry) << c.what;
  }
}

TEST(DetailEntryCheck, TheSideDecidesSignAndDirection) {
  ledgers::DetailEntryInput input = DetailInput();
  ledgers::EntryCheck check = ledgers::CheckDetailEntry(input);
  ASSERT_TRUE(check.entry) << check.message;
  EXPECT_EQ(check.balanceText, "700.00");
  EXPECT_EQ(check.entry->balance, Yuan(700));
  EXPECT_EQ(check.entry->side, "真");
  EXPECT_EQ(check.entry->detail, "工商银行");
  EXPECT_EQ(check.entry->period.year, 2025);

  // Both flags must change together, since two sides or none are refused. The same amounts now
  // give 300 - 1000 = -700.
  input.assetSide = false;
  input.liabilitySide = true;
  check = ledgers::CheckDetailEntry(input);
  ASSERT_TRUE(check.entry);
  EXPECT_EQ(check.balanceText, "-700.00");
  EXPECT_EQ(check.entry->balance, Yuan(-700));
  EXPECT_EQ(check.entry->side, "假");
}

// Row 0 is the header and the last of the four rows holds the totals, which leaves rows 1 and 2
// for accounts. The half of the grid takes the place of the two side flags of the detail entry.
ledgers::GeneralEntryInput GeneralInput(ledgers::GridHalf half) {
  ledgers::GeneralEntryInput input;
  input.half = half;
  input.kind = OpeningKind::LastYearClosing;
  input.yearText = "2025";
  input.monthText = "12";
  input.currentRow = 1;
  input.rowCount = 4;
  input.account = "库存现金";
  input.debitText = "5000";
  input.creditText = "2000";
  return input;
}

TEST(GeneralEntryCheck, RefusesWithoutPeriodOrAccountRowOrReadableAmounts) {
  struct Case {
    const char* what;
    std::function<void(ledgers::GeneralEntryInput&)> change;
    const char* message;
  };
  // Filled period boxes are not enough without a chosen kind, and this tab has its own message for
  // that. The year and the month are refused separately, so the operator learns which box is
  // wrong.
  const Case cases[] = {
      {"no period chosen, boxes typed", [](auto& i) { i.kind = OpeningKind::None; }, "请选择会计时间"},
      {"empty year", [](auto& i) { i.yearText = ""; }, "请填写上年12月余额时间"},
      {"empty month", [](auto& i) { i.monthText = ""; }, "请填写上年12月余额时间"},
      {"year 0", [](auto& i) { i.yearText = "0"; }, "会计年度填写错误"},
      {"month 2025.5", [](auto& i) { i.monthText = "2025.5"; }, "会计月份填写错误"},
      {"no current row", [](auto& i) { i.currentRow = -1; }, "请选择科目名称"},
      {"the header row", [](auto& i) { i.currentRow = 0; }, "请选择科目名称"},
      {"the totals row",
       [](auto& i) {
         // The totals row has a text where an account name would stand, so a non-empty name alone
         // does not make a row valid.
         i.currentRow = 3;
         i.account = "资产合计";
       },
       "请选择科目名称"},
      {"no account in this half", [](auto& i) { i.account = ""; }, "请选择科目名称"},
      {"amount not a number", [](auto& i) { i.creditText = "abc"; }, "库存现金的贷方不是金额：abc"},
      {"amount beyond the largest", [](auto& i) { i.debitText = "10,000,000,000,000"; },
       "库存现金的借方超出金额范围（最大9,999,999,999,999.99）"},
  };
  for (const Case& c : cases) {
    ledgers::GeneralEntryInput input = GeneralInput(ledgers::GridHalf::Assets);
    c.change(input);
    const ledgers::EntryCheck check = ledgers::CheckGeneralEntry(input);
    EXPECT_EQ(check.message, c.message) << c.what;
    EXPECT_FALSE(check.entry) << c.what;
  }
}

TEST(GeneralEntryCheck, EachHalfWritesItsSideAndBalance) {
  ledgers::EntryCheck assets = ledgers::CheckGeneralEntry(GeneralInput(ledgers::GridHalf::Assets));
  ASSERT_TRUE(assets.entry) << assets.message;
  // Written without separators, unlike AmountText, which would show 3,000.00.
  EXPECT_EQ(assets.balanceText, "3000.00");
  EXPECT_EQ(assets.entry->side, "真");
  // A general account's entry is marked by its empty detail.
  EXPECT_EQ(assets.entry->detail, "");

  // The amounts are the other way round from the assets case: 5000 - 2000 is again 3000, while the
  // assets rule would give -3000.
  ledgers::GeneralEntryInput input = GeneralInput(ledgers::GridHalf::Liabilities);
  input.account = "短期借款";
  input.debitText = "2000";
  input.creditText = "5000";
  const ledgers::EntryCheck liabilities = ledgers::CheckGeneralEntry(input);
  ASSERT_TRUE(liabilities.entry);
  EXPECT_EQ(liabilities.balanceText, "3000.00");
  EXPECT_EQ(liabilities.entry->balance, Yuan(3000));
  EXPECT_EQ(liabilities.entry->side, "假");
}

// Each total becomes total - before + after, so the row follows a save without adding up the whole
// grid again. An empty "before" counts as zeros.
TEST(OpeningTotalsRow, ChangesByTheDifferenceOfTheSavedRow) {
  using A = ledgers::OpeningAmounts;
  struct Case {
    const char* what;
    A totals, before, after, expected;
  };
  // The first three cases follow one another, each starting from the totals the last one left. In
  // the re-save the debit goes 5100 - 5000 + 6000 = 6100; adding without subtracting would count
  // the account twice. Saving the same amounts again changes nothing.
  const Case cases[] = {
      {"a first save on an empty row",
       {Yuan(100), Yuan(0), Yuan(100)},
       {},
       {Yuan(5000), Yuan(2000), Yuan(3000)},
       {Yuan(5100), Yuan(2000), Yuan(3100)}},
      {"a re-save with other amounts",
       {Yuan(5100), Yuan(2000), Yuan(3100)},
       {Yuan(5000), Yuan(2000), Yuan(3000)},
       {Yuan(6000), Yuan(1000), Yuan(5000)},
       {Yuan(6100), Yuan(1000), Yuan(5100)}},
      {"the same amounts again",
       {Yuan(6100), Yuan(1000), Yuan(5100)},
       {Yuan(6000), Yuan(1000), Yuan(5000)},
       {Yuan(6000), Yuan(1000), Yuan(5000)},
       {Yuan(6100), Yuan(1000), Yuan(5100)}},
      {"cents stay exact",
       {Yuan(0.1), Yuan(0), Yuan(0.1)},
       {},
       {Yuan(0.2), Yuan(0), Yuan(0.2)},
       {Yuan(0.3), Yuan(0), Yuan(0.3)}},
  };
  for (const Case& c : cases) {
    const auto totals = ledgers::ReplaceInTotals(c.totals, c.before, c.after);
    ASSERT_TRUE(totals) << c.what;
    EXPECT_EQ(*totals, c.expected) << c.what;
  }
  // Only one unit of room is left below the 64-bit limit, and one yuan is more than that. The
  // result is then no value instead of a wrapped total.
  const A huge{core::Money::FromUnits(INT64_MAX - 1), {}, {}};
  EXPECT_FALSE(ledgers::ReplaceInTotals(huge, {}, {Yuan(1), {}, {}}));
}

}  // namespace
