// Esc leaves the windows a hand opens, pressed on the keyboard of a real X server: each
// window opened by a click at its drawn place on the main window (or by a click on an item
// of the menu a link pops up) closes on one Esc with the keyboard in it, 科目设置 and its
// general account editor 一级科目编辑 among them. In the voucher window Esc only leaves
// the 总账科目 typing: the shortcut list closes and the cell shows its line's account
// again. PageDown and End in 科目设置's list move the chosen row. Screenshots of the whole
// screen into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "datamgmt/transfer_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/window_closing.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

class EscLeaving : public e2e::ScreenProgramTest {
 protected:
  bool ShownWithTheKeyboard(const QWidget* window) {
    return BecomesTrue([&] { return window && e2e::StackPlace(x, window) >= 0 && e2e::KeyboardIn(x, window); });
  }

  // One Esc on the keyboard once the window shows with the keyboard; whether the window went.
  bool LeftByEsc(Form& form) {
    const QPointer<QWidget> window = form.Window();
    if (!ShownWithTheKeyboard(window)) {
      ADD_FAILURE() << form.Caption() << " never showed with the keyboard";
      return false;
    }
    platform::forms::Delay(200);
    SaveScreen("esc_" + form.Caption());
    const unsigned long id = window->winId();
    const std::string caption = form.Caption();  // the form goes with its window
    x.WatchMappings(id);
    x.Key(XK_Escape);
    if (!e2e::LeavesScreen(window)) return false;
    // On its way out it does not show again (a flash of the closed window): all the program
    // asked of the X server on the way has been done.
    testsupport::AfterARoundTrip();
    EXPECT_EQ(x.MappingsOf(id), 0) << caption << " was mapped again after Esc closed it";
    return true;
  }

  // A click at the middle of a control of the form, on the screen.
  void ClickControl(Form& form, const std::string& control) {
    QWidget* widget = form.Control(control);
    ASSERT_NE(widget, nullptr) << control;
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    x.Click(at.x(), at.y());
  }

  // A click on a grid's cell, on the screen.
  void ClickCell(platform::grid::GridControl& grid, int row, int column) {
    grid.scrollToCell(row, column);
    const QPoint at = grid.viewport()->mapToGlobal(grid.cellRect(row, column).center());
    x.Click(at.x(), at.y());
  }

  // 会计设置 clicked on the main window and `item` clicked in the menu it pops up. The test's
  // modal handler is set aside while the menu is open (it would answer the menu in place of
  // the hand) and is back before the item is clicked (it drives the item's window).
  bool PickSettingsItem(const std::string& item) {
    platform::forms::ModalHandler handler = platform::forms::SetModalHandler({});
    bool clicked = false;
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        if (QString(action->text()).remove('&') != QString::fromStdString(item)) continue;
        picker.stop();
        platform::forms::SetModalHandler(handler);
        clicked = true;
        const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
        x.Click(at.x(), at.y());
        return;
      }
    });
    picker.start(100);
    ClickDrawnOnScreen(MainWidget(), main->Link(7));
    BecomesTrue([&] { return clicked; });
    picker.stop();
    if (!clicked) platform::forms::SetModalHandler(handler);
    platform::forms::Delay(300);
    return clicked;
  }

  // The window a click opened beside the main window; null at once when `driven` says the
  // click's window was a modal one, driven meanwhile.
  Form* OpenedBeside(const std::vector<Form*>& before, const std::function<bool()>& driven) {
    Form* opened = nullptr;
    BecomesTrue([&] {
      for (Form* form : platform::forms::OpenForms())
        if (form != main->Form() && std::find(before.begin(), before.end(), form) == before.end()) opened = form;
      return opened != nullptr || driven();
    });
    return opened;
  }
};

