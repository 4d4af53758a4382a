// Controls built from the table, reached by name, and their events.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <functional>
#include <thread>

#include "platform/forms/date_box.h"
#include "platform/forms/form.h"
#include "sample_form.h"
#include "support/key_typing.h"

using namespace platform::forms;

namespace {

// Each test gets its own Form built from the sample table and its own empty event log, so texts,
// ticks and handlers set by one test can't reach another. Tests register handlers, act through
// Form's name-based calls or through Qt events sent to the widgets, then compare the whole log,
// which also proves that nothing extra was reported.
class FormControls : public ::testing::Test {
 protected:
  Form form{formtest::SampleFormDefinition()};
  std::vector<std::string> events;

  // Logs an event as tag:index, with :text added only when the event carries text. An event
  // without an index shows -1, so a button click reads "button:-1" and an edited combo
  // "typed:-1:B4". The tag is captured by value because the handler outlives this call.
  void Record(const std::string& control, EventKind kind, const std::string& tag) {
    form.On(control, kind, [this, tag](Event& e) {
      events.push_back(tag + ":" + std::to_string(e.index) + (e.text.empty() ? "" : ":" + e.text));
    });
  }
};

TEST_F(FormControls, EveryControlOfTheTableExistsWhereTheTablePutsIt) {
  for (const ControlDefinition& c : formtest::SampleFormDefinition().controls) {
    EXPECT_TRUE(form.Has(c.name)) << c.name;
    // A timer is known by name but has no widget, so Has is true while Control gives null. Code
    // walking the table must expect that null.
    if (c.kind == ControlKind::Timer) {
      EXPECT_EQ(form.Control(c.name), nullptr);
    }
  }
  EXPECT_EQ(form.Geometry("按钮1"), QRect(10, 40, 80, 26));
  EXPECT_EQ(form.Control("编辑框1")->parentWidget(), form.Control("分组框1")) << "placed inside its holder";
  EXPECT_EQ(form.Control("不存在"), nullptr);
  // An unknown name reads as an empty text, so a caller can't tell a missing control from an empty
  // one by Text alone; Has tells them apart.
  EXPECT_EQ(form.Text("不存在"), "");
  form.SetText("不存在", "x");  // unknown names are ignored
  EXPECT_EQ(form.Text("标签1"), "姓名：");
  EXPECT_EQ(form.Text("多行框"), "甲\n乙");
  EXPECT_EQ(form.Text("组合框2"), "自定义");
  EXPECT_EQ(form.Text("组合框1"), "") << "a drop-down list starts with nothing chosen";
  EXPECT_EQ(form.Text("状态条"), "就绪");
  EXPECT_EQ(form.Caption(), "样例窗口");
  // The echo mode is a property of the Qt widget, so the test reaches past Form; the cast holds
  // only while password boxes are built as QLineEdit.
  EXPECT_EQ(static_cast<QLineEdit*>(form.Control("密码框"))->echoMode(), QLineEdit::Password);
}

TEST_F(FormControls, TextsVisibilityEnabledAndGeometry) {
  // One control of several kinds, each with a text that could be altered on the way: the "&" of a
  // button's shortcut must come back as written, and the multi-line box must keep its line break.
  // The editable combo takes any text, unlike the drop-down list below.
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {{"标签1", "单位："},    {"按钮1", "删除(&D)"}, {"选择框1", "选中"}, {"分组框1", "表格线"},
               {"编辑框1", "中文abc"}, {"多行框", "一\n二"},  {"组合框2", "B5"}};
  for (const Case& c : cases) {
    form.SetText(c.name, c.text);
    EXPECT_EQ(form.Text(c.name), c.text) << c.name;
  }
  // SetText on a drop-down list is a choice, not an edit: the text is looked up among the items,
  // and here it is found at index 1.
  form.SetText("组合框1", "关闭");
  EXPECT_EQ(form.ListIndex("组合框1"), 1) << "a drop-down list chooses the item with that text";
  form.SetVisible("列表框1", false);
  EXPECT_FALSE(form.Visible("列表框1"));
  form.SetEnabled("按钮1", false);
  EXPECT_FALSE(form.Enabled("按钮1"));
  form.Move("按钮1", 5, 6, 70, 20);
  EXPECT_EQ(form.Geometry("按钮1"), QRect(5, 6, 70, 20));
}

TEST_F(FormControls, ClicksReachHandlersAndDisabledButtonsStaySilent) {
  // All three handlers are set before the first click. The check box reports its new state as the
  // index, hence "check:1" once ticked; the button and the label have no index and give -1. The
  // second button click comes after disabling and must leave no fourth entry.
  Record("按钮1", EventKind::Click, "button");
  Record("选择框1", EventKind::Change, "check");
  Record("标签1", EventKind::Click, "label");
  form.Click("按钮1");
  form.Click("选择框1");
  form.Click("标签1");
  EXPECT_TRUE(form.Checked("选择框1"));
  form.SetEnabled("按钮1", false);
  form.Click("按钮1");
  EXPECT_EQ(events, (std::vector<std::string>{"button:-1", "check:1", "label:-1"}));
}

TEST_F(FormControls, RadioButtonsOfOneGroupExcludeEachOther) {
  // The sample table starts with the first button chosen, so clicking the second has something to
  // switch off.
  EXPECT_TRUE(form.Checked("单选框1"));
  form.Click("单选框2");
  EXPECT_TRUE(form.Checked("单选框2"));
  EXPECT_FALSE(form.Checked("单选框1"));
}

TEST_F(FormControls, ListOperationsOnListComboAndCheckList) {
  // The same calls must behave alike on three different widgets; SCOPED_TRACE names the one that
  // failed. The rows go 甲, 丙, then 甲, 乙, 丙 after the insert, 甲, 乙, 丁 after the rename, and 乙, 丁
  // after the delete.
  for (const char* name : {"列表框1", "组合框1", "选择列表框1"}) {
    SCOPED_TRACE(name);
    form.ListClear(name);
    EXPECT_EQ(form.ListCount(name), 0);
    EXPECT_EQ(form.ListAddItem(name, "甲"), 0);
    EXPECT_EQ(form.ListAddItem(name, "丙"), 1);
    EXPECT_TRUE(form.ListInsertItem(name, 1, "乙"));
    // Three rows allow no insert at 5, and the refused call must add nothing: row 3 still reads as
    // empty below.
    EXPECT_FALSE(form.ListInsertItem(name, 5, "越界"));
    EXPECT_EQ(form.ListItemText(name, 1), "乙");
    EXPECT_EQ(form.ListItemText(name, 3), "");
    EXPECT_EQ(form.ListItemText(name, -1), "");
    EXPECT_TRUE(form.ListSetItemText(name, 2, "丁"));
    EXPECT_FALSE(form.ListSetItemText(name, 3, "x"));
    EXPECT_TRUE(form.ListDeleteItem(name, 0));
    // Two rows are left after the delete above, so index 2 is just past the end and is refused.
    EXPECT_FALSE(form.ListDeleteItem(name, 2));
    EXPECT_EQ(form.ListCount(name), 2);
    form.SetListIndex(name, 1);
    EXPECT_EQ(form.ListIndex(name), 1);
    form.SetListIndex(name, 7);  // out of range: unchanged
    EXPECT_EQ(form.ListIndex(name), 1);
    EXPECT_EQ(form.ListItemText(name, form.ListIndex(name)), "丁");
  }
}

TEST_F(FormControls, CheckListTicksAndSelectionEvents) {
  Record("选择列表框1", EventKind::ItemCheck, "tick");
  Record("列表框1", EventKind::Change, "row");
  Record("组合框1", EventKind::Change, "combo");
  EXPECT_FALSE(form.ListItemChecked("选择列表框1", 1));
  // Ticks and choices made by the program are reported like the user's, so a handler that sets
  // them itself will be called again.
  form.SetListItemChecked("选择列表框1", 1, true);
  EXPECT_TRUE(form.ListItemChecked("选择列表框1", 1));
  EXPECT_EQ(form.ListAddItem("选择列表框1", "王五"), 2);
  EXPECT_FALSE(form.ListItemChecked("选择列表框1", 2)) << "added items start unticked";
  form.SetListIndex("列表框1", 2);
  form.SetListIndex("组合框1", 0);
  // The exact list also shows that adding 王五 unticked raised no tick event.
  EXPECT_EQ(events, (std::vector<std::string>{"tick:1", "row:2", "combo:0"}));
}

// A list reports a row as chosen once it is: the mouse makes a row current before it
// selects it, the keys do both at once, and a handler of either hears the row it is told
// of as the list's index. A row made current by the focus alone is not chosen, and a
// click on the row already chosen changes nothing.
TEST_F(FormControls, AListReportsARowChosenByTheMouseOrTheKeysAsItsIndex) {
  // The clicks below are aimed at row rectangles on screen, so the window is shown first to have
  // the list laid out.
  form.Window()->show();
  auto* list = qobject_cast<QListWidget*>(form.Control("列表框1"));
  ASSERT_NE(list, nullptr);
  // The handler asks for the list's index while the event is running, so the log holds both the
  // row told and the row chosen at that moment. "2 as 2" is right; a report sent before the
  // selection was made would show two different numbers.
  form.On("列表框1", EventKind::Change, [&](Event& e) {
    events.push_back(std::to_string(e.index) + " as " + std::to_string(form.ListIndex("列表框1")));
  });
  auto click = [&](int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A click is a press followed by a release. The release names the left button as its cause but
    // lists no button as still held, as Qt does for real mouse events. Both go to the viewport,
    // the child widget in which an item view receives its mouse input.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &e);
    }
  };
  auto key = [&](int code) {
    // Keys go to the list itself, unlike the mouse events, which go to its viewport.
    QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(list, &e);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> heard;
  };
  // The steps build on each other, so their order matters: the up arrow gives row 1 only because
  // row 2 was clicked before. Clearing the choice to -1 lets the last click report row 1 again,
  // which it would not do if that row were still chosen.
  const std::vector<Step> steps{
      {"the focus", [&] { list->setFocus(Qt::TabFocusReason); }, {}},
      {"a click on the first row", [&] { click(0); }, {"0 as 0"}},
      {"a click on the third row", [&] { click(2); }, {"2 as 2"}},
      {"the same row clicked again", [&] { click(2); }, {}},
      {"the up arrow", [&] { key(Qt::Key_Up); }, {"1 as 1"}},
      {"no row chosen by the program", [&] { form.SetListIndex("列表框1", -1); }, {"-1 as -1"}},
      {"a click on the second row", [&] { click(1); }, {"1 as 1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Emptied before each step, so that a step expecting nothing fails on any event of its own and
    // not on one left from the step before.
    events.clear();
    step.act();
    EXPECT_EQ(events, step.heard);
  }
}

TEST_F(FormControls, EditableComboKeepsTypedTextWhenItemsAreAdded) {
  Record("组合框2", EventKind::EditChange, "typed");
  form.SetText("组合框2", "B4");
  // Adding an item must neither replace the typed B4 nor raise a second EditChange; the single log
  // entry comes from SetText.
  form.ListAddItem("组合框2", "B5");
  EXPECT_EQ(form.Text("组合框2"), "B4");
  EXPECT_EQ(events, (std::vector<std::string>{"typed:-1:B4"}));
}

TEST_F(FormControls, TreeItemsAreNumberedTopDownWithParentsFirst) {
  const std::string t = "树型框1";
  // The returned numbers are positions at the time of the call, not lasting handles. 销售部 is given
  // 1, but the item then added under 管理部 takes 1 and pushes it to 2, so b is out of date from
  // there on.
  int a = form.TreeAddItem(t, -1, "管理部");  // 0
  int b = form.TreeAddItem(t, -1, "销售部");  // 1
  int a1 = form.TreeAddItem(t, a, "财务科");  // inserted under 0 -> index 1, 销售部 moves to 2
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a1, 1);
  int a11 = form.TreeAddItem(t, a1, "出纳组", 2, 3);
  EXPECT_EQ(a11, 2);
  // An unknown parent is refused with -1 instead of falling back to the top level; the count of 4
  // below confirms that nothing was added.
  EXPECT_EQ(form.TreeAddItem(t, 99, "无父"), -1);
  EXPECT_EQ(form.TreeItemCount(t), 4);
  std::vector<std::string> texts;
  std::vector<int> levels, parents;
  for (int i = 0; i < form.TreeItemCount(t); ++i) {
    texts.push_back(form.TreeItemText(t, i));
    levels.push_back(form.TreeItemLevel(t, i));
    parents.push_back(form.TreeParentItem(t, i));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"管理部", "财务科", "出纳组", "销售部"}));
  // Levels count from 1 at the top, which leaves 0 free to mean that there is no such item.
  // Parents use item numbers, with -1 for a top item.
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(parents, (std::vector<int>{-1, 0, 1, -1}));
  EXPECT_TRUE(form.TreeHasChildren(t, 1));
  EXPECT_FALSE(form.TreeHasChildren(t, 3));
  EXPECT_EQ(form.TreeItemImage(t, 2), 2);
  EXPECT_EQ(form.TreeItemSelectedImage(t, 2), 3);
  EXPECT_EQ(form.TreeItemLevel(t, 9), 0) << "no such item";

  EXPECT_TRUE(form.TreeSetItemValue(t, 2, 42));
  EXPECT_EQ(form.TreeItemValue(t, 2), 42);
  EXPECT_FALSE(form.TreeSetItemValue(t, 9, 1));

  EXPECT_TRUE(form.TreeExpandItem(t, 0));
  EXPECT_TRUE(form.TreeItemExpanded(t, 0));
  // Item 2 lies under 1, which lies under 0. Only 0 was expanded above, so making 2 visible has to
  // open 1.
  EXPECT_TRUE(form.TreeEnsureVisible(t, 2));
  EXPECT_TRUE(form.TreeItemExpanded(t, 1)) << "making an item visible opens its parents";

  // Recorded only now, so the log holds the one change of current item and nothing from building
  // the tree.
  Record(t, EventKind::Change, "current");
  form.TreeSetCurrentItem(t, 3);
  EXPECT_EQ(form.TreeCurrentItem(t), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"current:3"}));

  // Removing 财务科 takes 出纳组 with it, so the count falls from 4 to 2 and 销售部 moves from number 3 to
  // 1.
  EXPECT_TRUE(form.TreeDeleteItem(t, 1));  // with its sub-item
  EXPECT_EQ(form.TreeItemCount(t), 2);
  EXPECT_EQ(form.TreeItemText(t, 1), "销售部");
  form.TreeClear(t);
  EXPECT_EQ(form.TreeItemCount(t), 0);
  EXPECT_EQ(form.TreeCurrentItem(t), -1);
}

