// 打印工资条 end to end: the tile 工资管理 opens the payroll window on the demo
// unit's set, 打印工资条 shows the slips in their window, and the window's own
// 打印 writes every employee's slip to a PDF (through the print dialog, which
// the test answers with a PDF file); 预览 opens the preview window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <cstdio>

#include "e2e_program.h"
#include "payroll/payroll_window.h"
#include "payroll/payslip_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_viewer.h"
#include "program/printed_text.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"

namespace {

using platform::forms::Form;

// Finds a button of the slip viewer by its Qt object name. Null means either no viewer or no such
// button, so callers check before use.
QToolButton* ViewerButton(Form& form, const char* name) {
  platform::report::ReportViewer* viewer = form.ReportViewer(payroll::kPayslipViewer);
  return viewer ? viewer->findChild<QToolButton*>(name) : nullptr;
}

using PayslipPrinting = e2e::ProgramTest;

TEST_F(PayslipPrinting, TheSlipWindowPrintsEverySlipToAPdf) {
  const std::string out = testsupport::OutputFolder("e2e");
  const std::string pdf = out + "/payslips_printed.pdf";
  // Removes the PDF of an earlier run, which could otherwise satisfy the text check at the end. A
  // missing file is no problem.
  std::remove(pdf.c_str());
  ASSERT_NO_FATAL_FAILURE(Start());

  std::vector<std::string> names;
  // A failed assertion in the work below leaves only the lambda; this flag stays false then and
  // stops the test before the PDF is read.
  bool printed = false;
  const auto payrollWork = [&](Form& payrollForm) {
    ASSERT_EQ(payrollForm.Name(), payroll::kPayrollWindowName);
    ASSERT_TRUE(e2e::ClickPayrollRowByHand(payrollForm, payroll::kPayrollSetList, 0));
    platform::grid::GridControl* sheet = payrollForm.Grid(payroll::kPayGrid);
    ASSERT_NE(sheet, nullptr);
    // Rows 0 and 1 are headings. The last name collected is the totals row's 累计, so it is looked
    // for in the PDF as well.
    for (int row = 2; row < sheet->model().rowCount(); ++row) names.push_back(platform::GridGetCell(*sheet, row, 0));
    ASSERT_GE(names.size(), 3u) << "the demo set's employees and the totals row";
    EXPECT_EQ(names.back(), "累计");

    ASSERT_TRUE(e2e::ClickPayrollButtonByHand(payrollForm, payroll::kPayrollCommands[3]));  // 打印工资条
    Form* slips = platform::forms::FindForm(payroll::kPayslipWindowName);
    ASSERT_NE(slips, nullptr);
    QToolButton* print = ViewerButton(*slips, "打印");
    QToolButton* preview = ViewerButton(*slips, "预览");
    ASSERT_TRUE(print && preview);
    // isVisibleTo asks whether the button would show once its window does, so the answer does not
    // depend on the window being on screen yet.
    EXPECT_TRUE(print->isVisibleTo(slips->Window()));
    EXPECT_TRUE(preview->isVisibleTo(slips->Window()));
    QToolButton* exporting = ViewerButton(*slips, "导出");
    ASSERT_NE(exporting, nullptr);
    EXPECT_FALSE(exporting->isVisibleTo(slips->Window())) << "only the print buttons show";
    platform::forms::GrabWindow(slips->Window(), out + "/payslip_window.png");

    {
      // The answer must be in place before the click, because the print dialog opens during it.
      // The block ends its life before the preview is tried.
      testsupport::PrintDialogAnswer toPdf(pdf);
      print->click();
      platform::forms::ProcessEvents();
      EXPECT_EQ(toPdf.Dialogs(), 1);
    }
    printed = true;

    preview->click();
    // A QPointer turns null if the preview is destroyed, so it never dangles while events are
    // processed.
    QPointer<QWidget> shown;
    // The preview may take a moment to appear, so the top-level windows are searched again until
    // one is a preview shown on screen.
    ASSERT_TRUE(e2e::BecomesTrue([&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<platform::report::ReportPreviewWindow*>(top) && e2e::ShownOnScreen(top)) shown = top;
      return shown != nullptr;
    })) << "预览 opens the preview window";
    platform::forms::GrabWindow(shown, out + "/payslip_preview.png");
    shown->close();
    // The slip window is closed after its preview and before the work returns, leaving the payroll
    // window as it was opened.
    platform::forms::CloseForm(slips);
    platform::forms::ProcessEvents();
  };
  e2e::OpenByHand(*main->Form(), main->Tile(5), payroll::kPayrollWindowName);
  ASSERT_TRUE(e2e::DriveOpenWindow(payroll::kPayrollWindowName, payrollWork));
  ASSERT_TRUE(printed);

  // The result is tested before it is dereferenced: it is empty when no text could be read.
  const auto lines = e2e::PrintedLines(pdf);
  ASSERT_TRUE(lines) << "no text read from " << pdf;
  std::string text;
  // The line breaks keep a name from being matched across the end of one line and the start of the
  // next.
  for (const std::string& line : *lines) text += line + "\n";
  for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
