#pragma once
// The rights catalogue of an edition and the rights lists of a signed-in group.
#include <string>
#include <string_view>
#include <vector>

#include "core/rights_list.h"

namespace operators {

// The catalogue as text (groups joined by "*", the rights of a group by "|") and
// one title per group.
struct PermissionCatalogue {
  std::string text;
  std::vector<std::string> titles;
};

// Fills the catalogue of an edition. Editions 21 and 22 have the four groups of
// this system, 31 the last three; any other code leaves `catalogue` untouched.
void BuildPermissionCatalogue(PermissionCatalogue& catalogue, int editionCode);

// A group's 名称 and 权限 texts: group after group, the title (flag "0") and
// then each right with `granted` as its flag, all joined by "|".
struct RightTexts {
  std::string names;
  std::string flags;
};
RightTexts BuildRightTexts(const PermissionCatalogue& catalogue, bool granted);

// The parallel lists of a group's rights: flags are 1 where 权限 holds exactly "1".
using core::RightsList;
RightsList ParseRights(std::string_view names, std::string_view flags);

// The flag of the first entry named exactly `right`; 0 when there is none.
int HasRight(const RightsList& rights, std::string_view right);

}  // namespace operators
