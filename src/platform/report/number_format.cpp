/*
 * Turns numbers into report text by format patterns, and cell text back into numbers. FormatNumber
 * picks one of up to three sections (positive; negative; zero), using RoundsToZero to judge the
 * value as it will be displayed, and FormatSection lays out the magnitude, so signs are settled
 * before it is called. FormatValue ties both directions together: it parses a stored text, then
 * formats it by type and pattern.
 */
#include "platform/report/number_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/text/money_text.h"
#include "platform/text/number_text.h"

namespace platform::report {
namespace {

std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  // Running one step past the end pushes the last section too, so even an empty format gives one
  // section and sections[0] exists. The views point into format and must not outlive it.
  for (size_t i = 0; i <= format.size(); ++i) {
    if (i == format.size() || format[i] == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  return sections;
}

bool IsPatternChar(char c) { return c == '0' || c == '#' || c == ',' || c == '.'; }

// One section applied to a non-negative value.
std::string FormatSection(double magnitude, std::string_view section) {
  // Only the first unbroken run of pattern characters is the number's pattern; what stands before
  // and after it is printed as literal text.
  size_t first = 0;
  while (first < section.size() && !IsPatternChar(section[first])) ++first;
  size_t last = first;
  while (last < section.size() && IsPatternChar(section[last])) ++last;
  std::string prefix(section.substr(0, first));
  std::string suffix(section.substr(last));
  const std::string_view pattern = section.substr(first, last - first);

  // "#,##0.00" gives minInt 1, minDec 2, maxDec 2 and grouping; a '#' before the point adds no
  // minimum.
  int minInt = 0, minDec = 0, maxDec = 0;
  bool grouping = false, inDecimals = false;
  for (char c : pattern) {
    if (c == '.')
      inDecimals = true;
    else if (c == ',')
      grouping = grouping || !inDecimals;
    else if (inDecimals) {
      ++maxDec;
      if (c == '0') ++minDec;
    } else if (c == '0')
      ++minInt;
  }

  std::string number;
  if (!pattern.empty()) {
    // Half away from zero; the nudge of a few units in the last place makes
    // amounts such as 2.345, stored as 2.34499..., round as written.
    const long double scale = std::pow(10.0L, maxDec);
    // The value becomes a whole number of its smallest displayed units and is then cut as text:
    // 1234.5 with two decimals is 123450, split into "1234" and "50".
    const long double scaled = std::roundl(static_cast<long double>(magnitude) * scale * (1 + 4 * DBL_EPSILON));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0Lf", scaled);
    std::string digits = buf;
    // Leaves at least one digit before the decimals: 0.05 with two decimals is "5", padded to
    // "005", then split into "0" and "05".
    if (static_cast<int>(digits.size()) <= maxDec) digits.insert(0, maxDec + 1 - digits.size(), '0');
    std::string intPart = digits.substr(0, digits.size() - maxDec);
    std::string decPart = digits.substr(digits.size() - maxDec);
    while (static_cast<int>(decPart.size()) > minDec && decPart.back() == '0') decPart.pop_back();
    size_t lead = 0;
    while (lead < intPart.size() && intPart[lead] == '0') ++lead;
    // Leading zeros go first and are then restored up to minInt, so 0.05 prints as "0.05" under
    // "0.00" but ".05" under "#.00".
    intPart.erase(0, lead);
    if (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, minInt - intPart.size(), '0');
    if (grouping) {
      // Works from the right, so an inserted comma does not shift the places still to come;
      // stopping at 0 keeps "123456" from becoming ",123,456".
      for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, ",");
    }
    number = intPart;
    // With no decimals left the point goes too: 2 under "0.##" is "2".
    if (!decPart.empty()) number += "." + decPart;
  }
  std::string out;
  // Only a '$' before the number turns into the yuan sign; in the suffix it stays.
  for (char c : prefix) out += c == '$' ? std::string("￥") : std::string(1, c);
  return out + number + suffix;
}

// The value as the displayed decimals round it, to choose the zero section.
bool RoundsToZero(double value, std::string_view section) {
  auto dot = section.find('.');
  int decimals = 0;
  if (dot != std::string_view::npos)
    for (size_t i = dot + 1; i < section.size() && (section[i] == '0' || section[i] == '#'); ++i) ++decimals;
  // Under "0.00", 0.004 scales to 0.4 and counts as zero, while 0.006 scales to 0.6 and does not.
  return std::fabs(value) * std::pow(10.0, decimals) < 0.5;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
  if (format == "$$") return MoneyToCapitalText(value);
  if (format.empty()) return ToText(value);
  const auto sections = SplitSections(format);
  const std::string_view positive = sections[0];
  // Comes before the sign test, so a tiny negative value also takes the zero section. An empty
  // third section, as in "0.00;;", prints nothing for zero.
  if (sections.size() >= 3 && RoundsToZero(value, positive)) return FormatSection(0, sections[2]);
  if (value < 0 && !RoundsToZero(value, positive)) {
    // A negative section supplies its own sign: -1.5 under "0.00;(0.00)" is "(1.50)". Without one,
    // the minus goes before the whole positive text, prefix included.
    if (sections.size() >= 2 && !sections[1].empty()) return FormatSection(-value, sections[1]);
    return "-" + FormatSection(-value, positive);
  }
  // Negative values that round to zero arrive here too and print without a minus, so "-0.00" does
  // not appear.
  return FormatSection(std::fabs(value), positive);
}

std::optional<double> ParseNumber(std::string_view text) {
  // Group separators and blanks are dropped; most texts have none and are read in place.
  const auto isGap = [](char c) { return c == ',' || c == ' ' || c == '\t'; };
  // Declared outside the branch because number may point into it until the function returns.
  std::string cleaned;
  std::string_view number = text;
  if (std::any_of(text.begin(), text.end(), isGap)) {
    cleaned.reserve(text.size());
    for (char c : text)
      if (!isGap(c)) cleaned += c;
    number = cleaned;
  }
  if (number.empty()) return std::nullopt;
  // A report parses every number of every line it lays out: plain decimal
  // text is read by from_chars, many times faster than strtod and giving the
  // same double; whatever it does not take whole (a sign "+", hex) goes to strtod.
  const auto isPlain = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
  };
  double v = 0;
  if (number[0] != '+' && std::all_of(number.begin(), number.end(), isPlain)) {
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, v);
    if (error == std::errc() && end == last) return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  }
  // strtod needs a terminated string, which a view does not promise. Text it reads only in part,
  // such as "12abc", and results that are infinite or NaN are refused.
  const std::string terminated(number);
  char* end = nullptr;
  v = std::strtod(terminated.c_str(), &end);
  if (end != terminated.c_str() + terminated.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FormatValue(const std::string& text, ValueType type, std::string_view format) {
  const bool numericType = type == ValueType::Integer || type == ValueType::Float;
  // Returned before any parsing, so a text such as "007" keeps its zeros.
  if (!numericType && format.empty()) return text;
  const auto number = ParseNumber(text);
  // Unreadable text leaves a numeric cell blank, whereas other types show it unchanged.
  if (!number) return numericType ? std::string() : text;
  // Integers are rounded only when no format is given; otherwise the pattern decides the decimals.
  if (format.empty()) return FormatNumber(type == ValueType::Integer ? std::round(*number) : *number, "");
  return FormatNumber(*number, format);
}

}  // namespace platform::report
