#include "payroll/payroll_save.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "accounts/posting_accounts.h"
#include "core/scoped_table.h"
#include "core/stored_amount.h"
#include "core/typed_period.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_voucher.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"
#include "vouchers/voucher_checks.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_lines_write.h"

namespace payroll {

namespace {

PayrollSaveResult Refused(const std::string& message, bool error = false) {
  PayrollSaveResult r;
  r.messages.push_back(message);
  r.error = error;
  return r;
}

PayrollSaveResult Failed(const std::string& why) {
  PayrollSaveResult r;
  if (!why.empty()) r.messages.push_back(why);
  r.messages.push_back("保存失败");
  r.error = true;
  return r;
}

}  // namespace

int PayrollYear(const std::string& yearText) { return core::ReadTypedYear(yearText).value_or(0); }

PayrollMonth MonthOfSheet(const platform::grid::GridControl& grid, const std::string& set, const std::string& year,
                          int month, int earningCount) {
  // 表头, 分割号 and the two sums follow the sheet's own columns, so that the
  // record stays consistent when the set's items changed after it was laid out.
  const PaySheetLayout layout = LayoutOnGrid(grid, earningCount);
  const int e = layout.EarningCount();
  const PaySheetSums sums = SumPaySheet(grid, e);
  PayrollMonth m;
  m.set = set;
  m.year = year;
  m.month = std::to_string(month);
  m.data = PayrollGridToRecordList(grid, kRowSeparator, kItemSeparator, 1);
  m.header = HeaderText(layout);
  m.split = std::to_string(e);
  // The shortest decimal, as the months have always been stored ("6300.8", "0").
  if (!sums.problem) {
    m.earnings = sums.earnings.ToText();
    m.deductions = sums.deductions.ToText();
  }
  return m;
}

PayrollSaveResult SavePayrollMonth(const PayrollPlace& place, const PayrollSaveRequest& q) {
  const int year = PayrollYear(q.yearText);
  if (year == 0 || q.month < 1 || q.month > 12) return Refused("请填写时间");
  if (q.setRow < 1 || !q.grid || platform::GridRowCount(*q.grid) < 3) return Refused("请选择帐套");

  std::string why;
  std::vector<PayrollSet> sets;
  if (!LoadPayrollSets(place, sets, &why)) return Failed(why);
  if (q.setRow > static_cast<int>(sets.size())) return Refused("请选择帐套");
  const PayrollSet& set = sets[static_cast<std::size_t>(q.setRow - 1)];

  const platform::grid::GridControl& grid = *q.grid;
  // Every amount of the sheet must be read before anything is written, and the
  // voucher carries exactly the net total the sheet shows.
  const PaySheetSums sums = SumPaySheet(grid, LayoutOnGrid(grid, q.sheetEarningCount).EarningCount());
  if (sums.problem) return Refused(PayAmountMessage(grid, sums.problem), true);
  const std::string netText =
      platform::GridGetCell(grid, platform::GridRowCount(grid) - 1, platform::GridColumnCount(grid) - 1);
  core::Money shown;
  if (core::ReadStoredAmount(netText, shown) != core::StoredAmountFault::kNone || shown != sums.net)
    return Refused("累计的合计" + netText + "与各行合计" + core::CentsText(sums.net) + "不符", true);
  const core::Money amount = sums.net;
  PayrollSaveResult done;
  done.month = MonthOfSheet(grid, set.name, std::to_string(year), q.month, q.sheetEarningCount);
  accounts::PostingChart chart;
  if (!accounts::ReadPostingChart(place.books, chart, &why)) return Failed(why);
  const PayrollPosting posting{year,     q.month,        VoucherDay(year, q.month, q.today),
                               set.name, set.account,    set.detailAccount,
                               amount,   q.operatorName, chart.CashAccount()};
  const vouchers::VoucherLines lines = PayrollVoucherLines(posting, 0);
  std::vector<std::string> posted;
  for (const vouchers::VoucherLine& line : lines) posted.push_back(line.account);
  if (const std::string missing = chart.FirstMissing(posted); !missing.empty()) {
    return Refused(accounts::MissingAccountMessage(missing), true);
  }
  // The voucher window's rule and words: a line without the detail account or
  // column its account takes counts in none of them, and the multi-column
  // ledger would leave it out.
  if (const std::string why = vouchers::CheckLineDetails(lines, chart); !why.empty())
    return Refused(kPayrollVoucherName + why, true);

  if (!EnsurePayrollTable(place, place.MonthsPath(), PayrollMonthTableDef(), &why)) return Failed(why);
  // The voucher window's copies of "pz.edb" follow in the same transaction.
  vouchers::VoucherLinesWritten written = vouchers::WriteVoucherLines(place.books, [&](std::string& why) {
    core::ScopedTable months = place.books.Open(place.MonthsPath());
    core::ScopedTable pz = months ? place.books.Open(place.books.VoucherLines()) : core::ScopedTable();
    if (!months || !pz) {
      why = platform::TableErrorText("无法打开：" + platform::TableLastReason(),
                                     months ? place.books.VoucherLines() : place.MonthsPath());
      return false;
    }
    if (!WritePayrollMonth(*months, done.month) || !PostPayrollVoucher(*pz, posting, &done.voucherNumber) ||
        !months.Close() || !pz.Close()) {
      why = platform::TableLastError();
      return false;
    }
    return true;
  });
  if (!written.written) return Failed(written.why);
  done.saved = true;
  done.messages.push_back("保持成功");
  // The voucher keeps its number: a summary that holds it no longer gives its figures.
  if (!written.summariseAgain.empty()) done.messages.push_back(std::move(written.summariseAgain));
  return done;
}

}  // namespace payroll
