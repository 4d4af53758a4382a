// The window 报表编辑 over a small unit with the shipped layouts: what it
// draws, the statement list and its layouts, 新建报表, 保存报表 and 删除报表,
// the grid buttons and their menus, the helper windows they open, the
// column-title editor, its printout.
#include "statements/designer_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_preview.h"
#include "platform/table/table.h"
#include "printing/designer_print_setup_window.h"
#include "printing/grid_print.h"
#include "statement_fixture.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_grid_commands.h"
#include "statements/designer_grid_files.h"
#include "statements/item_properties_window.h"
#include "statements/new_statement_window.h"
#include "statements/range_windows.h"
#include "statements/statement_table.h"
#include "statements/table_properties_window.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "support/window_closing.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_picture.h"
#include "uikit/kit_input.h"
#include "uikit/message_box.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::grid::GridControl;
using Texts = std::vector<std::string>;

// The kit's rectangle is cut to whole pixels so that places can be compared exactly with a QRect;
// a fraction is dropped, not rounded.
QRect PlaceOf(const uikit::DuiControl* drawn) {
  const uikit::KitRect r = drawn->GetRect();
  return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
}

// Reads the form's own list. The drawn list is a second copy of it, so tests that change the list
// also check DrawnList's row count.
std::vector<std::string> Names(Form& form) {
  std::vector<std::string> names;
  for (int i = 0; i < form.ListCount(statements::kTemplateList); ++i)
    names.push_back(form.ListItemText(statements::kTemplateList, i));
  return names;
}

class DesignerWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  void SetUp() override {
    // The layouts go in before any window opens. A test that needs a listed statement without a
    // layout removes the .egd file afterwards, which leaves the list entry in place.
    unit.InstallShippedLayouts();
    context.books = unit.Books();
    context.programFolder = unit.folder.path();
    // The print test expects this very date as 2024-05-31 in its centre header, so both change
    // together.
    context.year = 2024;
    context.month = 5;
    context.day = 31;
  }

  // Opens the window and hands it to `drive`; message texts are kept, the kit's boxes are
  // answered with `confirm` (0 确认, 1 left with Esc), popup menus with `menuChoice`.
  void Run(const std::function<void(Form&)>& drive) {
    // The handler is in force for the whole life of the window and is entered again, while `drive`
    // is still running, for each box, menu or dialog the designer opens. It reads the members at
    // that moment, so a case may change menuChoice or chosenFile between two clicks.
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      ModalAnswer answer;
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) {
        messages.push_back(r.text);
        answer.button = confirm;
      }
      if (r.kind == ModalKind::PopupMenu) {
        // The title is kept in the order the menus open. An empty menuChoice gives an answer
        // without text, for cases that only want to know which menu came up.
        menus.push_back(r.title);
        answer.text = menuChoice;
      }
      // The input box is recorded but keeps the default answer, so a password that is asked for is
      // not given.
      if (r.kind == ModalKind::InputBox) messages.push_back("input " + r.text);
      if (r.kind == ModalKind::OpenFile) {
        answer.accepted = true;
        answer.text = chosenFile;
      }
      // The designer runs as a modal form itself, so its own request is the place where a test
      // gets hold of it. Waiting events are handled first, so that `drive` measures controls that
      // have been laid out.
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == statements::kDesignerWindowName) {
        platform::forms::ProcessEvents();
        drive(*r.form);
        platform::forms::CloseFormUnasked(r.form);  // what a case typed goes unasked
      } else if (r.kind == ModalKind::Form && r.form && driveDialog) {
        driveDialog(*r.form);
      }
      return answer;
    });
    // Returns only when the designer has ended; what a test checks after Run is therefore the
    // state the closed window left behind.
    statements::OpenDesignerWindow(context);
  }

  // The row is set before the click is raised, so it is already the current one when the window
  // answers the click.
  static void Choose(Form& form, int row) {
    form.SetListIndex(statements::kTemplateList, row);
    form.Click(statements::kTemplateList);
  }
  // Usable only while the designer is open, that is inside `drive`; the reference must not be kept
  // beyond it.
  static GridControl& Grid(Form& form) { return *form.Grid(statements::kDesignerGrid); }

  statementfixture::Unit unit;
  statements::DesignerWindowContext context;
  Texts messages, menus;
  // Read anew for each box. Cases that go through several answers set it before their Run.
  int confirm = uikit::MbConfirm;
  std::string menuChoice, chosenFile;
  std::function<void(Form&)> driveDialog;  // the modal windows the designer opens
};

