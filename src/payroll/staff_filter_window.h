#pragma once
// The two windows "职工筛选器": the picker, which hands a list of chosen names
// and file numbers back to its opener, and the adder, which adds the
// highlighted employee as a new row of the pay sheet. Both offer the roster,
// narrowed by a click on a department of the tree.
#include <functional>
#include <string>
#include <vector>

#include "payroll/payroll_statistics_place.h"

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridControl;
}

namespace payroll {

inline constexpr const char* kStaffFilterName = "职工筛选器";      // the adder's form, and both captions
inline constexpr const char* kStaffPickerName = "职工筛选器选取";  // the picker's form: it opens beside the adder
inline constexpr const char* kDepartmentTree = "部门树型框";
inline constexpr const char* kOfferedNames = "所有名框";
inline constexpr const char* kOfferedNumbers = "所有号框";
inline constexpr const char* kChosenNames = "已选名框";
inline constexpr const char* kChosenNumbers = "已选号框";
inline constexpr const char* kSelectAllBox = "选择框1";
inline constexpr const char* kShowAllButton = "全部显示按钮";

// Opens the picker modally over the lists `names` and `numbers` (its chosen
// lists start as their copy). 确定 replaces both lists by the chosen ones and
// gives true; closing the window any other way leaves them and gives false.
bool OpenStaffPicker(const PayrollFolders& folders, std::vector<std::string>& names, std::vector<std::string>& numbers);

struct StaffAdderContext {
  PayrollFolders folders;
  platform::grid::GridControl* sheet = nullptr;  // the payroll window's 工资表
  platform::forms::Form* owner = nullptr;        // the payroll window
  std::function<void()> sheetChanged;            // after a row was added
};
// Opens the adder modeless, owned by the payroll window; an open one comes forward.
platform::forms::Form* OpenStaffAdder(StaffAdderContext context);

}  // namespace payroll
