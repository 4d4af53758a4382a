/*
 * Turns the general-account names found in the unit's detail-account table into a sorted list
 * without repeats, and moves names from one list to another. ReadCurrentAccounts collects names
 * row by row and hands them to SortedDistinctAccounts, so the caller's vector changes only after a
 * complete read.
 */
#include "statements/auxiliary_accounts.h"

#include <algorithm>

#include "core/table_walk.h"
#include "ledgers/posted_lines.h"
#include "platform/text/gbk.h"

namespace statements {

std::string AuxiliaryAmountText(core::Money amount) { return core::GroupedCentsText(amount); }

std::vector<std::string> SortedDistinctAccounts(const std::vector<std::string>& accounts) {
  std::vector<std::pair<std::string, std::string>> keyed;  // GBK form, name
  for (const std::string& name : accounts) keyed.emplace_back(platform::ToGbk(name), name);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> sorted;
  // Should two different names share a GBK key, their repeats can lie interleaved, so a repeat is
  // looked for by name in the whole result, not just beside its neighbour.
  for (const auto& [key, name] : keyed)
    if (std::find(sorted.begin(), sorted.end(), name) == sorted.end()) sorted.push_back(name);
  return sorted;
}

bool ReadCurrentAccounts(const core::UnitBooks& books, std::vector<std::string>* out, std::string* error) {
  std::vector<std::string> names;
  const bool read = books.ReadWholeIfPresent(
      books.DetailAccounts(),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          if (std::string name = r.Text("总账科目"); !name.empty()) names.push_back(std::move(name));
        });
        return walk;
      },
      error);
  if (!read) return false;
  *out = SortedDistinctAccounts(names);
  return true;
}

bool MoveListItem(std::vector<std::string>& from, std::vector<std::string>& to, int index, int* nextCurrent) {
  if (index < 0 || index >= static_cast<int>(from.size())) return false;
  to.push_back(from[index]);
  from.erase(from.begin() + index);
  const int count = static_cast<int>(from.size());
  // Of three items, taking index 2 leaves two and gives 1; taking index 0 gives 0 again.
  if (nextCurrent) *nextCurrent = count == 0 ? -1 : std::min(index, count - 1);
  return true;
}

}  // namespace statements
