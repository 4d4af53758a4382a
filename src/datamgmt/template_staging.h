#pragma once
// The template's staging copy: the template folder copied whole into a
// staging folder and its tables moved from the table password they were
// sealed with to the installation's own, so they open like the installation's
// others.
#include <functional>
#include <string>

namespace datamgmt {

// Gives every table of the books (HoldsBookTable) in `folder`, a data folder
// or a copy of one, and its sub-folders the password `to`
// in place of `from`. Meant for a staged copy that is abandoned whole on
// failure: false at the first table that cannot be opened or resealed, with
// the reason in *error naming the table by its path below `folder`, the
// folder's own name in front ("ys/hsk/1001/zzkm.edb").
bool ResealTablesBelow(const std::string& folder, const std::string& from, const std::string& to,
                       std::string* error = nullptr);

// Copies the template folder into `staging` and gives its tables the password
// `to` in place of `from` (the first run's and the demo load's copy). The
// template is taken whole or refused: an entry the copy would pass over (a
// link to nothing, a linked folder) or a table that does not read to its last
// record under `from` (noise, another seal) is named in *error by its path
// below the template, with the template's own name in front
// ("ys/hsk/1001/zzkm.edb"). On failure the staging folder is to be abandoned.
bool StageTemplateCopy(const std::string& templateFolder, const std::string& staging, const std::string& from,
                       const std::string& to, const std::function<void()>& onStep, std::string* error);

}  // namespace datamgmt
