#pragma once
// The two imports from the unit table: units into an operator's unit list, and
// another unit's chart of accounts into the signed-in unit.
#include <string>
#include <vector>

#include "operators/login.h"

namespace operators {

// The operator's units with the ticked ones appended, in tick order; a unit
// whose name is already listed is skipped.
std::vector<UnitChoice> MergeUnitsByName(const std::vector<UnitChoice>& listed, const std::vector<UnitChoice>& ticked);

// The list as the operator table stores it: "name!code" joined by "&".
std::string UnitListText(const std::vector<UnitChoice>& units);

struct ChartImportResult {
  bool ok = false;
  std::string message;
  bool errorIcon = false;
};

// 开始导入: copies zzkm.edb, then slkm.edb, from the folder of unit `code` over
// those of `unitFolder`. An empty code answers "请选择一个被导入单位"; the
// signed-in unit itself and a code that is not a plain unit code are refused;
// when the second copy fails the first is undone, so the chart stays whole.
ChartImportResult ImportAccountSettings(const std::string& programFolder, const std::string& unitFolder,
                                        const std::string& code);

}  // namespace operators
