/*
 * Turns numbers into plain decimal text and text back into numbers, and rounds on decimal digits
 * instead of binary ones. The checked parsers share one path: drop a plus sign, let
 * std::from_chars read, then demand that it used the whole text and stayed in range. ToNumber
 * instead scans for the longest numeric start and falls back to 0. AddExactly builds on the other
 * half: it counts decimals in the text ToText gives and passes that count to RoundNumber.
 */
#include "platform/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain digits from the shortest text that reads back as the same value:
// std::to_chars picks the digits, and an exponent it chose is spelt out.
template <typename Real>
std::string Shortest(Real value) {
  if (!std::isfinite(value) || value == 0) return "0";  // also -0
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (ec != std::errc()) return "0";
  // Scientific form has one digit before the point, so 99.8 arrives as "9.98e+01": digits become
  // "998", point becomes 2, and the last branch below gives "99.8". For 0.000001 the point is -5,
  // which puts five zeros between "0." and the "1".
  const std::string text(buf, end);
  const std::size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // digits = d1 d2 ... dn, value = 0.d1...dn x 10^(exponent + 1)
  const int point = std::atoi(text.c_str() + e + 1) + 1;
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, point) + "." + digits.substr(point);
  }
  return negative ? "-" + out : out;
}

// Drops one leading "+" (std::from_chars takes only "-").
std::string_view WithoutPlus(std::string_view text) {
  // A second sign keeps the plus in place, so "+-5" still fails in std::from_chars instead of
  // being read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParseInteger(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  text = WithoutPlus(text);
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // A number too large for 64 bits comes back as an error in ec, and ptr short of the end means
  // trailing characters such as the "x" in "12x".
  if (ec != std::errc() || ptr != end || v < low || v > high) return false;
  value = v;
  return true;
}

bool ParseInteger(std::string_view text, int low, int high, int& value) {
  std::int64_t v = 0;
  if (!ParseInteger(text, std::int64_t{low}, std::int64_t{high}, v)) return false;
  // The cast loses nothing, because the range check has already held v between two int bounds.
  value = static_cast<int>(v);
  return true;
}

bool ParseDecimal(std::string_view text, double low, double high, double& value) {
  text = WithoutPlus(text);
  // Plain decimals only: from_chars would also take "inf" and "nan".
  for (char c : text)
    if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < low || v > high) return false;
  value = v;
  return true;
}

double ToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point together, so ".5" and "5." are numbers while "." and
  // "-" are not.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with j and moves i only once a digit is found, so "2em" reads as 2.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      i = j;
      while (i < text.size() && IsDigit(text[i])) ++i;
    }
  }
  // std::strtod needs a terminated string, which a view does not promise. The scan above also
  // keeps it from seeing "inf" or hexadecimal forms.
  std::string number(text.substr(start, i - start));
  double value = std::strtod(number.c_str(), nullptr);
  // An exponent too large for a double, as in "1e999", yields infinity here and so gives 0.
  return std::isfinite(value) ? value : 0;
}

std::string ToText(double value) { return Shortest(value); }
std::string ToText(float value) { return Shortest(value); }
std::string ToText(std::int64_t value) { return std::to_string(value); }
std::string ToText(int value) { return std::to_string(value); }

namespace {

int DecimalPlaces(double value) {
  const std::string text = ToText(value);
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

}  // namespace

double AddExactly(double a, double b) {
  const double sum = a + b;
  if (!std::isfinite(sum)) return sum;
  const int places = std::max(DecimalPlaces(a), DecimalPlaces(b));
  // RoundNumber clamps places to 15, so a longer fraction must bypass it or its last decimals
  // would be cut off.
  return places > 15 ? sum : RoundNumber(sum, places);
}

double RoundNumber(double value, int places) {
  if (!std::isfinite(value)) return value;
  places = std::clamp(places, 0, 15);
  const double scale = std::pow(10.0, places);
  // Beyond 15 significant digits a double has no finer decimals to round.
  if (std::fabs(value * scale) >= 1e15) return value;
  // Through 15 significant digits, so 2.675 (stored as 2.67499999...) rounds as 2.675.
  char buf[40];
  // For 2.675 and 2 places this prints "267.5", which rounds to 268 and gives 2.68.
  std::snprintf(buf, sizeof buf, "%.15g", value * scale);
  double scaled = std::strtod(buf, nullptr);
  double rounded = std::round(scaled) / scale;
  // Turns -0 into 0, as when -0.3 is rounded to no decimals.
  return rounded == 0 ? 0.0 : rounded;
}

}  // namespace platform
