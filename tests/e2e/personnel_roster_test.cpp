// The personnel roster from the main window's tile 人事档案: the staff shown
// and counted, a column added in the column designer, the roster printed to
// PDF; screenshots and the PDF into build/test-output/e2e-personnel.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "app/main_window.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "personnel/column_designer_window.h"
#include "personnel/extension_window.h"
#include "personnel/roster_window.h"
#include "personnel/staff_columns.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/report/report_api.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/dui_image_button.h"

namespace {

using platform::forms::Form;

using PersonnelRosterFromTheMainWindow = e2e::ProgramTest;

// Works on one roster window throughout: the stored staff are replaced, the open roster is
// reloaded, the column designer is driven against it, and the PDF is exported from the report that
// same window shows. Later checks rest on the three records written here.
TEST_F(PersonnelRosterFromTheMainWindow, StaffAreShownAColumnIsAddedAndTheRosterPrinted) {
  // A fatal failure inside Start only returns from Start; the wrapper ends the test as well, so
  // nothing below runs on a program that is not up.
  ASSERT_NO_FATAL_FAILURE(Start());

  e2e::OpenByHand(*main->Form(), main->Tile(4), personnel::kRosterCaption);
  Form* roster = platform::forms::FindForm(personnel::kRosterCaption);
  ASSERT_NE(roster, nullptr);
  const std::string staffTable = core::SignIn().personnelFolder + "/hmc.edb";
  ASSERT_TRUE(platform::FileExists(staffTable));

  // Staff as the record editor stores them, in place of the demo staff the first run seeded.
  {
    platform::TableCloseAll();
    const platform::TableHandle h = platform::TableOpen(staffTable, settings.tablePassword);
    ASSERT_NE(h, 0) << platform::TableLastError();
    // Emptied first so that the count further down is exactly the three records appended here.
    ASSERT_TRUE(platform::TableClear(h)) << platform::TableLastError();
    const char* staff[][4] = {{"001", "张三", "会计", "本部\\财务部"},
                              {"002", "李四", "出纳", "本部\\财务部"},
                              {"003", "王五", "销售员", "本部\\销售部"}};
    for (const auto& s : staff)
      platform::TableAppendRecord(h, {platform::Value(s[0]), platform::Value(s[1]), platform::Value(s[2])});
    platform::TableClose(h);
  }
  // The records went straight into the table file, past the open window, so the roster has to load
  // them again before its label is read.
  personnel::RefreshRoster();
  EXPECT_EQ(roster->Text("人数标签"), "共3人");
  platform::forms::GrabWindow(roster->Window(), testsupport::OutputFolder("e2e-personnel") + "/roster.png");

  // Registered before the window is opened below; the steps run once a form with this caption
  // appears.
  driver.DriveForm(personnel::kColumnDesignerCaption, [](Form& form) {
    platform::grid::GridModel& grid = form.Grid(personnel::kColumnGrid)->model();
    // The cursor decides where the new row goes: from row 1 it comes in as row 2, so both cells
    // are then typed into row 2.
    grid.setCurrent(1, 0);
    form.Click("添加行");
    grid.setText(2, 0, "工号");
    grid.setText(2, 2, "8");
    form.Click("保存");
  });
  personnel::OpenRosterSettingWindow(1);
  ASSERT_FALSE(driver.messages.empty());
  EXPECT_EQ(driver.messages.back(), "保存成功！");
  const personnel::RosterView* view = personnel::OpenRosterView();
  ASSERT_NE(view, nullptr);
  // The designer's row 2 is expected at index 3 of the view's columns.
  EXPECT_EQ(view->columns[3][0], "工号") << "after 在职职位, the row the cursor was on";
  EXPECT_EQ(roster->Text("人数标签"), "共3人") << "every record carried over";
  platform::report::ReportViewer* viewer = roster->ReportViewer(personnel::kRosterViewer);
  ASSERT_NE(viewer, nullptr);
  // Records count from 0, so 2 is 王五, whose post must still be found by its column name after the
  // new column was put in.
  EXPECT_EQ(viewer->GetReport()->RecordText(2, "在职职位"), "销售员");
  platform::forms::GrabWindow(roster->Window(), testsupport::OutputFolder("e2e-personnel") + "/roster_with_column.png");

  const std::string pdf = testsupport::OutputFolder("e2e-personnel") + "/roster.pdf";
  ASSERT_TRUE(platform::ReportExportPdf(*viewer->GetReport(), pdf)) << viewer->GetReport()->LastError();
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(pdf, bytes));
  // The signature shows that a PDF was written, not what it prints. An empty file fails the
  // comparison, since substr at 0 of an empty string is empty.
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");

