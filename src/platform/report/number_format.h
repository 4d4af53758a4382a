#pragma once
// Display formats of numbers in reports. A format has up to three sections,
// "positive;negative;zero"; an empty negative section uses the positive one
// with a minus sign. In a section, '0' is a digit always shown, '#' a digit
// shown only when significant, ',' groups thousands, '.' starts the decimals,
// '$' prints the currency sign ￥, anything else is printed as written. So
// "#,##0.00;;#" prints 1234.5 as "1,234.50" and zero as nothing. The whole
// format "$$" prints the amount in Chinese capital money figures.
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/report_model.h"

namespace platform::report {

std::string FormatNumber(double value, std::string_view format);

// The number in a text ("1,234.50", " -3 "); none for an empty or other text.
std::optional<double> ParseNumber(std::string_view text);

// A value as a box prints it: numbers (numeric types, or any text that reads as
// a number when a format is given) formatted, other texts unchanged.
std::string FormatValue(const std::string& text, ValueType type, std::string_view format);

}  // namespace platform::report
