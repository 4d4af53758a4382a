// Esc leaves every form's window as its close button does, framed or drawn by the kit
// (frameless), whichever control has the keyboard; a form that keeps the key (the voucher
// window's grid) stays, and a QueryClose that refuses keeps the window open.
#include "platform/forms/escape_closing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::EventKind;
using platform::forms::Form;
using platform::forms::FormDefinition;

// One control of each kind a user can put the keyboard in.
FormDefinition EveryKindForm(bool frameless) {
  FormDefinition d;
  d.name = "Esc窗口";
  d.caption = "Esc窗口";
  d.width = 420;
  d.height = 360;
  d.frameless = frameless;
  // The tests look these controls up by name, so a control added here also needs its name in the
  // list of the test that goes through every control.
  d.controls = {
      ControlDefinition("编辑框", ControlKind::Edit, 10, 10, 100, 22),
      ControlDefinition("多行框", ControlKind::Edit, 120, 10, 100, 44, {{"multiline", "1"}}),
      ControlDefinition("按钮", ControlKind::Button, 230, 10, 80, 26, {{"text", "确定"}}),
      ControlDefinition("复选框", ControlKind::CheckBox, 10, 60, 80, 22, {{"text", "选"}}),
      ControlDefinition("单选框", ControlKind::RadioButton, 100, 60, 80, 22, {{"text", "单"}}),
      ControlDefinition("列表框", ControlKind::ListBox, 10, 90, 100, 80, {{"items", "甲\n乙"}}),
      ControlDefinition("组合框", ControlKind::ComboBox, 120, 90, 100, 22, {{"items", "甲\n乙"}}),
      ControlDefinition("可编组合框", ControlKind::ComboBox, 120, 120, 100, 22,
                        {{"items", "甲\n乙"}, {"editable", "1"}}),
      ControlDefinition("勾选列表", ControlKind::CheckListBox, 230, 90, 100, 80, {{"items", "甲\n乙"}}),
      ControlDefinition("树", ControlKind::TreeView, 10, 180, 100, 80),
      ControlDefinition("日期框", ControlKind::DateBox, 120, 180, 120, 22),
      ControlDefinition("表格", ControlKind::Grid, 250, 180, 150, 100),
  };
  return d;
}

// Sends the press and the release straight to the widget, then runs the pending events, so that
// whatever the key posted is done before the caller looks at the form.
void PressEscapeIn(QWidget* target) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  QApplication::processEvents();
}

// Esc typed with the keyboard in `control` ("" the window itself); whether the form closed.
bool EscapeClosesFrom(const FormDefinition& definition, const std::string& control, bool keepEscape = false,
                      bool refuseClose = false) {
  auto* form = new Form(definition);
  if (keepEscape) platform::forms::KeepEscape(*form);
  // One handler covers both cases: with refuseClose false it lets the close go ahead, with true it
  // cancels it.
  form->On("", EventKind::QueryClose, [refuseClose](platform::forms::Event& e) { e.cancel = refuseClose; });
  EXPECT_TRUE(platform::forms::OpenForm(form, nullptr, false));
  QWidget* target = control.empty() ? form->Window() : form->Control(control);
  EXPECT_NE(target, nullptr) << control;
  if (target == nullptr) return false;
  target->setFocus();
  QApplication::processEvents();
  // The focus may land on a child inside the control, such as a line edit, and a typed key would
  // go there. If nothing has the focus, or something outside this form has it, the key goes to the
  // control itself.
  QWidget* focused = QApplication::focusWidget();
  PressEscapeIn(focused != nullptr && form->Window()->isAncestorOf(focused) ? focused : target);
  // Asked by name, not through the pointer, since the form may no longer exist once it has closed.
  const bool closed = platform::forms::FindForm(definition.name) == nullptr;
  if (!closed) {
    // The refusing handler is removed first, or CloseForm would be refused too and the form would
    // still be open under the same name when the next case looks for it.
    form->On("", EventKind::QueryClose, nullptr);
    platform::forms::CloseForm(form);
    QApplication::processEvents();
  }
  return closed;
}

TEST(EscapeClosing, EscLeavesTheWindowFromEveryControl) {
  const char* controls[] = {"",       "编辑框",     "多行框",   "按钮", "复选框", "单选框", "列表框",
                            "组合框", "可编组合框", "勾选列表", "树",   "日期框", "表格"};
  // Two frames times thirteen places, the window itself included, make 26 forms. Each is opened
  // fresh, because a successful Esc closes it.
  for (const bool frameless : {false, true}) {
    for (const char* control : controls) {
      SCOPED_TRACE(std::string(frameless ? "frameless, " : "framed, ") + (*control ? control : "the window"));
      EXPECT_TRUE(EscapeClosesFrom(EveryKindForm(frameless), control));
    }
  }
}

TEST(EscapeClosing, AWindowThatKeepsEscOrRefusesToCloseStays) {
  struct Case {
    const char* name;
    bool keepEscape;
    bool refuse;
  } cases[] = {{"keeps the key", true, false}, {"its QueryClose refuses", false, true}};
  // Each case has a single reason to stay: the first keeps the key but would allow a close, the
  // second lets Esc through and refuses in QueryClose. The window, an edit box and the grid are
  // tried for both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* control : {"", "编辑框", "表格"})
      EXPECT_FALSE(EscapeClosesFrom(EveryKindForm(true), control, c.keepEscape, c.refuse)) << control;
  }
}

}  // namespace
