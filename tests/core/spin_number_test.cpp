/*
 * Checks the text SpinNumberText returns after one step: a start not above zero, or no number,
 * counts as 1 before the step is added, and a maximum above zero caps the result, so 12 plus 3
 * with maximum 12 stays 12.
 */
#include "core/spin_number.h"

#include <gtest/gtest.h>

namespace {

TEST(SpinNumberText, StepsWithTheLowerBoundBeforeAndTheMaximumAfter) {
  struct Case {
    const char* text;
    double step;
    int maximum;
    const char* expected;
  } cases[] = {
      {"5", 1, 0, "6"},        {"1", -1, 0, "0"},  // no lower bound after the step
      {"0", 1, 0, "2"},                            // not above zero: becomes 1 first
      {"", 1, 0, "2"},         {"abc", 1, 0, "2"},   {"-3", -1, 0, "0"},  {"31", 1, 31, "31"},
      {"30", 1, 31, "31"},     {"29", 1, 31, "30"},  {"12", 3, 12, "12"}, {"40", 1, 0, "41"},  // no maximum
      {"2024", -1, 0, "2023"}, {"7", 2.5, 0, "9.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::SpinNumberText(c.text, c.step, c.maximum), c.expected)
        << '"' << c.text << "\" " << c.step << " max " << c.maximum;
}

}  // namespace
