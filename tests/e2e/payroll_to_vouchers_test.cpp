// From the payroll window to the voucher window, end to end on the demo unit as
// the default operator: the tile 工资管理 opens the payroll window, a set is
// made in 帐套设计, the month is typed into the pay sheet and saved; its
// voucher is in the unit's voucher table and the voucher window lists it.
// The sheet's screenshot and its printed PDF go to build/test-output/e2e.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "payroll/payroll_window.h"
#include "payroll/set_design_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "printing/grid_print.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_tables.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;
using Texts = std::vector<std::string>;

using PayrollToVouchers = e2e::ProgramTest;

TEST_F(PayrollToVouchers, AMonthFilledAndSavedReachesTheVoucherWindow) {
  const e2e::Date today = e2e::Today();
  const int year = today.year, month = today.month;
  const std::string out = testsupport::OutputFolder("e2e");

  driver.inputs = {"行政部"};  // the new set's name
  Texts& messages = driver.messages;
  e2e::FormDriver::Work& drive = driver.drive;
  // The test's own vouchers are the unit's only figures.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));

  bool opened = false;
  const auto payrollWork = [&](Form& form) {
    opened = true;
    // A new set in the set design window: two earnings and a deduction.
    ASSERT_TRUE(e2e::ClickPayrollButtonByHand(form, payroll::kPayrollSetButtons[0]));
    Form* design = platform::forms::FindForm(payroll::kSetDesignWindowName);
    ASSERT_NE(design, nullptr);
    design->Click("按钮8");
    for (const char* item : {"基本工资", "岗位津贴"}) {
      design->SetText("应发框", item);
      design->Click("添加发");
    }
    design->SetText("应扣框", "个人所得税");
    design->Click("添加扣");
    // The staff as the staff picker of "编辑" puts them into the lists.
    for (const char* name : {"张三", "李四"}) design->ListAddItem("员工列表", name);
    design->Click("按钮5");
    platform::forms::CloseForm(design);
    platform::forms::ProcessEvents();
    ASSERT_EQ(payroll::OpenPayrollSession()->SetNames(), Texts{"行政部"});

    ASSERT_TRUE(e2e::ClickPayrollRowByHand(form, payroll::kPayrollSetList, 0));
    platform::grid::GridControl* grid = form.Grid(payroll::kPayGrid);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(platform::GridGetCell(*grid, 3, 0), "李四");
    const char* values[2][3] = {{"5200", "800", "135.6"}, {"4300.5", "600", "48"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) testsupport::TypeIntoGridCell(grid, 2 + r, 1 + c, values[r][c]);
    EXPECT_EQ(platform::GridGetCell(*grid, 4, 4), "10716.90");
    // The footer reads as money, as the sheet does.
    const Texts info = payroll::PayrollInfoTexts();
    EXPECT_EQ(info[6], "10900.50");
    EXPECT_EQ(info[8], "183.60");
    EXPECT_EQ(info[10], "10716.90");
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), out + "/payroll_sheet.png");

    messages.clear();
    ASSERT_TRUE(e2e::ClickPayrollButtonByHand(form, payroll::kPayrollCommands[4]));
    EXPECT_EQ(messages.back(), "保持成功");

    // The sheet as "打印工资" prints it.
    const payroll::PaySheetHeadings h = payroll::OpenPayrollSession()->PrintHeadings();
    printing::GridPrintRequest request;
    request.title = h.title;
    request.leftHeader = h.left;
    request.rightHeader = h.right;
    request.orientation = 2;
    std::string error;
    EXPECT_TRUE(printing::GridPrintToPdf(request, grid->model(), out + "/payroll_sheet.pdf", &error)) << error;
  };
  e2e::OpenByHand(*main->Form(), main->Tile(5), payroll::kPayrollWindowName);
  ASSERT_TRUE(e2e::DriveOpenWindow(payroll::kPayrollWindowName, payrollWork));
  ASSERT_TRUE(opened);

  const core::SignInState& signIn = core::SignIn();
  const vouchers::VoucherLines lines =
      vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {year, month, 1});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].account + lines[0].detailAccount + lines[0].debit.ToText(), "管理费用工资10716.9");
  EXPECT_EQ(lines[1].account + lines[1].credit.ToText(), "库存现金10716.9");
  EXPECT_EQ(lines[0].narration, "发放本月工资(行政部)");
  EXPECT_EQ(lines[0].payrollSet, "行政部");
  EXPECT_TRUE(lines[0].generated);

  int listed = -1;
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), vouchers::kVoucherWindowName);
    listed = form.ListCount(vouchers::kNumberList);
    platform::forms::GrabWindow(form.Window(), out + "/payroll_voucher_window.png");
  };
  main->Form()->TriggerMenu("凭证制作");
  EXPECT_EQ(listed, 1);
  drive = nullptr;
}

}  // namespace
