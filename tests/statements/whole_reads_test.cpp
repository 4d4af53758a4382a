// The statements over tables of the books that cannot be read whole: each
// report is refused naming the damaged table instead of showing the figures of
// the records read before the damage, and writes nothing; over the same tables
// whole it shows them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/typed_period.h"
#include "platform/grid/grid_model.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/auxiliary_accounts.h"
#include "statements/current_account_summary.h"
#include "statements/statement_loading.h"
#include "statements/statement_table.h"
#include "statements/trial_balance.h"
#include "support/damaged_books.h"

namespace {

using statementfixture::Line;
using statementfixture::Row;
using statements::StatementSource;

// More records than one block holds, so that a damaged last block still opens.
constexpr int kRecords = 300;

using testsupport::CommandOutcome;

// A report's outcome: its figure when computed, else why not.
CommandOutcome ReportOutcome(bool computed, const std::function<std::string()>& figure, const std::string& error) {
  return {computed, computed ? figure() : error};
}

// May 2024 in tables of more than one block: 300 lines of 1.00 of 主营业务收入
// in the voucher lines and in the summaries (numbered 0, so that the lookup of
// the opening lines reads every block), last December's 300 rows of 1.00 of
// 库存现金 and of 应收账款's customers, and 300 statements listed.
void FillBooks(const statementfixture::Unit& unit) {
  unit.InstallShippedLayouts();
  const std::vector<Line> sales(kRecords, {2024, 5, 0, "主营业务收入", "主营业务收入", "", 0, 1, "假"});
  unit.AddLines("pz.edb", sales);
  unit.AddLines("zzk.edb", sales);
  std::vector<ledgers::BalanceRow> cash, customers;
  for (int i = 0; i < kRecords; ++i) {
    cash.push_back(Row(2023, 12, "库存现金", "", 1, 0));
    customers.push_back(Row(2023, 12, "应收账款", "客户" + std::to_string(i), 1, 0));
  }
  unit.AddBalances("bb.edb", cash);
  unit.AddBalances("mxbb.edb", customers);
  std::string error;
  ASSERT_TRUE(statements::EnsureStatementTable(unit.Books(), &error)) << error;
  platform::TableHandle list = platform::TableOpen(unit.Path("bbzt.edb"), statementfixture::kPassword);
  for (int i = 0; i < kRecords; ++i)
    ASSERT_TRUE(platform::TableAppendRecord(list, {platform::Value("报表" + std::to_string(i))}));
  ASSERT_TRUE(platform::TableClose(list));
}

core::YearMonth May2024() { return *core::YearMonth::Of(2024, 5); }

using Report = std::function<CommandOutcome(const core::UnitBooks&)>;

// 营业收入 of 利润表 in that column (3 the year to date, 4 the month).
Report IncomeStatement(StatementSource source, int column) {
  return [source, column](const core::UnitBooks& books) {
    platform::grid::GridModel grid;
    std::string error;
    const bool computed = statements::LoadStatement(grid, books, {"利润表", {2024, 5}, source}, &error);
    return ReportOutcome(
        computed, [&] { return grid.text(1, column); }, error);
  };
}

CommandOutcome TrialBalance(const core::UnitBooks& books) {
  statements::TwoSidedBalance balance;
  std::string error;
  const bool computed =
      statements::ComputeBalanceReport(books, statements::BalanceReport::Cumulative, May2024(), &balance, &error);
  return ReportOutcome(
      computed, [&] { return statements::AuxiliaryAmountText(balance.debitSide.balance); }, error);
}

CommandOutcome CurrentAccounts(const core::UnitBooks& books) {
  std::vector<statements::CurrentAccountBlock> blocks;
  std::string error;
  const bool computed = statements::ComputeCurrentAccountBlocks(books, {"应收账款"}, May2024(), &blocks, &error);
  return ReportOutcome(
      computed && blocks.size() == 1, [&] { return statements::AuxiliaryAmountText(blocks[0].total); }, error);
}

CommandOutcome StatementList(const core::UnitBooks& books) {
  std::string error;
  const std::optional<std::vector<std::string>> names = statements::ReadStatementNames(books, &error);
  return ReportOutcome(
      names.has_value(), [&] { return std::to_string(names->size()); }, error);
}

TEST(WholeReadsOfTheBooks, EachReportIsRefusedNamingTheDamagedTableAndShownOverWholeTables) {
  const struct {
    const char* what;
    Report report;
    const char* damaged;
    const char* whole;  // the figure over the tables whole
  } cases[] = {
      {"利润表 over the voucher lines", IncomeStatement(StatementSource::Vouchers, 4), "pz.edb", "300"},
      {"利润表 over the summaries", IncomeStatement(StatementSource::Summaries, 4), "zzk.edb", "300"},
      {"利润表 over the summaries, their opening lines", IncomeStatement(StatementSource::Summaries, 4), "pz.edb",
       "300"},
      {"利润表 with last year's balances", IncomeStatement(StatementSource::Vouchers, 3), "bb.edb", "300"},
      {"试算平衡表 with last year's balances", TrialBalance, "bb.edb", "300.00"},
      {"往来余额 with last year's balances", CurrentAccounts, "mxbb.edb", "300.00"},
      {"the list of statements", StatementList, "bbzt.edb", "304"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    statementfixture::Unit unit;
    ASSERT_NO_FATAL_FAILURE(FillBooks(unit));
    const CommandOutcome whole = c.report(unit.Books());
    EXPECT_TRUE(whole.done) << whole.shown;
    EXPECT_EQ(whole.shown, c.whole);
    testsupport::ExpectRefusedKeepingEveryByte(unit.folder.path(), unit.Path(c.damaged),
                                               [&] { return c.report(unit.Books()); });
  }
}

}  // namespace