// Every window the links and the tiles open (the voucher window and 财务单据 keep Esc: they
// never drop the work typed so far), and 科目设置 with 一级科目编辑 beside it: the editor goes on
// an Esc with the keyboard in it, the chart on the next.
TEST_F(EscLeaving, EscClosesEveryWindowAHandOpens) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::map<std::string, bool> left;
  driver.drive = [&](Form& form) {
    const std::string caption = form.Caption();  // the form may go with its window
    left[caption] = LeftByEsc(form);
  };
  driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chartForm) {
    accounts::AccountChartWindow* chart = accounts::AccountChartWindow::Active();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->Editor(), nullptr) << "the editor opens with the chart";
    Form& editor = *chart->Editor()->Form();
    ASSERT_TRUE(ShownWithTheKeyboard(chartForm.Window()) || e2e::StackPlace(x, editor.Window()) >= 0);
    ClickControl(editor, "名称框");
    left[accounts::kAccountEditorFormName] = LeftByEsc(editor);
    EXPECT_NE(platform::forms::FindForm(accounts::kAccountChartFormName), nullptr) << "the chart stays";
    ClickCell(*chartForm.Grid("科目表"), 1, 0);
    left[accounts::kAccountChartFormName] = LeftByEsc(chartForm);
  });
  ASSERT_TRUE(PickSettingsItem("科目设置")) << "the menu of 会计设置 showed no 科目设置";

  const struct Opener {
    const char* what;
    const uikit::DuiControl& control;
  } openers[] = {{"总分类账", main->Link(1)}, {"三栏明细账", main->Link(2)}, {"多栏科目账簿", main->Link(3)},
                 {"会计报表", main->Link(4)}, {"辅助报表", main->Link(5)},   {"报表设计", main->Link(6)},
                 {"凭证汇总", main->Link(8)}, {"差旅专管", main->Link(9)},   {"单位权限", main->Link(10)},
                 {"人事管理", main->Tile(4)}, {"工资管理", main->Tile(5)}};
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.what);
    const std::vector<Form*> before = platform::forms::OpenForms();
    const std::map<std::string, bool> earlier = left;
    ClickDrawnOnScreen(MainWidget(), opener.control);
    platform::forms::Delay(300);
    // A modal window was driven while the click ran; one beside the main window is here now.
    if (Form* opened = OpenedBeside(before, [&] { return left != earlier; })) {
      const std::string caption = opened->Caption();
      left[caption] = LeftByEsc(*opened);
    }
    EXPECT_NE(left, earlier) << opener.what << " opened no window";
  }
  EXPECT_TRUE(left.count(accounts::kAccountChartFormName) && left.count(accounts::kAccountEditorFormName));
  for (const auto& [caption, went] : left) EXPECT_TRUE(went) << caption << " stayed after Esc";
}

// Esc while a shortcut is typed into a line's 总账科目 cell: the follow box and its list close,
// the cell shows the line's account (none yet) and the grid has the keyboard; the voucher
// window stays open with its line.
TEST_F(EscLeaving, EscInTheAccountCellPutsTheCellBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool driven = false;
  driver.DriveForm(vouchers::kVoucherWindowName, [&](Form& form) {
    driven = true;
    ASSERT_TRUE(ShownWithTheKeyboard(form.Window()));
    platform::grid::GridControl& grid = *form.Grid(vouchers::kVoucherGrid);
    x.Key(XK_n, false, true);  // Ctrl+N: 新建
    platform::forms::Delay(300);
    const int row = grid.model().fixedRows();
    if (grid.model().rowCount() <= row) {  // an empty voucher: Down adds its first line
      ClickCell(grid, 0, vouchers::kNarrationColumn);
      x.Key(XK_Down);
      ASSERT_TRUE(BecomesTrue([&] { return grid.model().rowCount() > row; })) << "no line to type into";
    }
    ClickCell(grid, row, vouchers::kAccountColumn);
    x.Type("k");
    ASSERT_TRUE(BecomesTrue([&] {
      return form.Visible(vouchers::kFollowBox) && form.Text(vouchers::kFollowBox) == "k";
    })) << "the shortcut went into the follow box";
    SaveScreen("esc_voucher_account_typed");
    x.Key(XK_Escape);
    EXPECT_TRUE(BecomesTrue([&] { return !form.Visible(vouchers::kFollowBox); })) << "the follow box stays";
    EXPECT_FALSE(form.Visible(vouchers::kAccountListBox)) << "the shortcut list stays";
    EXPECT_EQ(grid.model().text(row, vouchers::kAccountColumn), "") << "the cell shows no account";
    EXPECT_TRUE(BecomesTrue([&] { return grid.hasFocus(); })) << "the grid has the keyboard back";
    EXPECT_TRUE(e2e::ShownOnScreen(form.Window())) << "Esc left the voucher window";
    SaveScreen("esc_voucher_account_left");
  });
  ClickDrawnOnScreen(MainWidget(), main->Tile(1));
  EXPECT_TRUE(BecomesTrue([&] { return driven; })) << "会计凭证 opened no voucher window";
}

// PageDown, End, PageUp and Home pressed in 科目设置's list of general accounts move the chosen
// row (and the account the panels beside it show).
TEST_F(EscLeaving, PageKeysMoveTheChosenAccount) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool driven = false;
  driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chartForm) {
    driven = true;
    platform::grid::GridControl& grid = *chartForm.Grid("科目表");
    const int last = grid.model().rowCount() - 1;
    ASSERT_GT(last, 20) << "the default chart fills more than a page";
    ClickCell(grid, 1, 0);
    ASSERT_TRUE(BecomesTrue([&] { return grid.model().currentRow() == 1 && grid.hasFocus(); }));
    x.Key(XK_Next);  // PageDown
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().currentRow() > 2; })) << "PageDown left the row";
    x.Key(XK_End);
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().currentRow() == last; })) << "End";
    SaveScreen("esc_chart_end");
    x.Key(XK_Prior);  // PageUp
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().currentRow() < last; })) << "PageUp";
    x.Key(XK_Home);
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().currentRow() == 1; })) << "Home";
    x.Key(XK_Escape);
  });
  ASSERT_TRUE(PickSettingsItem("科目设置"));
  EXPECT_TRUE(driven);
}

