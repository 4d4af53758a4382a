#pragma once
// The data side of the login window 操作员登录: what its boxes list as the
// operator picks a group, a name and a unit, and the checks of 登录.
#include <string>
#include <vector>

#include "operators/operator_store.h"
#include "operators/rights.h"

namespace operators {

// Icon values of the runtime message box the login window answers with.
inline constexpr int kIconNone = 0;
inline constexpr int kIconError = 16;
inline constexpr int kIconExclamation = 48;

struct UnitChoice {
  std::string name;
  std::string code;
};

// What 用户组框 shows for a group: the part after its last "|" (a sub-group
// stored as a "\"-path is shown whole).
std::string GroupDisplayName(const std::string& group);
std::vector<std::string> GroupDisplayNames(const std::vector<OperatorRecord>& records);

// The units of one operator's list ("name!code" entries joined by "&"). An
// entry without "!" gives the unit with an empty code.
std::vector<UnitChoice> UnitsOf(const std::string& unitList);
// The units of the operator at `nameIndex` of the group at `groupIndex`; empty
// when either index is out of range.
std::vector<UnitChoice> UnitsOfOperator(const std::vector<OperatorRecord>& records, int groupIndex, int nameIndex);

// The caption of the login window's check box. It names the default operator
// but never shows a password.
inline constexpr const char* kLoginCheckBoxCaption = "修改密码时隐藏密码内容  默认用户名：yyy";

// The login window's boxes: their texts and the chosen item of each (-1 when
// nothing is chosen, e.g. a text typed in instead).
struct LoginForm {
  std::string groupText;
  int groupIndex = -1;
  std::string nameText;
  int nameIndex = -1;
  std::string password;
  int unitIndex = -1;  // in the chosen operator's own units (UnitsOfOperator)
};

inline constexpr const char* kWrongPasswordMessage = "密码错误";

struct LoginResult {
  bool ok = false;
  std::string message;  // for the message box when not ok
  int icon = kIconNone;
  // When ok: the signed-in values.
  std::string group;  // the full 分组
  std::string operatorName;
  std::string unitName;
  std::string unitCode;
  RightsList rights;
};

// The checks of 登录 in their order: "请填写分组名称", "请填写用户名称", "请填写密码",
// "请选择核算单位", then the password against the chosen operator's hash ("密码错误").
// A group or name typed in without choosing an item has no operator and so fails
// the password check. On success the rights are the group's record's.
LoginResult CheckLogin(const std::vector<OperatorRecord>& records, const LoginForm& form);

// The same by texts, for callers that know the group, name and unit by name:
// the first group shown as `group`, the first operator `name` in it and the
// first of its units named `unitName` are the chosen items.
LoginResult CheckLogin(const std::vector<OperatorRecord>& records, const std::string& group, const std::string& name,
                       const std::string& password, const std::string& unitName);

}  // namespace operators
