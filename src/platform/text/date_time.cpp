/*
 * Reads, writes and calculates with calendar dates. Text is split into numbers and the separators
 * before them, matched against the accepted forms, and only then checked against the calendar, so
 * callers can get either the raw fields or a checked date. Arithmetic on days and seconds goes
 * through a day number counted from 1970-01-01, while months are counted directly. Nearly every
 * path ends in IsValid, and a result that fails it becomes the empty value.
 */
#include "platform/text/date_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform {
namespace {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table, so it must be 1..12 before the call; IsValid tests it first and
// relies on && to stop there.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, so January and February belong to the year before and a
  // leap day comes last, where it shifts no other month.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are moved down first to land in the right
  // 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. 2024-03-05 has doy 4, era 5 and yoe 24, so doe is 24 *
  // 365 + 6 + 4 = 8770 and the result is 5 * 146097 + 8770 - 719468 = 19787.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: it finds the era, the year in it, then the March-based month and
// day, and moves January and February back into the following calendar year.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days gathered so far, so that dividing by 365 gives the year of the era
  // even on its last day.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

const std::int64_t kDaysTo0001 = DaysFromCivil(1, 1, 1);

std::int64_t DayNumber(const DateTime& v) { return DaysFromCivil(v.year, v.month, v.day); }

// Replaces only the date and keeps the time of day. A day outside the years 1..9999 gives the
// empty value.
DateTime FromDayNumber(std::int64_t days, const DateTime& timeOfDay) {
  DateTime r = timeOfDay;
  CivilFromDays(days, r.year, r.month, r.day);
  return r.IsValid() ? r : DateTime{};
}

// Splits the text into runs of ASCII digits, remembering what separated them.
struct Token {
  int value;
  std::string before;  // the non-digit text in front of the number (blanks removed)
};

// "2024年3月5日" gives 2024 after "", 3 after "年" and 5 after "月", with "日" left in `tail`. Blanks
// are dropped from separators, so they never count in the matching.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& tail) {
  std::string sep;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      long v = 0;
      std::size_t digits = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // A run of five or more digits refuses the whole text, which also keeps the value small.
        // Eight-digit dates therefore need their own branch in TypedDateFields.
        if (++digits > 4) return false;
        v = v * 10 + (text[i] - '0');
        ++i;
      }
      tokens.push_back({static_cast<int>(v), sep});
      sep.clear();
    } else {
      if (c != ' ' && c != '\t') sep.push_back(c);
      ++i;
    }
  }
  tail = sep;
  return true;
}

}  // namespace

bool DateTime::IsValid() const {
  // The month is checked before DaysInMonth uses it.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  DateTime r{year, month, day, hour, minute, second};
  return r.IsValid() ? r : DateTime{};
}

DateTime CurrentTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

