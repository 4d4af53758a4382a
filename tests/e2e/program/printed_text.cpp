#include "printed_text.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <regex>

namespace e2e {

std::optional<std::vector<std::string>> PrintedLines(const std::string& pdfPath) {
  const std::string command = "pdftotext -layout '" + pdfPath + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  // pdftotext gives some ideographs as Kangxi radicals; NFKC folds them back.
  const QString folded =
      QString::fromUtf8(text.data(), static_cast<int>(text.size())).normalized(QString::NormalizationForm_KC);
  std::vector<std::string> lines;
  for (const QString& line : folded.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

std::optional<std::vector<long long>> AmountsOnLine(const std::vector<std::string>& lines, const std::string& label) {
  static const std::regex amount(R"((-?)([0-9][0-9,]*)\.([0-9]{2})(?![0-9]))");
  for (const std::string& line : lines) {
    if (line.find(label) == std::string::npos) continue;
    std::vector<long long> amounts;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), amount); it != std::sregex_iterator(); ++it) {
      std::string digits = (*it)[2].str();
      digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
      const long long cents = std::stoll(digits) * 100 + std::stoll((*it)[3].str());
      amounts.push_back((*it)[1].str().empty() ? cents : -cents);
    }
    return amounts;
  }
  return std::nullopt;
}

}  // namespace e2e
