#pragma once
// The commands that shape the designer grid (row 0 the column titles, column
// 0 the row numbers the designer keeps): its buttons 添加行 to 清空 and the
// items of the window menu — rows and columns, merges, lines, column types and
// formats, fonts, alignment, margins and printing.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/grid/grid_control.h"

namespace statements {

// Cell (r, 0) := r for every row r, the title row's "0" included.
void RenumberDesignerRows(platform::grid::GridControl& grid);

// The grid buttons 添加行, 添加列, 删除行, 删除列 and 清空.
void AddRowAfterCurrent(platform::grid::GridControl& grid);     // at the end without a current row
void AddColumnAfterCurrent(platform::grid::GridControl& grid);  // 60 wide; after the last without a current column
void DeleteCurrentRow(platform::grid::GridControl& grid);
void DeleteCurrentColumn(platform::grid::GridControl& grid);
// Empties rows 2 to the last, columns 1 to the last: the titles, row 1 and the
// row numbers keep their texts.
void ClearDesignerCells(platform::grid::GridControl& grid);

// The window menu: one group holding 文件(&F), 编辑(&E), 表格属性, 单元格(&C) and
// 行计算. Item names are unique; a caption met twice has a name of its own.
inline constexpr const char* kDesignerMenu = "报表编辑菜单";
inline constexpr const char* kFileMenu = "文件(&F)";
inline constexpr const char* kEditMenu = "编辑(&E)";
inline constexpr const char* kCellMenu = "单元格(&C)";
inline constexpr const char* kPrintMenu = "打印设置";
inline constexpr const char* kBlockSelectionItem = "允许选择块";
std::vector<platform::forms::MenuDefinition> DesignerMenus();

// What the grid commands act on besides the grid.
struct DesignerCommandTargets {
  platform::forms::Form* form = nullptr;  // the designer window: the dialogs' owner, the menu's ticks
  platform::grid::GridControl* grid = nullptr;
  std::function<void()> showTableProperties;
  std::function<void()> showCellColours;
  std::function<void()> showPrintSetup;
  std::function<void()> selectRange;
};

// The menu items these commands answer, by name.
std::vector<std::string> DesignerGridCommandItems();
// Runs menu item `item`; false for an item that is not a grid command.
bool RunDesignerGridCommand(const std::string& item, const DesignerCommandTargets& targets);

}  // namespace statements
