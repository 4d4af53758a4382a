#pragma once
// A calendar date and time of day, without time zone (the program works in
// local civil time). All-zero is the empty value: "no date".
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct DateTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  bool IsEmpty() const { return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0; }
  // A real calendar date (year 1..9999) and a real time of day.
  bool IsValid() const;
  auto operator<=>(const DateTime&) const = default;
};

// Builds a date-time; an impossible combination (30 February, hour 24) gives the empty value.
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The local date and time now.
DateTime CurrentTime();

// Parses the text forms the program writes and users type:
//   "2024年3月5日", "2024-03-05", "2024/3/5", "2024.3.5", each optionally followed by
//   a time "8:05", "08:05:09" or "8时5分9秒" (after a space, or directly after 日).
// Surrounding blanks are ignored. An unreadable or impossible text gives the empty value.
DateTime ToDateTime(std::string_view text);

// A date typed into a date box or a date cell: the date forms ToDateTime reads
// ("2024-03-05", "2024/3/5", "2024.3.5", "2024年3月5日") or eight digits
// ("20240305"), blanks around it allowed, no time of day. The year is typed
// with four digits ("85-3-20" and "1.2.3" are none, never the years 85 and 1).
// An unreadable or impossible text gives the empty value, never a date near it.
DateTime ReadTypedDate(std::string_view text);

// The year, month and day a text in one of those forms names, whether or not they make a
// real date: "1985-02-30" gives 1985, 2 and 30, where ReadTypedDate gives none. The empty
// value for a text in no such form ("abc", "1985-02", a time of day, a short year).
DateTime TypedDateFields(std::string_view text);

// Why a date box or cell named `what` cannot take `text`: "" when it reads as a
// date (or is blank and `blankAllowed`), "请填写<what>" when it is blank, else a
// message naming both (and, for a year of fewer than four digits, the year).
std::string TypedDateRefusal(std::string_view what, std::string_view text, bool blankAllowed = false);

// Text forms of a date-time, numbered as the form runtime numbers them.
enum class DateTimeFormat {
  kGeneral = 0,    // "2024-03-05 08:05:09", the standard form
  kLongDate = 1,   // "2024年3月5日"
  kShortDate = 2,  // "2024-03-05"
  kLongTime = 3,   // "08:05:09"
  kShortTime = 4,  // "08:05"
};

// The value in the given form (every form reads back with ToDateTime except the
// two times alone). Empty for the empty value.
std::string DateTimeToText(const DateTime& value, DateTimeFormat format = DateTimeFormat::kGeneral);
// The date alone: "2024-03-05" (DateTimeFormat::kShortDate).
std::string DateToText(const DateTime& value);

int YearOf(const DateTime& value);
int MonthOf(const DateTime& value);
int DayOf(const DateTime& value);

// The same day at 00:00:00.
DateTime DateOnly(const DateTime& value);

// Whole days from a to b (b later gives a positive count); time of day is ignored.
std::int64_t DaysBetween(const DateTime& a, const DateTime& b);

// Calendar arithmetic. Adding months keeps the day where it exists and otherwise
// takes the month's last day (31 January + 1 month = 28 or 29 February).
DateTime AddDays(const DateTime& value, std::int64_t days);
DateTime AddMonths(const DateTime& value, int months);
DateTime AddYears(const DateTime& value, int years);

// Seconds since 0001-01-01 00:00:00, a compact form for storing a date-time;
// the empty value is -1. FromSerialSeconds(-1) (and any negative count) is empty.
std::int64_t ToSerialSeconds(const DateTime& value);
DateTime FromSerialSeconds(std::int64_t seconds);

}  // namespace platform
