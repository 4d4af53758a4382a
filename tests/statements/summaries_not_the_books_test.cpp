// Vouchers changed, deleted or added after their month was summarised: what
// is read from the summaries keeps the summaries' figures and names the month
// beside them, by the one judgement the summary window marks its entries by;
// what is read from the vouchers gives the vouchers' figures and says nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_period.h"
#include "ledgers/summary_reading.h"
#include "statement_fixture.h"
#include "statements/statement_loading.h"
#include "statements/trial_balance.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"

namespace {

using core::Money;
using vouchers::VoucherLines;

constexpr const char* kClerk = "张会计";

VoucherLines Sale(std::int64_t cents) {
  return {statementfixture::AccountLine("银行存款", cents, 0),
          statementfixture::AccountLine("主营业务收入", 0, cents, "假")};
}

VoucherLines Expense(std::int64_t cents) {
  return {statementfixture::AccountLine("管理费用", cents, 0), statementfixture::AccountLine("银行存款", 0, cents)};
}

vouchers::VoucherHeaderBoxes Header(int number) {
  return {"2024", "5", "20", std::to_string(number), "1", "", "", "", kClerk};
}

// May's vouchers 1 (a sale of 24,000) and 2 (an expense of 1,500) saved and summarised as 汇1.
void SummariseMay(const statementfixture::Unit& unit, core::UnitBooks& place) {
  unit.InstallShippedLayouts();
  place = statementfixture::VoucherBooks(unit, 2024, 5);
  statementfixture::SaveVoucher(place, 2024, 5, 20, 1, Sale(2400000));
  statementfixture::SaveVoucher(place, 2024, 5, 20, 2, Expense(150000));
  ASSERT_NO_FATAL_FAILURE(statementfixture::SummariseVouchers(place, 2024, 5, 1, 2));
}

std::string Cell(const core::UnitBooks& books, const std::string& statement, statements::StatementSource source,
                 int row, int column) {
  platform::grid::GridModel grid;
  std::string error;
  EXPECT_TRUE(statements::LoadStatement(grid, books, {statement, {2024, 5}, source}, &error)) << error;
  return grid.text(row, column);
}

TEST(SummariesNotTheBooks, EveryReaderOfTheSummariesNamesTheMonthBesideItsFigures) {
  const struct {
    const char* what;
    std::function<void(const core::UnitBooks&)> change;
    std::string named;          // what the notice says of May; empty: no notice
    std::int64_t salesInBooks;  // 主营业务收入 as the vouchers give it, in cents
  } cases[] = {
      {"untouched", [](const core::UnitBooks&) {}, "", 2400000},
      {"a summarised voucher modified",
       [](const core::UnitBooks& books) {
         VoucherLines lines = Sale(2500000);
         for (std::size_t i = 0; i < lines.size(); ++i) lines[i].lineNo = static_cast<int>(i + 1);
         const vouchers::VoucherCommandResult r =
             vouchers::ModifyVoucher(books, Header(1), lines, {2024, 5, 1}, kClerk);
         ASSERT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages.front());
       },
       "2024年5月汇1号与凭证不符", 2500000},
      {"a summarised voucher deleted",
       [](const core::UnitBooks& books) {
         const vouchers::VoucherCommandResult r = vouchers::DeleteVoucher(books, {2024, 5, 2}, kClerk);
         ASSERT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages.front());
       },
       "2024年5月汇1号与凭证不符", 2400000},
      {"a voucher added after the summary",
       [](const core::UnitBooks& books) { statementfixture::SaveVoucher(books, 2024, 5, 20, 3, Expense(30000)); },
       "2024年5月有凭证未汇总（3号）", 2400000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    statementfixture::Unit unit;
    core::UnitBooks place;
    ASSERT_NO_FATAL_FAILURE(SummariseMay(unit, place));
    ASSERT_NO_FATAL_FAILURE(c.change(place));
    const core::UnitBooks books = unit.Books();
    const auto expectNamed = [&](const std::string& notice, const char* reader) {
      if (c.named.empty())
        EXPECT_EQ(notice, "") << reader;
      else
        EXPECT_NE(notice.find(c.named), std::string::npos) << reader << ": " << notice;
    };

    // 总分类账: its figures stay the summaries', the month is named beside them.
    const std::optional<ledgers::LedgerPeriod> may = ledgers::LedgerPeriod::Of(2024, 5, 5);
    ASSERT_TRUE(may);
    std::string error;
    const std::optional<ledgers::LedgerView> ledger =
        ledgers::ReadGeneralLedger(books, {*may, "主营业务收入", "", "假"}, &error);
    ASSERT_TRUE(ledger) << error;
    ASSERT_GE(ledger->rows.size(), 2u);
    EXPECT_EQ(ledger->rows[1].credit, Money::Cents(2400000));
    expectNamed(ledgers::GeneralLedgerNotice(books, *may), "总分类账");
    // A later period still carries May through the summaries.
    expectNamed(ledgers::GeneralLedgerNotice(books, *ledgers::LedgerPeriod::Of(2024, 6, 6)), "总分类账 of June");

    // 资产负债表 and 利润表 over the summaries: computed, and the month named; over the vouchers: the books.
    for (const char* statement : {"资产负债表", "利润表"}) {
      SCOPED_TRACE(statement);
      expectNamed(
          statements::StatementSourceNotice(books, {statement, {2024, 5}, statements::StatementSource::Summaries}),
          statement);
      EXPECT_EQ(statements::StatementSourceNotice(books, {statement, {2024, 5}, statements::StatementSource::Vouchers}),
                "");
    }
    EXPECT_EQ(Cell(books, "利润表", statements::StatementSource::Summaries, 1, 4), "24,000.00");
    EXPECT_EQ(Cell(books, "利润表", statements::StatementSource::Vouchers, 1, 4),
              c.salesInBooks == 2400000 ? "24,000.00" : "25,000.00");

    // The trial balance reads the vouchers: the books as they are now.
    statements::TwoSidedBalance balance;
    ASSERT_TRUE(statements::ComputeBalanceReport(books, statements::BalanceReport::Month, *core::YearMonth::Of(2024, 5),
                                                 &balance, &error))
        << error;
    Money sales;
    for (const statements::BalanceSideRow& row : balance.creditSide.rows)
      if (row.account == "主营业务收入") sales = row.credit;
    EXPECT_EQ(sales, Money::Cents(c.salesInBooks));
  }
}

