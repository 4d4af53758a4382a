#include "voucher_tables.h"

#include <algorithm>

#include "core/whole_number.h"
#include "platform/table/table.h"

namespace vouchers {

bool SameVoucher(const platform::Record& r, const VoucherId& id) {
  return core::ReadWholeNumber(r, "年") == id.year && core::ReadWholeNumber(r, "月") == id.month &&
         core::ReadWholeNumber(r, "号") == id.number;
}

bool BuildVoucherStore(const core::UnitBooks& place, int year) {
  const core::ScopedTable lines = place.Open(place.VoucherLines());
  if (!lines) return false;
  return platform::TableCopyRecords(*lines, place.VoucherYearStore(), [year](const platform::Record& r) {
    return core::ReadWholeNumber(r, "年") == year;
  });
}

std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int month) {
  {
    const core::ScopedTable store = place.Open(place.VoucherYearStore());
    if (!store) return std::nullopt;
    const bool sorted =
        platform::TableSortInto(*store, place.VoucherMonthTable(), "号",
                                [month](const platform::Record& r) { return core::ReadWholeNumber(r, "月") == month; });
    if (!sorted) return std::nullopt;
  }
  const core::ScopedTable monthTable = place.Open(place.VoucherMonthTable());
  if (!monthTable) return std::nullopt;
  const platform::TableHandle h = *monthTable;
  std::vector<int> numbers;
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
    const int number = core::WholeNumber(platform::TableReadNumber(h, "号"));
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
  }
  return numbers;
}

int NextVoucherNumber(const std::vector<int>& numbers) {
  if (numbers.empty() || numbers.back() < 0 || numbers.back() >= 2147483647) return 1;
  return numbers.back() + 1;
}

VoucherLines ReadVoucher(const core::UnitBooks& place, const VoucherId& id) {
  return ReadVoucherFrom(place, place.VoucherMonthTable(), id);
}

VoucherLines ReadVoucherFrom(const core::UnitBooks& place, const std::string& path, const VoucherId& id) {
  VoucherLines lines;
  const core::ScopedTable table = place.Open(path);
  if (!table) return lines;
  platform::TableForEachRecord(*table, [&](const platform::Record& r) {
    if (SameVoucher(r, id)) lines.push_back(LineFromRecord(r));
  });
  std::stable_sort(lines.begin(), lines.end(),
                   [](const VoucherLine& a, const VoucherLine& b) { return a.lineNo < b.lineNo; });
  return lines;
}

}  // namespace vouchers
