// Years, months and counts typed into boxes: whole numbers within their range,
// and which box a refusal names.
#include "core/typed_period.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TypedPeriod, AWholeNumberWithinItsRangeOrNone) {
  const struct {
    const char* text;
    std::optional<int> month;  // read as a month, 1..12
  } cases[] = {
      {"5", 5},
      {" 12 ", 12},
      {"012", 12},
      {"0", std::nullopt},
      {"13", std::nullopt},
      {"abc", std::nullopt},
      {"5a", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"5.0", std::nullopt},
      {"1e1", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ReadTypedMonth(c.text), c.month) << c.text;
  EXPECT_EQ(core::ReadTypedYear("2026"), 2026);
  EXPECT_EQ(core::ReadTypedYear("10000"), std::nullopt);
  EXPECT_EQ(core::ReadTypedWholeNumber("0", 1, 99), std::nullopt);
}

// A count typed into a box: a whole number within its range, or a message
// naming the box and the text ("1,234" is no count: a count has no separators).
TEST(TypedPeriod, ACountIsAWholeNumberOrItsRefusalNamesTheText) {
  const struct {
    const char* text;
    const char* refusal;  // "" the count is read
  } cases[] = {
      {"12", ""},
      {" 7 ", ""},
      {"0", ""},
      {"", "请填写张数"},
      {"abc", "张数应为0至999的整数：abc"},
      {"1,234", "张数应为0至999的整数：1,234"},
      {"-5", "张数应为0至999的整数：-5"},
      {"1.5", "张数应为0至999的整数：1.5"},
      {"1000", "张数应为0至999的整数：1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::WholeNumberRefusal("张数", c.text, 0, 999), c.refusal) << c.text;
}

TEST(TypedPeriod, ADayIsADayOfItsMonth) {
  EXPECT_EQ(core::ReadTypedDay("29", 2024, 2), 29);
  EXPECT_EQ(core::ReadTypedDay("29", 2023, 2), std::nullopt);
  EXPECT_EQ(core::ReadTypedDay("31", 2023, 4), std::nullopt);
  EXPECT_EQ(core::ReadTypedDay("31", 2023, 12), 31);
  EXPECT_EQ(core::ReadTypedDay("0", 2023, 12), std::nullopt);
  EXPECT_EQ(core::ReadTypedDay("abc", 2023, 12), std::nullopt);
}

TEST(TypedPeriod, TheRefusalNamesTheYearFirstThenAMonth) {
  EXPECT_EQ(core::PeriodBoxesRefusal("2026", {"5", "12"}), "");
  EXPECT_EQ(core::PeriodBoxesRefusal("abc", {"abc"}), core::kWrongYearMessage);
  EXPECT_EQ(core::PeriodBoxesRefusal("2026", {"5", "abc"}), core::kWrongMonthMessage);
  EXPECT_EQ(core::PeriodBoxesRefusal("2026", {"0"}), "会计月份填写错误");
}

}  // namespace
