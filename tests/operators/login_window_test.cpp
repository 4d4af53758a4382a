/*
 * Drives the real login window through its form, buttons, typed characters and key events, over an
 * operator table written afresh for each test. Run builds the window and installs a modal handler;
 * when the window asks to be shown, the handler calls the test's lambda as the user, and the
 * outcome comes back once the window has ended. Message texts collect in the fixture for the test
 * to compare. Several tests call Run more than once over the same table, so stored changes carry
 * over to the next window while the choices made in the boxes do not.
 */
#include "operators/login_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "operator_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "support/test_support.h"
#include "uikit/dui_check_box.h"
#include "uikit/dui_edit.h"
#include "uikit/kit_instance.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// The form finds its controls by these names, so they must match the names the window gives them.
constexpr const char* kGroupBox = "用户组框";
constexpr const char* kNameBox = "姓名框";
constexpr const char* kUnitBox = "单位组合框";

// The login window over an operator table with the administrator "yyy" (two
// units) and, in a second group, two operators of the same name.
class LoginWindowTest : public ::testing::Test {
 protected:
  // Group 0 has one operator with two units, and group 1 two operators with one unit each. The
  // cascade test relies on these differing counts.
  void SetUp() override {
    kit.DuiModuleInit();
    fixture::WriteOperatorTable(
        tablePath, {fixture::Group("管理员", {{"yyy", "168", "演示单位!1001&第二单位!1002"}}),
                    fixture::Group("财务|会计", {{"王五", "a1", "演示单位!1001"}, {"王五", "b2", "演示单位!1001"}},
                                   "会计凭证|管理员权", "1|0")});
  }

  // Runs the window; `drive` acts as the user once it shows. Message boxes
  // are answered with their default and their texts kept.
  operators::LoginOutcome Run(std::function<void(operators::LoginWindow&)> drive) {
    // Modal requests are answered here instead of waiting for a person. The handler is scoped to
    // this call, so it must stay alive until window.Run() has returned.
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox)
        messages.push_back(request.text);
      // With newPassword unset the answer carries false and an empty text. The masking flag is
      // kept so that a test can see whether the input was to be hidden.
      if (request.kind == ModalKind::InputBox) {
        inputPasswordMasked = request.password;
        return ModalAnswer{0, newPassword.has_value(), newPassword.value_or("")};
      }
      // The lambda runs inside the window's own modal call, so the window is reached through
      // Active() and not through the local variable further down.
      if (request.kind == ModalKind::Form) {
        operators::LoginWindow* window = operators::LoginWindow::Active();
        EXPECT_NE(window, nullptr);
        if (window) drive(*window);
      }
      return ModalAnswer{};
    });
    operators::LoginWindowSetup setup;
    setup.kit = &kit;
    setup.programFolder = folder.path();
    setup.operatorTablePath = tablePath;
    setup.tablePassword = [] { return std::string(fixture::kTablePassword); };
    setup.ownerCaption = "Tavrin财务综合管理系统";
    setup.welcomeWord = "财务系列";
    setup.hashCost = fixture::kCheap;
    setup.withoutUnit = withoutUnit;
    // The window lives only for this call; a test must not keep the reference its lambda receives.
    operators::LoginWindow window(std::move(setup));
    return window.Run();
  }

  // A negative index leaves that box as it is. The order is fixed: choosing a group fills the
  // names and choosing a name fills the units, so a unit set first would have no list to refer to.
  // The password is set on every call, even to an empty text.
  static void Fill(operators::LoginWindow& w, int group, int name, int unit, const std::string& password) {
    if (group >= 0) w.Form().SetListIndex(kGroupBox, group);
    if (name >= 0) w.Form().SetListIndex(kNameBox, name);
    if (unit >= 0) w.Form().SetListIndex(kUnitBox, unit);
    w.PasswordBox().Text(password);
  }

  // Declared before tablePath, whose initialiser uses it; members are initialised in declaration
  // order.
  testsupport::ScopedProgramFolder folder;
  std::string tablePath = folder / "pswd.edb";
  uikit::KitInstance kit{"system"};
  // Grows over all runs of one test, so a test that compares it after a later run clears it first.
  std::vector<std::string> messages;
  std::optional<std::string> newPassword;
  bool inputPasswordMasked = false;
  bool withoutUnit = false;  // the second login window
};

