// The department of a new staff card, reached by Tab and typed with real keys (XTEST): a
// key in the 部门 cell opens the department tree and finds the department typed, also with
// the keys typed at once; 保存 stores its whole path. A text in the 部门 cell that names no
// department of the tree is refused naming 部门, never dropped in silence. A click in the
// open tree picks a department, Esc closes the tree before the card, and after the card's
// own 新建 the keys fill the card. Runs on a bare X server and under openbox and xfwm4;
// screenshots go into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <iterator>
#include <string>
#include <vector>

#include "core/module_table.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "personnel/department_tree.h"
#include "personnel/personnel_files.h"
#include "personnel/roster_window.h"
#include "personnel/staff_editor_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window_registry.h"
#include "uikit/message_box.h"
#include "window_controls.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;
using platform::grid::GridControl;
namespace editing = personnel::editing;

// Cells of the default card, from 0.
constexpr int kCardNumberRow = 1, kCardNumberColumn = 1;
constexpr int kMarriedRow = 3, kMarriedColumn = 1;  // 婚况, the field before 部门
constexpr int kDepartmentRow = 3, kDepartmentColumn = 3;
constexpr int kCardNameRow = 1, kCardNameColumn = 3;

class StaffCardDepartment : public e2e::ScreenProgramTest {
 protected:
  // The program on its main window, the departments 本部 › 木工车间, 漆工车间, 行政部 and
  // 行政财务部 in the tree, and a new card opened from the roster by hand.
  void OpenNewCard() {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::string why;
    ASSERT_TRUE(personnel::SaveDepartmentTree(Files(),
                                              {{"本部", 0, 0, 1, 1},
                                               {"木工车间", 0, 0, 2, 2},
                                               {"漆工车间", 0, 0, 3, 2},
                                               {"行政部", 0, 0, 4, 2},
                                               {"行政财务部", 0, 0, 5, 2}},
                                              &why))
        << why;
    ClickDrawnOnScreen(MainWidget(), main->Tile(4));
    ASSERT_TRUE(BecomesTrue([] { return personnel::OpenRosterForm() != nullptr; })) << "人事档案 did not open";
    Form& roster = *personnel::OpenRosterForm();
    ASSERT_TRUE(SettlesOnScreen(x, roster.Window()));
    ASSERT_NO_FATAL_FAILURE(ClickTool(roster, "新建"));
    card = FormOnScreen(editing::kStaffEditorName);
    ASSERT_NE(card, nullptr) << "新建 opened no card";
    ASSERT_TRUE(SettlesOnScreen(x, card->Window()));
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, card->Window()); }));
  }

  personnel::PersonnelFiles Files() const {
    const core::SignInState& signIn = core::SignIn();
    return personnel::PersonnelFilesFor(signIn.personnelFolder, core::CopyTablePassword(signIn.passwords),
                                        folder.path());
  }

  // The window's drawn tool button with that caption, clicked by hand.
  void ClickTool(const Form& form, const std::string& caption) {
    for (uikit::DuiImageButton* button : e2e::DrawnControlsOf<uikit::DuiImageButton>(form, uikit::KindImageButton))
      if (button->Text() == caption) return ClickDrawnOnScreen(form.Window(), *button);
    FAIL() << "no drawn button " << caption;
  }

  GridControl& Grid() const { return *card->Grid(editing::kStaffCardGrid); }

  // A real click in the middle of a cell; true once it is the card's current cell with the keyboard.
  bool ClickCell(int row, int column) {
    GridControl& grid = Grid();
    grid.scrollToCell(row, column);
    platform::forms::ProcessEvents();
    const QPoint at = grid.viewport()->mapToGlobal(grid.cellRect(row, column).center());
    x.Click(at.x(), at.y());
    return BecomesTrue(
        [&] { return grid.model().currentRow() == row && grid.model().currentColumn() == column && grid.hasFocus(); });
  }

  // The number and 婚况 typed, then Tab on to 部门.
  void TypeUpToTheDepartment(const std::string& number) {
    ASSERT_TRUE(ClickCell(kCardNumberRow, kCardNumberColumn));
    x.Type(number);
    x.Key(XK_Return);
    ASSERT_TRUE(ClickCell(kMarriedRow, kMarriedColumn));
    x.Type("yes");
    x.Key(XK_Tab);
    ASSERT_TRUE(BecomesTrue([&] {
      return Grid().model().currentRow() == kDepartmentRow && Grid().model().currentColumn() == kDepartmentColumn;
    })) << "Tab did not reach 部门";
  }

  QTreeWidget* Tree() const { return qobject_cast<QTreeWidget*>(card->Control(editing::kCardDepartmentTree)); }
  bool TreeOpen() const { return card->Visible(editing::kCardDepartmentTree); }
  std::string DepartmentCell() const { return editing::StaffCardCellText(kDepartmentRow + 1, kDepartmentColumn + 1); }

  // A real click on the open tree's department of that name.
  void ClickDepartment(const std::string& name) {
    const QList<QTreeWidgetItem*> items =
        Tree()->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << name;
    Tree()->scrollToItem(items.front());
    platform::forms::ProcessEvents();
    const QPoint at = Tree()->viewport()->mapToGlobal(Tree()->visualItemRect(items.front()).center());
    x.Click(at.x(), at.y());
  }

  // The stored record's field, "?" when no record has that number.
  std::string Stored(const std::string& number, const std::string& field) const {
    platform::TableCloseAll();
    const personnel::PersonnelFiles files = Files();
    const platform::TableHandle h = platform::TableOpen(files.StaffTable(), settings.tablePassword);
    std::string value = "?";
    if (h != 0 && platform::TableFind(h, [&](const platform::Record& r) { return r.Text("档案编号") == number; }))
      value = platform::TableReadText(h, field);
    platform::TableClose(h);
    return value;
  }

  static std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "none";
  }

  Form* card = nullptr;
};

