// From a saved payroll month to the cash ledgers and the balance sheet, end to
// end on the demo unit as the default operator: a set made in 帐套设计, its
// month typed into the pay sheet and saved; the voucher's credit is on the
// unit's cash account 库存现金, which the month's summary, the general ledger,
// the three-column ledger and the balance sheet's 货币资金 all show.
// Screenshots go to build/test-output/e2e.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "cash_ledgers.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "payroll/payroll_window.h"
#include "payroll/set_design_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_tables.h"

namespace {

using core::Money;
using platform::forms::Form;
using Texts = std::vector<std::string>;

using PayrollToCashLedgers = e2e::ProgramTest;

TEST_F(PayrollToCashLedgers, ASavedMonthReachesTheCashLedgersAndTheBalanceSheet) {
  const e2e::Date today = e2e::Today();
  const int year = today.year, month = today.month;

  driver.inputs = {"行政部"};  // the new set's name
  Texts& messages = driver.messages;
  // The test's own payroll voucher is the unit's only cash movement.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const core::UnitBooks& books = core::SignIn().books;
  const Money cashBefore = e2e::BalanceSheetCash(books, year, month);
  const Money net = Money::Cents(1071690);

  // A set with one earning and one deduction for two staff; the month saved.
  const auto payrollWork = [&](Form& form) {
    ASSERT_TRUE(e2e::ClickPayrollButtonByHand(form, payroll::kPayrollSetButtons[0]));
    Form* design = platform::forms::FindForm(payroll::kSetDesignWindowName);
    ASSERT_NE(design, nullptr);
    design->Click("按钮8");
    design->SetText("应发框", "基本工资");
    design->Click("添加发");
    design->SetText("应扣框", "个人所得税");
    design->Click("添加扣");
    for (const char* name : {"张三", "李四"}) design->ListAddItem("员工列表", name);
    design->Click("按钮5");
    platform::forms::CloseForm(design);
    platform::forms::ProcessEvents();

    ASSERT_TRUE(e2e::ClickPayrollRowByHand(form, payroll::kPayrollSetList, 0));
    platform::grid::GridControl* grid = form.Grid(payroll::kPayGrid);
    ASSERT_NE(grid, nullptr);
    const char* values[2][2] = {{"6000", "135.6"}, {"4900.5", "48"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) testsupport::TypeIntoGridCell(grid, 2 + r, 1 + c, values[r][c]);
    ASSERT_EQ(platform::GridGetCell(*grid, 4, 3), "10716.90");
    ASSERT_TRUE(e2e::ClickPayrollButtonByHand(form, payroll::kPayrollCommands[4]));  // 保存
  };
  e2e::OpenByHand(*main->Form(), main->Tile(5), payroll::kPayrollWindowName);
  ASSERT_TRUE(e2e::DriveOpenWindow(payroll::kPayrollWindowName, payrollWork));
  ASSERT_FALSE(messages.empty());
  ASSERT_EQ(messages.back(), "保持成功");
  messages.clear();

  const vouchers::VoucherLines lines = vouchers::ReadVoucherFrom(books, books.VoucherLines(), {year, month, 1});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].account + "|" + lines[1].bookedAccount + "|" + lines[1].credit.ToText(),
            "库存现金|库存现金|10716.9");

  const e2e::CashLedgerLines cash = e2e::ReadCashLedgers(*main, driver, "发放本月工资(行政部)", "payroll");
  for (const auto& [name, shown] : {std::pair{"general", cash.general}, std::pair{"three-column", cash.threeColumn}}) {
    ASSERT_TRUE(shown.found) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.debit), Money{}) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.credit), net) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.balanceAbove) - e2e::ShownAmount(shown.balance), net) << name;
  }
  EXPECT_EQ(cashBefore - e2e::BalanceSheetCash(books, year, month), net);

  e2e::CloseMainWindow(*main);
}

}  // namespace
