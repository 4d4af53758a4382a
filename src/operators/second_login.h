#pragma once
// The checks of the second login window (editions other than 21): group, name
// and password only; no unit is chosen, so the signed-in unit stays as it was.
#include "operators/login.h"

namespace operators {

// "请填写分组名称", "请填写用户名称", "请填写密码", then the password against the
// chosen operator's hash ("密码错误", icon 48). On success the result's unit
// name and code are empty.
LoginResult CheckSecondLogin(const std::vector<OperatorRecord>& records, const LoginForm& form);

}  // namespace operators
