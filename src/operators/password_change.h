#pragma once
// The data side of 修改密码 in the login window: the checks before the new
// password is asked for, and the write of the new hash.
#include <string>
#include <vector>

#include "operators/operator_password.h"
#include "operators/operator_store.h"

namespace operators {

struct PasswordChangeForm {
  int groupIndex = -1;  // chosen item of 用户组框
  int nameIndex = -1;   // chosen item of 姓名框
  std::string nameText;
  std::string currentPassword;  // the password box
};

struct PasswordChangeCheck {
  bool ok = false;
  std::string message;
  int icon = 0;
  int position = -1;  // when ok: the operator's position in the group's lists
};

// In order: "请选择一个分组", "请选择一个姓名", "请填写现有密码", "用户不存在" (the
// name is not among the group's names; the first equal name is the operator),
// "现有密码错误".
PasswordChangeCheck CheckPasswordChange(const std::vector<OperatorRecord>& records, const PasswordChangeForm& form);

struct PasswordChangeResult {
  bool ok = false;
  std::string message;  // "修改成功,请用新密码登陆", "修改失败" or kEmptyNewPasswordMessage
  int icon = 0;
};

inline constexpr const char* kEmptyNewPasswordMessage = "新密码不能为空，密码未修改";

// Stores the hash of `newPassword` for the operator at `position` of the group
// at `groupIndex`, in the table and, when that succeeded, in `records`. An
// empty new password is refused and nothing is written.
PasswordChangeResult WriteNewPassword(const std::string& tablePath, const std::string& tablePassword,
                                      std::vector<OperatorRecord>& records, int groupIndex, int position,
                                      const std::string& newPassword, const PasswordHashCost& cost);

}  // namespace operators
