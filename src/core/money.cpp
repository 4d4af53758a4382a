/*
 * Turns text and doubles into whole ten-thousandths of a yuan, then calculates, shares out and
 * prints them. ReadDecimal splits a number into sign, digits and exponent, and DecimalToUnits
 * scales and rounds those digits in integers; Parse uses the pair directly, FromDouble only when
 * its quick check fails. Overflow yields no value while reading and the invalid marker in
 * arithmetic. Allocate rounds shares one by one, then AdjustAllocationDifference absorbs what the
 * rounding left over.
 */
#include "core/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal written as its digits and a power of ten (value = digits × 10^exponent),
// in ten-thousandths of a yuan, halves away from zero; none when out of range.
std::optional<std::int64_t> DecimalToUnits(bool negative, std::string_view digits, long exponent) {
  const long shift = exponent + 4;  // the value in units is digits × 10^shift
  std::string_view kept = digits;
  bool roundUp = false;
  // A negative shift cuts digits off the end, and the first one cut decides the rounding:
  // "12.34567" has exponent -5 and shift -1, so 123456 is kept and the 7 makes it 123457.
  if (shift < 0) {
    const auto dropped = static_cast<std::size_t>(-shift);
    if (dropped >= digits.size()) {
      kept = {};
      // With every digit cut, the value is under one unit and its first digit decides; with still
      // more places cut, it is below a tenth of a unit and gives 0.
      roundUp = dropped == digits.size() && !digits.empty() && digits.front() >= '5';
    } else {
      kept = digits.substr(0, digits.size() - dropped);
      roundUp = digits[digits.size() - dropped] >= '5';
    }
  }
  std::int64_t units = 0;
  for (char c : kept) {
    if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c - '0', &units))
      return std::nullopt;
  }
  for (long i = 0; i < shift; ++i) {
    if (units == 0) break;
    if (__builtin_mul_overflow(units, 10, &units)) return std::nullopt;
  }
  if (roundUp && __builtin_add_overflow(units, 1, &units)) return std::nullopt;
  // The magnitude is at most INT64_MAX, so the negation cannot overflow or produce the invalid
  // marker.
  return negative ? -units : units;
}

// Reads an optional sign and the digits of a decimal (thousands separators when
// `grouping`), leaving `at` after them. False when there is no digit or a group
// is malformed.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

// The digits are joined without the point and the exponent counts the decimals: "-1,234.5" gives
// negative, "12345" and -1. `out` must be fresh, as digits are appended. Reading stops at the
// first character that does not belong, which the caller checks.
bool ReadDecimal(std::string_view text, std::size_t& at, bool grouping, Decimal& out) {
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) out.negative = text[at++] == '-';
  std::size_t integerDigits = 0;
  std::size_t groupDigits = 0;
  bool grouped = false;
  while (at < text.size()) {
    const char c = text[at];
    if (IsDigit(c)) {
      out.digits += c;
      ++integerDigits;
      ++groupDigits;
      if (grouped && groupDigits > 3) return false;
    } else if (c == ',' && grouping) {
      // "1,234": the first group has 1 to 3 digits, every later one exactly 3.
      if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return false;
      grouped = true;
      groupDigits = 0;
    } else {
      break;
    }
    ++at;
  }
  if (grouped && groupDigits != 3) return false;
  std::size_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) {
      out.digits += text[at++];
      ++fractionDigits;
    }
  }
  out.exponent = -static_cast<long>(fractionDigits);
  return integerDigits + fractionDigits > 0;
}

std::int64_t Magnitude(std::int64_t units) { return units < 0 ? -units : units; }

}  // namespace

