#pragma once
// A loaded statement grid computed in place, in four passes over the cells
// below row 0 and right of column 0, row by row, left to right:
//  1. fixed texts shown, account formulas ("2|") evaluated, row ("3|") and
//     column ("4|") calculations queued (their own cells show nothing yet);
//  2. the row calculations in cell order, products and quotients to cents;
//  3. the column calculations in cell order, each into its own cell;
//  4. the cells the passes computed formatted for the statement: "0" empty,
//     above 999 with two decimals and thousands separators.
// A later formula sees the results of earlier ones, never the other way round.
// Plain texts (headings such as "2024年…") are never formatted as numbers.
#include <functional>
#include <string>

#include "platform/grid/grid_model.h"

namespace statements {

// What a statement cell shows of a computed value: "0" -> "", 999 -> "999",
// 999.01 -> "999.01", 1000 -> "1,000.00", -5000 -> "-5000".
std::string StatementCellText(const std::string& computed);

// Runs the passes; `accountFormula` turns a "2|" content into its value text.
void ComputeStatementGrid(platform::grid::GridModel& grid,
                          const std::function<std::string(const std::string& content)>& accountFormula);

}  // namespace statements
