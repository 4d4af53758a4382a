#pragma once
// The forms' texts are UTF-8 std::strings; Qt wants QStrings (internal).
#include <QString>
#include <string>

namespace platform::forms {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace platform::forms
