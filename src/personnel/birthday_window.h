#pragma once
// The window "生日唤醒": the staff whose birthday is today, with their age; a
// caption button links another field as the date of birth.
#include <string>

#include "core/unit_books.h"
#include "platform/text/date_time.h"

namespace platform::forms {
class Form;
}

namespace personnel::editing {

inline constexpr const char* kBirthdayWindowName = "生日唤醒";
inline constexpr int kBirthFieldCaptionButton = 128;

// Opens the reminder modeless, owned by the roster, for the day `today`.
bool OpenBirthdayReminder(const core::UnitBooks& books, const std::string& programFolder, platform::forms::Form* owner,
                          const platform::DateTime& today);

// Test seams on the open window: the date line, the listed rows (name, age), and
// a click on the caption button that links the birth field.
std::string BirthdayDateLine();
std::vector<std::pair<std::string, std::string>> BirthdayRows();
bool ClickBirthFieldButton();

}  // namespace personnel::editing
