/*
 * Checks the reading, printing and arithmetic of dates, with the empty DateTime as the common sign
 * for "no date". Three readers differ in strictness: ToDateTime takes a date with or without a
 * time, ReadTypedDate takes a whole day with a four-figure year, and TypedDateFields checks the
 * form but not the calendar. TypedDateRefusal turns a failed reading into a message for the
 * operator. Texts made by DateTimeToText are fed back to ToDateTime to show that nothing is lost.
 */
#include "platform/text/date_time.h"

#include <gtest/gtest.h>

using platform::DateTime;
using platform::MakeDateTime;
using platform::ToDateTime;

// Blanks around the text are dropped and parts of the time that are not written become 0. The two
// separators of a date have to be the same, so "2024-03/05" fails, and nothing may follow the last
// part.
TEST(DateTime, ParsesTheWrittenForms) {
  struct Case {
    const char* text;
    DateTime expected;
  } cases[] = {
      {"2024年3月5日", {2024, 3, 5, 0, 0, 0}},
      {"2024年03月05日", {2024, 3, 5, 0, 0, 0}},
      {" 2024-03-05 ", {2024, 3, 5, 0, 0, 0}},
      {"2024/3/5", {2024, 3, 5, 0, 0, 0}},
      {"2024.3.5", {2024, 3, 5, 0, 0, 0}},
      {"2024-03-05 08:05:09", {2024, 3, 5, 8, 5, 9}},
      {"2024-03-05 8:05", {2024, 3, 5, 8, 5, 0}},
      {"2024年3月5日 23:59:59", {2024, 3, 5, 23, 59, 59}},
      {"2024年3月5日8时5分9秒", {2024, 3, 5, 8, 5, 9}},
      {"2024年2月29日", {2024, 2, 29, 0, 0, 0}},
      // Unreadable or impossible texts give the empty value.
      {"", {}},
      {"年月日", {}},
      {"2024年月5日", {}},    // a field left empty, as a short travel header makes it
      {"2023年2月29日", {}},  // not a leap year
      {"2024-13-01", {}},
      {"2024-03-05 24:00", {}},
      {"2024-03/05", {}},
      {"2024-03-05 8:05 extra", {}},
      {"x2024-03-05", {}},
      {"20240-03-05", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToDateTime(c.text), c.expected) << c.text;
}

// A date typed into a box or a cell is the date typed or none: never the month
// and day swapped, a day carried over into the next month, or today.
TEST(DateTime, ATypedDateIsTheDateTypedOrNone) {
  const DateTime march20 = MakeDateTime(1985, 3, 20);
  // Eight figures without separators are split 4, 2, 2, so 19850320 is read but seven or nine
  // figures are not. The year needs four figures as typed: "0985-03-20" is the year 985, while
  // "985-03-20" gives nothing.
  struct Case {
    const char* text;
    DateTime expected;
  } cases[] = {
      {"1985-03-20", march20},
      {"1985/3/20", march20},
      {"1985.03.20", march20},
      {"19850320", march20},
      {" 19850320 ", march20},
      {"1985年3月20日", march20},
      {"1985-03-20 10:30", {}},  // a day, not a moment
      {"1985-02-30", {}},
      {"19850230", {}},
      {"1985-13-01", {}},
      {"abc", {}},
      {"", {}},
      {"1985-03", {}},
      {"1985032", {}},
      {"198503200", {}},
      {"1985-03/20", {}},
      {"20-03-1985", {}},
      // A year is typed whole: a short one is no year the operator meant.
      {"85-3-20", {}},
      {"85/03/20", {}},
      {"85年3月20日", {}},
      {"1.2.3", {}},
      {"985-03-20", {}},
      {"0985-03-20", MakeDateTime(985, 3, 20)},
      {"1985.3.20", march20},
      {"1985..3.20", {}},
      {"9999-12-31", MakeDateTime(9999, 12, 31)},
      {"0000-01-01", {}},
      {"10000-01-01", {}},
      {"1985-00-20", {}},
      {"1985-03-00", {}},
      {"1985-03-32", {}},
      {"2024-02-29", MakeDateTime(2024, 2, 29)},
      {"2023-02-29", {}},
      {"20240229", MakeDateTime(2024, 2, 29)},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ReadTypedDate(c.text), c.expected) << c.text;
}

// What a text in a typed date's form names, a day the calendar lacks too; nothing for a text in
// another form, never the fields of a date near it.
TEST(DateTime, ATypedDatesFieldsAreTheFiguresTyped) {
  // The expected values are filled in field by field because MakeDateTime gives the empty value
  // for a day the calendar lacks. 1985-02-30 therefore stays visible as 1985, 2, 30 here, where
  // ReadTypedDate gives nothing.
  struct Case {
    const char* text;
    DateTime expected;
  } cases[] = {
      {"1985-02-30", {1985, 2, 30, 0, 0, 0}},
      {"19850230", {1985, 2, 30, 0, 0, 0}},
      {"1985年2月30日", {1985, 2, 30, 0, 0, 0}},
      {" 1985/13/01 ", {1985, 13, 1, 0, 0, 0}},
      {"1985-03-20", MakeDateTime(1985, 3, 20)},
      {"1985-02-3", MakeDateTime(1985, 2, 3)},
      {"1985-02-", {}},
      {"1985-02", {}},
      {"1985-02-30x", {}},
      {"1985-02-30 10:30", {}},
      {"85-2-30", {}},
      {"abc", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::TypedDateFields(c.text), c.expected) << c.text;
}

TEST(DateTime, ARefusedDateNamesTheBoxAndTheText) {
  // An empty message means that the date is accepted.
  EXPECT_EQ(platform::TypedDateRefusal("出差日期", "1985/3/20"), "");
  EXPECT_EQ(platform::TypedDateRefusal("出差日期", "abc"), "出差日期不是日期：“abc”，请按“2024-03-05”的样式填写");
  // A blank box asks for the date to be filled in, instead of calling the blank a wrong date.
  EXPECT_EQ(platform::TypedDateRefusal("出差日期", " "), "请填写出差日期");
  // A short year gets its own message, since the rest of the text is in order.
  EXPECT_EQ(platform::TypedDateRefusal("出差日期", "85-3-20"),
            "出差日期的年份应写足四位：“85-3-20”，请按“2024-03-05”的样式填写");
  // The third argument lets the field stay blank; without it the same text is refused above.
  EXPECT_EQ(platform::TypedDateRefusal("出生年月", " ", true), "") << "a blank field left blank";
}

TEST(DateTime, TextFormReadsBack) {
  // A year below 1000 shows the padding: 987 has to print as 0987 to keep the year at four
  // figures.
  DateTime v = MakeDateTime(987, 1, 2, 3, 4, 5);
  EXPECT_EQ(platform::DateTimeToText(v), "0987-01-02 03:04:05");
  EXPECT_EQ(ToDateTime(platform::DateTimeToText(v)), v);
  EXPECT_EQ(platform::DateToText(v), "0987-01-02");
  EXPECT_EQ(platform::DateTimeToText(DateTime{}), "");
  using F = platform::DateTimeFormat;
  DateTime t = MakeDateTime(2024, 3, 5, 8, 5, 9);
  EXPECT_EQ(platform::DateTimeToText(t, F::kLongDate), "2024年3月5日");
  EXPECT_EQ(platform::DateTimeToText(t, F::kShortDate), "2024-03-05");
  EXPECT_EQ(platform::DateTimeToText(t, F::kLongTime), "08:05:09");
  EXPECT_EQ(platform::DateTimeToText(t, F::kShortTime), "08:05");
  // The general form alone carries the time, so the two date forms read back as midnight of the
  // same day. The time forms hold no date and are left out.
  for (F f : {F::kGeneral, F::kLongDate, F::kShortDate})
    EXPECT_EQ(ToDateTime(platform::DateTimeToText(t, f)), f == F::kGeneral ? t : platform::DateOnly(t));
  // Taken once and kept, since a second call could fall into the next second. Reading it back
  // unchanged shows that it holds nothing finer than the text can carry.
  DateTime now = platform::CurrentTime();
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(ToDateTime(platform::DateTimeToText(now)), now);
}

TEST(DateTime, CalendarArithmetic) {
  // A day the target month lacks becomes that month's last day, and the time of day is kept.
  EXPECT_EQ(platform::AddMonths(MakeDateTime(2024, 1, 31, 9), 1), MakeDateTime(2024, 2, 29, 9));
  EXPECT_EQ(platform::AddMonths(MakeDateTime(2023, 1, 31), 1), MakeDateTime(2023, 2, 28));
  // 15 months back are one year to March 2023 and three months more to December 2022.
  EXPECT_EQ(platform::AddMonths(MakeDateTime(2024, 3, 15), -15), MakeDateTime(2022, 12, 15));
  EXPECT_EQ(platform::AddYears(MakeDateTime(2024, 2, 29), -1), MakeDateTime(2023, 2, 28));
  EXPECT_EQ(platform::AddDays(MakeDateTime(2023, 12, 31, 23, 59, 59), 1), MakeDateTime(2024, 1, 1, 23, 59, 59));
  EXPECT_EQ(platform::AddDays(MakeDateTime(2024, 3, 1), -1), MakeDateTime(2024, 2, 29));
  // Calendar days are counted, not spans of 24 hours: 365 days and 2 hours lie between these
  // moments, yet the dates are 366 days apart.
  EXPECT_EQ(platform::DaysBetween(MakeDateTime(2024, 1, 1, 23), MakeDateTime(2025, 1, 1, 1)), 366);
  EXPECT_EQ(platform::DaysBetween(MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 1)), -4);
  EXPECT_EQ(platform::DateOnly(MakeDateTime(2024, 3, 5, 8, 5, 9)), MakeDateTime(2024, 3, 5));
  EXPECT_TRUE(MakeDateTime(2024, 3, 5) < MakeDateTime(2024, 3, 5, 0, 0, 1));
  EXPECT_TRUE(MakeDateTime(2100, 2, 29).IsEmpty());  // century, not leap
  EXPECT_FALSE(MakeDateTime(2000, 2, 29).IsEmpty());
}

TEST(DateTime, SerialSecondsRoundTrip) {
  // Seconds are counted from the first moment of year 1. That moment is 0, so the empty value
  // needs -1 to stay distinct from it.
  EXPECT_EQ(platform::ToSerialSeconds(MakeDateTime(1, 1, 1)), 0);
  EXPECT_EQ(platform::ToSerialSeconds(DateTime{}), -1);
  EXPECT_TRUE(platform::FromSerialSeconds(-1).IsEmpty());
  for (DateTime v : {MakeDateTime(1, 1, 1, 0, 0, 1), MakeDateTime(1970, 1, 1), MakeDateTime(2024, 2, 29, 12, 30, 45),
                     MakeDateTime(9999, 12, 31, 23, 59, 59)}) {
    EXPECT_EQ(platform::FromSerialSeconds(platform::ToSerialSeconds(v)), v) << platform::DateTimeToText(v);
  }
  // 2024 is a leap year: the 29th, the 1st and the 2nd make three days.
  EXPECT_EQ(platform::ToSerialSeconds(MakeDateTime(2024, 3, 2)) - platform::ToSerialSeconds(MakeDateTime(2024, 2, 28)),
            3 * 86400);
  // One second past the last moment of year 9999 gives the empty value, not year 10000.
  EXPECT_TRUE(
      platform::FromSerialSeconds(platform::ToSerialSeconds(MakeDateTime(9999, 12, 31, 23, 59, 59)) + 1).IsEmpty());
}
