#pragma once
// The column designer "人事栏目设计": the designed grid columns of the staff
// table (name, 文本型/日期型, length), the clause items and the fixed columns;
// 保存 rebuilds the staff table for the design (staff_table.h).
#include "personnel/personnel_files.h"

namespace platform::forms {
class Form;
}

namespace personnel {

inline constexpr char kColumnDesignerCaption[] = "人事栏目设计";
inline constexpr char kColumnGrid[] = "高级表格1";
inline constexpr char kClauseList[] = "条款列表框";
inline constexpr char kClauseEdit[] = "编辑框2";

// Opens the designer modally over `owner`; true when a design was saved.
bool OpenColumnDesigner(const PersonnelFiles& files, platform::forms::Form* owner);

}  // namespace personnel
