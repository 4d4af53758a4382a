#pragma once
// The designer grid as a file the user names (新建, 打开, 保存 of the menu
// 文件(&F)), and any table of the table database shown in it (打开数据库): its
// field names as the column titles, its records as the rows. Messages go
// through the form runtime's own message box.
#include <string>

#include "platform/grid/grid_control.h"

class QWidget;

namespace statements {

// Menu item names of these commands.
inline constexpr const char* kNewGridItem = "新建";
inline constexpr const char* kOpenGridItem = "打开";
inline constexpr const char* kSaveGridItem = "保存";
inline constexpr const char* kOpenTableItem = "打开数据库";

// The offer to save the grid: at 新建, and when the designer closes over unsaved work.
inline constexpr const char* kSaveGridQuestion = "是否保存当前表格?";
inline constexpr const char* kSaveGridQuestionTitle = "询问";

// 新建: offers to save the grid first (是 / 否 / 取消), then empties its cells
// unless cancelled; rows and columns stay.
void NewDesignerGrid(platform::grid::GridControl& grid, QWidget* owner);
// 打开: a grid table file chosen by the user into the grid.
void OpenDesignerGridFile(platform::grid::GridControl& grid, QWidget* owner);
// 保存: the grid into a file the user names.
void SaveDesignerGridFile(const platform::grid::GridControl& grid, QWidget* owner);
// 打开数据库: a table file chosen by the user, shown by OpenAnyTable.
void OpenDatabaseIntoGrid(platform::grid::GridControl& grid, QWidget* owner);

// The table at `path` in the grid: one title row with the field names, one row
// per record, no title column. Opened without a password first; when that
// fails the user is asked for one (typed hidden). A table that opens with
// neither, or one too large for the grid, leaves the grid as it was and says so.
void OpenAnyTable(platform::grid::GridControl& grid, const std::string& path, QWidget* owner);

}  // namespace statements
