#pragma once
// Moves a copied template set from the table password it was sealed with to
// the installation's own, so its tables open like the installation's others.
#include <string>

namespace datamgmt {

// Gives every table (".edb") in `folder` and its sub-folders the password `to`
// in place of `from`. Meant for a staged copy that is abandoned whole on
// failure: false at the first table that cannot be opened or resealed, with
// the path and the reason in *error.
bool ResealTablesBelow(const std::string& folder, const std::string& from, const std::string& to,
                       std::string* error = nullptr);

}  // namespace datamgmt
