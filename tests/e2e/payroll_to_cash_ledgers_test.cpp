// From a saved payroll month to the cash ledgers and the balance sheet, end to
// end on the demo unit as the default operator: a set made in 帐套设计, its
// month typed into the pay sheet and saved; the voucher's credit is on the
// unit's cash account 库存现金, which the month's summary, the general ledger,
// the three-column ledger and the balance sheet's 货币资金 all show.
// Screenshots go to build/test-output/e2e.
#include <gtest/gtest.h>

#include <ctime>

#include "app/main_window.h"
#include "cash_ledgers.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "operators/login_window.h"
#include "payroll/payroll_window.h"
#include "payroll/set_design_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_tables.h"

namespace {

using core::Money;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;

TEST(PayrollToCashLedgers, ASavedMonthReachesTheCashLedgersAndTheBalanceSheet) {
  e2e::StartKitsOnce();
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
  // The test's own payroll voucher is the unit's only cash movement.
  ASSERT_TRUE(e2e::LeaveOutDemoBooks(folder)) << platform::TableLastError();
  ASSERT_TRUE(platform::CopyFolderTree(TAVRIN_BIN_DIR "/grf", folder / "grf"));  // the statements' layouts
  const core::InstallationSettings settings = e2e::CheapSettings();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int year = today.tm_year + 1900, month = today.tm_mon + 1;

  Texts messages;
  std::function<void(Form&)> drive;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    ModalAnswer answer;
    if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) {
      messages.push_back(r.text);
      answer.button = uikit::MbConfirm;
      return answer;
    }
    if (r.kind == ModalKind::InputBox) {
      answer.accepted = true;
      answer.text = "行政部";
      return answer;
    }
    if (r.kind != ModalKind::Form || !r.form) return answer;
    if (r.form->Name() == operators::kLoginWindowName) {
      e2e::SignInFirstOperator(settings.defaultOperatorPassword);
      return answer;
    }
    platform::forms::ProcessEvents();
    if (drive) drive(*r.form);
    platform::forms::CloseForm(r.form);
    return answer;
  });
  std::unique_ptr<app::MainWindow> main = e2e::LoadMainWindow(folder, settings);
  ASSERT_TRUE(main);
  const core::UnitBooks& books = core::SignIn().books;
  const Money cashBefore = e2e::BalanceSheetCash(books, year, month);
  const Money net = Money::Cents(1071690);

  // A set with one earning and one deduction for two staff; the month saved.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), payroll::kPayrollWindowName);
    payroll::ClickPayrollSetButton(1);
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

    payroll::ClickPayrollSetRow(1);
    platform::grid::GridControl* grid = form.Grid(payroll::kPayGrid);
    ASSERT_NE(grid, nullptr);
    const char* values[2][2] = {{"6000", "135.6"}, {"4900.5", "48"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) testsupport::TypeIntoGridCell(grid, 2 + r, 1 + c, values[r][c]);
    ASSERT_EQ(platform::GridGetCell(*grid, 4, 3), "10716.90");
    payroll::ClickPayrollCommand(5);  // 保存
  };
  const uikit::KitRect tile = main->Tile(5).GetRect();
  e2e::ClickWindowAt(*main->Form(), int(tile.x + tile.width / 2), int(tile.y + tile.height / 2));
  ASSERT_FALSE(messages.empty());
  ASSERT_EQ(messages.back(), "保持成功");
  messages.clear();

  const vouchers::VoucherLines lines = vouchers::ReadVoucherFrom(books, books.VoucherLines(), {year, month, 1});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].account + "|" + lines[1].bookedAccount + "|" + lines[1].credit.ToText(),
            "库存现金|库存现金|10716.9");

  drive = [&](Form& form) { e2e::DriveSummaryOfMonth(form, 1); };
  main->Form()->TriggerMenu("凭证汇总");
  EXPECT_EQ(messages, Texts{"保存成功"});
  messages.clear();

  e2e::LedgerLineShown general, threeColumn;
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kGeneralLedgerWindowName);
    general = e2e::DriveLedgerOfAccount(form, "kcxj", "从1-1号凭证", "payroll_cash_general_ledger.png");
  };
  main->Form()->TriggerMenu("一级科目分类账");
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kThreeColumnLedgerWindowName);
    threeColumn =
        e2e::DriveLedgerOfAccount(form, "kcxj", "发放本月工资(行政部)", "payroll_cash_three_column_ledger.png");
  };
  main->Form()->TriggerMenu("三栏科目分类账");
  drive = nullptr;
  EXPECT_EQ(messages, Texts{});

  for (const auto& [name, shown] : {std::pair{"general", general}, std::pair{"three-column", threeColumn}}) {
    ASSERT_TRUE(shown.found) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.debit), Money{}) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.credit), net) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.balanceAbove) - e2e::ShownAmount(shown.balance), net) << name;
  }
  EXPECT_EQ(cashBefore - e2e::BalanceSheetCash(books, year, month), net);

  platform::forms::ScopedModalHandler closing([](const ModalRequest&) {
    ModalAnswer yes;
    yes.button = uikit::MbYes;
    return yes;
  });
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
