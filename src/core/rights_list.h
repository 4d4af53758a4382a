#pragma once
// The rights of the signed-in group as two parallel lists (RightNames and
// RightFlags); the operators module fills them from the group's tables.
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct RightsList {
  std::vector<std::string> names;
  std::vector<int> flags;

  void Clear() {
    names.clear();
    flags.clear();
  }
  // The flag of the first entry named exactly `right`; 0 when there is none.
  int Flag(std::string_view right) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == right) return i < flags.size() ? flags[i] : 0;
    return 0;
  }
};

}  // namespace core
