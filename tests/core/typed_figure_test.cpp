// Sizes typed into boxes (margins, paper sizes): a figure read as amounts are,
// within its range, or a message naming the box and the text.
#include "core/typed_figure.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedFigure, AFigureWithinItsRangeOrARefusalNamingTheText) {
  const struct {
    const char* text;
    double figure;  // as read, when the refusal is ""
    const char* refusal;
  } cases[] = {
      {"19.05", 19.05, ""},
      {" 20 ", 20, ""},
      {"0", 0, ""},
      {"1,000", 1000, ""},  // a figure may be grouped
      {"abc", 0, "左边距应为0至1000之间的数：abc"},
      {"", 0, "请填写左边距"},
      {"-5", 0, "左边距应为0至1000之间的数：-5"},
      {"1,234", 0, "左边距应为0至1000之间的数：1,234"},
      {"1.005", 0, "左边距应为0至1000之间的数：1.005"},
      {"1e2", 0, "左边距应为0至1000之间的数：1e2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::FigureRefusal("左边距", c.text, 0, 1000), c.refusal) << c.text;
    if (*c.refusal == '\0') {
      EXPECT_EQ(core::ReadTypedFigure(c.text, 0, 1000), c.figure) << c.text;
    }
  }
}

}  // namespace