TEST_F(DesignerWindowTest, DrawsItsControlsAndListsTheUnitsStatements) {
  Run([&](Form& form) {
    statements::DesignerSurface s = statements::OpenDesignerSurface();
    ASSERT_TRUE(s.kit);
    // The grid's parent is the client area, so the places below hold whatever the window's frame
    // and the screen measure.
    const int w = form.Control(statements::kDesignerGrid)->parentWidget()->width();
    const int h = form.Control(statements::kDesignerGrid)->parentWidget()->height();
    EXPECT_EQ(PlaceOf(s.kit->Banner()), QRect(0, 32, w, 100));
    EXPECT_EQ(PlaceOf(s.title), QRect(16, 39, w - 339, 30));
    EXPECT_EQ(s.title->Text(), "Tavrin软件财务报告设置中心");
    for (int n = 1; n <= 4; ++n) {
      // The buttons are 95 wide at a step of 80, so neighbours overlap by 15 px. Button 1 starts
      // at w - 370, and button 4 at w - 130, ending at w - 35.
      EXPECT_EQ(PlaceOf(s.statementButtons->Button(n)), QRect(w - 370 + (n - 1) * 80, 32, 95, 80)) << n;
      EXPECT_EQ(s.statementButtons->Button(n)->Text(), statements::kStatementButtonCaptions[n - 1]);
    }
    ASSERT_EQ(s.gridButtons.size(), 10u);
    // Button 5 starts at 16 + 4 * 88 = 368 and ends at 456, where the room for the status text
    // begins.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(PlaceOf(s.gridButtons[n - 1]), QRect(16 + (n - 1) * 88, 110, 88, 26)) << n;
    const int six = PlaceOf(s.gridButtons[5]).x();  // where depends on the width: below
    for (int n = 6; n <= 10; ++n) EXPECT_EQ(PlaceOf(s.gridButtons[n - 1]), QRect(six + (n - 6) * 80, 118, 80, 20)) << n;
    EXPECT_EQ(s.gridButtons[5]->Text(), "添加行");
    const QRect grid = form.Geometry(statements::kDesignerGrid);
    EXPECT_EQ(grid.topLeft(), QPoint(8, 138));
    EXPECT_EQ(grid.width(), w - 174);
    // QRect::bottom() is y + height - 1, hence the last - 1: the grid covers the client down to 30
    // px above its lower edge.
    EXPECT_EQ(grid.bottom(), h - 8 - 22 - 1);  // above the status bar
    uikit::DuiList* list = s.kit->DrawnList(statements::kTemplateList);
    // The grid ends at 8 + (w - 174) = w - 166 and the list starts at w - 158, which leaves 8 px
    // between them and 8 px to the right edge.
    EXPECT_EQ(PlaceOf(list), QRect(w - 158, 138, 150, grid.height()));
    EXPECT_EQ(list->ColumnTitle(1), " 报表标题 ");
    EXPECT_EQ(list->RowCount(), 4);
    EXPECT_EQ(PlaceOf(s.status).topLeft(), QPoint(16 + 4 * 88 + 100, 110));

    EXPECT_EQ(Names(form), (Texts{"资产负债表", "现金流量表", "利润表", "利润分配表"}));
    GridControl& g = Grid(form);
    // With no statement chosen the grid is the empty one of two rows, the title row 0 and row 1.
    EXPECT_EQ(platform::GridRowCount(g), 2);
    EXPECT_EQ(platform::GridCurrentRow(g), 1);
    EXPECT_EQ(platform::GridColumnWidth(g, 0), 39);
    EXPECT_EQ(form.Text(statements::kDesignerStatusLabel), "行：1 列：1 宽：80");
    // The status text exists twice, as the form's label and as the drawn control, and the two must
    // agree.
    EXPECT_EQ(s.status->Text(), "行：1 列：1 宽：80");
    EXPECT_EQ(form.StatusBarPart(statements::kDesignerStatusBar, 6), "编辑状态：就绪");
    EXPECT_FALSE(form.Visible(statements::kColumnTitleBox));

    // The checks above need the window as it opens; a statement is chosen only now, to give the
    // picture a filled grid.
    Choose(form, 0);
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("statements") + "/designer_window.png");
  });
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// Grid buttons 6 to 10 stand 565 px left of the right edge in a wide window; in a
// narrower one they keep clear of the status text beside button 5 as long as they fit
// inside the window, and the status text is cut where they begin.
TEST_F(DesignerWindowTest, TheSmallGridButtonsKeepClearOfTheStatusText) {
  Run([&](Form& form) {
    statements::DesignerSurface s = statements::OpenDesignerSurface();
    ASSERT_TRUE(s.kit);
    QWidget* client = form.Control(statements::kDesignerGrid)->parentWidget();
    for (const int width : {1400, 1237, 1120, 1024}) {
      // Window width minus client width is what the frame takes. Adding it gives the client
      // exactly the wanted width, which the ASSERT below confirms before any place is judged.
      form.Window()->resize(width + form.Window()->width() - client->width(), form.Window()->height());
      platform::forms::ProcessEvents();
      const int w = client->width();
      ASSERT_EQ(w, width);
      const QRect five = PlaceOf(s.gridButtons[4]), status = PlaceOf(s.status), six = PlaceOf(s.gridButtons[5]),
                  ten = PlaceOf(s.gridButtons[9]);
      // At 1237 the rule gives 1237 - 565 = 672. At 1024 it would give 459, on top of the status
      // text, so there the buttons have to move right instead.
      if (w >= 1237) {
        EXPECT_EQ(six.x(), w - 565) << w;
      }
      EXPECT_LT(five.right(), status.left()) << w;
      EXPECT_LT(status.right(), six.left()) << w;
      // At 1024 there is little play: with the status text starting at 468, 140 px of it put
      // button 6 at 608 or later, while five buttons of 80 px ending by w - 8 put it at 617 or
      // earlier.
      EXPECT_GE(status.width(), 140) << w;  // "行：1 列：1 宽：80" still reads
      EXPECT_LE(ten.right(), w - 8) << w;
      // The form's label has to follow the drawn text through each resize, its cut width included.
      EXPECT_EQ(form.Geometry(statements::kDesignerStatusLabel), status) << w;
    }
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("statements") + "/designer_window_1024.png");
  });
}

