#pragma once
// A program folder for the payroll statistics, staff filter, commission and
// payslip tests: the payroll, personnel and commission folders, tables written
// through the unit's books, and a small pay sheet grid.
#include <string>
#include <vector>

#include "payroll/payroll_statistics.h"
#include "payroll/payroll_statistics_place.h"
#include "platform/grid/grid_model.h"
#include "platform/table/table_types.h"
#include "support/test_support.h"

namespace payroll_stats_fixture {

inline constexpr const char* kTablePassword = "payroll-secret";

payroll::PayrollFolders MakeFolders(const testsupport::ScopedProgramFolder& folder);

// Creates the table sealed with the module password and appends the rows by position.
void WriteTable(const payroll::PayrollFolders& folders, const std::string& path,
                const std::vector<platform::FieldDef>& fields,
                const std::vector<std::vector<platform::FieldValue>>& rows);

struct Staff {
  std::string name, number, department;
};
void WriteStaff(const payroll::PayrollFolders& folders, const std::vector<Staff>& staff);

// A set's design: name, employees, earning and deduction items ("!"-joined).
struct SetDesign {
  std::string name, staff, earnings, deductions;
};
void WriteSets(const payroll::PayrollFolders& folders, const std::vector<SetDesign>& sets);

// A saved month as the statistics read it back.
using SavedMonth = payroll::PayrollMonth;
void WriteMonths(const payroll::PayrollFolders& folders, const std::vector<SavedMonth>& months);

// A pay sheet as the payroll window lays it out: the title rows (姓名, the items
// under 应发项目 and 应扣项目, 合计), one row per employee, the 累计 row with the
// column sums. values[r] holds the item cells of employee r.
void LayOutPaySheet(platform::grid::GridModel& sheet, const std::vector<std::string>& names,
                    const std::vector<std::string>& earnings, const std::vector<std::string>& deductions,
                    const std::vector<std::vector<std::string>>& values = {});

// The column texts of a grid row.
std::vector<std::string> RowTexts(const platform::grid::GridModel& grid, int row);

}  // namespace payroll_stats_fixture
