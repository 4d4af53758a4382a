#pragma once
// The window 导入可核算单位: the units of the unit table as a check list; 导入
// adds the ticked ones to an operator's units.
#include <optional>
#include <string>
#include <vector>

#include "operators/login.h"

namespace platform::forms {
class Form;
}

namespace operators {

inline constexpr const char* kUnitImportWindowName = "导入可核算单位";

// Shows the window modally over `owner`. The operator's units with the ticked
// ones added (by name, no duplicates) when 导入 was pressed; nothing when the
// window was closed without it.
std::optional<std::vector<UnitChoice>> ShowUnitImport(platform::forms::Form* owner, const std::string& unitTablePath,
                                                      const std::string& tablePassword,
                                                      const std::vector<UnitChoice>& listed);
platform::forms::Form* ActiveUnitImport();

}  // namespace operators