// One entry of the tree's byte image.
std::string Entry(const std::string& gbkText, int image, int selected, int value, int flag, int level) {
  // An entry is the text, a zero byte that ends it, then five 4-byte numbers, so its size is the
  // text's bytes plus 21: "A" makes 22 bytes.
  std::string out = gbkText;
  out.push_back('\0');
  for (int v : {image, selected, value, flag, level}) {
    // Lowest byte first, whatever the machine's own byte order. The cast to unsigned makes the
    // shift well defined for negative values: -1 is written as four FF bytes.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
  }
  return out;
}

TEST_F(FormControls, TreeTakesAllItemsFromAByteImageAndGivesItBack) {
  const std::string t = "树型框1";
  // An item that must be gone afterwards, to tell replacing from appending.
  form.TreeAddItem(t, -1, "旧项目");
  // 管理部 > 财务科 > 出纳组, 管理部 > 人事科, 销售部 (texts in GBK).
  std::string image = Entry("\xB9\xDC\xC0\xED\xB2\xBF", 1, 2, 10, 3, 1) +  // 管理部
                      Entry("\xB2\xC6\xCE\xF1\xBF\xC6", 3, 4, 11, 2, 2) +  // 财务科
                      Entry("\xB3\xF6\xC4\xC9\xD7\xE9", 5, 6, 12, 2, 3) +  // 出纳组
                      Entry("\xC8\xCB\xCA\xC2\xBF\xC6", 0, 0, 13, 2, 2) +  // 人事科
                      Entry("\xCF\xFA\xCA\xDB\xB2\xBF", 0, 0, 14, 0, 1);   // 销售部
  ASSERT_TRUE(form.TreeSetItemsImage(t, image));
  ASSERT_EQ(form.TreeItemCount(t), 5) << "the image replaces the items";
  std::vector<std::string> texts;
  std::vector<int> levels, parents, values;
  for (int i = 0; i < 5; ++i) {
    texts.push_back(form.TreeItemText(t, i));
    levels.push_back(form.TreeItemLevel(t, i));
    parents.push_back(form.TreeParentItem(t, i));
    values.push_back(form.TreeItemValue(t, i));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"管理部", "财务科", "出纳组", "人事科", "销售部"}));
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 2, 1}));
  // Nesting follows from the levels alone, in the order of the entries. 人事科 at level 2 comes after
  // 出纳组 at level 3, so it goes back under 管理部, item 0, and not under the entry just before it.
  EXPECT_EQ(parents, (std::vector<int>{-1, 0, 1, 0, -1}));
  EXPECT_EQ(values, (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(form.TreeItemImage(t, 2), 5);
  EXPECT_EQ(form.TreeItemSelectedImage(t, 2), 6);
  EXPECT_EQ(form.TreeItemsImage(t), image) << "same layout and position flags back";

  // A short image gives the items of its complete entries.
  ASSERT_TRUE(form.TreeSetItemsImage(t, image.substr(0, image.size() - 3)));
  // The three bytes cut off belong to the last entry's level, so that entry is incomplete and
  // dropped; the four before it stay and the call still succeeds.
  EXPECT_EQ(form.TreeItemCount(t), 4);
  ASSERT_TRUE(form.TreeSetItemsImage(t, ""));
  EXPECT_EQ(form.TreeItemCount(t), 0);
  // One item alone is flagged 3.
  form.TreeAddItem(t, -1, "A");
  EXPECT_EQ(form.TreeItemsImage(t), Entry("A", -1, -1, 0, 3, 1));  // added without images
}

TEST_F(FormControls, KeyDownCanKeepAKeyFromTheControlAndCharsAreReported) {
  auto* edit = static_cast<QLineEdit*>(form.Control("编辑框1"));
  std::vector<int> keys;
  // Keys arrive as plain codes, not Qt's: Return is 0x0D here, while Qt::Key_Return is a far
  // larger number. Marking the key as handled also stops its character, so "\r" is missing from
  // chars.
  form.On("编辑框1", EventKind::KeyDown, [&](Event& e) {
    keys.push_back(e.key);
    if (e.key == 0x0D) e.handled = true;
  });
  std::string chars;
  // Char runs before the edit takes the character: "x" is reported, and so is in chars, but being
  // marked as handled it never reaches the text.
  form.On("编辑框1", EventKind::Char, [&](Event& e) {
    chars += e.text;
    if (e.text == "x") e.handled = true;  // dropped
  });
  auto press = [&](int key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(edit, &e);
  };
  press(Qt::Key_A, "a");
  press(Qt::Key_X, "x");
  press(Qt::Key_Return, "\r");
  // Text that comes without a key code, as from an input method, gives a Char event but no
  // KeyDown, so keys has three entries for four presses.
  press(0, QString::fromUtf8("中"));
  EXPECT_EQ(keys, (std::vector<int>{'A', 'X', 0x0D}));
  EXPECT_EQ(chars, "ax中");
  EXPECT_EQ(edit->text().toStdString(), "a中");
}

TEST_F(FormControls, WheelGivesOneStepPerNotch) {
  std::vector<int> steps;
  form.On("数字框", EventKind::Wheel, [&](Event& e) { steps.push_back(e.delta); });
  QWidget* edit = form.Control("数字框");
  // Qt counts 120 units to a notch. The first 120 gives one step; 60 alone gives none but is kept,
  // and the next 60 completes a notch; -240 gives two events of -1 rather than one of -2.
  for (int delta : {120, 60, 60, -240}) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(edit, &e);
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 1, -1, -1}));
}

