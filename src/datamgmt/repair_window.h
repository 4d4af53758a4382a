#pragma once
// The repair window "数据修复": "开始修复" runs the repair pass and shows its
// findings, or "没有错误".
#include <functional>
#include <string>

#include "core/password_store.h"

namespace platform::forms {
class Form;
}

namespace datamgmt {

struct DataWindowContext {
  std::string programFolder;
  core::PasswordStore passwords;  // the table password is revealed for each pass only
  std::string unitCode;           // the clean-up window's unit
  int editionCode = 21;
  // Whether the window may still act: the sign-in it was opened under lasts
  // and its operator holds the window's right (says why not). Empty: always.
  std::function<bool()> mayAct;
};

inline constexpr const char* kRepairWindowName = "数据修复";

// Opens the window modeless, owned by `owner` (which may be null); a second
// call brings the open one forward.
void OpenRepairWindow(const DataWindowContext& context, platform::forms::Form* owner);

}  // namespace datamgmt
