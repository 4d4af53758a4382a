#pragma once
// The window "人事登记卡设计": the registration card laid out on the card page
// and kept in step on the reference page; cells bound to the staff table's
// fields through the field chooser; saved, previewed and printed.
#include <string>

#include "core/unit_books.h"
#include "personnel/card_page.h"

namespace platform::forms {
class Form;
}

namespace personnel::editing {

inline constexpr const char* kCardDesignerName = "人事登记卡设计";
inline constexpr const char* kCardDesignerGrid = "卡片表";
inline constexpr const char* kFieldChooser = "组合框1";

// Opens the designer owned by `owner` (the roster); modal unless a test asks otherwise.
// The fields offered are those of the staff table at `staffTable`.
bool OpenCardDesigner(const core::UnitBooks& books, const std::string& programFolder, const std::string& staffTable,
                      platform::forms::Form* owner, bool modal = true);

// Test seams on the open designer.
CardPages* OpenCardDesignerPages();
bool ClickCardDesignerButton(const std::string& caption);
// The chooser's item `item` (from 0; the last is the empty item) bound to (row, column).
bool ChooseCardDesignerField(int row, int column, int item);

}  // namespace personnel::editing
