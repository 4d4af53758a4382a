#pragma once
// The employees the staff filters offer and choose: the roster "hmc.edb" of
// the personnel folder, narrowed to a department of the tree "rsbm.edb"; the
// chosen names with their file numbers; a name added to the pay sheet.
#include <string>
#include <vector>

#include "payroll/payroll_statistics_place.h"
#include "platform/grid/grid_model.h"

namespace payroll {

inline constexpr const char* kStaffTable = "hmc.edb";
inline constexpr const char* kDepartmentTable = "rsbm.edb";

struct StaffMember {
  std::string name;        // 姓名
  std::string number;      // 档案编号
  std::string department;  // 部门: the department's path in the tree
};

// The roster in table order; a missing roster is empty, one that cannot be read
// gives false with the reason.
bool ReadStaff(const PayrollFolders& folders, std::vector<StaffMember>& staff, std::string* error = nullptr);

// Whether a department lies at or below the tree path: the path itself, or the
// path followed by "\" (总部\销售 takes 总部\销售\一组 but not 总部\销售部).
// An empty path takes every department.
bool InDepartment(const std::string& department, const std::string& path);

// The employees on offer: names with their file numbers at the same positions.
struct StaffLists {
  std::vector<std::string> names;
  std::vector<std::string> numbers;
};
StaffLists OfferedStaff(const std::vector<StaffMember>& staff, const std::string& departmentPath = {});

// The chosen lists as the picker starts them from its opener's lists: a number
// for every name, empty where the opener's numbers list is shorter.
StaffLists ChosenFrom(const std::vector<std::string>& names, const std::vector<std::string>& numbers);

// True when `numbers` has items and none of them equals `number`.
bool NumberNotSelected(const std::vector<std::string>& numbers, const std::string& number);

// Appends the checked offered employees whose file number is not chosen yet
// (duplicates are recognised by number only).
void AddCheckedStaff(const StaffLists& offered, const std::vector<bool>& checked, StaffLists& chosen);

// Removes the chosen employee at `position`; the position stays the current one
// (the employee that moved up), or the last when the removed one was last; -1
// when nothing is left or nothing was at that position.
int RemoveChosenStaff(StaffLists& chosen, int position);

// The first employee row (2 to R-2) of the pay sheet that holds the name; -1 when none.
int FindStaffRow(const platform::grid::GridModel& sheet, const std::string& name);

// Inserts a row for the name before the 累计 row, with the column sums taken
// off first and laid again over the employee rows. False for a sheet without a
// 累计 row.
bool InsertStaffRow(platform::grid::GridModel& sheet, const std::string& name);

}  // namespace payroll