TEST_F(FormControls, IntegerInputRefusesLetters) {
  auto* edit = static_cast<QLineEdit*>(form.Control("数字框"));
  // The key code is 0 and only the text matters, since the input rule judges characters. The
  // refused "a" must not disturb the digits around it.
  for (const char* key : {"1", "a", "2"}) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QCoreApplication::sendEvent(edit, &e);
  }
  EXPECT_EQ(edit->text(), "12");
}

TEST_F(FormControls, StatusBarDatePictureProgress) {
  // Parts count from 0, so 2 is the third. Reading a part that doesn't exist gives an empty text.
  form.StatusBarSetPart("状态条", 2, "第3栏");
  EXPECT_EQ(form.StatusBarPart("状态条", 2), "第3栏");
  EXPECT_EQ(form.StatusBarPart("状态条", 7), "");
  EXPECT_EQ(form.DateValue("日期框1"), platform::MakeDateTime(2024, 3, 5));
  form.SetDateValue("日期框1", platform::MakeDateTime(2025, 1, 31, 13, 5));
  EXPECT_EQ(form.Text("日期框1"), "2025-01-31");
  EXPECT_EQ(form.DateValue("日期框1"), platform::MakeDateTime(2025, 1, 31)) << "the date alone";
  // Built field by field so that an impossible day reaches SetDateValue. It and the empty date
  // after it are both ignored, leaving the last good date in the box.
  form.SetDateValue("日期框1", platform::DateTime{2025, 2, 30});  // no such day: unchanged
  form.SetDateValue("日期框1", platform::DateTime{});
  EXPECT_EQ(form.Text("日期框1"), "2025-01-31");
  // Asking a control of the wrong kind gives an empty date, just as SetPicture below returns false
  // for a label.
  EXPECT_TRUE(form.DateValue("标签1").IsEmpty());
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::red);
  EXPECT_TRUE(form.SetPicture("图片框1", image));
  EXPECT_FALSE(form.SetPicture("标签1", image));
  EXPECT_EQ(form.Value("进度条1"), 30);
  form.SetValue("进度条1", 80);
  EXPECT_EQ(form.Value("进度条1"), 80);
}

