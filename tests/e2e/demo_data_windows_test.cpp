// What a fresh installation shows, end to end: the first run copies the
// template's demo books into the current month and seeds the departments and
// staff, and then every module's window opened from the main window shows
// rows of that data: the general ledger, the balance sheet, the pay sheet,
// the roster, and the documents window's staff and today's demo documents. Screenshots into
// build/test-output/e2e-demo.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_window.h"
#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_window_frame.h"
#include "payroll/payroll_session.h"
#include "payroll/payroll_window.h"
#include "personnel/roster_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_viewer.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "statements/statement_window.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"

namespace {

using platform::forms::Form;
using Texts = std::vector<std::string>;

std::string WithoutCommas(std::string text) {
  std::erase(text, ',');
  return text;
}

using DemoDataWindows = e2e::ProgramTest;

TEST_F(DemoDataWindows, AFirstRunShowsTheDemoDataInEveryModule) {
  const int month = e2e::Today().month;
  const std::string out = testsupport::OutputFolder("e2e-demo");

  e2e::FormDriver::Work& drive = driver.drive;
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();  // the demo steps reported no failure

  // 总分类账 of 银行存款: last December's 688,000 plus this month's summary.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kGeneralLedgerWindowName);
    form.SetText(ledgers::kSearchBox, "yhck");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    platform::forms::ProcessEvents();
    const Texts balances = e2e::LaidTexts(form.ReportViewer(ledgers::kLedgerViewer)->Laid(), "余额");
    EXPECT_TRUE(std::ranges::any_of(balances, [](const std::string& t) { return WithoutCommas(t) == "744749.50"; }))
        << testing::PrintToString(balances);
    platform::forms::GrabWindow(form.Window(), out + "/general_ledger.png");
  };
  main->Form()->TriggerMenu("一级科目分类账");

  // 资产负债表 of this month: its totals computed from the demo books.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), statements::kStatementWindowName);
    form.SetListIndex(statements::kStatementList, 0);
    form.Click(statements::kStatementList);
    platform::forms::ProcessEvents();
    const platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
    EXPECT_EQ(grid.text(28, 7), "1,649,012.00");
    EXPECT_EQ(grid.text(28, 3), grid.text(28, 7));
    platform::forms::GrabWindow(form.Window(), out + "/balance_sheet.png");
  };
  main->Form()->TriggerMenu("综合报表");

  // 工资管理: the demo set's sheet of this month, its 累计 of 合计.
  const auto payrollWork = [&](Form& form) {
    ASSERT_EQ(payroll::OpenPayrollSession()->SetNames(), Texts{"管理人员"});
    ASSERT_TRUE(e2e::ClickPayrollRowByHand(form, payroll::kPayrollSetList, 0));
    ASSERT_TRUE(e2e::ClickPayrollRowByHand(form, payroll::kPayrollMonthList, month - 1));
    platform::forms::ProcessEvents();
    const platform::grid::GridControl* grid = form.Grid(payroll::kPayGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(platform::GridGetCell(*grid, 2, 0), "张明");
    EXPECT_EQ(platform::GridGetCell(*grid, 7, 0), "累计");
    EXPECT_EQ(platform::GridGetCell(*grid, 7, 6), "24877.50");
    platform::forms::GrabWindow(form.Window(), out + "/payroll.png");
  };
  e2e::OpenByHand(*main->Form(), main->Tile(5), payroll::kPayrollWindowName);
  EXPECT_TRUE(e2e::DriveOpenWindow(payroll::kPayrollWindowName, payrollWork));

  // 财务单据: the signer boxes list the seeded staff; a receipt drawn up today
  // is numbered after the three demo documents of today.
  int signers = 0;
  const auto drawUp = [&](Form& form) {
    signers = form.ListCount("会计框");
    ASSERT_TRUE(e2e::DrawUpReceipt(form));
    const std::string number = form.Text("单据编号框");
    EXPECT_TRUE(number.starts_with("SH") && number.ends_with("t4")) << number;
    platform::forms::GrabWindow(form.Window(), out + "/documents.png");
    platform::forms::CloseFormUnasked(&form);  // the receipt drawn up is not kept
  };
  e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName);
  EXPECT_TRUE(e2e::DriveOpenWindow(documents::kDocumentsWindowName, drawUp));
  drive = nullptr;
  EXPECT_EQ(driver.driven, (Texts{ledgers::kGeneralLedgerWindowName, statements::kStatementWindowName}));

  // 人事档案: the roster counts the seeded staff.
  Form* roster = e2e::OpenByHand(*main->Form(), main->Tile(4), personnel::kRosterCaption);
  ASSERT_NE(roster, nullptr);
  platform::TableCloseAll();
  const platform::TableHandle staff =
      platform::TableOpen(core::SignIn().personnelFolder + "/hmc.edb", settings.tablePassword);
  std::size_t staffCount = 0;
  EXPECT_TRUE(platform::TableCount(staff, staffCount));
  const int seeded = static_cast<int>(staffCount);
  platform::TableClose(staff);
  EXPECT_GT(seeded, 400);
  EXPECT_EQ(roster->Text("人数标签"), "共" + std::to_string(seeded) + "人");
  EXPECT_EQ(signers, seeded);
  platform::forms::GrabWindow(roster->Window(), out + "/roster.png");
  platform::forms::CloseForm(roster);
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
