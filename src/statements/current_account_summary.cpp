/*
 * Computes the balances of detail accounts under chosen general accounts and lays them out as grid
 * rows. ComputeCurrentAccountBlocks reads the chart's sides, then the posted lines, then the
 * carried balances, adding each to the accumulator of its account, and finally makes one block per
 * requested name. CurrentAccountGridRows turns a block into text. The refusal functions are meant
 * to run first, since the computation takes a period already read.
 */
#include "statements/current_account_summary.h"

#include <optional>
#include <unordered_map>

#include "core/chart_sides.h"
#include "core/typed_period.h"
#include "ledgers/balance_consolidation.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "platform/table/record.h"
#include "statements/auxiliary_accounts.h"

namespace statements {

using core::Money;

std::string ReportPeriodRefusal(const std::string& yearText, const std::string& monthText) {
  if (yearText.empty() || monthText.empty()) return kNoPeriodMessage;
  return core::PeriodBoxesRefusal(yearText, {monthText});
}

std::string CheckCurrentAccountRequest(const std::string& yearText, const std::string& monthText,
                                       const std::string& account) {
  if (std::string why = ReportPeriodRefusal(yearText, monthText); !why.empty()) return why;
  if (account.empty()) return kNoAccountMessage;
  return "";
}

std::string CurrentAccountTitle(const std::string& yearText, const std::string& monthText, const std::string& account) {
  return yearText + "年" + monthText + "月" + account + "明细报表";
}

std::string ContinuousSummaryTitle(const std::string& yearText, const std::string& monthText) {
  return yearText + "年" + monthText + "月往来综合明细表";
}

bool ComputeCurrentAccountBlocks(const core::UnitBooks& books, const std::vector<std::string>& accounts,
                                 core::YearMonth period, std::vector<CurrentAccountBlock>* out, std::string* error) {
  const int year = period.Year();
  const int month = period.Month();
  // One accumulator per distinct account; a name picked twice shares it.
  std::vector<ledgers::BalanceAccumulator> groups;
  // Maps a name to a position in groups, which stays right when the vector grows. For A, B, A the
  // positions are 0 and 1, and A's block comes out twice.
  std::unordered_map<std::string, std::size_t> groupOf;
  for (const std::string& account : accounts)
    if (groupOf.emplace(account, groups.size()).second) groups.emplace_back(ledgers::BalanceKey::AccountAndDetail);
  const auto add = [&](std::string_view account, std::string_view detail, Money debit, Money credit,
                       std::string_view direction) {
    if (detail.empty()) return;
    const auto it = groupOf.find(std::string(account));
    if (it != groupOf.end()) groups[it->second].Add(account, detail, debit, credit, direction);
  };
  // Every line and row stands on its account's side in the chart, whatever side it was stored with.
  core::ChartSides sides;
  bool read = core::ReadChartSides(books, sides, error) &&
              ledgers::ForEachLineOnChartSide(
                  books, sides,
                  [&](const ledgers::PostedLineView& line) {
                    // For May 2024 this lets January to May 2024 through; what came before enters
                    // through the carried balances below.
                    if (line.year == year && line.month <= month)
                      add(line.carryingAccount, line.detail, line.debit, line.credit, line.direction);
                  },
                  error);
  // The balances must follow the lines, because the first row of a detail account settles its
  // direction.
  if (read)
    read = books.WalkIfPresent(
        books.DetailBalances(),
        [&](const platform::Record& r) {
          add(r.Text("总账科目"), r.Text("明细科目"), Money::FromDouble(r.Num("借方金额")),
              Money::FromDouble(r.Num("贷方金额")), sides.SideOf(r.Text("总账科目"), "", r.Text("方向")));
        },
        error, ledgers::LastDecemberOf(year));
  if (!read) return false;
  // Cleared only after both tables were read. A sum out of range can still end the loop early, so
  // use *out only when the result is true.
  out->clear();
  for (const std::string& account : accounts) {
    const std::vector<ledgers::BalanceRow> rows = groups[groupOf.at(account)].Rows(0, 0);
    CurrentAccountBlock block;
    for (const ledgers::BalanceRow& row : rows) {
      block.rows.push_back({row.account, row.detail, row.balance});
      block.total += row.balance;
    }
    // The total is checked as well as the rows, since amounts that each fit can add up to one that
    // does not.
    if (!ledgers::AllAmountsValid(rows) || !block.total.IsValid()) {
      if (error) *error = "金额合计超出范围，无法列出" + account + "的往来余额";
      return false;
    }
    out->push_back(std::move(block));
  }
  return true;
}

std::vector<SummaryGridRow> CurrentAccountGridRows(const CurrentAccountBlock& block) {
  std::vector<SummaryGridRow> rows;
  for (const CurrentAccountRow& row : block.rows)
    rows.push_back({{row.account, row.detail, AuxiliaryAmountText(row.balance)}});
  // Balances of 100.00 and -100.00 cancel out and get no closing row; 100.00 and -40.00 get one of
  // 60.00.
  if (block.total != Money()) rows.push_back({{"", "合计", AuxiliaryAmountText(block.total)}, true});
  return rows;
}

}  // namespace statements