// 设置打印表头 shows the print set-up window above the designer that owns it; it closes
// with the designer.
TEST_F(DesignerWindowTest, ThePrintSetUpWindowShowsOverTheDesigner) {
  QPointer<QWidget> setup;
  Run([&](Form& form) {
    Form* found = platform::forms::FindForm(printing::kDesignerPrintSetupWindowName);
    ASSERT_NE(found, nullptr);
    setup = found->Window();
    // The set-up window is made together with the designer and stays hidden; the menu item only
    // shows it.
    EXPECT_FALSE(setup->isVisible());
    form.TriggerMenu("设置打印表头");
    EXPECT_TRUE(setup->isVisible());
    // Being a child of the designer's window keeps it in front, and lets it take input although
    // the designer is modal.
    EXPECT_EQ(setup->parentWidget(), form.Window());
  });
  // What the close left in the event queue is handled before the lookup.
  platform::forms::ProcessEvents();
  EXPECT_EQ(platform::forms::FindForm(printing::kDesignerPrintSetupWindowName), nullptr);
}

TEST_F(DesignerWindowTest, EscAndTheCloseButtonCloseIt) {
  // This case has its own handler because Run would close the window itself and so hide a key or
  // button that does nothing.
  for (bool escape : {true, false}) {
    // Starts as true so that the case also fails when the designer never comes up.
    bool stillOpen = true;
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == statements::kDesignerWindowName) {
        platform::forms::ProcessEvents();
        // Closing may delete the window; the QPointer then turns null, which counts as closed
        // below.
        QPointer<QWidget> window = r.form->Window();
        if (escape)
          testsupport::PressEscape(window);
        else
          EXPECT_TRUE(testsupport::ClickCloseButton(window));
        platform::forms::ProcessEvents();
        stillOpen = window && window->isVisible();
        // A window that survived is closed here, so that OpenDesignerWindow can return and the
        // failure is reported instead of the test hanging.
        if (stillOpen) platform::forms::CloseForm(r.form);
      }
      return ModalAnswer{};
    });
    statements::OpenDesignerWindow(context);
    EXPECT_FALSE(stillOpen) << (escape ? "Esc" : "close button");
  }
}

