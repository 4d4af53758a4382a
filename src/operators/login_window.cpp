#include "login_window.h"

#include <QWidget>

#include "core/quiet_change.h"
#include "operators/keyboard_order.h"
#include "operators/login_banner.h"
#include "operators/operator_password.h"
#include "operators/password_change_window.h"
#include "operators/second_login.h"
#include "operators/window_parts.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/escape_closing.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/win/keyboard_place.h"
#include "uikit/dui_button.h"
#include "uikit/dui_check_box.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_label.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"
#include "uikit/message_box.h"

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace operators {

namespace {

constexpr const char* kGroupBox = "用户组框";
constexpr const char* kNameBox = "姓名框";
constexpr const char* kUnitBox = "单位组合框";
constexpr const char* kUnitListsBox = "单位参考框";  // per operator of the group: its unit list
constexpr const char* kUnitCodesBox = "列表框1";     // per item of 单位组合框: the unit code

constexpr int kWidth = 490;
constexpr int kHeight = 286;

LoginWindow* g_activeLoginWindow = nullptr;

platform::forms::FormDefinition LoginFormDefinition(bool withoutUnit) {
  platform::forms::FormDefinition definition;
  definition.name = kLoginWindowName;
  definition.caption = kLoginWindowName;
  definition.x = 50;
  definition.y = 50;
  definition.width = kWidth;
  definition.height = kHeight;
  definition.frameless = true;  // the kit draws the frame
  definition.resizable = false;
  const ControlAdder add(definition);
  if (withoutUnit) {
    add(kGroupBox, ControlKind::ComboBox, 312, 112, 128, 22, {{"editable", "1"}});
    add(kNameBox, ControlKind::ComboBox, 312, 138, 128, 22, {{"editable", "1"}});
    return definition;
  }
  add(kGroupBox, ControlKind::ComboBox, 312, 112, 128, 22, {{"editable", "1"}});
  add(kNameBox, ControlKind::ComboBox, 312, 136, 128, 22, {{"editable", "1"}});
  add(kUnitBox, ControlKind::ComboBox, 312, 160, 128, 22);
  add(kUnitListsBox, ControlKind::ComboBox, 184, 296, 120, 20, {{"visible", "0"}});
  add(kUnitCodesBox, ControlKind::ListBox, 16, 304, 144, 16, {{"visible", "0"}});
  return definition;
}

// The chosen item of a combo box, or -1 when its text was typed instead.
int ChosenIndex(const platform::forms::Form& form, const char* box) {
  const int index = form.ListIndex(box);
  if (index < 0 || form.ListItemText(box, index) != form.Text(box)) return -1;
  return index;
}

}  // namespace

LoginWindow::LoginWindow(LoginWindowSetup setup) : setup_(std::move(setup)) {}

LoginWindow::~LoginWindow() {
  if (g_activeLoginWindow == this) g_activeLoginWindow = nullptr;
  keyboardOrder_.reset();
  // Controls leave their host before the host goes.
  checkBox_.reset();
  banner_.reset();
  labels_.clear();
  buttons_.clear();
  passwordBox_.reset();
  host_.reset();
}

LoginWindow* LoginWindow::Active() { return g_activeLoginWindow; }

LoginOutcome LoginWindow::Run() {
  outcome_ = {};
  form_ = new platform::forms::Form(LoginFormDefinition(setup_.withoutUnit));
  platform::forms::KeepEscape(*form_);  // a stray Esc while signing in ends nothing
  form_->On("", EventKind::Created, [this](platform::forms::Event&) { Created(); });
  form_->On(kGroupBox, EventKind::Change, [this](platform::forms::Event&) {
    if (!filling_) GroupChanged();
  });
  form_->On(kNameBox, EventKind::Change, [this](platform::forms::Event&) {
    if (!filling_) NameChanged();
  });
  // The window closes only by a login or by 退出.
  form_->On("", EventKind::QueryClose, [this](platform::forms::Event& e) {
    if (!outcome_.signedIn && !outcome_.exitChosen) e.cancel = true;
  });
  form_->On("", EventKind::Destroyed, [this](platform::forms::Event&) {
    keyboardOrder_.reset();
    if (host_ && host_->IsAttached()) host_->DetachNow();
  });
  LoginWindow* previous = g_activeLoginWindow;
  g_activeLoginWindow = this;
  if (!platform::forms::OpenForm(form_, nullptr, true)) delete form_;
  g_activeLoginWindow = previous;
  form_ = nullptr;
  // A window closed by other means (a test's handler) counts as 退出.
  if (!outcome_.signedIn) outcome_.exitChosen = true;
  // After a re-login the owner comes back only now that this window is off the screen: mapped
  // while this one was still up, the window manager heard of the owner's map before this one's
  // withdrawal, and a task bar could list this window after it was gone.
  if (outcome_.signedIn && setup_.relogin && setup_.ownerWindow) setup_.ownerWindow.Show();
  return outcome_;
}

void LoginWindow::Created() {
  uikit::KitInstance& kit = *setup_.kit;
  host_ = std::make_unique<uikit::DuiWindow>(kit);
  host_->SetOnClick([this](const uikit::KitControlEvent& event) { Click(event.ControlId, event.Kind); });
  host_->SetOnKeyDown([this](const uikit::KitKeyEvent& event) {
    if (event.Key != uikit::kitkeys::Return) return false;
    Ok();
    return true;
  });
  host_->SetOnChar([this](const uikit::KitKeyEvent& event) { return Character(event.FocusedControlId, event.Key); });

  uikit::AttachOptions options;
  options.ThemeColour = 0xFFFFFF;
  options.CaptionFlags = 0;
  options.FrameStyle = 0;
  host_->Attach(*form_, MainSkinPicture(setup_.programFolder, setup_.ownerCaption), options);

  uikit::EditOptions edit;
  edit.Mode = uikit::DuiEdit::ModePassword;
  edit.PasswordCharacter = "*";
  edit.Font.Size = 18;
  const bool second = setup_.withoutUnit;
  passwordBox_ = std::make_unique<uikit::DuiEdit>(kit);
  passwordBox_->Create(*host_, "", 312, second ? 163 : 183, 128, 22, edit);
  passwordBox_->MaxLength(kOperatorPasswordMaxBytes);  // a paste of any length keeps a password's worth

  const char* captions[] = {"登录", "修改密码", "退出"};
  for (int i = 0; i < 3; ++i) {
    buttons_.push_back(std::make_unique<uikit::DuiButton>(kit));
    buttons_.back()->Create(*host_, captions[i], 228 + 78 * i, second ? 206 : 220, 76, 28);
  }

  auto label = [&](const std::string& text, int x, int y, int w, int h, const uikit::LabelOptions& o) {
    labels_.push_back(std::make_unique<uikit::DuiLabel>(kit));
    labels_.back()->Create(*host_, text, x, y, w, h, o);
  };
  label("欢迎使用Tavrin" + setup_.welcomeWord + "管理软件", 20, 230, 200, 30, {});
  uikit::LabelOptions field;
  field.Font.Size = 14;
  if (second) {
    label("分  组：", 240, 112, 60, 22, field);
    label("姓  名：", 240, 138, 60, 22, field);
    label("密  码：", 240, 164, 60, 22, field);
  } else {
    label("分    组：", 230, 112, 80, 22, field);
    label("姓    名：", 230, 136, 80, 22, field);
    label("核算单位：", 230, 160, 80, 22, field);
    label("密    码：", 230, passwordBox_->Top(), 80, 22, field);
  }

  const std::string banner = LoginBannerImage();
  banner_ = std::make_unique<uikit::DuiPicture>(kit);
  banner_->Create(*host_, 12, 16, 468, 88, std::vector<std::uint8_t>(banner.begin(), banner.end()), false, false, 0);

  checkBox_ = std::make_unique<uikit::DuiCheckBox>(kit);
  checkBox_->Create(*host_, kLoginCheckBoxCaption, 20, kHeight - 28, kWidth - 40, 22);

  // Tab follows the visible controls in reading order, drawn ones included.
  using Stop = KeyboardOrder::Stop;
  std::vector<Stop> stops{{form_->Control(kGroupBox)}, {form_->Control(kNameBox)}};
  if (!second) stops.push_back({form_->Control(kUnitBox)});
  for (Stop stop : std::vector<Stop>{{nullptr, passwordBox_->GetId()},
                                     {nullptr, buttons_[0]->GetId()},
                                     {nullptr, buttons_[1]->GetId()},
                                     {nullptr, buttons_[2]->GetId()},
                                     {nullptr, checkBox_->GetId()}})
    stops.push_back(stop);
  keyboardOrder_ = std::make_unique<KeyboardOrder>(form_->Window(), *host_, std::move(stops));

  LoadOperators();
}

void LoginWindow::LoadOperators() {
  form_->ListClear(kGroupBox);
  records_.clear();
  std::string error;
  // A table that cannot be read (damaged, wrong password) is said, not shown as an empty list.
  if (!ReadOperatorRecords(setup_.operatorTablePath, setup_.tablePassword(), records_, &error))
    Message(error, kIconError);
  {
    const core::QuietChange quietly(filling_);
    for (const std::string& shown : GroupDisplayNames(records_)) form_->ListAddItem(kGroupBox, shown);
    form_->SetListIndex(kGroupBox, -1);
  }
  if (!records_.empty()) form_->Focus(kGroupBox);
}

void LoginWindow::GroupChanged() {
  // Filling a box chooses its first item by itself: no name is chosen yet.
  const core::QuietChange quietly(filling_);
  form_->ListClear(kNameBox);
  if (!setup_.withoutUnit) form_->ListClear(kUnitListsBox);
  const int group = form_->ListIndex(kGroupBox);
  if (group >= 0 && group < int(records_.size())) {
    const OperatorRecord& record = records_[group];
    for (std::size_t i = 0; i < record.names.size(); ++i) {
      form_->ListAddItem(kNameBox, record.names[i]);
      if (!setup_.withoutUnit)
        form_->ListAddItem(kUnitListsBox, i < record.unitLists.size() ? record.unitLists[i] : std::string());
    }
  }
  form_->SetListIndex(kNameBox, -1);
  // 单位组合框 keeps the previous name's units until a name is chosen.
}

void LoginWindow::NameChanged() {
  if (setup_.withoutUnit) return;
  form_->ListClear(kUnitBox);
  form_->ListClear(kUnitCodesBox);
  const int name = form_->ListIndex(kNameBox);
  if (name < 0) return;
  for (const UnitChoice& unit : UnitsOf(form_->ListItemText(kUnitListsBox, name))) {
    form_->ListAddItem(kUnitBox, unit.name);
    form_->ListAddItem(kUnitCodesBox, unit.code);
  }
  form_->SetListIndex(kUnitBox, -1);  // no unit is chosen
}

void LoginWindow::Ok() {
  if (!form_) return;
  LoginForm entry;
  entry.groupText = form_->Text(kGroupBox);
  entry.groupIndex = ChosenIndex(*form_, kGroupBox);
  entry.nameText = form_->Text(kNameBox);
  entry.nameIndex = entry.groupIndex < 0 ? -1 : ChosenIndex(*form_, kNameBox);
  entry.password = passwordBox_->Text();
  entry.unitIndex = setup_.withoutUnit ? -1 : form_->ListIndex(kUnitBox);
  LoginResult result = setup_.withoutUnit ? CheckSecondLogin(records_, entry) : CheckLogin(records_, entry);
  if (!result.ok) {
    if (result.message != kWrongPasswordMessage) return Message(result.message, result.icon);
    // A wrong password is typed again in its box, over the one refused (kept, selected); the
    // drawn box takes the keys of its window.
    host_->SetFocusControl(passwordBox_->GetId());
    passwordBox_->SelectAll();
    platform::forms::RefuseIn(form_->Window(), [&] { Message(result.message, result.icon); });
    if (form_) passwordBox_->SelectAll();  // the message's coming and going takes the selection
    return;
  }
  outcome_.signedIn = true;
  outcome_.login = std::move(result);
  platform::forms::CloseForm(form_);  // the owner shows once this window is off the screen (Run)
}

void LoginWindow::ChangePassword() {
  if (!form_) return;
  PasswordChangeRequest request;
  request.form.groupIndex = ChosenIndex(*form_, kGroupBox);
  request.form.nameIndex = request.form.groupIndex < 0 ? -1 : ChosenIndex(*form_, kNameBox);
  request.form.nameText = form_->Text(kNameBox);
  request.form.currentPassword = passwordBox_->Text();
  request.hideInput = checkBox_->Checked() != 0;
  request.tablePath = setup_.operatorTablePath;
  request.tablePassword = setup_.tablePassword;
  request.hashCost = setup_.hashCost;
  request.owner = form_->Window();
  request.message = [this](const std::string& text, int icon) { Message(text, icon); };
  if (ChangeOperatorPassword(request, records_)) passwordBox_->Text(std::string());
}

void LoginWindow::Exit() {
  if (!form_) return;
  outcome_.exitChosen = true;
  platform::forms::CloseForm(form_);
}

void LoginWindow::Click(int controlId, int kind) {
  if (kind == uikit::KindCheckBox) {
    if (!setup_.withoutUnit) Ok();
    return;
  }
  if (kind != uikit::KindButton) return;
  for (int i = 0; i < int(buttons_.size()); ++i) {
    if (buttons_[i]->GetId() != controlId) continue;
    if (i == 0) Ok();
    if (i == 1) ChangePassword();
    if (i == 2) Exit();
    return;
  }
}

// The letters O, C and B are commands, but not while the password box has
// the focus: there they are part of the password.
bool LoginWindow::Character(int focusedId, int character) {
  if (passwordBox_ && focusedId == passwordBox_->GetId()) return false;
  switch (character) {
    case 'O': Ok(); return true;
    case 'C': Exit(); return true;
    case 'B': ChangePassword(); return true;
    default: return false;
  }
}

// The login window's messages go to the runtime message box, without a title.
void LoginWindow::Message(const std::string& text, int icon) {
  // The second window answers through the kit's box with its default title.
  if (setup_.withoutUnit && setup_.kit) {
    uikit::ShowMessageBox(*setup_.kit, form_ ? uikit::KitWindowRef(*form_) : uikit::KitWindowRef(), text, 0, "提示：",
                          icon);
    return;
  }
  platform::forms::RuntimeMessageBox(text, icon, "", form_ ? form_->Window() : nullptr);
}

void LoginWindow::ClickButton(int number) { uikit::SimulateClick(Button(number)); }

void LoginWindow::ClickCheckBox() { uikit::SimulateClick(*checkBox_); }

void LoginWindow::TypeCharacter(int character, bool intoPasswordBox) {
  // Give the kit focus to the chosen drawn control, as a click on it would.
  host_->SetFocusControl(intoPasswordBox ? passwordBox_->GetId() : buttons_[0]->GetId());
  uikit::TypeCharacter(*host_, character);
}

}  // namespace operators