// Esc over typed work asks, with the real keyboard and the box answered on the screen: a new
// account typed into 一级科目编辑, Esc answered 取消 keeps the editor with it, answered 否
// drops it and closes the editor (the chart stays). The editor's print preview closes on Esc.
// 数据转移's buttons take Return: 退出 reached by Tab and Return closes the window.
TEST_F(EscLeaving, EscOverTypedWorkAsksAndPreviewsAndButtonsAnswerTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool driven = false;
  driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chartForm) {
    driven = true;
    accounts::AccountChartWindow* chart = accounts::AccountChartWindow::Active();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->Editor(), nullptr);
    Form& editor = *chart->Editor()->Form();
    const QPointer<QWidget> editorWindow = editor.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::StackPlace(x, editorWindow) >= 0; }));

    // 打印: the preview, then Esc.
    const QWidgetList before = QApplication::topLevelWidgets();
    ClickControl(editor, "按钮5");
    QPointer<QWidget> preview;
    ASSERT_TRUE(BecomesTrue([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (e2e::ShownOnScreen(w) && w->windowTitle() == QString::fromUtf8("打印预览") &&
            std::find(before.begin(), before.end(), w) == before.end())
          preview = w;
      return preview && e2e::KeyboardIn(x, preview);
    })) << "打印 showed no preview with the keyboard";
    SaveScreen("esc_chart_print_preview");
    x.Key(XK_Escape);
    EXPECT_TRUE(e2e::LeavesScreen(preview)) << "Esc left the preview open";

    // A new account typed, then Esc: 取消 keeps it, 否 drops it.
    platform::forms::Delay(300);
    ClickControl(editor, "名称框");
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, editorWindow) && editor.Control("名称框")->hasFocus(); }))
        << "a click on 名称框 gave it no keyboard";
    x.Type("yhck");
    ASSERT_TRUE(BecomesTrue([&] { return editor.Text("名称框") == "yhck"; }))
        << "the name went elsewhere: 名称框 holds \"" << editor.Text("名称框") << "\"";
    std::vector<std::string> asked;
    std::string answer = "取消";
    const platform::forms::ScopedModalHandler answers(
        BoxesAnsweredOnTheScreen([&](const std::string&) { return answer; }, asked));
    x.Key(XK_Escape);
    EXPECT_TRUE(BecomesTrue([&] { return !asked.empty(); })) << "Esc asked nothing over the typed account";
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    ASSERT_TRUE(e2e::ShownOnScreen(editorWindow)) << "取消 closed the editor";
    EXPECT_EQ(editor.Text("名称框"), "yhck") << "取消 lost the typed name";
    answer = "否";
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, editorWindow); })) << "the editor lost the keyboard";
    x.Key(XK_Escape);
    EXPECT_TRUE(e2e::LeavesScreen(editorWindow)) << "否 kept the editor";
    EXPECT_EQ(asked, (std::vector<std::string>{"是否保存当前科目？", "是否保存当前科目？"}));
    EXPECT_NE(platform::forms::FindForm(accounts::kAccountChartFormName), nullptr) << "the chart stays";
    EXPECT_TRUE(LeftByEsc(chartForm)) << "the chart stayed after Esc";
  });
  ASSERT_TRUE(PickSettingsItem("科目设置"));
  EXPECT_TRUE(driven);

  // 数据转移: Tab to 退出, Return.
  ASSERT_TRUE(ClickToolsMenuItem({"数据管理", "数据转移"}));
  Form* transfer = nullptr;
  ASSERT_TRUE(BecomesTrue([&] {
    transfer = platform::forms::FindForm(datamgmt::kTransferWindowName);
    return transfer && ShownWithTheKeyboard(transfer->Window());
  }));
  const QPointer<QWidget> transferWindow = transfer->Window();
  QWidget* exit = transfer->Control(datamgmt::kTransferExitButton);
  for (int tab = 0; tab < 12 && !exit->hasFocus(); ++tab) {
    x.Key(XK_Tab);
    platform::forms::Delay(100);
  }
  ASSERT_TRUE(exit->hasFocus()) << "Tab never reached 退出";
  x.Key(XK_Return);
  EXPECT_TRUE(e2e::LeavesScreen(transferWindow)) << "Return on 退出 left 数据转移 open";
}

}  // namespace