  ASSERT_TRUE(testsupport::ClickCloseButton(roster->Window()));
  // Lets the close take effect before the form is looked up.
  platform::forms::ProcessEvents();
  EXPECT_EQ(platform::forms::FindForm(personnel::kRosterCaption), nullptr);
}

// 应用扩展 opens as the roster does: over the whole work area, also without a
// window manager, with its note line inside the window and not cut.
TEST_F(PersonnelRosterFromTheMainWindow, TheExtensionWindowFillsTheWorkAreaWithItsNoteWhole) {
  ASSERT_NO_FATAL_FAILURE(Start());
  e2e::OpenByHand(*main->Form(), main->Tile(4), personnel::kRosterCaption);
  ASSERT_NE(platform::forms::FindForm(personnel::kRosterCaption), nullptr);

  // The checks inside the callback run only if the window comes up; without this flag the test
  // would pass when it never opened.
  bool driven = false;
  driver.DriveForm(personnel::kExtensionCaption, [&](Form& form) {
    driven = true;
    QWidget* window = form.Window();
    const QRect area = window->screen()->availableGeometry();
    QElapsedTimer clock;
    clock.start();
    // The window may reach its final size only after some events. When the guard runs out the loop
    // just ends, and the expectation below reports the geometry reached.
    while (window->frameGeometry() != area && clock.elapsed() < testsupport::kWaitGuardMs)
      platform::forms::ProcessEvents();
    EXPECT_EQ(window->frameGeometry(), area);

    const auto* note = qobject_cast<QLabel*>(form.Control("透明标签1"));
    ASSERT_NE(note, nullptr);
    // A widget's geometry is in its parent's coordinates, so it is held against the parent's
    // rectangle, not the window's frame.
    const QRect client = note->parentWidget()->rect();
    EXPECT_TRUE(client.contains(note->geometry())) << "the note inside the window";
    EXPECT_LE(QFontMetrics(note->font()).horizontalAdvance(note->text()), note->width()) << "the note not cut";
    const QWidget* viewer = form.Control(personnel::kExtensionViewer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_GT(viewer->width(), area.width() / 2) << "the viewer follows the window";

    const std::string out = testsupport::OutputFolder("e2e-personnel");
    platform::forms::GrabWindow(window, out + "/extension.png");
    // Window id 0 grabs the whole screen, so this picture also shows anything around or over the
    // window.
    window->screen()->grabWindow(0).save(QString::fromStdString(out + "/extension_screen.png"));

    // On a screen too narrow for the note it takes the lines it needs, still inside the window.
    window->showNormal();
    window->resize(700, 500);
    // Restarted so that the second wait has the full guard time, whatever the first one used.
    clock.restart();
    while (window->width() != 700 && clock.elapsed() < testsupport::kWaitGuardMs) platform::forms::ProcessEvents();
    EXPECT_TRUE(note->parentWidget()->rect().contains(note->geometry()));
    // At its present width the wrapped text needs heightForWidth pixels; a lower label would cut
    // off its last line.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_GT(note->height(), 24) << "more than one line";
    EXPECT_LE(viewer->geometry().bottom(), note->geometry().top());
    platform::forms::GrabWindow(window, out + "/extension_narrow.png");
  });
  personnel::RosterCommand(7);
  EXPECT_TRUE(driven);
  EXPECT_EQ(platform::forms::FindForm(personnel::kExtensionCaption), nullptr);
}

}  // namespace
