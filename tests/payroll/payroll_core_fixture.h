#pragma once
// A program folder with one unit and a payroll folder for the payroll tests:
// the unit's "pz.edb" (empty or with the given lines) and the sets given.
#include <string>
#include <vector>

#include "payroll/payroll_session.h"
#include "payroll/payroll_tables.h"
#include "platform/grid/grid_control.h"
#include "support/test_support.h"
#include "vouchers/voucher_line.h"

namespace payrollcore {

inline constexpr const char* kTablePassword = "unit-secret";
inline constexpr const char* kOperator = "张会计";

// `voucherSetWidth` narrows the voucher table's 工资结构 field (0: as shipped).
payroll::PayrollPlace MakePlace(const testsupport::ScopedProgramFolder& folder,
                                const std::vector<payroll::PayrollSet>& sets = {},
                                const vouchers::VoucherLines& stored = {}, int voucherSetWidth = 0);

// What the main window hands the payroll module: the place above, the unit
// "演示单位", the operator kOperator.
payroll::PayrollModuleState ModuleState(const testsupport::ScopedProgramFolder& folder,
                                        const std::vector<payroll::PayrollSet>& sets = {});

// A set with those staff and items, its accounts left empty.
payroll::PayrollSet Set(const std::string& name, const std::string& staff, const std::string& earnings,
                        const std::string& deductions);

// An ordinary voucher line of the unit (another module's or typed by hand) of
// 1.00 on 现金, in voucher `number`, of the payroll set `set` (none: empty).
vouchers::VoucherLine Line(int year, int month, int number, const std::string& set = "");

// The stored voucher lines, and the records of a table as text rows
// ("<missing>" when there is no file).
vouchers::VoucherLines StoredLines(const payroll::PayrollPlace& place);
std::vector<std::string> Rows(const std::string& path);

// The grid's texts, rows joined by "\n", cells by "|".
std::string GridText(const platform::grid::GridControl& grid);
// Types the values of an employee row (columns from 1) and recomputes its 合计.
void FillRow(platform::grid::GridControl& grid, int row, const std::vector<std::string>& values, int earningCount);

}  // namespace payrollcore
