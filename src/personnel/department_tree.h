#pragma once
// The department tree: stored in "rsbm.edb" as one row per department in tree
// order (each followed by its sub-departments), mirrored into the transfer
// file "lsk/cmfl.dat"; staff records name their department by its path, the
// titles from the top down joined by "\".
//
//   std::vector<core::TreeFileEntry> tree;
//   LoadDepartmentTree(files, &tree, &why);
//   SaveDepartmentTree(files, tree, &why);                      // all rows or none
//   RenameDepartmentInStaff(files, "本部\\销售部", "本部\\营销部", &changed, &why);
#include <cstddef>
#include <string>
#include <vector>

#include "core/tree_loading.h"
#include "personnel/personnel_files.h"
#include "platform/table/table_types.h"

namespace personnel {

inline constexpr char kDepartmentPathField[] = "部门";
inline constexpr char kDepartmentSeparator[] = "\\";

// The fields of a tree table ("标题", "图片索引", "选中图片", "项目数值",
// "标志", "层次"); the numbers are four-byte integers.
const std::vector<platform::FieldDef>& TreeRowFields();

// Creates an empty "rsbm.edb" (and the personnel folder) when there is none yet.
bool EnsureDepartmentTable(const PersonnelFiles& files, std::string* error);

// The departments in table order; a missing table is an empty tree.
bool LoadDepartmentTree(const PersonnelFiles& files, std::vector<core::TreeFileEntry>* tree, std::string* error);

// Why a department cannot be named `title`, or empty: the title is empty, holds
// "\" or is wider than the table's "标题" (60 GBK bytes).
std::string DepartmentTitleRefusal(const std::string& title);

// Why the tree cannot be stored, or empty: the first level is not 1, a level
// jumps by more than one, or a title is refused (DepartmentTitleRefusal).
std::string ValidateDepartmentTree(const std::vector<core::TreeFileEntry>& tree);

// Replaces the department table by the tree ("标志" 3 for the first row, 0 for
// the last, 2 between; "层次" the level) and writes the transfer file. On
// failure the table is as it was and `error` says why.
bool SaveDepartmentTree(const PersonnelFiles& files, const std::vector<core::TreeFileEntry>& tree, std::string* error);

// The path of item `index` of the tree (its ancestors' titles first); empty for
// an index outside the tree.
std::string DepartmentPathAt(const std::vector<core::TreeFileEntry>& tree, int index);

// Whether a staff record's department path lies in the department: the path
// itself or one of its sub-departments ("本部\销售部\一组"), never a sibling
// that only begins with the same characters ("本部\销售部二").
bool PathIsInDepartment(const std::string& staffPath, const std::string& departmentPath);

// Rewrites the department paths of the staff in the department `oldPath` (and
// its sub-departments) to begin with `newPath`, all records or none.
bool RenameDepartmentInStaff(const PersonnelFiles& files, const std::string& oldPath, const std::string& newPath,
                             std::size_t* changed, std::string* error);

}  // namespace personnel
