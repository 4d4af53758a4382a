// Opening balances kept either way, as last year's closing balances or as
// this year's figures up to last month, with one summarised month after them:
// the general ledger, the statements over either source and the trial balance
// give the same balances, in the year and after the year-end carry-forward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledgers/carry_forward.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/opening_store.h"
#include "ledgers/summary_reading.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/trial_balance.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_summary.h"

namespace {

using core::Money;
using ledgers::OpeningKind;
using SheetCells = std::vector<std::vector<std::string>>;

constexpr int kAssetTotalRow = 28;  // 资产总计 of the shipped balance sheet
constexpr int kEndColumn = 3;       // its closing balance

struct OpeningFigure {
  const char* account;
  std::int64_t debitCents, creditCents;
  const char* side;
};

// Cash 8,000.00 and bank 120,000.00 against capital 128,000.00.
const OpeningFigure kOpeningFigures[] = {
    {"库存现金", 800000, 0, "真"}, {"银行存款", 12000000, 0, "真"}, {"实收资本", 0, 12800000, "假"}};

struct AccountAfterMay {
  const char* account;
  const char* side;
  Money balance;
};

// After May: 2,355.50 of cash spent on office costs, 15,880.00 paid to a supplier.
const AccountAfterMay kAfterMay[] = {{"库存现金", "真", Money::Cents(564450)},
                                     {"银行存款", "真", Money::Cents(10412000)},
                                     {"实收资本", "假", Money::Cents(12800000)}};

class OpeningModesTest : public ::testing::TestWithParam<OpeningKind> {
 protected:
  void SetUp() override {
    unit.InstallShippedLayouts();
    books = statementfixture::VoucherBooks(unit, 2024, 5);

    // Last December's closing balances, or January to April of this year.
    const bool closing = GetParam() == OpeningKind::LastYearClosing;
    const ledgers::OpeningPeriod period{GetParam(), closing ? 2023 : 2024, closing ? 12 : 4};
    for (const OpeningFigure& o : kOpeningFigures) {
      const Money debit = Money::Cents(o.debitCents), credit = Money::Cents(o.creditCents);
      const Money balance = std::string(o.side) == "真" ? debit - credit : credit - debit;
      const ledgers::StoreOutcome saved =
          ledgers::SaveOpening(books, {period, o.account, "", debit, credit, balance, o.side});
      ASSERT_TRUE(saved.ok) << saved.message;
    }

    using statementfixture::AccountLine;
    statementfixture::SaveVoucher(books, 2024, 5, 20, 1,
                                  {AccountLine("管理费用", 235550, 0), AccountLine("库存现金", 0, 235550)});
    statementfixture::SaveVoucher(books, 2024, 5, 20, 2,
                                  {AccountLine("应付账款", 1588000, 0, "假"), AccountLine("银行存款", 0, 1588000)});
    ASSERT_NO_FATAL_FAILURE(statementfixture::SummariseVouchers(books, 2024, 5, 1, 2));
  }

  // The general ledger's closing balance of the months `from` to `to`, and its carried line.
  ledgers::LedgerView GeneralLedger(const std::string& year, const std::string& from, const std::string& to,
                                    const AccountAfterMay& account) {
    std::string error;
    const std::optional<ledgers::LedgerView> view = ledgers::ReadGeneralLedger(
        books, {*ledgers::LedgerPeriod::Read(year, from, to), account.account, "", account.side}, &error);
    EXPECT_TRUE(view) << error;
    return view.value_or(ledgers::LedgerView{});
  }

  static Money ClosingBalance(const ledgers::LedgerView& view) { return view.rows.back().balance; }

  // The cumulative trial balance's balance of an account.
  Money TrialBalance(const std::string& year, const std::string& month, const AccountAfterMay& account) {
    statements::TwoSidedBalance balance;
    std::string error;
    EXPECT_TRUE(statements::ComputeBalanceReport(books, statements::BalanceReport::Cumulative,
                                                 *core::YearMonth::Read(year, month), &balance, &error))
        << error;
    const statements::BalanceSide& side = std::string(account.side) == "真" ? balance.debitSide : balance.creditSide;
    for (const statements::BalanceSideRow& row : side.rows)
      if (row.account == account.account) return row.balance;
    ADD_FAILURE() << account.account << " is not in the trial balance";
    return {};
  }

