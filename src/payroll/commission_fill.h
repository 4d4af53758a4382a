#pragma once
// Filling one item column of the pay sheet for every employee at once: a fixed
// amount, an amount added or subtracted, or a value per employee (the
// commission). Employee rows are 2 to R-2 of a sheet of R rows; the header rows
// and the 累计 row are never written, and only item columns (1 to C-2) are.
#include <functional>
#include <string>

#include "platform/grid/grid_model.h"

namespace payroll {

enum FillMode : int { kFillWhole = 0, kFillAdd = 1, kFillSubtract = 2, kFillCommission = 3 };

// The fill modes as the mode box lists them; the commission only when offered.
std::vector<std::string> FillModeItems(bool offerCommission);

// Whether `column` is an item column of the sheet (not the names, not 合计).
bool IsItemColumn(const platform::grid::GridModel& sheet, int column);

// Modes 0 to 2 on every employee row of `column`: mode 0 writes `amount` as it
// is, 1 and 2 the cell's number plus or minus the amount's (a text that holds no
// number counts as 0). `rowChanged` runs after each row written. False (nothing
// written) for another mode or a column that is no item column.
bool FillPaySheetColumn(platform::grid::GridModel& sheet, int mode, int column, const std::string& amount,
                        const std::function<void(int row)>& rowChanged);

// Every employee row of `column` gets value(name in column 0).
bool FillPaySheetColumnBy(platform::grid::GridModel& sheet, int column,
                          const std::function<std::string(const std::string& name)>& value,
                          const std::function<void(int row)>& rowChanged);

}  // namespace payroll