// The judgement of one month, as the summary window and every reader above
// take it: a voucher outside every summary's range and a summary its
// vouchers no longer give are named; runs of numbers are joined.
TEST(SummaryJudgement, NamesOutdatedSummariesAndUnsummarisedVouchers) {
  const auto line = [](int number, const char* account, std::int64_t debit, std::int64_t credit) {
    return ledgers::SummaryLine{2024, 5, 3, number, account, "真", Money::Cents(debit), Money::Cents(credit)};
  };
  const ledgers::SummaryLines lines{
      line(1, "库存现金", 100, 0), line(1, "银行存款", 0, 100), line(2, "库存现金", 50, 0), line(2, "银行存款", 0, 50),
      line(4, "库存现金", 7, 0),   line(5, "库存现金", 8, 0),   line(6, "库存现金", 9, 0),  line(9, "库存现金", 1, 0)};
  const auto posting = [](int number, const char* memo, const char* account, std::int64_t debit, std::int64_t credit) {
    return ledgers::SummaryPosting{2024, 5, 28, number, memo, account, Money::Cents(debit), Money::Cents(credit), "真"};
  };
  // 汇1 holds 1-2 as they are; 汇2 holds 3 (none) to 4 with another figure.
  const std::vector<ledgers::SummaryPosting> postings{posting(1, "1&2&3&3 ", "库存现金", 150, 0),
                                                      posting(1, "1&2&3&3 ", "银行存款", 0, 150),
                                                      posting(2, "3&4&3&3 ", "库存现金", 6, 0)};
  const ledgers::MonthSummaries may = ledgers::JudgeMonth(2024, 5, postings, lines);
  EXPECT_EQ(may.outdated, std::vector<int>{2});
  EXPECT_EQ(may.unsummarised, (std::vector<int>{5, 6, 9}));
  EXPECT_FALSE(may.AreTheBooks());
  EXPECT_EQ(ledgers::MonthsNotSummarisedAsBooked({may}), "2024年5月汇2号与凭证不符，有凭证未汇总（5-6号、9号）");
  const ledgers::MonthSummaries june = ledgers::JudgeMonth(2024, 6, {}, {});
  EXPECT_TRUE(june.AreTheBooks());
  EXPECT_EQ(ledgers::MonthsNotSummarisedAsBooked({june}), "");
}

}  // namespace