namespace {

// The fields of a date (and time) text in one of the written forms, not yet checked against the
// calendar; the empty value for a text in no such form.
DateTime DateTimeFields(std::string_view text) {
  std::vector<Token> t;
  std::string tail;
  if (!Tokenize(text, t, tail)) return {};
  // Three numbers are a date alone, five add hour and minute, six add the second.
  if (t.size() != 3 && t.size() != 5 && t.size() != 6) return {};
  if (!t[0].before.empty()) return {};
  // Date part: 年 月 日, or one of - / . used twice.
  const bool chinese = t[1].before == "年" && t[2].before == "月";
  const bool punct = (t[1].before == "-" || t[1].before == "/" || t[1].before == ".") && t[2].before == t[1].before;
  if (!chinese && !punct) return {};
  // What follows the day stands before the hour when there is a time, otherwise at the end of the
  // text.
  std::string dateEnd = t.size() > 3 ? t[3].before : tail;
  // 日 may be left out, but after a punctuated date nothing except blanks may follow the day.
  if (chinese ? dateEnd != "日" && dateEnd != "" : !dateEnd.empty()) return {};
  DateTime r{t[0].value, t[1].value, t[2].value, 0, 0, 0};
  if (t.size() > 3) {
    // Time part: h:m[:s] or h时m分[s秒]; the text after 日 was checked above.
    const bool colon = t[4].before == ":" && (t.size() == 5 || t[5].before == ":");
    const bool hanzi = t[4].before == "时" && (t.size() == 5 || t[5].before == "分");
    if (!colon && !hanzi) return {};
    // The last unit has no number after it, so it is found in `tail`: "8时5分" must end in 分,
    // "8时5分9秒" in 秒, and a colon time in nothing.
    const std::string expectedTail = !hanzi ? "" : (t.size() == 5 ? "分" : "秒");
    if (tail != expectedTail) return {};
    r.hour = t[3].value;
    r.minute = t[4].value;
    r.second = t.size() == 6 ? t[5].value : 0;
  }
  return r;
}

std::string_view TrimmedDate(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A typed date begins with its year: fewer than four digits there ("85-3-20", "1.2.3")
// would be a year the operator never typed (0085, 0001).
bool YearTypedShort(std::string_view trimmed) {
  // A text of digits alone gives npos here, which min turns into its full length.
  const std::size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
  return digits > 0 && digits < 4;
}

}  // namespace

DateTime ToDateTime(std::string_view text) {
  const DateTime r = DateTimeFields(text);
  return r.IsValid() ? r : DateTime{};
}

DateTime TypedDateFields(std::string_view text) {
  const std::string_view trimmed = TrimmedDate(text);
  if (trimmed.empty()) return {};
  // Eight digits are split by position: "20240305" gives 2024, 3 and 5. Nothing is checked here,
  // so "20240230" keeps its 30 for the caller.
  if (trimmed.size() == 8 && trimmed.find_first_not_of("0123456789") == std::string_view::npos) {
    const auto number = [&](std::size_t from, std::size_t count) {
      int value = 0;
      for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (trimmed[i] - '0');
      return value;
    };
    return DateTime{number(0, 4), number(4, 2), number(6, 2), 0, 0, 0};
  }
  // A date box or cell takes a day: a text with a time of day is no typed date.
  if (trimmed.find(':') != std::string_view::npos || trimmed.find("时") != std::string_view::npos) return {};
  // DateTimeFields would accept "85-3-20" as the year 85, so short years must be turned away
  // before it.
  if (YearTypedShort(trimmed)) return {};
  return DateTimeFields(trimmed);
}

DateTime ReadTypedDate(std::string_view text) {
  const DateTime r = TypedDateFields(text);
  return r.IsValid() ? r : DateTime{};
}

std::string TypedDateRefusal(std::string_view what, std::string_view text, bool blankAllowed) {
  // Asking ReadTypedDate itself keeps the refusal in step with what is accepted; a valid date is
  // never empty, since its year is at least 1.
  if (!ReadTypedDate(text).IsEmpty()) return {};
  if (text.find_first_not_of(" \t") == std::string_view::npos)
    return blankAllowed ? std::string() : "请填写" + std::string(what);
  if (YearTypedShort(TrimmedDate(text)))
    return std::string(what) + "的年份应写足四位：“" + std::string(text) + "”，请按“2024-03-05”的样式填写";
  return std::string(what) + "不是日期：“" + std::string(text) + "”，请按“2024-03-05”的样式填写";
}

std::string DateTimeToText(const DateTime& v, DateTimeFormat format) {
  // Checked for every form, so a time alone is also empty when the date part is impossible.
  if (!v.IsValid()) return {};
  char buf[48];
  switch (format) {
    case DateTimeFormat::kLongDate: std::snprintf(buf, sizeof buf, "%d年%d月%d日", v.year, v.month, v.day); break;
    case DateTimeFormat::kShortDate: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", v.year, v.month, v.day); break;
    case DateTimeFormat::kLongTime: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", v.hour, v.minute, v.second); break;
    case DateTimeFormat::kShortTime: std::snprintf(buf, sizeof buf, "%02d:%02d", v.hour, v.minute); break;
    case DateTimeFormat::kGeneral:
    default:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute,
                    v.second);
      break;
  }
  return buf;
}

std::string DateToText(const DateTime& v) { return DateTimeToText(v, DateTimeFormat::kShortDate); }

int YearOf(const DateTime& v) { return v.year; }
int MonthOf(const DateTime& v) { return v.month; }
int DayOf(const DateTime& v) { return v.day; }

DateTime DateOnly(const DateTime& v) { return v.IsValid() ? DateTime{v.year, v.month, v.day} : DateTime{}; }

// An empty or impossible date on either side gives 0, the same answer as for two equal days.
std::int64_t DaysBetween(const DateTime& a, const DateTime& b) {
  if (!a.IsValid() || !b.IsValid()) return 0;
  return DayNumber(b) - DayNumber(a);
}

DateTime AddDays(const DateTime& v, std::int64_t days) {
  if (!v.IsValid()) return {};
  return FromDayNumber(DayNumber(v) + days, v);
}

DateTime AddMonths(const DateTime& v, int months) {
  if (!v.IsValid()) return {};
  // Months counted from year 0: 2024-01-31 plus 1 is 2024 * 12 + 0 + 1 = 24289, which splits back
  // into year 2024 and February.
  std::int64_t index = static_cast<std::int64_t>(v.year) * 12 + (v.month - 1) + months;
  // 12 is January of year 1 and 119999 December of 9999. Refusing anything outside also keeps the
  // division below free of negative values.
  if (index < 12 || index >= 10000 * 12) return {};
  DateTime r = v;
  r.year = static_cast<int>(index / 12);
  r.month = static_cast<int>(index % 12) + 1;
  // 31 January 2024 plus one month becomes 29 February.
  r.day = std::min(v.day, DaysInMonth(r.year, r.month));
  return r;
}

// Goes by months, so 29 February plus one year is 28 February.
DateTime AddYears(const DateTime& v, int years) { return AddMonths(v, years * 12); }

// Valid dates start at 0, so -1 cannot be mistaken for one.
std::int64_t ToSerialSeconds(const DateTime& v) {
  if (!v.IsValid()) return -1;
  return (DayNumber(v) - kDaysTo0001) * 86400 + v.hour * 3600 + v.minute * 60 + v.second;
}

DateTime FromSerialSeconds(std::int64_t s) {
  if (s < 0) return {};
  // 90061 seconds are one day and 01:01:01, giving 0001-01-02 01:01:01; FromDayNumber fills in the
  // date.
  DateTime time{0, 0, 0, static_cast<int>(s % 86400 / 3600), static_cast<int>(s % 3600 / 60), static_cast<int>(s % 60)};
  return FromDayNumber(s / 86400 + kDaysTo0001, time);
}

}  // namespace platform
