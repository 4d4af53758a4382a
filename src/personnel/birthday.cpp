/*
 * Walks the staff table once and collects those whose birth month and day match the day passed in,
 * and words the date lines shown with the result. The birth field's name lives in the personnel
 * settings file; a caller reads it there and hands it to the search, so a new name counts from the
 * next search that reads it. Failures to open or walk the table come back as text in the result.
 */
#include "personnel/birthday.h"

#include "core/table_walk.h"
#include "personnel/card_window_settings.h"
#include "personnel/staff_editor_record.h"
#include "platform/ini/ini_file.h"

namespace personnel::editing {

namespace {

std::string DayText(const platform::DateTime& day) {
  return platform::DateTimeToText(platform::DateOnly(day), platform::DateTimeFormat::kLongDate);
}

// A value that is neither a date nor text gives the empty date, which the search passes over.
platform::DateTime BirthDate(const platform::FieldValue& value) {
  if (const auto* date = std::get_if<platform::DateTime>(&value)) return *date;
  if (const auto* text = std::get_if<std::string>(&value)) return platform::ToDateTime(*text);
  return {};
}

}  // namespace

std::string BirthFieldName(const std::string& programFolder) {
  const std::string name = platform::IniRead(PersonnelSettingsFile(programFolder), kBirthdaySection, kBirthdayKey);
  // An empty name would make every later opening fail to find the field.
  return name.empty() ? kDefaultBirthField : name;
}

bool SetBirthFieldName(const std::string& programFolder, const std::string& name) {
  return platform::IniWrite(PersonnelSettingsFile(programFolder), kBirthdaySection, kBirthdayKey, name);
}

BirthdayList FindBirthdays(const core::UnitBooks& books, const std::string& staffTable, const std::string& birthField,
                           const platform::DateTime& today) {
  BirthdayList list;
  core::ScopedTable staff = books.Open(staffTable);
  if (!staff) {
    list.error = platform::TableErrorText("无法打开：" + platform::TableLastReason(), staffTable);
    return list;
  }
  // A missing field leaves `error` empty too, so callers must test fieldFound.
  list.fieldFound = !birthField.empty() && platform::TableFieldType(*staff, birthField) != platform::FieldType{0};
  if (!list.fieldFound) return list;
  const core::Reading<std::size_t> walk = core::WalkTable(*staff, [&](const platform::Record& r) {
    const platform::DateTime born = BirthDate(r.Value(birthField));
    if (born.IsEmpty() || born.month != today.month || born.day != today.day) return;
    // The birthday is reached today, so the years need no correction: born in 1990, in 2024 the
    // age is 34.
    list.people.push_back({r.Text(kNameField), today.year - born.year});
  });
  // Staff past a damaged block would be left unreminded: no list then, but why.
  if (!walk) {
    list.people.clear();
    list.error = walk.Refusal();
  }
  return list;
}

std::string BirthdayLine(const platform::DateTime& today, std::size_t count) {
  return "今天  " + DayText(today) + "  共" + std::to_string(count) + "人";
}

std::string BirthdayFirstLine(const platform::DateTime& today) { return "今天    " + DayText(today); }

}  // namespace personnel::editing