// What is typed into 部门 after Tab: the department of that name is stored with its whole
// path, by Return on the department the tree points at or by 保存 itself; a name of no
// department is refused naming 部门, and nothing is stored.
TEST_F(StaffCardDepartment, ATypedDepartmentIsStoredOrNamedNeverDropped) {
  struct Case {
    const char* what;
    const char* number;
    const char* typed;
    bool returnAfter;  // Return in the tree after the name
    std::vector<std::string> said;
    const char* stored;  // the stored record's 部门, "?" none stored
  };
  const Case cases[] = {
      {"a whole name, then Return", "K01", "木工车间", true, {"保存完成！"}, "本部\\木工车间"},
      {"the start of a name, then Return", "K02", "漆", true, {"保存完成！"}, "本部\\漆工车间"},
      {"a whole name, saved at once", "K03", "木工车间", false, {"保存完成！"}, "本部\\木工车间"},
      {"a name of no department", "K04", "锅炉房", true, {"部门“锅炉房”不在部门分类中，请在部门树中选择"}, "?"},
  };
  ASSERT_NO_FATAL_FAILURE(OpenNewCard());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(TypeUpToTheDepartment(c.number));
    x.Type(c.typed);
    if (c.returnAfter) x.Key(XK_Return);
    ASSERT_TRUE(BecomesTrue([&] {
      return editing::StaffCardCellText(kDepartmentRow + 1, kDepartmentColumn + 1).size() >=
             std::string(c.typed).size();
    })) << "the cell shows "
        << editing::StaffCardCellText(kDepartmentRow + 1, kDepartmentColumn + 1);
    SaveScreen(std::string("staff_card_department_") + c.number);
    driver.messages.clear();
    ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "保存"));
    EXPECT_TRUE(BecomesTrue([&] { return !driver.messages.empty(); }));
    EXPECT_EQ(driver.messages, c.said);
    EXPECT_EQ(Stored(c.number, "部门"), c.stored);
    if (&c != &cases[std::size(cases) - 1]) {
      ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "新建"));
    }
  }
}

