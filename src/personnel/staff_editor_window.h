#pragma once
// The window "花名册编辑": one staff record on the registration card, entered,
// changed, deleted, printed and stepped through in the roster's order. Value
// cells are edited in pop-up editors chosen by the reference page's marker.
#include <cstddef>
#include <functional>
#include <string>

#include "core/unit_books.h"

namespace platform::forms {
class Form;
}

namespace personnel::editing {

inline constexpr const char* kStaffEditorName = "花名册编辑";
inline constexpr const char* kStaffCardGrid = "表格1";
inline constexpr const char* kCardDateBox = "日期框1";
inline constexpr const char* kCardComboBox = "组合框1";
inline constexpr const char* kCardMemoBox = "超级编辑框1";
inline constexpr const char* kCardDepartmentTree = "颜色分类树型框";

// What the editor asks of the roster window it follows. Every routine may be
// empty (no roster: a blank card, nothing to follow).
struct RosterLink {
  std::function<std::string()> sourceTable;    // the table the roster shows
  std::function<bool()> queryMode;             // it shows a query result
  std::function<std::size_t()> currentRecord;  // that table's record (from 1) of the roster's current row; 0 none
  std::function<int()> selectedRow;            // the viewer's selected row, from 0; -1 none
  std::function<int()> rowCount;
  std::function<void(int row)> selectRow;  // selects a row (its record becomes current)
  std::function<void()> refresh;           // the viewer reads its table again
};

// Opens the editor, owned by `owner` (the roster), blank or showing the roster's current record.
bool OpenStaffEditor(const core::UnitBooks& books, const std::string& programFolder, RosterLink roster, bool newRecord,
                     platform::forms::Form* owner);
// The roster's current record changed: the open editor shows it (nothing when
// none is open), once typed work on its card may go ("是否保存当前卡片？";
// 取消 keeps the card and selects its row in the roster again).
void ShowStaffCardInEditor();

// Test seams on the open editor.
bool ClickStaffEditorButton(const std::string& caption);
// Moves to a card cell (from 1) as a click does, and begins its edit as a double click does.
bool EditStaffCardCell(int row, int column);
std::string StaffCardCellText(int row, int column);
std::string StaffCardDepartmentPath();
std::string StaffCardPhotoPath();

}  // namespace personnel::editing
