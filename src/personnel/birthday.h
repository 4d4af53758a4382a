#pragma once
// The birthday reminder: the staff born on today's month and day, with their
// age in whole years. Which field holds the date of birth is a setting.
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "platform/text/date_time.h"

namespace personnel::editing {

inline constexpr const char* kBirthdaySection = "生日提示窗";
inline constexpr const char* kBirthdayKey = "出生年月";
inline constexpr const char* kDefaultBirthField = "出生年月";

struct BirthdayPerson {
  std::string name;
  int age = 0;  // today's year minus the birth year (negative for a birth date to come)
};

struct BirthdayList {
  bool fieldFound = false;  // false: the staff table has no field of the set name
  std::vector<BirthdayPerson> people;
  std::string error;  // the staff table could not be read
};

// The birth-date field's name from "rsk/dycc.ini" of the program folder; a
// missing or empty setting gives "出生年月".
std::string BirthFieldName(const std::string& programFolder);
// Stores the name as typed; false when the settings file cannot be written.
bool SetBirthFieldName(const std::string& programFolder, const std::string& name);

// Everyone whose birth date falls on today's month and day. A text field is read
// as a date record by record; a value that is no date matches nobody. Someone born
// on 29 February is listed on 29 February only.
BirthdayList FindBirthdays(const core::UnitBooks& books, const std::string& staffTable, const std::string& birthField,
                           const platform::DateTime& today);

// "今天  2024年3月5日  共2人".
std::string BirthdayLine(const platform::DateTime& today, std::size_t count);
// "今天    2024年3月5日", the line before the search.
std::string BirthdayFirstLine(const platform::DateTime& today);

}  // namespace personnel::editing