TEST_F(FormControls, MenuItemsFireUnlessDisabled) {
  Record("新建", EventKind::Menu, "new");
  form.TriggerMenu("新建");
  form.SetMenuEnabled("新建", false);
  // Triggering by program obeys the disabled state as well, so the log keeps only the first "new".
  form.TriggerMenu("新建");
  form.SetMenuChecked("网格", true);
  EXPECT_TRUE(form.MenuChecked("网格"));
  EXPECT_TRUE(form.HasMenuItem("备份"));
  EXPECT_FALSE(form.HasMenuItem("工具"));  // a group, not an item
  EXPECT_EQ(events, (std::vector<std::string>{"new:-1"}));
}

TEST_F(FormControls, EditSelectionCountsGbkBytes) {
  form.SetText("编辑框1", "中文ab");
  // A Chinese character takes two bytes in GBK: 中 is bytes 0-1, 文 2-3, a 4 and b 5. Start 2 with
  // length 3 therefore covers 文 and a, two characters on screen.
  form.SetEditSelection("编辑框1", 2, 3);  // 文 and a
  int start = -1, length = -1;
  form.EditSelection("编辑框1", &start, &length);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(static_cast<QLineEdit*>(form.Control("编辑框1"))->selectedText(), QString::fromUtf8("文a"));
  form.SetEditSelection("编辑框1", 1, 2);  // inside 中: rounded down to a character boundary
  form.EditSelection("编辑框1", &start, &length);
  EXPECT_EQ(start, 0);
  form.MoveCaretToEnd("多行框");
  form.EditSelection("多行框", &start, &length);
  // 甲 and 乙 take two bytes each and the line break one: 2 + 1 + 2 = 5. A caret without a selection
  // reads as length 0.
  EXPECT_EQ(start, 5) << "甲, newline, 乙";
  EXPECT_EQ(length, 0);
}

