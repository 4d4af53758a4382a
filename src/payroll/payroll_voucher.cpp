#include "payroll/payroll_voucher.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/table_walk.h"
#include "core/whole_number.h"
#include "payroll/payroll_tables.h"
#include "platform/table/table.h"

namespace payroll {

std::string PayrollNarration(const std::string& set) { return "发放本月工资(" + set + ")"; }

int VoucherDay(int year, int month, int today) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return today;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return today > last ? last : today;
}

vouchers::VoucherLines PayrollVoucherLines(const PayrollPosting& p, int number) {
  vouchers::VoucherLine debit;
  debit.year = p.year;
  debit.month = p.month;
  debit.day = p.day;
  debit.number = number;
  debit.kind = vouchers::kOrdinaryLine;
  debit.narration = PayrollNarration(p.set);
  // Stored on each account's side in the chart: the door of the voucher lines sets it.
  debit.direction = vouchers::kAccountLine;
  debit.maker = p.operatorName;
  debit.payrollSet = p.set;
  debit.generated = true;
  debit.spare1 = debit.spare2 = p.amount;

  vouchers::VoucherLine credit = debit;
  // The defaults go together, only when the set names no account.
  debit.lineNo = 1;
  debit.account = debit.bookedAccount = p.account.empty() ? kDefaultAccount : p.account;
  debit.detailAccount = p.account.empty() ? kDefaultDetailAccount : p.detailAccount;
  debit.debit = p.amount;
  credit.lineNo = 2;
  credit.account = credit.bookedAccount = p.cashAccount;
  credit.credit = p.amount;
  return {debit, credit};
}

bool PostPayrollVoucher(platform::TableHandle pz, const PayrollPosting& p, int* number) {
  const int setAt = platform::TableFieldPosition(pz, "工资结构");
  const int numberAt = platform::TableFieldPosition(pz, "号");
  if (setAt == 0 || numberAt == 0) return false;
  // One walk over the month's lines (only the blocks that hold the month are
  // read): the set's earlier lines and their numbers, and the numbers the
  // other vouchers of the month hold.
  std::vector<std::size_t> earlier;
  std::set<int> earlierNumbers, othersNumbers;
  const core::Reading<std::size_t> walk = core::WalkTable(pz,
                                                          [&](const platform::Record& r) {
                                                            const int lineNumber = core::ReadWholeNumber(r, numberAt);
                                                            if (r.Text(setAt) == p.set) {
                                                              earlier.push_back(r.Number());
                                                              earlierNumbers.insert(lineNumber);
                                                            } else {
                                                              othersNumbers.insert(lineNumber);
                                                            }
                                                          },
                                                          {p.year, p.month, std::nullopt});
  // The reason stays in TableLastError, where the save takes it from.
  if (!walk) return false;
  for (std::size_t recno : earlier)
    if (!platform::TableGoTo(pz, recno) || !platform::TableDeleteCurrent(pz)) return false;
  if (!earlier.empty() && !platform::TablePurge(pz)) return false;
  const int next = PayrollVoucherNumber(earlierNumbers, othersNumbers);
  for (const vouchers::VoucherLine& line : PayrollVoucherLines(p, next))
    if (!platform::TableAppendRecord(pz, vouchers::LineToValues(line))) return false;
  if (number) *number = next;
  return true;
}

int PayrollVoucherNumber(const std::set<int>& earlier, const std::set<int>& others) {
  // The summaries, the printouts and the month's count all go by the number:
  // the voucher keeps the one it was first saved under.
  for (int kept : earlier)
    if (kept > 0 && !others.contains(kept)) return kept;
  const int largest = others.empty() ? 0 : std::max(*others.rbegin(), 0);
  return largest + 1;
}

}  // namespace payroll
