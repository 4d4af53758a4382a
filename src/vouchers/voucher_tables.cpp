#include "voucher_tables.h"

#include <algorithm>
#include <cmath>

#include "platform/table/table.h"

namespace vouchers {

bool SameNumber(double stored, int wanted) { return std::fabs(stored - wanted) <= 0.0000001; }


bool SameVoucher(const platform::Record& r, const VoucherId& id) {
  return SameNumber(r.Num("年"), id.year) && SameNumber(r.Num("月"), id.month) && SameNumber(r.Num("号"), id.number);
}

bool BuildVoucherStore(const core::UnitBooks& place, int year) {
  platform::TableHandle h = core::OpenModuleTable(place.VoucherLines(), place.Password());
  if (!h) return false;
  const bool ok = platform::TableCopyRecords(
      h, place.VoucherYearStore(), [year](const platform::Record& r) { return SameNumber(r.Num("年"), year); });
  platform::TableClose(h);
  return ok;
}

std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int month) {
  platform::TableHandle store = core::OpenModuleTable(place.VoucherYearStore(), place.Password());
  if (!store) return std::nullopt;
  const bool sorted = platform::TableSortInto(store, place.VoucherMonthTable(), "号",
                                              [month](const platform::Record& r) { return SameNumber(r.Num("月"), month); });
  platform::TableClose(store);
  if (!sorted) return std::nullopt;
  platform::TableHandle h = core::OpenModuleTable(place.VoucherMonthTable(), place.Password());
  if (!h) return std::nullopt;
  std::vector<int> numbers;
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
    const int number = static_cast<int>(std::lround(std::clamp(platform::TableReadNumber(h, "号"), -1e9, 1e9)));
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
  }
  platform::TableClose(h);
  return numbers;
}

int NextVoucherNumber(const std::vector<int>& numbers) {
  if (numbers.empty() || numbers.back() < 0 || numbers.back() >= 2147483647) return 1;
  return numbers.back() + 1;
}

VoucherLines ReadVoucher(const core::UnitBooks& place, const VoucherId& id) {
  return ReadVoucherFrom(place.VoucherMonthTable(), place.Password(), id);
}

VoucherLines ReadVoucherFrom(const std::string& path, const core::ModuleTablePassword& password, const VoucherId& id) {
  VoucherLines lines;
  platform::TableHandle h = core::OpenModuleTable(path, password);
  if (!h) return lines;
  platform::TableForEachRecord(h, [&](const platform::Record& r) {
    if (SameVoucher(r, id)) lines.push_back(LineFromRecord(r));
  });
  platform::TableClose(h);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const VoucherLine& a, const VoucherLine& b) { return a.lineNo < b.lineNo; });
  return lines;
}

}  // namespace vouchers
