/*
 * Turns the text of year, month, day and count boxes into numbers in range, or into the message
 * for the wrong box. The number readers all end in ReadTypedWholeNumber, while ReadDateBox relies
 * on the platform's date reader. Each refusal is decided by running the reader itself, so a
 * message and a value never contradict each other.
 */
#include "core/typed_period.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "platform/text/date_time.h"

namespace core {

std::optional<int> ReadTypedWholeNumber(std::string_view text, int low, int high) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Cuts the blanks on both sides: for " 12 " first is 1 and the last digit is at 2, so 2
  // characters remain. Blanks inside, as in "1 2", stay and fail the digit test.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // from_chars takes a leading minus: a count or a period is typed as digits only.
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too big for int sets error and leaves value at 0, which a range starting at 0 would
  // otherwise accept.
  if (error != std::errc() || stop != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::string WholeNumberRefusal(std::string_view what, std::string_view text, int low, int high) {
  if (ReadTypedWholeNumber(text, low, high)) return {};
  if (text.find_first_not_of(' ') == std::string_view::npos) return "请填写" + std::string(what);
  return std::string(what) + "应为" + std::to_string(low) + "至" + std::to_string(high) + "的整数：" +
         std::string(text);
}

std::optional<int> ReadTypedYear(std::string_view text) { return ReadTypedWholeNumber(text, 1, 9999); }
std::optional<int> ReadTypedMonth(std::string_view text) { return ReadTypedWholeNumber(text, 1, 12); }

std::optional<int> ReadTypedDay(std::string_view text, int year, int month) {
  int last = 31;
  // Counts down to the first day the calendar has: for February 2023, 31, 30 and 29 give empty
  // dates and 28 stays. With year 0 or month 13 no day is real, and last remains 31.
  for (int day = 31; day >= 28; --day)
    if (!platform::MakeDateTime(year, month, day).IsEmpty()) {
      last = day;
      break;
    }
  return ReadTypedWholeNumber(text, 1, last);
}

std::optional<YearMonth> YearMonth::Read(std::string_view year, std::string_view month) {
  const std::optional<int> y = ReadTypedYear(year);
  const std::optional<int> m = ReadTypedMonth(month);
  if (!y || !m) return std::nullopt;
  return YearMonth(*y, *m);
}

std::optional<YearMonth> YearMonth::Of(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  return YearMonth(year, month);
}

Reading<YearMonth> ReadPeriodBoxes(std::string_view year, std::string_view month) {
  const std::optional<int> y = ReadTypedYear(year);
  if (!y) return Reading<YearMonth>::Refused(kWrongYearMessage);
  const std::optional<int> m = ReadTypedMonth(month);
  if (!m) return Reading<YearMonth>::Refused(kWrongMonthMessage);
  // Of cannot come back empty here: the two readers above have already held the year and month to
  // its ranges.
  return *YearMonth::Of(*y, *m);
}

Reading<platform::DateTime> ReadDateBox(std::string_view what, std::string_view text) {
  const platform::DateTime date = platform::ReadTypedDate(text);
  if (date.IsEmpty()) return Reading<platform::DateTime>::Refused(platform::TypedDateRefusal(what, text));
  return date;
}

std::string PeriodBoxesRefusal(std::string_view year, std::initializer_list<std::string_view> months) {
  if (!ReadTypedYear(year)) return kWrongYearMessage;
  for (std::string_view month : months)
    if (!ReadTypedMonth(month)) return kWrongMonthMessage;
  return {};
}

}  // namespace core
