/*
 * Runs a password change from the login window: check the form, ask for the new password, write it
 * and show the outcome. The position found by the check is passed to the write, so the same
 * records must serve both.
 */
#include "password_change_window.h"

#include "platform/forms/dialogs.h"

namespace operators {

bool ChangeOperatorPassword(const PasswordChangeRequest& request, std::vector<OperatorRecord>& records) {
  const PasswordChangeCheck check = CheckPasswordChange(records, request.form);
  if (!check.ok) {
    request.message(check.message, check.icon);
    return false;
  }
  std::string newPassword;
  const auto mode = request.hideInput ? platform::forms::InputMode::Password : platform::forms::InputMode::Text;
  if (!platform::forms::InputBox("请输入修改密码", "修改密码", "", &newPassword, mode, request.owner)) return false;
  const PasswordChangeResult result =
      WriteNewPassword(request.tablePath, request.tablePassword(), records, request.form.groupIndex, check.position,
                       newPassword, request.hashCost);
  request.message(result.message, result.icon);
  return result.ok;
}

}  // namespace operators