TEST_F(DesignerWindowTest, AStatementShowsItsLayoutRenumberedOrTheEmptyGrid) {
  std::filesystem::remove(unit.Path("grf/利润分配表.egd"));
  Run([&](Form& form) {
    GridControl& g = Grid(form);
    Choose(form, 2);  // 利润表
    ASSERT_GT(platform::GridRowCount(g), 10);
    // Column 0 holds each row's own index, the title row's 0 included.
    for (int r = 0; r < platform::GridRowCount(g); ++r) EXPECT_EQ(platform::GridGetCell(g, r, 0), std::to_string(r));
    EXPECT_EQ(platform::GridFixedRows(g), 1);
    EXPECT_TRUE(platform::GridGetSettings(g).editable);

    Choose(form, 3);  // no layout file yet
    EXPECT_EQ(platform::GridRowCount(g), 2);
    EXPECT_EQ(platform::GridColumnCount(g), 2);
    EXPECT_EQ(platform::GridGetCell(g, 0, 0), "0");
    EXPECT_EQ(platform::GridGetCell(g, 1, 0), "1");
    EXPECT_EQ(platform::GridGetCell(g, 0, 1), "");
    // Showing the empty grid gives -1 for row and column and a width of 0, unlike the window as it
    // opens, which gives 1, 1 and 80.
    EXPECT_EQ(form.Text(statements::kDesignerStatusLabel), "行：-1 列：-1 宽：0");

    // Typed, saved and shown again.
    platform::GridSetCell(g, 1, 1, "自编");
    form.Click(statements::StatementButtonName(3));
    // The detour over another statement replaces the grid's content, so the text found on return
    // comes from what was saved and not from the typing above.
    Choose(form, 0);
    Choose(form, 3);
    EXPECT_EQ(platform::GridGetCell(g, 1, 1), "自编");
  });
  EXPECT_EQ(messages, Texts{"保存成功"});
  // 数据 holds the row number, a ! and the cell's text. The 2 x 2 grid yields this one row, since
  // row 0 and column 0 are not part of it.
  EXPECT_EQ(unit.StatementData("利润分配表"), "1!自编");
}

TEST_F(DesignerWindowTest, SaveWritesTheLayoutAndTheDataOrSaysWhyNot) {
  Run([&](Form& form) {
    GridControl& g = Grid(form);
    form.Click(statements::StatementButtonName(3));  // nothing chosen
    Choose(form, 1);                                 // 现金流量表
    // The last cell of row 1 is emptied on purpose, so that the saved data must show how a row
    // ending in nothing is written.
    platform::GridSetCell(g, 1, platform::GridColumnCount(g) - 1, "");
    statements::OpenDesignerSurface().statementButtons->Click(3);  // as the mouse gives it
  });
  ASSERT_EQ(messages, (Texts{statements::kNoStatementChosen, "保存成功"}));
  const std::string data = unit.StatementData("现金流量表");
  EXPECT_EQ(data.substr(0, 2), "1!");
  // The first & ends row 1. The three characters from two places before it are the last separator,
  // the blank standing for the empty cell, and the & itself.
  EXPECT_EQ(data.substr(data.find('&') - 2, 3), "! &");  // row 1's empty last cell kept by a blank
  EXPECT_TRUE(platform::FileExists(unit.Path("grf/现金流量表.egd")));

  // Without the layout folder: 保存失败 and 数据 stays.
  std::filesystem::remove_all(unit.Path("grf"));
  messages.clear();
  Run([&](Form& form) {
    Choose(form, 1);
    platform::GridSetCell(Grid(form), 1, 1, "新的");
    form.Click(statements::StatementButtonName(3));
  });
  // One message only: choosing a statement whose layout is gone raises none by itself.
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 tests for a beginning. The reason after the colon is left open because
  // it may differ between systems.
  EXPECT_EQ(messages[0].rfind("保存失败：", 0), 0u) << messages[0];
  // A failed save must not leave new data beside a layout that was never written.
  EXPECT_EQ(unit.StatementData("现金流量表"), data);
}

