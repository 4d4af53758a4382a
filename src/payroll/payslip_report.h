#pragma once
// Payslips: the pay sheet printed as one slip per employee, each under the
// sheet's column titles, the 累计 row last as a slip of its own. Built as the
// sheet's grid print, on a portrait page with fixed margins, without a saved
// layout, subtitle or header line, the records grouped by 姓名.
#include <string>

#include "platform/grid/grid_model.h"
#include "platform/report/report.h"

namespace payroll {

// Margins of every payslip page, in centimetres.
inline constexpr double kPayslipSideMargin = 1.5;
inline constexpr double kPayslipTopBottomMargin = 2;
// The light grey band between two slips (0xAARRGGBB).
inline constexpr unsigned kPayslipGapColour = 0xFFF5F5F5;

// `title`: the payroll window's period caption ("2024年3月份工资表").
platform::report::ReportHandle BuildPayslipReport(const std::string& title, const platform::grid::GridModel& sheet);

// Writes the payslips into a PDF file; false with the reason in *error.
bool PayslipsToPdf(const std::string& title, const platform::grid::GridModel& sheet, const std::string& path,
                   std::string* error = nullptr);

}  // namespace payroll
