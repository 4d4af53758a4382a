/*
 * Decides whether an operator may change the password and then stores the new hash. The check
 * finds the operator's position in the group's lists, and the write takes that position and
 * updates the table first and the records in memory afterwards.
 */
#include "password_change.h"

#include "operators/login.h"
#include "operators/operator_password.h"

namespace operators {

namespace {

PasswordChangeCheck RefusePasswordChange(const char* message, int icon = kIconNone) {
  PasswordChangeCheck c;
  c.message = message;
  c.icon = icon;
  return c;
}

}  // namespace

PasswordChangeCheck CheckPasswordChange(const std::vector<OperatorRecord>& records, const PasswordChangeForm& form) {
  if (form.groupIndex < 0 || static_cast<std::size_t>(form.groupIndex) >= records.size())
    return RefusePasswordChange("请选择一个分组");
  // The index only shows that a name was chosen; the operator is looked up by the text below.
  if (form.nameIndex < 0) return RefusePasswordChange("请选择一个姓名");
  if (form.currentPassword.empty()) return RefusePasswordChange("请填写现有密码");
  const OperatorRecord& record = records[form.groupIndex];
  int k = -1;
  for (std::size_t i = 0; i < record.names.size(); ++i)
    if (record.names[i] == form.nameText) {
      k = static_cast<int>(i);
      break;
    }
  if (k < 0) return RefusePasswordChange("用户不存在", kIconError);
  // A name without an entry in the hash list is answered like a wrong password.
  if (static_cast<std::size_t>(k) >= record.passwordHashes.size() ||
      !VerifyOperatorPassword(record.passwordHashes[k], form.currentPassword))
    return RefusePasswordChange("现有密码错误", kIconError);
  PasswordChangeCheck c;
  c.ok = true;
  c.position = k;
  return c;
}

PasswordChangeResult WriteNewPassword(const std::string& tablePath, const std::string& tablePassword,
                                      std::vector<OperatorRecord>& records, int groupIndex, int position,
                                      const std::string& newPassword, const PasswordHashCost& cost) {
  // The login refuses an empty password: one stored here would lock the operator out.
  if (newPassword.empty()) return {false, kEmptyNewPasswordMessage, kIconExclamation};
  if (const std::string tooLong = PasswordLengthRefusal(newPassword); !tooLong.empty())
    return {false, tooLong, kIconExclamation};
  PasswordChangeResult failed{false, "修改失败", kIconError};
  if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= records.size() || position < 0) return failed;
  OperatorRecord& record = records[groupIndex];
  // Changes are made on a copy, so the records stay as they were if hashing or writing fails. With
  // one stored hash and position 2, the list grows to three entries and entry 1 stays empty.
  std::vector<std::string> hashes = record.passwordHashes;
  // A record whose password list is shorter than its name list gets empty entries up to the operator.
  if (hashes.size() <= static_cast<std::size_t>(position)) hashes.resize(position + 1);
  hashes[position] = HashOperatorPassword(newPassword, cost);
  // An empty hash means that hashing failed; testing it first keeps it from being written over the
  // stored one.
  if (hashes[position].empty() || !WriteOperatorPasswords(tablePath, tablePassword, record.group, hashes))
    return failed;
  record.passwordHashes = std::move(hashes);
  return {true, "修改成功,请用新密码登陆", kIconNone};
}

}  // namespace operators
