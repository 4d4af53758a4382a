/*
 * Refuses at the first failed check, in the order of the form's fields, and fills group, name and
 * rights only once the password verifies.
 */
#include "second_login.h"

namespace operators {

LoginResult CheckSecondLogin(const std::vector<OperatorRecord>& records, const LoginForm& form) {
  auto refuse = [](const char* text, int icon = kIconNone) {
    LoginResult r;
    r.message = text;
    r.icon = icon;
    return r;
  };
  if (form.groupText.empty()) return refuse("请填写分组名称");
  if (form.nameText.empty()) return refuse("请填写用户名称");
  if (form.password.empty()) return refuse("请填写密码");
  // The sign is tested before the cast, since -1 would become a huge index.
  const bool known = form.groupIndex >= 0 && static_cast<std::size_t>(form.groupIndex) < records.size();
  const OperatorRecord* record = known ? &records[form.groupIndex] : nullptr;
  // Short-circuit order guards the hash lookup; a bad index and a wrong password get the same
  // message.
  if (record == nullptr || form.nameIndex < 0 ||
      static_cast<std::size_t>(form.nameIndex) >= record->passwordHashes.size() ||
      !VerifyOperatorPassword(record->passwordHashes[form.nameIndex], form.password))
    return refuse(kWrongPasswordMessage, kIconExclamation);
  LoginResult r;
  r.ok = true;
  r.group = record->group;
  r.operatorName = form.nameText;
  r.rights = ParseRights(record->rightNames, record->rightFlags);
  return r;
}

}  // namespace operators
