#pragma once
// The current-account (往来) summaries: for an account that carries detail
// accounts, one row per detail account with its balance at the end of the
// month — last December's detail balances ("mxbb.edb") plus this year's lines
// of months 1 to M — and a 合计 row when the balances do not add up to zero.
// The continuous run (连续统计) gives one such block per picked account, in
// the order of the list.
#include <array>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/typed_period.h"
#include "core/unit_books.h"

namespace statements {

inline constexpr const char* kNoPeriodMessage = "请填写会计时间";
inline constexpr const char* kNoAccountMessage = "请选择会计科目";

struct CurrentAccountRow {
  std::string account;  // 总账科目 (the line's 核算科目)
  std::string detail;   // 明细科目
  core::Money balance;
};

struct CurrentAccountBlock {
  std::vector<CurrentAccountRow> rows;  // the month's lines first, then carried-only details
  core::Money total;
};

// Why the year and month boxes give no period: "请填写会计时间" when one is
// empty, "会计年度填写错误" or "会计月份填写错误" when it holds no year 1..9999
// or month 1..12 ("abc", "13", "0"); "" when they do.
std::string ReportPeriodRefusal(const std::string& yearText, const std::string& monthText);

// ReportPeriodRefusal's messages, then "请选择会计科目" when no account is chosen;
// "" when the request can run.
std::string CheckCurrentAccountRequest(const std::string& yearText, const std::string& monthText,
                                       const std::string& account);

// Titles: "2024年5月应收账款明细报表" and "2024年5月往来综合明细表".
std::string CurrentAccountTitle(const std::string& yearText, const std::string& monthText, const std::string& account);
std::string ContinuousSummaryTitle(const std::string& yearText, const std::string& monthText);

// One block per account, in the given order, from one reading of "pz.edb" and
// "mxbb.edb". Lines are selected by 核算科目 + a non-empty 明细科目; a detail
// account takes the 方向 of its first row (a line when it has one), and one
// whose 方向 is neither "真" nor "假" is left out. False with the reason in
// *error when a table cannot be read or a sum leaves the range of amounts.
bool ComputeCurrentAccountBlocks(const core::UnitBooks& books, const std::vector<std::string>& accounts,
                                 core::YearMonth period, std::vector<CurrentAccountBlock>* out, std::string* error);

// The grid's rows for a block: 总账科目, 明细科目, 往来余额; the 合计 row
// (bold) only when the total is not zero.
struct SummaryGridRow {
  std::array<std::string, 3> cells;
  bool total = false;
  bool operator==(const SummaryGridRow&) const = default;
};
std::vector<SummaryGridRow> CurrentAccountGridRows(const CurrentAccountBlock& block);

}  // namespace statements
