// What module code switches on a form while it runs: read-only and input mode
// of an edit, colours, mouse pointers, enabled state of every kind, tips, and
// the colour picker, spin arrows and shapes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/grid/grid_control.h"
#include "sample_form.h"

using namespace platform::forms;

namespace {

// Adds to the shared sample form the kinds it lacks here: two edits with spin arrows, a colour
// picker, a shape and a grid. The enabled and visible test loops over this same list, so a control
// added here is exercised there too. 年框 gets a range but no text, which the spin test needs for
// its empty start.
FormDefinition SetterDefinition() {
  FormDefinition d = formtest::SampleFormDefinition("设置");
  d.controls.push_back({"年框", ControlKind::Edit, 10, 300, 80, 22, {{"spin", "2000,3000"}}});
  // Starts at the top of its range, so the first step up already has to be held.
  d.controls.push_back({"月框", ControlKind::Edit, 100, 300, 60, 22, {{"spin", "1,12"}, {"text", "12"}}});
  d.controls.push_back({"文字颜色选择器", ControlKind::ColourPicker, 170, 300, 60, 22, {{"colour", "255"}}});
  d.controls.push_back({"外形框1", ControlKind::Shape, 240, 300, 100, 40, {{"colour", "0x808080"}}});
  d.controls.push_back({"表", ControlKind::Grid, 350, 270, 120, 80});
  return d;
}

// Types the characters one by one, as keys reaching the box.
void Type(QWidget* box, const QString& text) {
  for (QChar ch : text) {
    // For letters and digits the upper-case character code equals Qt's key code, while the text
    // carries what is entered: 'a' goes out as Qt::Key_A with the text "a". Sending the event
    // straight to the box is synchronous and needs neither a shown window nor the focus.
    QKeyEvent e(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &e);
  }
}

// GoogleTest builds a new fixture for each test, so colours, modes and texts set in one test do
// not reach the next. The form is used here without being opened.
class RunTimeSetters : public ::testing::Test {
 protected:
  Form form{SetterDefinition()};
  // Null when the name belongs to another widget class. The callers use the result unchecked, so
  // pass single-line edits.
  QLineEdit* Line(const std::string& name) { return qobject_cast<QLineEdit*>(form.Control(name)); }
};

TEST_F(RunTimeSetters, ReadOnlySwitchesBothWaysForOneAndManyLines) {
  for (const char* name : {"编辑框1", "多行框"}) {
    EXPECT_FALSE(form.ReadOnly(name));
    form.SetReadOnly(name, true);
    EXPECT_TRUE(form.ReadOnly(name)) << name;
    form.SetReadOnly(name, false);
    EXPECT_FALSE(form.ReadOnly(name)) << name;
  }
  form.SetReadOnly("标签1", true);  // not an edit: nothing happens
  EXPECT_FALSE(form.ReadOnly("标签1"));
  form.SetReadOnly("编辑框1", true);
  Line("编辑框1")->setFocus();
  Type(Line("编辑框1"), "abc");
  // The sample gives this box no text, so an empty result means that none of the three keys got
  // in.
  EXPECT_EQ(form.Text("编辑框1"), "") << "typing into a read-only box changes nothing";
}

TEST_F(RunTimeSetters, InputModeDecidesWhatTypingEnters) {
  struct Case {
    EditInput mode;
    const char* typed;
    // Digits drops the sign, the letter and the point, so "-1a.5" leaves "15". DigitsAndPoint
    // keeps the first point and drops a second one, so "-1a.5.2" leaves "1.52".
    const char* kept;
  } cases[] = {{EditInput::Any, "-1a.5", "-1a.5"},
               {EditInput::Digits, "-1a.5", "15"},
               {EditInput::DigitsAndPoint, "-1a.5.2", "1.52"}};
  EXPECT_EQ(form.InputMode("数字框"), EditInput::Digits) << "from the table's \"integer\"";
  for (const Case& c : cases) {
    // Emptied first, because typing adds to what the previous mode left in the box.
    form.SetText("编辑框1", "");
    form.SetInputMode("编辑框1", c.mode);
    EXPECT_EQ(form.InputMode("编辑框1"), c.mode);
    Type(Line("编辑框1"), c.typed);
    EXPECT_EQ(form.Text("编辑框1"), c.kept) << c.typed;
  }
  form.SetInputMode("标签1", EditInput::Digits);
  // A label has no input mode: setting one is ignored and asking gives Any.
  EXPECT_EQ(form.InputMode("标签1"), EditInput::Any);
}

TEST_F(RunTimeSetters, ColoursAreSetAndGivenBack) {
  // Colours are numbers with red in the lowest byte. 0xFAE6D5 is blue 0xFA = 250, green 0xE6 = 230
  // and red 0xD5 = 213, hence QColor(213, 230, 250) below.
  form.SetColours("编辑框1", 0x0000FF, 0xFAE6D5);
  EXPECT_EQ(form.TextColour("编辑框1"), 0x0000FF);
  EXPECT_EQ(form.BackColour("编辑框1"), 0xFAE6D5);
  const QPalette p = form.Control("编辑框1")->palette();
  EXPECT_EQ(p.color(QPalette::Text), QColor(255, 0, 0)) << "0x0000FF is red";
  EXPECT_EQ(p.color(QPalette::Base), QColor(213, 230, 250));
  // -1 means no colour of its own, both when set and when read; an unknown control name also reads
  // as -1.
  form.SetColours("编辑框1", -1, -1);
  EXPECT_EQ(form.TextColour("编辑框1"), -1);
  EXPECT_NE(form.Control("编辑框1")->palette().color(QPalette::Text), QColor(255, 0, 0)) << "back to its own";
  EXPECT_EQ(form.TextColour("没有"), -1);
}

TEST_F(RunTimeSetters, MousePointersByNumber) {
  form.SetMousePointer("标签1", kPointerBusy);
  EXPECT_EQ(form.MousePointer("标签1"), kPointerBusy);
  EXPECT_EQ(form.Control("标签1")->cursor().shape(), Qt::WaitCursor);
  form.SetMousePointer("标签1", 77);  // unknown numbers: the control's own
  EXPECT_EQ(form.MousePointer("标签1"), 0);
  // With this attribute cleared, Qt shows the cursor of the parent widget again.
  EXPECT_FALSE(form.Control("标签1")->testAttribute(Qt::WA_SetCursor));
  // The empty name addresses the form's window itself.
  form.SetMousePointer("", 2);
  EXPECT_EQ(form.Window()->cursor().shape(), Qt::CrossCursor);
  // A grid keeps the pointer over its cells.
  form.SetMousePointer("表", 16);
  EXPECT_EQ(form.Grid("表")->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(RunTimeSetters, EnabledAndVisibleForEveryKind) {
  // Binding to the member keeps the whole temporary definition alive for the length of the loop.
  for (const ControlDefinition& c : SetterDefinition().controls) {
    form.SetEnabled(c.name, false);
    EXPECT_FALSE(form.Enabled(c.name)) << c.name;
    form.SetEnabled(c.name, true);
    EXPECT_TRUE(form.Enabled(c.name)) << c.name;
    // The timer takes part in the enabled checks above but is left out of the visible ones.
    if (c.kind == ControlKind::Timer) continue;
    form.SetVisible(c.name, false);
    EXPECT_FALSE(form.Visible(c.name)) << c.name;
    form.SetVisible(c.name, true);
    EXPECT_TRUE(form.Visible(c.name)) << c.name;
  }
  form.SetTimerInterval("时钟1", 40);
  form.SetEnabled("时钟1", false);
  EXPECT_EQ(form.TimerInterval("时钟1"), 40) << "a disabled timer keeps its interval";
}

TEST_F(RunTimeSetters, ToolTips) {
  form.SetToolTip("组合框1", "这是操作的第一步，选择其中某一项");
  EXPECT_EQ(form.ToolTip("组合框1"), "这是操作的第一步，选择其中某一项");
  EXPECT_EQ(form.ToolTip("没有"), "");
}

TEST_F(RunTimeSetters, ColourPickerAsksTheDialogAndReportsTheChoice) {
  EXPECT_EQ(form.ColourValue("文字颜色选择器"), 0xFF);
  EXPECT_EQ(form.ColourValue("标签1"), -1);
  unsigned offered = 0;
  // The handler captures this by reference, so changing it later turns the same handler from
  // choosing to cancelling.
  bool accept = true;
  // Answers in place of the colour dialog while it is in scope, and notes the colour the dialog
  // was to start with.
  ScopedModalHandler handler([&](const ModalRequest& r) {
    offered = r.colour;
    ModalAnswer a;
    a.accepted = accept;
    a.colour = 0x00FF00;
    return a;
  });
  int changes = 0;
  form.On("文字颜色选择器", EventKind::Change, [&](Event&) { ++changes; });
  auto* button = qobject_cast<QToolButton*>(form.Control("文字颜色选择器"));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(offered, 0xFFu);
  EXPECT_EQ(form.ColourValue("文字颜色选择器"), 0x00FF00);
  EXPECT_EQ(changes, 1);
  accept = false;
  button->click();
  EXPECT_EQ(form.ColourValue("文字颜色选择器"), 0x00FF00) << "cancelled: unchanged";
  EXPECT_EQ(changes, 1);
  // One above the largest 24-bit value, 0xFFFFFF; it is refused and the former colour stays.
  form.SetColourValue("文字颜色选择器", 0x1000000);  // not a colour
  EXPECT_EQ(form.ColourValue("文字颜色选择器"), 0x00FF00);
  form.SetColourValue("文字颜色选择器", 0xFF0000);
  EXPECT_EQ(form.ColourValue("文字颜色选择器"), 0xFF0000);
}

TEST_F(RunTimeSetters, SpinArrowsStepWithinTheirRangeButTypingDoesNot) {
  // A failed ASSERT leaves just this lambda, not the test, so the text checks after it still run.
  auto arrow = [&](const std::string& box, const char* which) {
    auto* button = form.Control(box)->findChild<QToolButton*>(which);
    ASSERT_NE(button, nullptr);
    button->click();
  };
  arrow("年框", "spinUp");
  EXPECT_EQ(form.Text("年框"), "2000") << "an empty box starts at the bottom of the range";
  // One less would be 1999, so the step is held at 2000.
  arrow("年框", "spinDown");
  EXPECT_EQ(form.Text("年框"), "2000");
  arrow("年框", "spinUp");
  EXPECT_EQ(form.Text("年框"), "2001");
  arrow("月框", "spinUp");
  EXPECT_EQ(form.Text("月框"), "12") << "held at the top";
  form.SetText("月框", "40");  // typed text is not bounded
  EXPECT_EQ(form.Text("月框"), "40");
  // One down from 40 is 39, still above the range, so the step lands on the upper bound 12.
  arrow("月框", "spinDown");
  EXPECT_EQ(form.Text("月框"), "12");
  form.SetReadOnly("月框", true);
  arrow("月框", "spinDown");
  EXPECT_EQ(form.Text("月框"), "12") << "a read-only box does not step";
}

TEST_F(RunTimeSetters, ShapeLetsTheMouseThrough) {
  QWidget* shape = form.Control("外形框1");
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(form.Geometry("外形框1"), QRect(240, 300, 100, 40));
}

}  // namespace
