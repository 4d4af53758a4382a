#include "payroll/payroll_voucher.h"

#include "core/whole_number.h"
#include "payroll/payroll_tables.h"
#include "platform/table/table.h"

namespace payroll {

namespace {

// A line of the year and month (whole numbers, as every reader of "pz.edb" compares them).
platform::Condition OfMonth(int year, int month) {
  return [year, month](const platform::Record& r) {
    return core::ReadWholeNumber(r, "年") == year && core::ReadWholeNumber(r, "月") == month;
  };
}

}  // namespace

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

bool PostPayrollVoucher(platform::TableHandle pz, const PayrollPosting& p, int* number, std::vector<int>* replaced) {
  const platform::Condition ofMonth = OfMonth(p.year, p.month);
  const platform::Condition earlier = [&](const platform::Record& r) {
    return ofMonth(r) && r.Text("工资结构") == p.set;
  };
  std::size_t posted = 0;
  const bool counted = platform::TableCount(pz, posted, [&](const platform::Record& r) {
    if (!earlier(r)) return false;
    if (replaced) replaced->push_back(core::ReadWholeNumber(r, "号"));
    return true;
  });
  if (!counted) return false;
  if (posted > 0 && !(platform::TableDeleteWhere(pz, earlier) && platform::TablePurge(pz))) return false;
  // A table that cannot be read has no largest number: the next one is never guessed.
  double largest = 0;
  if (!platform::TableMax(pz, "号", largest, ofMonth)) return false;
  const int next = core::WholeNumber(largest) + 1;
  for (const vouchers::VoucherLine& line : PayrollVoucherLines(p, next))
    if (!platform::TableAppendRecord(pz, vouchers::LineToValues(line))) return false;
  if (number) *number = next;
  return true;
}

}  // namespace payroll
