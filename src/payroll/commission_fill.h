#pragma once
// Filling one item column of the pay sheet for every employee at once: a fixed
// amount, an amount added or subtracted, or a value per employee (the
// commission). Employee rows are 2 to R-2 of a sheet of R rows; the header rows
// and the 累计 row are never written, and only item columns (1 to C-2) are.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "platform/grid/grid_model.h"

namespace payroll {

enum FillMode : int { kFillWhole = 0, kFillAdd = 1, kFillSubtract = 2, kFillCommission = 3 };

// The fill modes as the mode box lists them; the commission only when offered.
std::vector<std::string> FillModeItems(bool offerCommission);

// Whether `column` is an item column of the sheet (not the names, not 合计).
bool IsItemColumn(const platform::grid::GridModel& sheet, int column);

// Modes 0 to 2 on every employee row of `column`: mode 0 writes `amount` (none,
// the amount box left blank, empties the cells), 1 and 2 the cell's amount plus
// or minus it, exactly (a blank cell counts 0; a cell whose text is no amount is
// left as it is, for the sheet's save to name). `rowChanged` runs after each row
// written. False (nothing written) for another mode or a column that is no item
// column.
bool FillPaySheetColumn(platform::grid::GridModel& sheet, int mode, int column,
                        const std::optional<core::Money>& amount, const std::function<void(int row)>& rowChanged);

// Every employee row of `column` gets value(name in column 0).
bool FillPaySheetColumnBy(platform::grid::GridModel& sheet, int column,
                          const std::function<std::string(const std::string& name)>& value,
                          const std::function<void(int row)>& rowChanged);

}  // namespace payroll
