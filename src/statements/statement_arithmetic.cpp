/*
 * Picks the arithmetic by the sign, money for sums and plain doubles for products, and lets each
 * result leave through one finite check.
 */
#include "statements/statement_arithmetic.h"

#include <cmath>

#include "core/money.h"
#include "platform/text/number_text.h"

namespace statements {

std::optional<double> JoinBySign(double running, const std::string& sign, double value, Products products) {
  double result = 0;
  if (sign == "+" || sign == "-") {
    // Amounts add as Money; an invalid sum gives NaN and so 0 below.
    const core::Money a = core::Money::FromDouble(running), b = core::Money::FromDouble(value);
    result = (sign == "+" ? a + b : a - b).ToDouble();
  } else if (sign == kTimes || sign == "/") {
    result = sign == kTimes ? running * value : (value == 0 ? 0 : running / value);
    // 10 / 3 goes on as 3.33 when rounding is asked for, otherwise unrounded.
    if (products == Products::RoundedToCents) result = platform::RoundNumber(result, 2);
  } else {
    return std::nullopt;
  }
  return std::isfinite(result) ? result : 0.0;
}

}  // namespace statements