// Keys typed with no wait on 部门, reached by Tab from 婚况 or by a click: the first opens the
// department tree, and every one reaches the department's name, so Return takes the department
// they spell. The rest typed with the first, or the moment the program opens the tree, before it
// is drawn. Rounds of the cases in turn (two clicks in a row at one place would be a double
// click): the keys race the tree's opening.
TEST_F(StaffCardDepartment, KeysTypedAsTheTreeOpensAllReachIt) {
  struct Case {
    bool byTab;  // else a click on the cell
    const char* first;
    const char* rest;
    bool restAsItOpens;  // the rest typed once the first asked the tree open, else with it
    const char* department;
    const char* path;
  };
  const Case cases[] = {{true, "行", "政财务", false, "行政财务部", "本部\\行政财务部"},
                        {false, "木", "工", false, "木工车间", "本部\\木工车间"},
                        {true, "行", "政财务", true, "行政财务部", "本部\\行政财务部"},
                        {false, "行", "政财务", true, "行政财务部", "本部\\行政财务部"}};
  ASSERT_NO_FATAL_FAILURE(OpenNewCard());
  for (int round = 1; round <= 8; ++round) {
    const Case& c = cases[round % std::size(cases)];
    SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", " + c.first + c.rest +
                 (c.restAsItOpens ? " as the tree opens" : ""));
    if (c.byTab) {
      ASSERT_TRUE(ClickCell(kMarriedRow, kMarriedColumn));
      x.Key(XK_Tab);
    } else {
      ASSERT_TRUE(ClickCell(kDepartmentRow, kDepartmentColumn));
    }
    x.Type(c.first);
    if (c.restAsItOpens) ASSERT_TRUE(BecomesTrue([&] { return TreeOpen(); })) << "the tree did not open";
    x.Type(c.rest);
    x.Key(XK_Return);
    EXPECT_TRUE(BecomesTrue([&] {
      return !TreeOpen() && DepartmentCell() == c.department && editing::StaffCardDepartmentPath() == c.path;
    })) << "the cell shows \""
        << DepartmentCell() << "\", the path \"" << editing::StaffCardDepartmentPath() << "\""
        << (TreeOpen() ? ", the tree still open" : "");
    if (DepartmentCell() != c.department) SaveScreen("staff_card_typed_ahead_" + std::to_string(round));
  }
}

// After the card's own 新建, on a blank card and after a save, the keys go to the card's first
// field as on a card just opened: the number typed at once, Tab, and the name.
TEST_F(StaffCardDepartment, AfterNewTheKeysFillTheCardFromItsFirstField) {
  ASSERT_NO_FATAL_FAILURE(OpenNewCard());
  for (const char* number : {"K31", "K32"}) {
    SCOPED_TRACE(number);
    ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "新建"));
    x.Type(number);
    x.Key(XK_Tab);
    x.Type("张三");
    EXPECT_TRUE(BecomesTrue([&] {
      return editing::StaffCardCellText(kCardNumberRow + 1, kCardNumberColumn + 1) == number &&
             editing::StaffCardCellText(kCardNameRow + 1, kCardNameColumn + 1) == "张三";
    })) << "the number cell shows \""
        << editing::StaffCardCellText(kCardNumberRow + 1, kCardNumberColumn + 1) << "\", the name cell \""
        << editing::StaffCardCellText(kCardNameRow + 1, kCardNameColumn + 1) << "\"";
    EXPECT_EQ(platform::forms::FindForm("窗口显示调整"), nullptr) << "a key pressed 窗口调整";
    SaveScreen(std::string("staff_card_typed_after_new_") + number);
    driver.messages.clear();
    ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "保存"));
    EXPECT_TRUE(BecomesTrue([&] { return !driver.messages.empty(); }));
    EXPECT_EQ(driver.messages, std::vector<std::string>{"保存完成！"});
  }
}

// A click on a department of the open tree picks it, the one the tree already points at (its
// first character typed) as much as another; the card then stores its whole path.
TEST_F(StaffCardDepartment, AClickInTheOpenTreePicksTheDepartment) {
  struct Case {
    const char* number;
    const char* clicked;
    const char* stored;
  };
  const Case cases[] = {{"K41", "木工车间", "本部\\木工车间"}, {"K42", "漆工车间", "本部\\漆工车间"}};
  ASSERT_NO_FATAL_FAILURE(OpenNewCard());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicked);
    ASSERT_NO_FATAL_FAILURE(TypeUpToTheDepartment(c.number));
    x.Type("木");
    ASSERT_TRUE(BecomesTrue([&] {
      return TreeOpen() && Tree()->currentItem() && Tree()->currentItem()->text(0) == "木工车间";
    })) << "the tree did not open on 木工车间";
    ASSERT_NO_FATAL_FAILURE(ClickDepartment(c.clicked));
    EXPECT_TRUE(BecomesTrue([&] { return !TreeOpen() && DepartmentCell() == c.clicked; }))
        << "the cell shows \"" << DepartmentCell() << "\"" << (TreeOpen() ? ", the tree still open" : "");
    // The keyboard stays in the card: Return goes on to the card's next field, asking nothing.
    EXPECT_TRUE(BecomesTrue([&] { return Grid().hasFocus() && e2e::KeyboardIn(x, card->Window()); }))
        << "the keyboard is in " << FocusName();
    driver.messages.clear();
    x.Key(XK_Return);
    EXPECT_TRUE(BecomesTrue([&] {
      return Grid().model().currentRow() != kDepartmentRow || Grid().model().currentColumn() != kDepartmentColumn;
    })) << "Return did not go on from 部门; the keyboard is in "
        << FocusName();
    testsupport::AfterARoundTrip();
    EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
    ASSERT_FALSE(TreeOpen());
    driver.messages.clear();
    ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "保存"));
    EXPECT_TRUE(BecomesTrue([&] { return !driver.messages.empty(); }));
    EXPECT_EQ(driver.messages, std::vector<std::string>{"保存完成！"});
    EXPECT_EQ(Stored(c.number, "部门"), c.stored);
    ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "新建"));
  }
}