TEST_F(LoginWindowTest, ListsTheGroupsAndCascadesToNamesAndUnits) {
  Run([](operators::LoginWindow& w) {
    platform::forms::Form& f = w.Form();
    ASSERT_EQ(f.ListCount(kGroupBox), 2);
    EXPECT_EQ(f.ListItemText(kGroupBox, 1), "会计") << "only the part after the last \"|\" is shown";
    f.SetListIndex(kGroupBox, 0);
    ASSERT_EQ(f.ListCount(kNameBox), 1);
    f.SetListIndex(kNameBox, 0);
    ASSERT_EQ(f.ListCount(kUnitBox), 2);
    EXPECT_EQ(f.ListItemText(kUnitBox, 1), "第二单位");
    EXPECT_EQ(f.ListIndex(kUnitBox), -1) << "no unit is chosen for the operator";
    // The new group's operators have one unit each, so the count of 2 below can only be the list
    // left over from yyy.
    f.SetListIndex(kGroupBox, 1);
    EXPECT_EQ(f.ListCount(kNameBox), 2);
    EXPECT_EQ(f.ListCount(kUnitBox), 2) << "the units stay until a name is chosen";
    w.ClickButton(3);
  });
}

TEST_F(LoginWindowTest, AnUnreadableOperatorTableIsReportedWithTheTableError) {
  // The bytes after the first four are filler, so the file exists but cannot be read as a table.
  // The window must still open, with an empty group list.
  ASSERT_TRUE(platform::WriteFileBytes(tablePath, std::string("WEDB") + std::string(40, '\x7f')));
  Run([](operators::LoginWindow& w) {
    EXPECT_EQ(w.Form().ListCount(kGroupBox), 0);
    w.ClickButton(3);
  });
  // Reading the same file directly yields the expected text, so the test does not depend on its
  // wording. Comparing with a one-element list also proves that the error is shown just once.
  std::vector<operators::OperatorRecord> records;
  std::string tableError;
  ASSERT_FALSE(operators::ReadOperatorRecords(tablePath, fixture::kTablePassword, records, &tableError));
  ASSERT_FALSE(tableError.empty());
  EXPECT_EQ(messages, std::vector<std::string>{tableError});
}

TEST_F(LoginWindowTest, ChecksRunInTheirOrderAndAFailureKeepsTheWindow) {
  struct Case {
    int group, name, unit;
    const char* password;
    const char* message;
  };
  // Each row gets further than the one before: nothing chosen, a group, a name, a password without
  // a unit, and at last a full form with the wrong password 169.
  const Case cases[] = {
      {-1, -1, -1, "", "请填写分组名称"},  {0, -1, -1, "168", "请填写用户名称"}, {0, 0, -1, "", "请填写密码"},
      {0, 0, -1, "168", "请选择核算单位"}, {0, 0, 0, "169", "密码错误"},
  };
  for (const Case& c : cases) {
    // The fixture is shared by all rows, so texts of the previous row would otherwise be compared
    // again.
    messages.clear();
    const auto outcome = Run([&](operators::LoginWindow& w) {
      Fill(w, c.group, c.name, c.unit, c.password);
      w.ClickButton(1);
      EXPECT_TRUE(w.Form().IsOpen()) << c.message;
      EXPECT_EQ(w.PasswordBox().Text(), c.password) << "a failed check keeps the typed password";
      if (std::string(c.message) == "密码错误") {
        EXPECT_EQ(w.PasswordBox().SelectedText(), c.password) << "the refused password is selected, to be typed over";
      }
      // The refused login left the window open; leaving by button 3 is what sets exitChosen in the
      // outcome.
      w.ClickButton(3);
    });
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(outcome.signedIn);
    EXPECT_TRUE(outcome.exitChosen);
  }
}