TEST_F(DesignerWindowTest, DeleteAsksThenRemovesTheStatementAndMovesTheSelection) {
  // When row 1 goes, the next statement moves up into row 1, is selected and shows its layout.
  // When row 3, the last, goes, nothing takes its place: the selection is -1 and the grid is
  // empty.
  const struct {
    const char* name;
    int chosen;
    int answer;
    Texts left;
    int selected;
    bool layoutShown;  // the grid shows the next statement's layout (else the empty 2 x 2)
  } cases[] = {
      {"a middle statement", 1, uikit::MbConfirm, {"资产负债表", "利润表", "利润分配表"}, 1, true},
      {"the last statement", 3, uikit::MbConfirm, {"资产负债表", "现金流量表", "利润表"}, -1, false},
      {"left with Esc", 1, uikit::MbCancel, {"资产负债表", "现金流量表", "利润表", "利润分配表"}, 1, true},
  };
  for (const auto& c : cases) {
    // Deleting changes the unit on disk, so each case gets its own and the context is pointed at
    // it before Run.
    statementfixture::Unit fresh;
    fresh.InstallShippedLayouts();
    context.books = fresh.Books();
    context.programFolder = fresh.folder.path();
    messages.clear();
    confirm = c.answer;
    const std::string deleted = std::vector<std::string>{"资产负债表", "现金流量表", "利润表", "利润分配表"}[c.chosen];
    Run([&](Form& form) {
      Choose(form, c.chosen);
      form.Click(statements::StatementButtonName(2));
      EXPECT_EQ(Names(form), c.left) << c.name;
      EXPECT_EQ(form.ListIndex(statements::kTemplateList), c.selected) << c.name;
      EXPECT_EQ(statements::OpenDesignerSurface().kit->DrawnList(statements::kTemplateList)->RowCount(),
                static_cast<int>(c.left.size()));
      // Each shipped layout shown here has more than two rows, so the row count alone tells it
      // from the empty grid.
      EXPECT_EQ(platform::GridRowCount(Grid(form)) > 2, c.layoutShown) << c.name;
    });
    EXPECT_EQ(messages, Texts{statements::kDeleteQuestion}) << c.name;
    std::string error;
    // Read from the unit again after the window has closed: the deletion must be stored, not just
    // shown.
    EXPECT_EQ(statements::ReadStatementNames(fresh.Books(), &error), c.left) << c.name;
    // The layout file goes exactly when the question was confirmed; leaving with Esc keeps it.
    EXPECT_EQ(platform::FileExists(fresh.Path("grf/" + deleted + ".egd")), c.answer != uikit::MbConfirm) << c.name;
  }
}

