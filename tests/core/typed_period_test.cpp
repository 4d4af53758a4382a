// Years, months and counts typed into boxes: whole numbers within their range,
// and which box a refusal names.
#include "core/typed_period.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/typed_reading.h"
#include "platform/text/date_time.h"

namespace {

// Blanks around the number and leading zeros are accepted, but a sign, a decimal point or an
// exponent is not, even where the value would be whole: "5.0" and "1e1" give none. "99999999999"
// is too large for an int and must give none instead of a wrapped number.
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
  // 9999 is the highest year, as the last checks on YearMonth::Of also show.
  EXPECT_EQ(core::ReadTypedYear("10000"), std::nullopt);
  // A well-formed number still gives none when it lies below the lower bound.
  EXPECT_EQ(core::ReadTypedWholeNumber("0", 1, 99), std::nullopt);
}

// A count typed into a box: a whole number within its range, or a message
// naming the box and the text ("1,234" is no count: a count has no separators).
TEST(TypedPeriod, ACountIsAWholeNumberOrItsRefusalNamesTheText) {
  // An empty box gets a message of its own asking for the figure; the other refusals state the
  // range and quote the text. The bounds are inclusive at 0, and 1000 is the first number above
  // the range.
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

// The day is judged against the length of the given month in the given year, so 29 February is
// read for the leap year 2024 and refused for 2023.
TEST(TypedPeriod, ADayIsADayOfItsMonth) {
  EXPECT_EQ(core::ReadTypedDay("29", 2024, 2), 29);
  EXPECT_EQ(core::ReadTypedDay("29", 2023, 2), std::nullopt);
  EXPECT_EQ(core::ReadTypedDay("31", 2023, 4), std::nullopt);
  EXPECT_EQ(core::ReadTypedDay("31", 2023, 12), 31);
  EXPECT_EQ(core::ReadTypedDay("0", 2023, 12), std::nullopt);
  EXPECT_EQ(core::ReadTypedDay("abc", 2023, 12), std::nullopt);
}

// With both boxes wrong the year's message wins. The months are then judged as a list, and one bad
// entry refuses the period even after a good one.
TEST(TypedPeriod, TheRefusalNamesTheYearFirstThenAMonth) {
  EXPECT_EQ(core::PeriodBoxesRefusal("2026", {"5", "12"}), "");
  EXPECT_EQ(core::PeriodBoxesRefusal("abc", {"abc"}), core::kWrongYearMessage);
  EXPECT_EQ(core::PeriodBoxesRefusal("2026", {"5", "abc"}), core::kWrongMonthMessage);
  // The wording is spelled out here, so a change to the month message's text fails this check even
  // though the comparison with the constant above would still pass.
  EXPECT_EQ(core::PeriodBoxesRefusal("2026", {"0"}), "会计月份填写错误");
}

// A computation handed a period is handed values that were read: neither the
// boxes' texts nor unread numbers make one.
static_assert(!std::is_constructible_v<core::YearMonth, std::string, std::string>);
static_assert(!std::is_constructible_v<core::YearMonth, const char*, const char*>);
// Numbers have to go through Of, which can refuse them; a constructor would have no way to return
// none.
static_assert(!std::is_constructible_v<core::YearMonth, int, int>);

TEST(TypedPeriod, AYearAndMonthAreReadOrNone) {
  struct Case {
    const char *year, *month;
    // 0 can stand for none because year 0 is itself refused, as the row with "0" shows.
    int readYear, readMonth;  // 0: none
  };
  const Case cases[] = {{"2024", "5", 2024, 5}, {" 2024", "05 ", 2024, 5}, {"abc", "5", 0, 0},
                        {"2024", "abc", 0, 0},  {"2024", "13", 0, 0},      {"0", "5", 0, 0},
                        {"2024", "5.0", 0, 0},  {"", "5", 0, 0},           {"10000", "1", 0, 0}};
  for (const Case& c : cases) {
    const std::optional<core::YearMonth> read = core::YearMonth::Read(c.year, c.month);
    // Stops the test on a mismatch, so the values below are compared just where both sides agree
    // that a period was read.
    ASSERT_EQ(read.has_value(), c.readYear != 0) << c.year << "|" << c.month;
    if (read) {
      EXPECT_EQ(std::pair(read->Year(), read->Month()), std::pair(c.readYear, c.readMonth));
    }
  }
  EXPECT_TRUE(core::YearMonth::Of(9999, 12));
  EXPECT_FALSE(core::YearMonth::Of(2024, 0));
  EXPECT_FALSE(core::YearMonth::Of(0, 1));
}

// One call gives the period or the message that names the box, as the refusal does.
TEST(TypedPeriod, ThePeriodBoxesGiveTheValuesOrTheMessage) {
  struct Case {
    const char *year, *month;
    // Holds a value exactly where the refusal is empty: a reading carries either the period or the
    // message, not both.
    std::optional<std::pair<int, int>> read;
    const char* refusal;
  };
  const Case cases[] = {{"2024", "5", std::pair{2024, 5}, ""},
                        {" 2024", "05 ", std::pair{2024, 5}, ""},
                        {"abc", "abc", std::nullopt, core::kWrongYearMessage},
                        {"2024", "abc", std::nullopt, core::kWrongMonthMessage},
                        {"2024", "13", std::nullopt, core::kWrongMonthMessage},
                        {"", "5", std::nullopt, core::kWrongYearMessage}};
  for (const Case& c : cases) {
    const core::Reading<core::YearMonth> read = core::ReadPeriodBoxes(c.year, c.month);
    EXPECT_EQ(read ? std::optional(std::pair(read->Year(), read->Month())) : std::nullopt, c.read)
        << c.year << "|" << c.month;
    EXPECT_EQ(read.Refusal(), c.refusal) << c.year << "|" << c.month;
    // The two routes to a message must agree for the same boxes, so a window may use either one
    // without telling the user something different.
    EXPECT_EQ(read.Refusal(), core::PeriodBoxesRefusal(c.year, {c.month}));
  }
}

TEST(TypedPeriod, ADateBoxGivesTheDateOrNamesTheBox) {
  const core::Reading<platform::DateTime> date = core::ReadDateBox("开始时间", "2024-03-05");
  ASSERT_TRUE(date);
  EXPECT_EQ(*date, platform::MakeDateTime(2024, 3, 5));
  // These cover an empty box, text that is no date, a day February does not have, and a year of
  // two digits. None of them may be completed or moved to a nearby date.
  for (const char* text : {"", "abc", "2024-02-30", "24-3-5"}) {
    const core::Reading<platform::DateTime> none = core::ReadDateBox("开始时间", text);
    EXPECT_FALSE(none) << text;
    EXPECT_EQ(none.Refusal(), platform::TypedDateRefusal("开始时间", text)) << text;
  }
}

}  // namespace