// A name of no department typed into 部门, Return, and 保存: the refusal names 部门, and a hand
// answers it by Return and types a name at once: the keys reach 部门, whose tree opens on the
// department they spell, which Return takes; nothing is lost, no other field takes the keys.
TEST_F(StaffCardDepartment, AfterARefusedDepartmentTheKeysTypedAtOnceReachItsCell) {
  ASSERT_NO_FATAL_FAILURE(OpenNewCard());
  ASSERT_NO_FATAL_FAILURE(TypeUpToTheDepartment("K61"));
  x.Type("财");
  x.Key(XK_Return);
  ASSERT_TRUE(BecomesTrue([&] { return !TreeOpen() && DepartmentCell() == "财"; }))
      << "the cell shows " << DepartmentCell();
  std::vector<std::string> asked;
  {
    const platform::forms::ScopedModalHandler answers(
        ReturnThenTyped("部门“财”不在部门分类中", "漆", asked, [](const std::string&) { return "确认"; }));
    ASSERT_NO_FATAL_FAILURE(ClickTool(*card, "保存"));
    ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && e2e::OpenMessageBox() == nullptr; })) << "nothing said";
  }
  EXPECT_EQ(asked, std::vector<std::string>{"部门“财”不在部门分类中，请在部门树中选择"});
  EXPECT_TRUE(BecomesTrue([&] { return TreeOpen() && DepartmentCell() == "漆"; }))
      << "the cell shows \"" << DepartmentCell() << "\"; the keyboard is in " << FocusName();
  x.Key(XK_Return);
  EXPECT_TRUE(BecomesTrue([&] { return !TreeOpen() && editing::StaffCardDepartmentPath() == "本部\\漆工车间"; }))
      << "the cell shows \"" << DepartmentCell() << "\", the path \"" << editing::StaffCardDepartmentPath()
      << "\"; the keyboard is in " << FocusName() << ", at " << e2e::KeyboardPlaceOf(x);
  SaveScreen("staff_card_department_refused_then_typed");
}

// Esc with the department tree open closes the tree and asks nothing: the card stays, with the
// keyboard in it. The next Esc leaves the card as ever, asking about what was typed (取消 here).
TEST_F(StaffCardDepartment, EscClosesTheOpenTreeBeforeTheCard) {
  ASSERT_NO_FATAL_FAILURE(OpenNewCard());
  ASSERT_NO_FATAL_FAILURE(TypeUpToTheDepartment("K51"));
  x.Type("木");
  ASSERT_TRUE(BecomesTrue([&] { return TreeOpen(); })) << "the tree did not open";
  driver.messageAnswer = uikit::MbCancel;
  driver.messages.clear();
  x.Key(XK_Escape);
  EXPECT_TRUE(BecomesTrue([&] { return !TreeOpen() && Grid().hasFocus(); })) << "the tree stayed open";
  testsupport::AfterARoundTrip();
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  ASSERT_NE(platform::forms::FindForm(editing::kStaffEditorName), nullptr) << "Esc closed the card";
  x.Key(XK_Escape);
  EXPECT_TRUE(BecomesTrue([&] { return !driver.messages.empty(); }));
  EXPECT_EQ(driver.messages, std::vector<std::string>{e2e::kCardQuestion});
  EXPECT_NE(platform::forms::FindForm(editing::kStaffEditorName), nullptr) << "取消 closed the card";
}

}  // namespace
