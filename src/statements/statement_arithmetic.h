#pragma once
// How the statement formulas join values: "+" and "-" add as amounts
// (core::Money: 0.1 + 0.2 is 0.3), "×" (U+00D7, not the letter x) and "/" multiply and
// divide, a division by zero gives 0 and never a crash or "inf".
#include <optional>
#include <string>

namespace statements {

inline constexpr const char* kTimes = "×";

enum class Products { AsComputed, RoundedToCents };

// `running` joined with `value` by `sign`; none for a sign that is none of the
// four. Products and quotients are rounded to two places (halves away from
// zero) when asked; a result that is not a finite number is 0.
std::optional<double> JoinBySign(double running, const std::string& sign, double value, Products products);

}  // namespace statements
