#pragma once
// 保存 of the permission window: one operator group's record rebuilt from the
// window's grids and written in place of the old one.
#include <string>
#include <vector>

#include "operators/operator_password.h"
#include "operators/operator_store.h"
#include "operators/rights_grid.h"

namespace operators {

// What the name grid shows in the password column instead of a password.
inline constexpr const char* kPasswordMask = "******";

// One operator row of the name grid. A row read from the table carries its
// stored hash; typing into the password cell sets `newPassword`.
struct OperatorRow {
  std::string name;
  std::string passwordHash;
  std::string newPassword;
  std::string units;  // "name!code" entries joined by "&"
};

// The rows of a group's record (empty when the group has no record yet).
std::vector<OperatorRow> OperatorRowsOf(const OperatorRecord& record);

struct PermissionSave {
  std::string operatorTablePath;
  std::string tablePassword;
  std::string backupPath;  // the copy of the operator table taken before each save
  PasswordHashCost hashCost = PasswordHashCost::Interactive();
  std::string group;  // the selected group's path; empty when none is selected
  std::vector<OperatorRow> operators;
  std::vector<RightsGridRow> rights;
};

struct PermissionSaveResult {
  bool ok = false;
  std::string message;
  bool errorIcon = false;
};

// The right that opens the permission window.
inline constexpr const char* kAdministratorRight = "管理员权";

// Refuses, with a message: a failed backup, no group, a group path wider than
// its field, a name with a list separator, a new operator without a password,
// and a save after which no operator holds 管理员权. Otherwise replaces the
// group's record (all or nothing) and answers "添加成功".
PermissionSaveResult SavePermissions(const PermissionSave& save);

}  // namespace operators