Money Money::FromDouble(double yuan) {
  if (!std::isfinite(yuan)) return Invalid();
  // Fast path for the usual stored amount: the double nearest to a whole number
  // of ten-thousandths with at most 15 digits. Any decimal of at most 15
  // significant digits survives the round trip through a double, so the slow
  // path below would read back exactly that number.
  const double scaled = yuan * static_cast<double>(kUnitsPerYuan);
  if (std::fabs(scaled) < 1e15) {
    // Below 1e15 the cast is in range. A half that is rounded down here fails the division back:
    // 1.00005 gives 10000 units, which is 1, and goes on to the slow path.
    const auto units = static_cast<std::int64_t>(std::nearbyint(scaled));
    if (static_cast<double>(units) / static_cast<double>(kUnitsPerYuan) == yuan) return FromUnits(units);
  }
  // Through 15 significant digits, so 0.1 (stored as 0.1000000000000000055...)
  // is 0.1 and 1.00005 (stored as 1.0000499999...) rounds as 1.00005.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", yuan);
  const std::string_view text(buf);
  std::size_t at = 0;
  Decimal decimal;
  if (!ReadDecimal(text, at, false, decimal) || at >= text.size() || (text[at] != 'e' && text[at] != 'E'))
    return Invalid();
  // The fraction digits gave -14, and the printed power is added to it. 1.00005 prints as
  // 1.00005000000000e+00, so the shift is -10, "10000" is kept and the cut 5 raises it to 10001.
  decimal.exponent += std::strtol(buf + at + 1, nullptr, 10);
  const auto units = DecimalToUnits(decimal.negative, decimal.digits, decimal.exponent);
  return units ? FromUnits(*units) : Invalid();
}

std::optional<Money> Money::Parse(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::size_t at = 0;
  Decimal decimal;
  if (!ReadDecimal(text, at, true, decimal) || at != text.size()) return std::nullopt;
  const auto units = DecimalToUnits(decimal.negative, decimal.digits, decimal.exponent);
  if (!units) return std::nullopt;
  return FromUnits(*units);
}

double Money::ToDouble() const {
  if (!IsValid()) return std::nan("");
  return static_cast<double>(units_) / static_cast<double>(kUnitsPerYuan);
}

std::string Money::ToText() const {
  if (!IsValid()) return {};
  const std::int64_t magnitude = Magnitude(units_);
  std::string text = (units_ < 0 ? "-" : "") + std::to_string(magnitude / kUnitsPerYuan);
  std::int64_t fraction = magnitude % kUnitsPerYuan;
  if (fraction != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(fraction));
    std::string_view shown(digits);
    text += '.';
    text += shown.substr(0, shown.find_last_not_of('0') + 1);
  }
  return text;
}

Money Money::RoundTo(Money step) const {
  if (!IsValid() || !step.IsValid() || step.units_ <= 0) return Invalid();
  std::int64_t whole = units_ / step.units_;
  const std::int64_t rest = Magnitude(units_ % step.units_);
  // Compares the rest with its complement instead of doubling it, which could overflow. Division
  // truncates toward zero, so a half moves away from it: with step 100, -12350 gives -123 and rest
  // 50, then -124.
  if (rest >= step.units_ - rest) whole += units_ < 0 ? -1 : 1;
  std::int64_t units;
  if (__builtin_mul_overflow(whole, step.units_, &units)) return Invalid();
  return FromUnits(units);
}

Money Money::MultiplyByRatio(double ratio, Money step) const {
  if (!IsValid() || !std::isfinite(ratio) || !step.IsValid() || step.units_ <= 0) return Invalid();
  // Counting in steps keeps it to one rounding: 1 yuan × 0.145 to the cent is 14.5 steps, which
  // becomes 15 cents.
  long double steps = static_cast<long double>(units_) * ratio / step.units_;
  if (std::fabs(steps) >= 9.3e18L) return Invalid();
  if (std::fabs(steps) < 1e15L) {
    // Through 15 significant digits, so 1 × 0.145 (stored as 0.14499999...) gives 0.145.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.15Lg", steps);
    steps = std::strtold(buf, nullptr);
  }
  const long double whole = std::round(steps);  // halves away from zero
  if (std::fabs(whole) >= 9.2e18L) return Invalid();
  std::int64_t units;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(whole), step.units_, &units)) return Invalid();
  return FromUnits(units);
}

Money Money::operator-() const { return IsValid() ? FromUnits(-units_) : Invalid(); }

Money& Money::operator+=(Money other) {
  // On overflow the wrapped result is overwritten by the marker. A sum that reaches INT64_MIN
  // without overflow is the marker already.
  if (!IsValid() || !other.IsValid() || __builtin_add_overflow(units_, other.units_, &units_)) units_ = kInvalidUnits;
  return *this;
}

Money& Money::operator-=(Money other) {
  if (!IsValid() || !other.IsValid() || __builtin_sub_overflow(units_, other.units_, &units_)) units_ = kInvalidUnits;
  return *this;
}