TEST_F(DesignerWindowTest, GridButtonsAndTheirMenus) {
  std::filesystem::remove(unit.Path("grf/利润分配表.egd"));
  Run([&](Form& form) {
    statements::DesignerSurface s = statements::OpenDesignerSurface();
    GridControl& g = Grid(form);
    Choose(form, 3);
    platform::GridSetCurrentCell(g, 1, 1);
    // gridButtons counts from 0 but GridButtonName from 1, so index 5 here is the button the form
    // calls 6.
    uikit::SimulateClick(*s.gridButtons[5]);  // 添加行
    uikit::SimulateClick(*s.gridButtons[6]);  // 添加列
    EXPECT_EQ(platform::GridRowCount(g), 3);
    EXPECT_EQ(platform::GridColumnCount(g), 3);
    EXPECT_EQ(platform::GridGetCell(g, 2, 0), "2");
    EXPECT_EQ(platform::GridColumnWidth(g, 2), 60);

    // Set before the click, because the menu is answered while the click is still being handled.
    // The inserted row takes the grid from 3 rows to 4.
    menuChoice = "插入行";
    // On a narrow screen the small buttons lie over these: their form twins are clicked.
    form.Click(statements::GridButtonName(3));  // 行列编辑: the menu 编辑(&E)
    EXPECT_EQ(platform::GridRowCount(g), 4);
    // From here on the menus are only recorded and the grid keeps its 4 rows and 3 columns, which
    // the texts set below rely on.
    menuChoice.clear();
    form.Click(statements::GridButtonName(1));  // 打印
    form.Click(statements::GridButtonName(2));  // 单元格编辑
    // A right click on the grid offers the whole window menu.
    const QPoint at = g.cellRect(1, 1).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, g.viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, g.viewport()->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    // The events go to the viewport, since that is what the cell's rectangle is measured in.
    QApplication::sendEvent(g.viewport(), &press);
    QApplication::sendEvent(g.viewport(), &release);
    EXPECT_EQ(menus,
              (Texts{statements::kEditMenu, statements::kPrintMenu, statements::kCellMenu, statements::kDesignerMenu}));

    platform::GridSetCell(g, 1, 1, "一");
    platform::GridSetCell(g, 2, 2, "二");
    platform::GridSetCell(g, 3, 1, "三");
    form.Click(statements::GridButtonName(10));  // 清空: row 1 keeps its text
    EXPECT_EQ(platform::GridGetCell(g, 1, 1), "一");
    EXPECT_EQ(platform::GridGetCell(g, 2, 2), "");
    EXPECT_EQ(platform::GridGetCell(g, 3, 1), "");
    // The current cell names both victims: row 2 and then column 2 go, which takes the grid from 4
    // x 3 to 3 x 2.
    platform::GridSetCurrentCell(g, 2, 2);
    form.Click(statements::GridButtonName(8));  // 删除行
    form.Click(statements::GridButtonName(9));  // 删除列
    EXPECT_EQ(platform::GridRowCount(g), 3);
    EXPECT_EQ(platform::GridColumnCount(g), 2);

    // 打开数据库 from the menu: the statement list itself.
    chosenFile = unit.Path("bbzt.edb");
    form.TriggerMenu("打开数据库");
  });
  // The list has a password: it was asked for and not given, and nothing changed.
  EXPECT_EQ(messages, Texts{"input 您打开的数据库有密码？"});
}