TEST(FormsTabsAndToolBars, PagesHoldControlsAndReportTheirIndex) {
  FormDefinition definition;
  definition.name = "上年初始化";
  definition.controls = {
      {"选择夹", ControlKind::TabBox, 0, 0, 300, 200, {{"tabs", "总账\n明细\n往来"}}},
      {"编辑框4", ControlKind::Edit, 10, 10, 80, 22, {{"parent", "选择夹"}, {"page", "1"}}},
      {"工具条1", ControlKind::ToolBar, 0, 200, 300, 30, {{"items", "新建\n打开\n保存\n-\n打印"}}},
  };
  Form form(definition);
  std::vector<int> pages, tools;
  form.On("选择夹", EventKind::Change, [&](Event& e) { pages.push_back(e.index); });
  form.On("工具条1", EventKind::Click, [&](Event& e) { tools.push_back(e.index); });
  auto* tabs = form.Control("选择夹");
  // Tested as an ancestor, not as the direct parent, because a page widget may lie between the tab
  // box and its controls.
  EXPECT_TRUE(tabs->isAncestorOf(form.Control("编辑框4")));
  EXPECT_EQ(form.TabIndex("选择夹"), 0);
  form.SetTabEnabled("选择夹", 2, false);
  EXPECT_FALSE(form.TabEnabled("选择夹", 2));
  form.SetTabIndex("选择夹", 1);
  // Only the switch to page 1 is reported; disabling page 2, which wasn't showing, raises no
  // Change.
  EXPECT_EQ(pages, (std::vector<int>{1}));
  auto actions = form.Control("工具条1")->actions();
  // The separator is an action too, so five lines give five actions, but it gets no tool number:
  // 打印 is actions[4] and reports index 3.
  ASSERT_EQ(actions.size(), 5);
  actions[4]->trigger();  // 打印, after the separator
  EXPECT_EQ(tools, (std::vector<int>{3}));
}