TEST_F(LoginWindowTest, ASuccessfulLoginHandsBackOperatorUnitAndRights) {
  const auto outcome = Run([](operators::LoginWindow& w) {
    Fill(w, 1, 1, 0, "b2");  // the second 王五: the password is taken by position
    w.ClickCheckBox();       // the check box signs in like 登录
  });
  ASSERT_TRUE(outcome.signedIn);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(outcome.login.group, "财务|会计");
  EXPECT_EQ(outcome.login.operatorName, "王五");
  EXPECT_EQ(outcome.login.unitName, "演示单位");
  EXPECT_EQ(outcome.login.unitCode, "1001");
  // The group's "会计凭证|管理员权" with "1|0" grants the first right and denies the second.
  EXPECT_EQ(operators::HasRight(outcome.login.rights, "会计凭证"), 1);
  EXPECT_EQ(operators::HasRight(outcome.login.rights, "管理员权"), 0);
}

TEST_F(LoginWindowTest, CommandLettersActOnlyOutsideThePasswordBox) {
  const auto outcome = Run([](operators::LoginWindow& w) {
    Fill(w, 0, 0, 1, "");
    // The second argument says whether the character was typed into the password box. Group, name
    // and unit are already chosen, so only this flag keeps O from trying to sign in.
    for (char c : std::string("OCB1c")) w.TypeCharacter(c, true);
    EXPECT_TRUE(w.Form().IsOpen()) << "O, C and B typed into the password box are part of the password";
    EXPECT_EQ(w.PasswordBox().Text(), "OCB1c");
    // Replaces the letters just typed; otherwise the O below would be refused for a wrong
    // password.
    w.PasswordBox().Text("168");
    w.TypeCharacter('o', false);
    EXPECT_TRUE(w.Form().IsOpen()) << "only the upper-case letters act";
    w.TypeCharacter('O', false);
  });
  ASSERT_TRUE(outcome.signedIn);
  EXPECT_EQ(outcome.login.unitName, "第二单位");
  EXPECT_EQ(outcome.login.unitCode, "1002");

  // Leaving needs no choice in any box.
  const auto left = Run([](operators::LoginWindow& w) { w.TypeCharacter('C', false); });
  EXPECT_TRUE(left.exitChosen);
}

// A key pressed and released as the keyboard delivers it: to the widget with the focus.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // Looked up again for the release, because the press may have moved the focus, as Tab does.
    QWidget* focus = QApplication::focusWidget();
    if (type == QEvent::KeyRelease && focus == nullptr) return;  // the press closed the window
    ASSERT_NE(focus, nullptr) << "key " << key;
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(focus, &event);
  }
}

// The focus may sit on a child widget inside the control, so a descendant counts as well. With no
// focus at all the answer is false.
bool HasFocus(QWidget* control) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == control || control->isAncestorOf(focus));
}

TEST_F(LoginWindowTest, TheKeyboardAloneSignsIn) {
  const auto outcome = Run([](operators::LoginWindow& w) {
    platform::forms::Form& f = w.Form();
    QWidget* window = f.Window();
    window->show();  // the modal handler drives the window without showing it
    window->activateWindow();
    // Lets the activation take effect before the focus is set and checked.
    platform::forms::ProcessEvents();
    f.Focus(kGroupBox);
    platform::forms::ProcessEvents();
    ASSERT_TRUE(HasFocus(f.Control(kGroupBox)));
    // Reading order: the three boxes, the password box, 登录, 修改密码, 退出, the check box.
    Key(Qt::Key_Down);
    EXPECT_EQ(f.ListIndex(kGroupBox), 0);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(HasFocus(f.Control(kNameBox)));
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);
    EXPECT_EQ(f.ListIndex(kUnitBox), 0);
    Key(Qt::Key_Tab);
    // The password box and the buttons are drawn on the window and are no widgets of their own, so
    // the window itself holds the focus for them.
    EXPECT_EQ(QApplication::focusWidget(), window) << "the hidden helper boxes are never reached";
    // Round through the drawn controls to the first box, and back to the password box.
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Tab);
    // Five steps from the password box: 登录, 修改密码, 退出, the check box, then the group box again. The
    // same five steps backwards return to the password box.
    EXPECT_TRUE(HasFocus(f.Control(kGroupBox)));
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window);
    // Each character is sent with its text as well as its key code, as a keyboard would deliver
    // it.
    for (QChar c : QString("168")) Key(c.unicode(), Qt::NoModifier, QString(c));
    EXPECT_EQ(w.PasswordBox().Text(), "168") << "typed text goes into the password box";
    Key(Qt::Key_Return);
  });
  ASSERT_TRUE(outcome.signedIn) << (messages.empty() ? "" : messages[0]);
  EXPECT_EQ(outcome.login.operatorName, "yyy");
}

