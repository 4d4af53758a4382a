/*
 * Splits the text of a PDF into lines and reads the amounts on a labelled line as whole cents, so
 * that sums can be compared exactly.
 */
#include "printed_text.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <regex>

#include "support/test_support.h"

namespace e2e {

std::optional<std::vector<std::string>> PrintedLines(const std::string& pdfPath) {
  // Taken as it stands: a printout must read back as the characters shown.
  const std::optional<std::string> text = testsupport::PdfText(pdfPath);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  for (const QString& line : QString::fromStdString(*text).split('\n')) lines.push_back(line.toStdString());
  return lines;
}

std::optional<std::vector<long long>> AmountsOnLine(const std::vector<std::string>& lines, const std::string& label) {
  // Exactly two decimals count: "1,234.56" matches, while "0.125" does not, as a third digit
  // follows.
  static const std::regex amount(R"((-?)([0-9][0-9,]*)\.([0-9]{2})(?![0-9]))");
  for (const std::string& line : lines) {
    if (line.find(label) == std::string::npos) continue;
    std::vector<long long> amounts;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), amount); it != std::sregex_iterator(); ++it) {
      std::string digits = (*it)[2].str();
      digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
      // The sign is applied to the finished sum, so "-0.50" gives 0 * 100 + 50 and then -50.
      const long long cents = std::stoll(digits) * 100 + std::stoll((*it)[3].str());
      amounts.push_back((*it)[1].str().empty() ? cents : -cents);
    }
    // A labelled line without amounts gives an empty list, not nullopt.
    return amounts;
  }
  return std::nullopt;
}

}  // namespace e2e
