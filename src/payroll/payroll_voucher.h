#pragma once
// The voucher a saved pay sheet posts to the unit's "pz.edb": two lines made by
// the system, the month's net pay debited to the set's expense account and
// credited to the unit's cash account, marked with the set's name (工资结构)
// so that saving the month again replaces them.
//
//   PayrollPosting p{2024, 5, 20, "行政", set.account, set.detailAccount, amount, "张会计", chart.CashAccount()};
//   int number = 0;
//   if (!PostPayrollVoucher(*pzTable, p, &number)) ...;   // inside the save's transaction
#include <set>
#include <string>
#include <vector>

#include "core/money.h"
#include "platform/table/table.h"
#include "vouchers/voucher_line.h"

namespace payroll {

// How a refusal of the voucher's lines names it ("工资凭证第1行的…").
inline constexpr const char* kPayrollVoucherName = "工资凭证";

struct PayrollPosting {
  int year = 0;
  int month = 0;
  int day = 0;                // the voucher's day; see VoucherDay
  std::string set;            // 工资结构
  std::string account;        // the set's 总账科目 (empty: the defaults)
  std::string detailAccount;  // the set's 明细科目
  core::Money amount;         // the sheet's net total (累计 of 合计)
  std::string operatorName;   // 制单
  std::string cashAccount;    // the unit's cash account (accounts::PostingChart)
};

// "发放本月工资(<set>)".
std::string PayrollNarration(const std::string& set);
// Today's day of the month, held to the last day of the posted month (saving
// February on 30 March dates the voucher 29 or 28 February).
int VoucherDay(int year, int month, int today);
// The debit and the credit line of the voucher numbered `number`.
vouchers::VoucherLines PayrollVoucherLines(const PayrollPosting& posting, int number);
// On an open voucher table: deletes the set's earlier lines of that year and
// month, then appends the two lines under PayrollVoucherNumber. False with
// the table's reason in platform::TableLastError() when a step fails.
bool PostPayrollVoucher(platform::TableHandle voucherTable, const PayrollPosting& posting, int* number = nullptr);

// The number of a set's voucher of a month: the number its earlier voucher
// had (`earlier`, its lines' numbers) when no other voucher of the month holds
// it, else one more than the largest of the month's other numbers (`others`),
// 1 in an empty month.
int PayrollVoucherNumber(const std::set<int>& earlier, const std::set<int>& others);

}  // namespace payroll