// A paste of any length into the password box goes in at once and keeps a password's worth
// (64 bytes): 240,000 characters once took the program minutes, a layout per character.
TEST_F(LoginWindowTest, AHugePasteIntoThePasswordBoxKeepsAPasswordsWorth) {
  Run([](operators::LoginWindow& w) {
    platform::forms::Form& f = w.Form();
    QWidget* window = f.Window();
    window->show();
    window->activateWindow();
    platform::forms::ProcessEvents();
    // The unit box is the stop just before the password box, so a single Tab reaches it.
    f.Focus(kUnitBox);
    platform::forms::ProcessEvents();
    Key(Qt::Key_Tab);  // the password box
    ASSERT_EQ(QApplication::focusWidget(), window);
    QGuiApplication::clipboard()->setText(QString(240000, QChar('9')));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.PasswordBox().Text(), std::string(64, '9'));
  });
}

TEST_F(LoginWindowTest, PasswordChangeChecksThenStoresTheNewPassword) {
  // Without a choice the change stops at its first check.
  Run([](operators::LoginWindow& w) {
    w.ClickButton(2);
    w.ClickButton(3);
  });
  EXPECT_EQ(messages, std::vector<std::string>{"请选择一个分组"});

  messages.clear();
  // Holds the command letters and the "|" that separates the stored hashes, so neither may disturb
  // typing or storing it.
  newPassword = "OCB|new";
  Run([](operators::LoginWindow& w) {
    // The old password is needed for the change, but a unit is not.
    Fill(w, 0, 0, -1, "168");
    w.CheckBox().Checked(1);
    w.ClickButton(2);
    EXPECT_EQ(w.PasswordBox().Text(), "") << "the password box is emptied after the change";
    // Group and name keep their choice from before. The old password must now be refused, which
    // gives the second expected message.
    Fill(w, -1, -1, 0, "168");
    w.ClickButton(1);
    // Signing in with the new password in the same window shows that its loaded records were
    // refreshed too, not just the table.
    Fill(w, -1, -1, -1, "OCB|new");
    w.ClickButton(1);
  });
  EXPECT_TRUE(inputPasswordMasked) << "a ticked check box hides the new password";
  EXPECT_EQ(messages, (std::vector<std::string>{"修改成功,请用新密码登陆", "密码错误"}));

  // The table holds the new password: a fresh window signs in with it.
  messages.clear();
  const auto outcome = Run([](operators::LoginWindow& w) {
    Fill(w, 0, 0, 0, "OCB|new");
    w.ClickButton(1);
  });
  EXPECT_TRUE(outcome.signedIn);
  EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

TEST_F(LoginWindowTest, TheSecondWindowSignsInWithoutAUnit) {
  // Must be set before Run, which copies it into the window's setup.
  withoutUnit = true;
  const auto refused = Run([](operators::LoginWindow& w) {
    EXPECT_EQ(w.Form().Control(kUnitBox), nullptr) << "no unit box";
    Fill(w, 0, 0, -1, "169");
    w.ClickCheckBox();  // only buttons act here
    w.ClickButton(1);
    EXPECT_TRUE(w.Form().IsOpen());
    w.ClickButton(3);
  });
  EXPECT_FALSE(refused.signedIn);
  // A single message shows that the click on the check box started no check; only button 1 did.
  EXPECT_EQ(messages, std::vector<std::string>{"密码错误"});

  const auto outcome = Run([](operators::LoginWindow& w) {
    Fill(w, 0, 0, -1, "168");
    // The picture is only written to the output folder; no assertion compares it.
    platform::forms::GrabWindow(w.Form().Window(), testsupport::OutputFolder("operators") + "/second_login.png");
    w.ClickButton(1);
  });
  ASSERT_TRUE(outcome.signedIn);
  EXPECT_EQ(outcome.login.operatorName, "yyy");
  EXPECT_TRUE(outcome.login.unitCode.empty());
}

}  // namespace
