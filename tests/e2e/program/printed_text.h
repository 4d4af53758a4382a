#pragma once
// What a printed PDF says, read back with `pdftotext -layout`: its lines as
// they stand (a 金 read back as the radical ⾦ is not folded back), and the
// amounts ("1,234.56") on the line that holds a label.
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The PDF's text, line by line; nothing when pdftotext failed.
std::optional<std::vector<std::string>> PrintedLines(const std::string& pdfPath);

// The amounts in cents on the first line that contains `label`, left to right;
// nothing when no line contains it.
std::optional<std::vector<long long>> AmountsOnLine(const std::vector<std::string>& lines, const std::string& label);

}  // namespace e2e
