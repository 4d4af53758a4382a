#pragma once
// The window 操作员登录: group, name and unit chosen in combo boxes, the
// password typed into a drawn password box, and the buttons 登录, 修改密码
// and 退出. It is shown modally and ends either with a successful login or with
// 退出 (the caller then ends the program).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operators/login.h"
#include "operators/operator_password.h"
#include "operators/operator_store.h"
#include "uikit/kit_window_ref.h"

namespace platform::forms {
class Form;
}
namespace uikit {
class KitInstance;
class DuiWindow;
class DuiControl;
class DuiEdit;
class DuiButton;
class DuiLabel;
class DuiPicture;
class DuiCheckBox;
}  // namespace uikit

namespace operators {

class KeyboardOrder;

inline constexpr const char* kLoginWindowName = "操作员登录";

struct LoginWindowSetup {
  uikit::KitInstance* kit = nullptr;  // the system group's kit instance
  std::string programFolder;
  std::string operatorTablePath;
  // Gives the table password right before each table use.
  std::function<std::string()> tablePassword;
  std::string ownerCaption;  // its first 8 bytes name the skin in "dycc.ini"
  std::string welcomeWord;
  PasswordHashCost hashCost = PasswordHashCost::Interactive();
  // Shown again after a successful re-login (the operator switch), once the login window is
  // off the screen.
  uikit::KitWindowRef ownerWindow;
  bool relogin = false;
  // Editions other than 21 sign in without a unit: the second login window,
  // with no unit box, its own places and the kit's message box.
  bool withoutUnit = false;
};

struct LoginOutcome {
  bool signedIn = false;
  bool exitChosen = false;  // 退出 or "C": the program is to end
  LoginResult login;
};

class LoginWindow {
 public:
  explicit LoginWindow(LoginWindowSetup setup);
  ~LoginWindow();
  LoginWindow(const LoginWindow&) = delete;
  LoginWindow& operator=(const LoginWindow&) = delete;

  // Shows the window modally and returns how it ended.
  LoginOutcome Run();

  // The window being shown, for a test driving it through the modal handler.
  static LoginWindow* Active();

  platform::forms::Form& Form() const { return *form_; }
  uikit::DuiWindow& Host() const { return *host_; }
  uikit::DuiEdit& PasswordBox() const { return *passwordBox_; }
  uikit::DuiCheckBox& CheckBox() const { return *checkBox_; }
  uikit::DuiButton& Button(int number) const { return *buttons_.at(number - 1); }  // 1 登录 .. 3 退出

  // As the user does it: a mouse click on a drawn button or the check box, a
  // character typed while the given drawn control has the kit focus.
  void ClickButton(int number);
  void ClickCheckBox();
  void TypeCharacter(int character, bool intoPasswordBox);

 private:
  void Created();
  void LoadOperators();
  void GroupChanged();
  void NameChanged();
  void Ok();
  void ChangePassword();
  void Exit();
  void Click(int controlId, int kind);
  bool Character(int focusedId, int character);
  void Message(const std::string& text, int icon);

  LoginWindowSetup setup_;
  platform::forms::Form* form_ = nullptr;  // owned by the form runtime while open
  std::unique_ptr<uikit::DuiWindow> host_;
  std::unique_ptr<uikit::DuiEdit> passwordBox_;
  std::vector<std::unique_ptr<uikit::DuiButton>> buttons_;
  std::vector<std::unique_ptr<uikit::DuiLabel>> labels_;
  std::unique_ptr<uikit::DuiPicture> banner_;
  std::unique_ptr<uikit::DuiCheckBox> checkBox_;
  std::unique_ptr<KeyboardOrder> keyboardOrder_;
  std::vector<OperatorRecord> records_;
  LoginOutcome outcome_;
  bool filling_ = false;  // the window itself is filling a combo box
};

}  // namespace operators