// 新建报表 over edits of the statement on screen asks as a close does: 是
// saves them and goes on, 否 drops them, 取消 keeps the grid, the list and the
// choice as they were and names nothing.
TEST_F(DesignerWindowTest, NewStatementOverUnsavedEditsAsksFirst) {
  // `saved` tells whether the edit reached the stored data, `created` whether the naming window
  // came up and a statement was added. Only 取消 stops the second.
  const struct {
    const char* name;
    int answer;
    bool saved, created;
  } cases[] = {
      {"是", uikit::MbYes, true, true},
      {"否", uikit::MbNo, false, true},
      {"取消", uikit::MbCancel, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    statementfixture::Unit fresh;
    fresh.InstallShippedLayouts();
    context.books = fresh.Books();
    context.programFolder = fresh.folder.path();
    messages.clear();
    confirm = c.answer;
    bool named = false;
    // Set again for each case because it writes to that round's `named`. The name check lets other
    // dialogs pass untouched.
    driveDialog = [&](Form& dialog) {
      if (dialog.Name() != statements::kNewStatementWindowName) return;
      named = true;
      dialog.SetText(statements::kStatementNameBox, "自编费用表");
      dialog.Click(statements::kCreateStatementButton);
    };
    Run([&](Form& form) {
      GridControl& g = Grid(form);
      Choose(form, 0);  // 资产负债表
      platform::GridSetCell(g, 1, 1, "改过的");
      form.Click(statements::StatementButtonName(1));
      EXPECT_EQ(named, c.created);
      if (c.created) {
        // A new statement is added at the end: after the four shipped ones its index is 4.
        EXPECT_EQ(form.ListIndex(statements::kTemplateList), 4);
        EXPECT_EQ(platform::GridRowCount(g), 2);
      } else {
        EXPECT_EQ(Names(form).size(), 4u);
        EXPECT_EQ(form.ListIndex(statements::kTemplateList), 0);
        EXPECT_EQ(platform::GridGetCell(g, 1, 1), "改过的");
      }
    });
    ASSERT_FALSE(messages.empty());
    // Only the first message is fixed, as the question has to come before anything else is said.
    EXPECT_EQ(messages.front(), statements::kSaveGridQuestion);
    EXPECT_EQ(fresh.StatementData("资产负债表").find("改过的") != std::string::npos, c.saved);
  }
}

TEST_F(DesignerWindowTest, HelperWindowsWorkOnTheGridAndCloseWithTheDesigner) {
  driveDialog = [](Form& dialog) {
    if (dialog.Name() == statements::kNewStatementWindowName) {
      dialog.SetText(statements::kStatementNameBox, "自编费用表");
      dialog.Click(statements::kCreateStatementButton);
    } else if (dialog.Name() == statements::kRangeSelectionWindowName) {
      // The boxes count from 1 and the grid from 0, so 2 to 3 in them must come out as rows and
      // columns 1 to 2 in the selection checked at the end.
      for (const char* box : {statements::kFirstRowBox, statements::kFirstColumnBox}) dialog.SetText(box, "2");
      for (const char* box : {statements::kLastRowBox, statements::kLastColumnBox}) dialog.SetText(box, "3");
      dialog.Click(statements::kRangeOkButton);
    }
  };
  // False both for a window that is hidden and for one that is gone. The checks after Run
  // therefore ask FindForm directly, as there the windows must no longer exist.
  auto shown = [](const char* name) {
    Form* dialog = platform::forms::FindForm(name);
    return dialog != nullptr && dialog->Window()->isVisible();
  };
  Run([&](Form& form) {
    GridControl& g = Grid(form);
    Choose(form, 0);
    // The chosen statement has to be larger than the empty grid, or the two rows expected after
    // 新建报表 would prove nothing.
    ASSERT_GT(platform::GridRowCount(g), 2);
    // 新建报表: the new statement is listed, chosen and shows the empty grid.
    form.Click(statements::StatementButtonName(1));
    EXPECT_EQ(Names(form).back(), "自编费用表");
    EXPECT_EQ(form.ListIndex(statements::kTemplateList), 4);
    EXPECT_EQ(platform::GridRowCount(g), 2);
    EXPECT_EQ(platform::GridColumnCount(g), 2);

    // 计算公式 opens the formula window on the current cell; 保存 writes into it.
    platform::GridSetRowCount(g, 5);
    platform::GridSetColumnCount(g, 5);
    platform::GridSetCurrentCell(g, 1, 1);
    form.Click(statements::GridButtonName(4));
    Form* formula = platform::forms::FindForm(statements::kItemPropertiesWindowName);
    ASSERT_NE(formula, nullptr);
    formula->SetListIndex(statements::kFormulaKindBox, 0);
    formula->SetText(statements::kFixedTextBox, "项目");
    formula->Click(statements::kFormulaSaveButton);
    EXPECT_EQ(platform::GridGetCell(g, 1, 1), "项目");
    // A double click on the grid opens it again over the cell it stands on.
    platform::forms::CloseForm(formula);
    platform::forms::Event doubleClick;
    doubleClick.kind = platform::forms::EventKind::DoubleClick;
    doubleClick.control = statements::kDesignerGrid;
    // Fired at the form instead of sent as mouse events, so the current cell stays at 1, 1.
    form.Fire(doubleClick);
    formula = platform::forms::FindForm(statements::kItemPropertiesWindowName);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->Text(statements::kFixedTextBox), "项目");

    // 总体设置 and the menu item 属性 show 表格属性; closing only hides it.
    form.Click(statements::GridButtonName(5));
    EXPECT_TRUE(shown(statements::kTablePropertiesWindowName));
    // The box counts rows without the title row: 5 - 1 = 4.
    EXPECT_EQ(platform::forms::FindForm(statements::kTablePropertiesWindowName)->Text(statements::kTableRowsBox), "4");
    platform::forms::CloseForm(platform::forms::FindForm(statements::kTablePropertiesWindowName));
    EXPECT_FALSE(shown(statements::kTablePropertiesWindowName));
    form.TriggerMenu("属性");
    EXPECT_TRUE(shown(statements::kTablePropertiesWindowName));
    form.TriggerMenu("表格颜色");
    EXPECT_TRUE(shown(statements::kCellColourWindowName));
    // Beside the modal designer only its own windows take the mouse and keys.
    for (const char* name : {statements::kTablePropertiesWindowName, statements::kCellColourWindowName,
                             statements::kItemPropertiesWindowName})
      EXPECT_EQ(platform::forms::FindForm(name)->Window()->parentWidget(), form.Window()) << name;
    // 选择 selects the range its boxes name, counted from 1.
    form.TriggerMenu("选择");
    EXPECT_EQ((std::vector<int>{platform::GridSelectionStartRow(g), platform::GridSelectionStartColumn(g),
                                platform::GridSelectionEndRow(g), platform::GridSelectionEndColumn(g)}),
              (std::vector<int>{1, 1, 2, 2}));
  });
  // The helper windows went with the designer, left open as they were.
  platform::forms::ProcessEvents();
  for (const char* name : {statements::kItemPropertiesWindowName, statements::kTablePropertiesWindowName,
                           statements::kCellColourWindowName})
    EXPECT_EQ(platform::forms::FindForm(name), nullptr) << name;
  // The grid was not edited before 新建报表, so no question about saving came up either.
  EXPECT_TRUE(messages.empty());
}