Money Sum(const std::vector<Money>& amounts) {
  Money sum;
  for (Money amount : amounts) sum += amount;
  return sum;
}

void AdjustAllocationDifference(std::vector<Money>& shares, Money total) {
  if (shares.empty() || !total.IsValid()) return;
  const bool mirrored = total < Money();
  // Changes are made on a copy, so a failure on the way leaves `shares` as they were.
  std::vector<Money> work = shares;
  if (mirrored) {
    for (Money& share : work) share = -share;
    total = -total;
  }
  // Three shares of 0.33 for a total of 1.00 give an excess of -0.01, so the first becomes 0.34.
  // An invalid share makes the excess invalid too.
  const Money excess = Sum(work) - total;
  if (!excess.IsValid()) return;
  if (excess == Money()) return;
  bool placed = false;
  for (Money& share : work) {
    const Money adjusted = share - excess;
    if (adjusted.IsValid() && adjusted > Money()) {
      share = adjusted;
      placed = true;
      break;
    }
  }
  if (!placed) {
    Money left = excess;
    // Three shares of 0.01 for a total of 0.01 are 0.02 too much, so the first two go to 0. A
    // negative excess skips this and lands on the first share.
    if (excess > Money()) {
      for (Money& share : work) {
        if (left == Money()) break;
        if (share <= Money()) continue;
        const Money taken = share < left ? share : left;
        share -= taken;
        left -= taken;
      }
    }
    work.front() -= left;
  }
  if (mirrored)
    for (Money& share : work) share = -share;
  if (Sum(work).IsValid()) shares = std::move(work);
}

std::vector<Money> Allocate(Money total, const std::vector<double>& weights, Money step, double weightTotal) {
  if (weights.empty()) return {};
  double base = weightTotal;
  // When the weights add up to 0 too, the shares start at 0 and the adjustment puts the whole
  // total on the first.
  if (base == 0)
    for (double weight : weights) base += weight;
  std::vector<Money> shares;
  shares.reserve(weights.size());
  for (double weight : weights) shares.push_back(base == 0 ? Money() : total.MultiplyByRatio(weight / base, step));
  for (const Money& share : shares)
    if (!share.IsValid() || !total.IsValid()) return std::vector<Money>(weights.size(), Money::Invalid());
  // Weights short of `weightTotal` also end at the total: 30 and 30 out of 100 for 100 yuan become
  // 70 and 30.
  AdjustAllocationDifference(shares, total);
  return shares;
}

bool FitsStoredAmount(Money amount) {
  return amount.IsValid() && amount <= kLargestStoredAmount && amount >= -kLargestStoredAmount;
}

namespace {

std::string FenText(Money amount, bool grouped) {
  const Money rounded = amount.RoundToCents();
  if (!rounded.IsValid()) return {};
  // Rounding left a multiple of 100 units, so this division is exact. The sign below comes from
  // the rounded amount: -0.0049 shows as "0.00", not "-0.00".
  const std::int64_t fen = Magnitude(rounded.Units()) / 100;
  std::string yuan = std::to_string(fen / 100);
  // Works from the right, so an inserted comma does not move the places still to come: 1000000
  // gets one at 4, then at 1.
  if (grouped)
    for (auto at = static_cast<std::ptrdiff_t>(yuan.size()) - 3; at > 0; at -= 3) yuan.insert(at, ",");
  char decimals[4];
  std::snprintf(decimals, sizeof decimals, "%02lld", static_cast<long long>(fen % 100));
  return (rounded.Units() < 0 ? "-" : "") + yuan + "." + decimals;
}

}  // namespace

std::string CentsText(Money amount) { return FenText(amount, false); }

std::string GroupedCentsText(Money amount) { return FenText(amount, true); }

std::optional<Money> ParseFenAmount(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return Money{};
  const std::optional<Money> typed = Money::Parse(text);
  if (!typed) return std::nullopt;
  // Parse rounds beyond the fourth decimal, and the third and fourth are below a fen.
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    // The blank is in the set because `text` still has its trailing spaces: "1.500 " passes,
    // "1.505" does not.
    if (fraction.find_first_not_of("0 ", std::min<std::size_t>(2, fraction.size())) != std::string_view::npos)
      return std::nullopt;
  }
  return typed;
}

}  // namespace core
