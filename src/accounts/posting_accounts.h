#pragma once
// The unit's own general accounts as the vouchers the system makes (financial
// documents, payroll) need them: which one is cash, and whether an account a
// voucher line names is there at all. A line whose account the chart lacks
// reaches no ledger and no statement, so such a save is refused instead.
//
//   accounts::PostingChart chart;
//   if (!accounts::ReadPostingChart(books, chart, &why)) return Failed(why);
//   line.account = chart.CashAccount();
//   if (std::string missing = chart.FirstMissing({line.account, ...}); !missing.empty())
//     return Refused(accounts::MissingAccountMessage(missing));
#include <string>
#include <vector>

#include "accounts/general_accounts.h"
#include "core/unit_books.h"

namespace accounts {

class PostingChart {
 public:
  PostingChart() = default;
  explicit PostingChart(std::vector<GeneralAccount> accounts) : accounts_(std::move(accounts)) {}

  // The cash account: the general account named "库存现金" (the default chart),
  // else "现金" (older charts), else the one numbered "1001" (a renamed cash
  // account); "库存现金" when the chart has none of them, so that FirstMissing
  // names it.
  std::string CashAccount() const;
  // The first non-empty name that is no general account of the chart; empty
  // when all of them are.
  std::string FirstMissing(const std::vector<std::string>& names) const;

 private:
  const GeneralAccount* Named(const std::string& name) const;

  std::vector<GeneralAccount> accounts_;
};

// The unit's general accounts ("zzkm.edb"); false with "无法打开<path>：<reason>"
// in *error when they cannot be read.
bool ReadPostingChart(const core::UnitBooks& books, PostingChart& chart, std::string* error = nullptr);

// "科目表中没有“<account>”科目，请先在科目设置中添加".
std::string MissingAccountMessage(const std::string& account);

}  // namespace accounts