  SheetCells Sheet(double year, double month, statements::StatementSource source) {
    platform::grid::GridModel grid;
    std::string error;
    EXPECT_TRUE(statements::LoadStatement(grid, books, {"资产负债表", {year, month}, source}, &error)) << error;
    return statementfixture::CellTexts(grid);
  }

  // Every book agrees on every account, and both balance sheets are the same and balance.
  void ExpectAllAgree(const std::string& year, const std::string& month) {
    for (const AccountAfterMay& account : kAfterMay) {
      SCOPED_TRACE(account.account);
      EXPECT_EQ(ClosingBalance(GeneralLedger(year, month, month, account)), account.balance);
      EXPECT_EQ(ClosingBalance(GeneralLedger(year, "1", month, account)), account.balance);
      EXPECT_EQ(TrialBalance(year, month, account), account.balance);
    }
    const double y = std::stod(year), m = std::stod(month);
    const SheetCells overSummaries = Sheet(y, m, statements::StatementSource::Summaries);
    EXPECT_EQ(overSummaries, Sheet(y, m, statements::StatementSource::Vouchers));
    EXPECT_EQ(overSummaries.at(kAssetTotalRow).at(kEndColumn), "109,764.50");
    EXPECT_EQ(overSummaries.at(kAssetTotalRow).at(kEndColumn), overSummaries.at(kAssetTotalRow).at(kEndColumn + 4));
  }

  statementfixture::Unit unit;
  core::UnitBooks books;
};

TEST_P(OpeningModesTest, EveryBookGivesTheBalancesOfTheVoucherLines) {
  {
    SCOPED_TRACE("May, in the year");
    ExpectAllAgree("2024", "5");
    // May's ledger carries the openings into its first line.
    const ledgers::LedgerView may = GeneralLedger("2024", "5", "5", kAfterMay[0]);
    EXPECT_EQ(may.carriedLabel, "上月结转");
    EXPECT_EQ(may.carried.balance, Money::Cents(800000));
    // OpeningFigure lines are no vouchers: none waits for a summary, none is summarised.
    EXPECT_EQ(ledgers::SummariesNotice(books, 2024, 4), "");
    EXPECT_EQ(vouchers::ReadMonthLines(books, 2024, 4), vouchers::SummaryLines{});
  }
  // From January the year to date shows as April's line, under its own 摘要.
  const ledgers::LedgerView year = GeneralLedger("2024", "1", "5", kAfterMay[0]);
  if (GetParam() == OpeningKind::YearToDate) {
    ASSERT_GE(year.rows.size(), 2u);
    EXPECT_EQ(year.rows[1].summary, ledgers::kOpeningLineSummary);
    EXPECT_EQ(year.rows[1].word, "");
    EXPECT_EQ(year.rows[1].balance, Money::Cents(800000));
  } else {
    EXPECT_EQ(year.carried.balance, Money::Cents(800000));
  }

  const ledgers::CarryForwardResult carried = ledgers::CarryForwardBalances(books, 2024, 12);
  ASSERT_TRUE(carried.ok) << carried.message;
  {
    SCOPED_TRACE("next January, after the carry-forward");
    ExpectAllAgree("2025", "1");
    const ledgers::LedgerView january = GeneralLedger("2025", "1", "1", kAfterMay[1]);
    EXPECT_EQ(january.carriedLabel, "上年结转");
    EXPECT_EQ(january.carried.balance, Money::Cents(10412000));
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, OpeningModesTest,
                         ::testing::Values(OpeningKind::LastYearClosing, OpeningKind::YearToDate),
                         [](const ::testing::TestParamInfo<OpeningKind>& info) {
                           return info.param == OpeningKind::LastYearClosing ? std::string("LastYearClosing")
                                                                             : std::string("YearToDate");
                         });

}  // namespace
