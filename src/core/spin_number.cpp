/*
 * Computes the number box's next text from its present one.
 */
#include "spin_number.h"

#include "platform/table/record.h"
#include "platform/text/number_text.h"

namespace core {

std::string SpinNumberText(std::string_view text, double step, int maximum) {
  double value = platform::ToNumber(text);
  if (value <= platform::kNumberTolerance) value = 1;
  value += step;
  // At the maximum it stops, not wraps: 12 stepped by 1 with maximum 12 stays 12.
  if (maximum != 0 && value >= maximum - platform::kNumberTolerance) return platform::ToText(maximum);
  return platform::ToText(value);
}

}  // namespace core
