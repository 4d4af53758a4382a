#pragma once
// The department window "部门分类": the department tree edited (siblings,
// children, renames, deletes) and saved with "保存(&W)". A rename is carried
// into the staff records' department paths at once.
#include "personnel/personnel_files.h"

namespace platform::forms {
class Form;
}

namespace personnel {

inline constexpr char kDepartmentCaption[] = "部门分类";
inline constexpr char kDepartmentTree[] = "部门树型框";

// Modal, owned by `owner`.
void OpenDepartmentWindow(const PersonnelFiles& files, platform::forms::Form* owner);

}  // namespace personnel
