#pragma once
// Years, months and counts typed into a window's boxes: a whole number within
// its range, or the message that says which box is wrong. Every window that
// takes a period reads it here, so "abc", "13" or "0" is told, never taken as
// 0 or as the month before.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/typed_reading.h"
#include "platform/text/date_time.h"

namespace core {

inline constexpr const char* kWrongYearMessage = "会计年度填写错误";
inline constexpr const char* kWrongMonthMessage = "会计月份填写错误";
inline constexpr const char* kWrongDayMessage = "日期填写错误";

// Digits only, blanks around them allowed, within low..high; none otherwise
// (empty, a sign, a fraction, letters, beyond the range).
std::optional<int> ReadTypedWholeNumber(std::string_view text, int low, int high);

// Why `text` typed into what `what` names is no count low..high: "" when it is
// one, "请填写<what>" when it is blank, else "<what>应为<low>至<high>的整数：<text>"
// ("1.5", "-5", "1,234" beyond the range or with a separator, "abc").
std::string WholeNumberRefusal(std::string_view what, std::string_view text, int low, int high);

// A year 1..9999 and a month 1..12.
std::optional<int> ReadTypedYear(std::string_view text);
std::optional<int> ReadTypedMonth(std::string_view text);

// A day of that month (1..28 up to 1..31); of any month (1..31) when the year
// or the month is no real one.
std::optional<int> ReadTypedDay(std::string_view text, int year, int month);

// A year 1..9999 and a month 1..12 that were read: made only from the boxes
// through the readers above or from whole numbers in range, so a computation
// handed one is never handed a text to read again.
class YearMonth {
 public:
  static std::optional<YearMonth> Read(std::string_view year, std::string_view month);
  static std::optional<YearMonth> Of(int year, int month);
  int Year() const { return year_; }
  int Month() const { return month_; }

 private:
  YearMonth(int year, int month) : year_(year), month_(month) {}
  int year_;
  int month_;
};

// The year and month boxes read, or why not: kWrongYearMessage for the year,
// else kWrongMonthMessage.
Reading<YearMonth> ReadPeriodBoxes(std::string_view year, std::string_view month);

// A date typed into a date box named `what` (platform::ReadTypedDate), or why
// not (platform::TypedDateRefusal: blank is refused).
Reading<platform::DateTime> ReadDateBox(std::string_view what, std::string_view text);

// Why a year and the months typed with it are refused: kWrongYearMessage for the
// year, else kWrongMonthMessage for the first month that is none; "" when all are
// read.
std::string PeriodBoxesRefusal(std::string_view year, std::initializer_list<std::string_view> months);

}  // namespace core