TEST_F(FormControls, AWorkerThreadMayReportProgressAndStatus) {
  // Calls from another thread must return without waiting for the GUI thread. That thread is
  // blocked in join here, so a call that waited for it would hang the test.
  std::thread worker([this] {
    form.SetText("标签1", "下载中");
    form.SetValue("进度条1", 90);
  });
  worker.join();
  EXPECT_EQ(form.Text("标签1"), "姓名：") << "not yet: widgets change in the GUI thread";
  // The changes asked for by the worker are applied when the GUI thread next handles its events,
  // which the test does by hand as no event loop is running.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.Text("标签1"), "下载中");
  EXPECT_EQ(form.Value("进度条1"), 90);
}

TEST(FormsCustom, HostsAWidgetMadeByItsFactory) {
  FormDefinition definition;
  definition.name = "宿主";
  ControlDefinition grid{"表格1", ControlKind::Custom, 5, 5, 200, 100, {}};
  // The factory receives the parent and must hand it on: Qt then shows the widget inside the form
  // and deletes it together with that parent. Position and size still come from the table, as the
  // geometry check shows.
  grid.create = [](QWidget* parent) { return new QPlainTextEdit(parent); };
  definition.controls.push_back(grid);
  Form form(definition);
  ASSERT_NE(qobject_cast<QPlainTextEdit*>(form.Control("表格1")), nullptr);
  EXPECT_EQ(form.Geometry("表格1"), QRect(5, 5, 200, 100));
}

