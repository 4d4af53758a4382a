// The general and three-column ledgers as rows: carried line, running
// balance, month totals and cumulative lines.
#include "ledgers/running_ledger.h"

#include <gtest/gtest.h>

#include "ledger_fixture.h"

namespace {

using core::Money;
using ledgerfixture::Row;
using ledgers::LedgerRowKind;
using ledgers::PostedLine;

// Fills the 总账科目 and leaves the carrying account and detail empty, the reverse of DetailLine. The
// default summary has four parts split by &: the general ledger turns 1&3&5&9 into 从1-3号凭证，从5-9日.
PostedLine Posting(int year, int month, const std::string& account, double debit, double credit,
                   const std::string& summary = "1&3&5&9") {
  return ledgerfixture::Posted(year, month, account, "", "", debit, credit, summary);
}

// Leaves the 总账科目 empty, so a run has to find the line by its carrying account and detail. The
// three-column ledger shows the summary 收款 unchanged.
PostedLine DetailLine(int year, int month, const std::string& carrying, const std::string& detail, double debit,
                      double credit) {
  return ledgerfixture::Posted(year, month, "", carrying, detail, debit, credit, "收款");
}

// kind, 摘要, debit, credit, balance in yuan
struct Expected {
  LedgerRowKind kind;
  std::string summary;
  double debit, credit, balance;
};

void ExpectRows(const ledgers::LedgerView& view, const std::vector<Expected>& expected, const std::string& what) {
  // The loop below indexes view.rows by the expected size, so a different row count has to stop
  // the helper here.
  ASSERT_EQ(view.rows.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ledgers::LedgerRow& row = view.rows[i];
    EXPECT_EQ(row.kind, expected[i].kind) << what << " row " << i;
    EXPECT_EQ(row.summary, expected[i].summary) << what << " row " << i;
    EXPECT_EQ(row.debit, Money::FromDouble(expected[i].debit)) << what << " row " << i;
    EXPECT_EQ(row.credit, Money::FromDouble(expected[i].credit)) << what << " row " << i;
    EXPECT_EQ(row.balance, Money::FromDouble(expected[i].balance)) << what << " row " << i;
  }
}

// The opening figure is December's 500; the 999 of November would show up in the carried line if
// the month were not checked.
const std::vector<ledgers::BalanceRow> kDecember{Row(2025, 12, "现金", "", 500, 0, "真"),
                                                 Row(2025, 11, "现金", "", 999, 0, "真")};
// Two lines must stay out of each 现金 ledger: the 5 belongs to another account and the 77 to
// another year.
const std::vector<PostedLine> kPostings{Posting(2026, 1, "现金", 100, 0), Posting(2026, 2, "现金", 0, 40),
                                        Posting(2026, 3, "现金", 10, 0),  Posting(2026, 3, "银行存款", 5, 0),
                                        Posting(2026, 4, "现金", 0, 30),  Posting(2025, 3, "现金", 77, 0)};

TEST(GeneralLedger, CarriesRunsAndTotalsByMonth) {
  // The carried line gathers December and the months before March: debit 500 + 100 = 600, credit
  // 40, balance 560. March adds 10 for 570, April takes 30 for 540. 本月合计 covers its month alone,
  // while 累计 goes on from the carried sums, 600 + 10 = 610, and so includes last year's 500.
  const ledgers::LedgerView view =
      ledgers::BuildGeneralLedger({*ledgers::LedgerPeriod::Of(2026, 3, 4), "现金", "", "真"}, kPostings, kDecember);
  EXPECT_EQ(view.carriedLabel, "上月结转");
  ExpectRows(view,
             {{LedgerRowKind::Carried, "上月结转", 600, 40, 560},
              {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 10, 0, 570},
              {LedgerRowKind::MonthTotal, "本月合计", 10, 0, 570},
              {LedgerRowKind::Cumulative, "累    计", 610, 40, 570},
              {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 0, 30, 540},
              {LedgerRowKind::MonthTotal, "本月合计", 0, 30, 540},
              {LedgerRowKind::Cumulative, "累    计", 610, 70, 540}},
             "example");
  EXPECT_EQ(view.rows[1].word, "汇");
  EXPECT_EQ(view.rows[1].month, "3");
}

TEST(GeneralLedger, PeriodBoxesAndDirection) {
  struct Case {
    const char* name;
    ledgers::LedgerRequest request;
    std::vector<Expected> expected;
  };
  // The reversed period 4 to 3 still sums what precedes April: 500 + 100 + 10 = 610 against 40,
  // balance 570. On the credit side just the balance turns round, 40 - 600 = -560, and a debit of
  // 10 takes it to -570; the debit and credit columns keep their figures.
  const std::vector<Case> cases{
      {"from-month 1: last year's December alone, labelled 上年结转",
       {*ledgers::LedgerPeriod::Of(2026, 1, 1), "现金", "", "真"},
       {{LedgerRowKind::Carried, "上年结转", 500, 0, 500},
        {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 100, 0, 600},
        {LedgerRowKind::MonthTotal, "本月合计", 100, 0, 600},
        {LedgerRowKind::Cumulative, "累    计", 600, 0, 600}}},
      {"from-month 01 is month 1: last year's December alone, labelled 上年结转",
       {*ledgers::LedgerPeriod::Read("2026", "01", "01"), "现金", "", "真"},
       {{LedgerRowKind::Carried, "上年结转", 500, 0, 500},
        {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 100, 0, 600},
        {LedgerRowKind::MonthTotal, "本月合计", 100, 0, 600},
        {LedgerRowKind::Cumulative, "累    计", 600, 0, 600}}},
      {"from-month above to-month: only the carried line",
       {*ledgers::LedgerPeriod::Of(2026, 4, 3), "现金", "", "真"},
       {{LedgerRowKind::Carried, "上月结转", 610, 40, 570}}},
      {"a direction other than exactly 真 is the credit side",
       {*ledgers::LedgerPeriod::Of(2026, 3, 3), "现金", "", "借"},
       {{LedgerRowKind::Carried, "上月结转", 600, 40, -560},
        {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 10, 0, -570},
        {LedgerRowKind::MonthTotal, "本月合计", 10, 0, -570},
        {LedgerRowKind::Cumulative, "累    计", 610, 40, -570}}},
  };
  for (const Case& c : cases)
    ExpectRows(ledgers::BuildGeneralLedger(c.request, kPostings, kDecember), c.expected, c.name);
}

TEST(GeneralLedger, AMonthSplitInTheTableIsOneGroupAndShortSummaries) {
  // May stands on both sides of June. Its two lines must come out together, in table order, under
  // one 本月合计 of 5, and June then runs on from 5 to 7. The one-part summary 8 fills the first place
  // and leaves the other three blank.
  const std::vector<PostedLine> postings{Posting(2026, 5, "现金", 1, 0, "8"), Posting(2026, 6, "现金", 2, 0),
                                         Posting(2026, 5, "现金", 4, 0)};
  const ledgers::LedgerView view =
      ledgers::BuildGeneralLedger({*ledgers::LedgerPeriod::Of(2026, 5, 6), "现金", "", "真"}, postings, {});
  ExpectRows(view,
             {{LedgerRowKind::Carried, "上月结转", 0, 0, 0},
              {LedgerRowKind::Line, "从8-号凭证，从-日", 1, 0, 1},
              {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 4, 0, 5},
              {LedgerRowKind::MonthTotal, "本月合计", 5, 0, 5},
              {LedgerRowKind::Cumulative, "累    计", 5, 0, 5},
              {LedgerRowKind::Line, "从1-3号凭证，从5-9日", 2, 0, 7},
              {LedgerRowKind::MonthTotal, "本月合计", 2, 0, 7},
              {LedgerRowKind::Cumulative, "累    计", 7, 0, 7}},
             "a month split by another");
}

TEST(ThreeColumnLedger, DetailRunSelectsByCarryingAccountAndDetail) {
  // Detail lines leave 总账科目 empty: they belong to the detail by 核算科目.
  const std::vector<PostedLine> lines{
      DetailLine(2026, 1, "应收账款", "甲", 100, 0), DetailLine(2026, 2, "应收账款", "甲", 0, 40),
      DetailLine(2026, 2, "应收账款", "乙", 999, 0), DetailLine(2026, 3, "应收账款", "甲", 10, 0),
      DetailLine(2026, 3, "应收账款", "甲", 0, 30),  Posting(2026, 3, "应收账款", 10, 0, "合计行")};
  // The 1 of 乙 here and its 999 above would reach the carried line if the detail were not matched.
  const std::vector<ledgers::BalanceRow> details{Row(2025, 12, "应收账款", "甲", 500, 0, "真"),
                                                 Row(2025, 12, "应收账款", "乙", 1, 0, "真")};
  // 甲 carries 500 + 100 = 600 against 40. March's two lines keep their own running balances, 570
  // and 540, and share one total. The 合计行 posting stays out because it names no detail.
  const ledgers::LedgerView view =
      ledgers::BuildThreeColumnLedger({*ledgers::LedgerPeriod::Of(2026, 3, 3), "应收账款", "甲", "真"}, lines, details);
  ExpectRows(view,
             {{LedgerRowKind::Carried, "上月结转", 600, 40, 560},
              {LedgerRowKind::Line, "收款", 10, 0, 570},
              {LedgerRowKind::Line, "收款", 0, 30, 540},
              {LedgerRowKind::MonthTotal, "本月合计", 10, 30, 540},
              {LedgerRowKind::Cumulative, "累    计", 610, 70, 540}},
             "detail run");
  EXPECT_EQ(view.rows[1].word, "");

  // An empty detail asks for the account itself, matched by 总账科目, which the detail lines leave
  // empty. Their 100 and 40 therefore stay out of the carried 7, and 合计行 alone brings it to 17.
  const ledgers::LedgerView account =
      ledgers::BuildThreeColumnLedger({*ledgers::LedgerPeriod::Of(2026, 3, 3), "应收账款", "", "真"}, lines,
                                      {Row(2025, 12, "应收账款", "", 7, 0, "真")});
  ExpectRows(account,
             {{LedgerRowKind::Carried, "上月结转", 7, 0, 7},
              {LedgerRowKind::Line, "合计行", 10, 0, 17},
              {LedgerRowKind::MonthTotal, "本月合计", 10, 0, 17},
              {LedgerRowKind::Cumulative, "累    计", 17, 0, 17}},
             "account run");
}

}  // namespace
