#pragma once
// The pick-list window "人事可选项目设置": a tree of the staff table's columns
// with their ready-made values, edited in place, refreshed from the column
// design and saved as the tree table and the settings keys.
#include <string>

#include "core/unit_books.h"

namespace platform::forms {
class Form;
}

namespace personnel::editing {

inline constexpr const char* kOptionWindowName = "人事可选项目设置";
inline constexpr const char* kOptionTree = "树型框1";
inline constexpr const char* kDesignTree = "树型框2";

// Opens the window owned by `owner` (the roster); modal unless a test asks otherwise.
bool OpenOptionListWindow(const core::UnitBooks& books, const std::string& programFolder, platform::forms::Form* owner,
                          bool modal = true);

}  // namespace personnel::editing
