#pragma once
// Numbers as the program shows and reads them in boxes, cells and settings:
// plain digits, a "." for decimals, no thousands separators.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The number at the start of a text, after leading blanks: an optional sign,
// digits, an optional fraction and exponent ("12.5元" gives 12.5, "1e3" 1000).
// A text with no number at its start (empty, "abc", "-") gives 0.
double ToNumber(std::string_view text);

// Checked reading of numbers from outside files (grid files, report templates,
// settings): the whole text must be the number, nothing before or after it, and
// the value must lie in [low, high]; otherwise false and `value` is untouched.
// The range is checked before any conversion, so a huge number is refused rather
// than overflowing.
// ParseInteger: an optional sign and decimal digits ("42", "-7", "+3").
bool ParseInteger(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value);
bool ParseInteger(std::string_view text, int low, int high, int& value);
// ParseDecimal: an optional sign, digits with an optional fraction, an optional
// exponent ("2.5", "-.5", "1e3"); no "inf", "nan" or hexadecimal.
bool ParseDecimal(std::string_view text, double low, double high, double& value);

// A number as text: the shortest decimal that reads back as the same value,
// plain digits (no exponent, no thousands separators, no trailing zeros):
// "3", "-120", "99.8", "0.000001", "100000000000000000000". A sum of binary
// fractions shows what it is (0.1 + 0.2 gives "0.30000000000000004"): amounts
// are summed as core::Money, whose ToText prints the exact decimal. A value
// that is not a finite number prints as "0".
std::string ToText(double value);
// Single precision: the shortest text that reads back as the same float (99.8f
// prints "99.8").
std::string ToText(float value);
std::string ToText(std::int64_t value);
std::string ToText(int value);

// The sum of two numbers as their decimal texts add up: 0.1 + 0.2 gives 0.3,
// not the binary 0.30000000000000004. The double sum is rounded to the larger
// count of decimals the two have in their shortest text; beyond 15 decimals it
// is the plain double sum.
double AddExactly(double a, double b);

// Rounds to `places` decimals (0..15), halves away from zero, on the decimal value
// the number stands for: RoundNumber(2.675, 2) is 2.68, RoundNumber(-0.5, 0) is -1.
double RoundNumber(double value, int places);

}  // namespace platform