// A date box keeps what is typed: a date in any usual form reads as that date,
// a text that is none reads as no date and stays to be mended; the calendar's
// pick writes its date.
TEST_F(FormControls, ADateBoxReadsTheDateTypedOrNone) {
  auto* box = dynamic_cast<platform::forms::DateBox*>(form.Control("日期框1"));
  ASSERT_NE(box, nullptr);
  std::vector<std::string> changes;
  form.On("日期框1", EventKind::Change, [&](Event& e) { changes.push_back(e.text); });
  // Four spellings of one date, then three texts that are no date; {} stands for the empty
  // DateTime. In each case the text must stay exactly as typed, even 1985-02-30.
  const struct {
    const char* typed;
    platform::DateTime date;
  } cases[] = {
      {"1985-03-20", platform::MakeDateTime(1985, 3, 20)},
      {"1985/3/20", platform::MakeDateTime(1985, 3, 20)},
      {"1985.03.20", platform::MakeDateTime(1985, 3, 20)},
      {"19850320", platform::MakeDateTime(1985, 3, 20)},
      {"1985-02-30", {}},
      {"abc", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    testsupport::TypeOver(box, c.typed);
    EXPECT_EQ(form.Text("日期框1"), c.typed);
    EXPECT_EQ(form.DateValue("日期框1"), c.date) << c.typed;
    if (*c.typed) {
      EXPECT_EQ(changes.back(), c.typed) << "every key is told";
    }
  }
  // Setting the selected date doesn't emit clicked, so the signal is sent by hand to stand for the
  // user's pick. The box was left empty by the last case, so the date can only come from the
  // calendar.
  box->calendarWidget()->setSelectedDate(QDate(2024, 2, 29));
  emit box->calendarWidget()->clicked(QDate(2024, 2, 29));
  EXPECT_EQ(form.Text("日期框1"), "2024-02-29");
}

// A date box's calendar names the months and the week days in Chinese, as the rest of the
// program's texts (the entry loads Qt's Chinese texts, as the test entry does).
TEST(DateBoxCalendar, NamesMonthsAndDaysInChinese) {
  Form form{formtest::SampleFormDefinition()};
  auto* box = dynamic_cast<platform::forms::DateBox*>(form.Control("日期框1"));
  ASSERT_NE(box, nullptr);
  QCalendarWidget* calendar = box->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  // Qt counts months from 1 and week days from Monday as 1, so these are March and Monday.
  EXPECT_EQ(calendar->locale().standaloneMonthName(3).toStdString(), "三月");
  EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat).toStdString(), "周一");
}

}  // namespace