TEST_F(DesignerWindowTest, AClickOnAColumnTitleEditsIt) {
  std::filesystem::remove(unit.Path("grf/利润分配表.egd"));
  Run([&](Form& form) {
    GridControl& g = Grid(form);
    Choose(form, 3);
    // Row 0 is the title row and column 1 the first one after the row numbers.
    const QPoint at = g.cellRect(0, 1).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, g.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, g.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
    ASSERT_TRUE(form.Visible(statements::kColumnTitleBox));
    const QRect box = form.Geometry(statements::kColumnTitleBox);
    const QRect grid = form.Geometry(statements::kDesignerGrid);
    EXPECT_EQ(box.width(), platform::GridColumnWidth(g, 1));
    EXPECT_GT(box.x(), grid.x() + platform::GridColumnWidth(g, 0) - 1);
    EXPECT_EQ(platform::GridCellFontStyle(g, 0, 1), 0);  // shown, not yet changed
    // The text goes into the title cell as soon as the box changes, without a confirming key, and
    // the cell turns bold and centred at the same time.
    form.SetText(statements::kColumnTitleBox, "本月数");
    EXPECT_EQ(platform::GridGetCell(g, 0, 1), "本月数");
    EXPECT_EQ(platform::GridCellFontStyle(g, 0, 1), platform::grid::kBold);
    EXPECT_EQ(platform::GridCellAlignment(g, 0, 1), platform::grid::kAlignCentre);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("statements") + "/designer_title_box.png");
  });
}

TEST_F(DesignerWindowTest, PrintShowsThePreviewAndPrintsTheGridWithItsTitle) {
  const statements::DesignerWindowContext printed = context;
  Run([&](Form& form) {
    Choose(form, 0);
    form.Click(statements::StatementButtonName(4));
    bool previewed = false;
    // The preview is a top-level window of its own and is found by its type. topLevelWidgets
    // returns a separate list, so closing a window does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* preview = qobject_cast<platform::report::ReportPreviewWindow*>(w); preview && preview->isVisible()) {
        previewed = true;
        preview->close();
      }
    EXPECT_TRUE(previewed);
    const printing::GridPrintRequest request = statements::DesignerPrintRequest(printed, "资产负债表");
    EXPECT_EQ(request.title, "资产负债表");
    EXPECT_EQ(request.leftHeader, "核算单位：演示单位");
    // Built from the context's 2024, 5 and 31; the month is padded to two digits.
    EXPECT_EQ(request.centreHeader, "2024-05-31");
    EXPECT_EQ(request.iniFile, unit.folder.path() + "/dycc.ini");
    EXPECT_EQ(request.section, "报表编辑");
    const std::string out = testsupport::OutputFolder("statements");
    std::string error;
    EXPECT_TRUE(printing::GridPrintToPdf(request, Grid(form).model(), out + "/designer_print.pdf", &error)) << error;
  });
  const std::string out = testsupport::OutputFolder("statements");
  // The page picture is only for looking at. Without pdftoppm it is left out, and its result does
  // not decide the test.
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty())
    std::system(
        ("pdftoppm -png -r 60 -f 1 -l 1 '" + out + "/designer_print.pdf' '" + out + "/designer_print'").c_str());
}

}  // namespace
