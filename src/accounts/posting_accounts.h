#pragma once
// The unit's own general accounts as the vouchers the system makes (financial
// documents, payroll) need them: which one is cash, whether an account a
// voucher line names is there at all, and whether the line's 明细科目 is one
// its account takes. A line whose account the chart lacks reaches no ledger
// and no statement; a line without the detail or column its account needs
// counts in the account but in none of its details or columns, so the
// three-column and multi-column books stop agreeing with it. Such a save is
// refused instead, by the voucher window and by every voucher the system makes.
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

// A 明细科目 of a general account: a detail account ("slkm.edb") or a column
// of a multi-column account ("dlkm.edb").
struct AccountDetail {
  std::string account;
  std::string name;
};

// How a line's 明细科目 fits its general account.
enum class DetailFit {
  Fits,
  DetailWanted,  // the account has detail accounts and the line names none
  NotItsDetail,  // the line names a detail account the account does not have
  ColumnWanted,  // a multi-column account, the line names no column
  NotItsColumn,  // the line names a column the account does not have
};

class PostingChart {
 public:
  PostingChart() = default;
  explicit PostingChart(std::vector<GeneralAccount> accounts, std::vector<AccountDetail> details = {},
                        std::vector<AccountDetail> columns = {})
      : accounts_(std::move(accounts)), details_(std::move(details)), columns_(std::move(columns)) {}

  // The cash account: the general account named "库存现金" (the default chart),
  // else "现金" (older charts), else the one numbered "1001" (a renamed cash
  // account); "库存现金" when the chart has none of them, so that FirstMissing
  // names it.
  std::string CashAccount() const;
  // The first non-empty name that is no general account of the chart; empty
  // when all of them are.
  std::string FirstMissing(const std::vector<std::string>& names) const;
  // The rule of a line's 明细科目, the voucher window's as its lists let a user
  // pick: a multi-column account (属性 3, or one with columns) takes one of its
  // columns, unless the line is apportioned over them (`apportioned`, the
  // allocation window); an account with detail accounts (属性 2, or one with
  // details) takes one of them; a plain account, or one the chart lacks (see
  // FirstMissing), is not judged here.
  DetailFit FitOfDetail(const std::string& account, const std::string& detail, bool apportioned = false) const;

 private:
  const GeneralAccount* Named(const std::string& name) const;

  std::vector<GeneralAccount> accounts_;
  std::vector<AccountDetail> details_;
  std::vector<AccountDetail> columns_;
};

// The unit's general accounts ("zzkm.edb") with their detail accounts
// ("slkm.edb") and columns ("dlkm.edb"; either table missing holds none);
// false with "无法打开<path>：<reason>" in *error when one cannot be read.
bool ReadPostingChart(const core::UnitBooks& books, PostingChart& chart, std::string* error = nullptr);

// Why a line is refused, `choose` naming where its 明细科目 is picked ("明细科目"
// in the voucher grid, a box's label on a document): "“银行存款”有明细科目，请选择
// 银行账号", "“管理费用”是多栏科目，请选择费用科目", "“农行”不是“银行存款”的明细科目，
// 请重新选择银行账号", "“房租”不是“管理费用”的栏目，请重新选择费用科目". Empty when it fits.
std::string DetailFitMessage(DetailFit fit, const std::string& account, const std::string& detail,
                             const std::string& choose);

// "科目表中没有“<account>”科目，请先在科目设置中添加".
std::string MissingAccountMessage(const std::string& account);

}  // namespace accounts
