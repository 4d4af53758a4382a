#include "core/chart_sides.h"

#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "core/table_walk.h"
#include "core/whole_number.h"
#include "platform/table/record.h"

namespace core {

namespace {

constexpr const char* kSideField = "方向";

bool IsSide(std::string_view side) { return side == "真" || side == "假"; }

}  // namespace

void ChartSides::Set(std::string account, std::string side) {
  if (!IsSide(side)) {
    sides_.erase(account);
    return;
  }
  sides_[std::move(account)] = std::move(side);
}

std::string_view ChartSides::SideOf(std::string_view account, std::string_view carryingAccount,
                                    std::string_view written) const {
  const auto found = sides_.find(account.empty() ? carryingAccount : account);
  return found == sides_.end() ? written : std::string_view(found->second);
}

bool ReadChartSides(const UnitBooks& books, ChartSides& sides, std::string* error) {
  sides = ChartSides();
  // The first row of an account names its side, as the chart lists it.
  std::set<std::string, std::less<>> seen;
  const bool read = books.WalkIfPresent(
      books.Accounts(),
      [&](const platform::Record& r) {
        std::string account = r.Text("总账科目");
        if (account.empty() || !seen.insert(account).second) return;
        sides.Set(std::move(account), r.Text(kSideField));
      },
      error);
  // Sides of part of the chart would put the other accounts on the side their lines were stored with.
  if (!read) sides = ChartSides();
  return read;
}

bool SetVoucherLineSides(platform::TableHandle lines, const ChartSides& sides,
                         const std::vector<VoucherKey>& vouchers) {
  std::map<std::pair<int, int>, std::set<int>> numbersOfMonth;
  for (const VoucherKey& key : vouchers) numbersOfMonth[{key.year, key.month}].insert(key.number);
  std::vector<std::pair<std::size_t, std::string>> mends;
  const auto look = [&](const platform::Record& r) {
    const std::string written = r.Text(kSideField);
    const std::string_view side = sides.SideOf(r.Text("总账科目"), r.Text("核算科目"), written);
    if (side != written) mends.emplace_back(r.Number(), std::string(side));
  };
  // A few vouchers are read by their own blocks; many of a month (a date
  // shift, a rename) by one walk over the month's blocks.
  constexpr std::size_t kOneByOne = 16;
  for (const auto& entry : numbersOfMonth) {
    // Named, not bound: a lambda below uses them, which clang 14 refuses for a structured binding.
    const auto& month = entry.first;
    const auto& numbers = entry.second;
    bool walked = true;
    if (numbers.size() <= kOneByOne) {
      for (const int number : numbers) walked = walked && WalkTable(lines, look, {month.first, month.second, number});
    } else {
      walked = static_cast<bool>(WalkTable(lines,
                                           [&](const platform::Record& r) {
                                             if (numbers.contains(ReadWholeNumber(r, "号"))) look(r);
                                           },
                                           {month.first, month.second, std::nullopt}));
    }
    if (!walked) return false;
  }
  for (const auto& [recno, side] : mends)
    if (!platform::TableGoTo(lines, recno) || !platform::TableWriteField(lines, kSideField, platform::Value(side)))
      return false;
  return true;
}

}  // namespace core
