#pragma once
// Lines summed by the texts that decide where they count (account, side ...),
// one group per combination, in the order each combination first comes. A
// year's walk of a million lines then looks up one group per line, and
// whatever follows from the texts alone (a side in the chart, the balance row
// a line goes to) is worked out once per group instead of once per line.
// Exact: the sums are core::Money.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/money.h"

namespace ledgers {

template <std::size_t N>
class LineGroups {
 public:
  struct Group {
    std::array<std::string, N> texts;
    core::Money debit, credit;
  };

  void Add(const std::array<std::string_view, N>& texts, core::Money debit, core::Money credit) {
    key_.clear();
    for (std::string_view text : texts) {
      key_.append(text);
      key_.push_back('\0');  // texts never hold NUL, so the parts are unambiguous
    }
    auto it = indexOf_.find(std::string_view(key_));
    if (it == indexOf_.end()) {
      it = indexOf_.emplace(key_, groups_.size()).first;
      Group group;
      for (std::size_t i = 0; i < N; ++i) group.texts[i] = texts[i];
      groups_.push_back(std::move(group));
    }
    Group& group = groups_[it->second];
    group.debit += debit;
    group.credit += credit;
  }
  const std::vector<Group>& Groups() const { return groups_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> indexOf_;
  std::string key_;  // the key being looked up, reused
};

}  // namespace ledgers
