#pragma once
// 修改密码 of the login window: the checks, the input box asking for the new
// password and the write of its hash.
#include <functional>
#include <string>
#include <vector>

#include "operators/operator_password.h"
#include "operators/operator_store.h"
#include "operators/password_change.h"

class QWidget;

namespace operators {

struct PasswordChangeRequest {
  PasswordChangeForm form;
  bool hideInput = false;  // the login window's check box is ticked
  std::string tablePath;
  std::function<std::string()> tablePassword;
  PasswordHashCost hashCost = PasswordHashCost::Interactive();
  QWidget* owner = nullptr;
  // Shows one message with its icon value (0 none, 16 error).
  std::function<void(const std::string&, int)> message;
};

// Runs the checks, asks for the new password ("请输入修改密码") and stores it.
// True when the new password was written (records then hold it too); a
// cancelled input box ends without a message.
bool ChangeOperatorPassword(const PasswordChangeRequest& request, std::vector<OperatorRecord>& records);

}  // namespace operators
