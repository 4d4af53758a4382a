// From the voucher window to the ledgers, end to end on the demo unit as the
// default operator: 管理费用 made a multi-column account as the chart does it,
// two vouchers typed through key events (an account line, an account with its
// detail account, a second voucher whose 管理费用 line is apportioned over the
// columns in the allocation window), summarised and saved in 凭证汇总, then the
// general ledger (which reads the summaries), the three-column ledger of the
// detail account, the multi-column ledger of 管理费用 and the year-end
// carry-forward opened from the summary window all show the amounts typed.
#include <gtest/gtest.h>

#include <QListWidget>

#include "accounts/multi_column_accounts.h"
#include "app/main_window.h"
#include "core/module_table.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/balance_tables.h"
#include "ledgers/carry_forward_window.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/multi_column_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/report/report_viewer.h"
#include "platform/table/table.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "support/whole_reading.h"
#include "uikit/dui_label.h"
#include "uikit/message_box.h"
#include "voucher_typing.h"
#include "vouchers/allocation_request.h"
#include "vouchers/allocation_window.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using core::Money;
using platform::forms::Form;
using Texts = std::vector<std::string>;

// What a typed voucher does beyond its two account lines.
enum class Extra { None, CreditDetail, ApportionDebit };

// A voucher of two lines typed into a new voucher: the first a debit, the
// second a credit. CreditDetail picks the second line's first detail account;
// ApportionDebit opens the allocation window on the first line (a line of a
// multi-column account) before the credit is typed.
void TypeVoucher(Form& form, const std::string& debitShortcut, const std::string& creditShortcut, Extra extra,
                 const char* amount) {
  platform::grid::GridControl* grid = form.Grid(vouchers::kVoucherGrid);
  ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
  ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
  testsupport::TypeIntoGridCell(grid, 2, vouchers::kNarrationColumn, "摘要一");
  e2e::PickAccountByShortcut(form, 2, debitShortcut);
  testsupport::TypeIntoGridCell(grid, 2, vouchers::kDebitColumn, amount);
  if (extra == Extra::ApportionDebit) {
    grid->model().setCurrent(2, vouchers::kAllocationColumn);
    testsupport::SendKey(grid, Qt::Key_Return);
  }
  ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
  testsupport::TypeIntoGridCell(grid, 3, vouchers::kNarrationColumn, "摘要二");
  e2e::PickAccountByShortcut(form, 3, creditShortcut);
  if (extra == Extra::CreditDetail) {
    grid->model().setCurrent(3, vouchers::kDetailColumn);
    testsupport::SendKey(grid, Qt::Key_Return);
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
  }
  testsupport::TypeIntoGridCell(grid, 3, vouchers::kCreditColumn, amount);
  ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // the drawn 保存
}

std::vector<ledgers::BalanceRow> BalanceRows(const std::string& file) {
  const core::SignInState& signIn = core::SignIn();
  platform::TableHandle h =
      core::OpenModuleTable(signIn.unitFolder + "/" + file, core::CopyTablePassword(signIn.passwords));
  if (!h) return {};
  std::vector<ledgers::BalanceRow> rows = testsupport::Whole(ledgers::ReadBalanceRows(h));
  platform::TableClose(h);
  return rows;
}

using VouchersToLedgers = e2e::ProgramTest;

TEST_F(VouchersToLedgers, TypedVouchersReachTheSummaryTheLedgersAndTheCarryForward) {
  const e2e::Date today = e2e::Today();
  const int year = today.year, month = today.month;

  Texts& messages = driver.messages;
  e2e::FormDriver::Work& drive = driver.drive;
  Texts apportioned;  // the allocation window's amount box, each time it opens
  driver.DriveForm(vouchers::kAllocationWindowName, [&](Form& form) {  // typed amounts; 保存 closes the window
    apportioned.push_back(form.Text(vouchers::kAllocationAmountBox));
    platform::grid::GridControl* grid = form.Grid(vouchers::kAllocationGrid);
    testsupport::TypeIntoGridCell(grid, 1, vouchers::kAllocationRowFixedFields, "18");
    testsupport::TypeIntoGridCell(grid, 1, vouchers::kAllocationRowFixedFields + 1, "12");
    form.Click("按钮2");
  });
  // The test's own vouchers are the unit's only figures.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  Form& window = *main->Form();
  const core::SignInState& signIn = core::SignIn();
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(signIn.books, "管理费用", {"办公费", "差旅费"}, "真").ok);

  // 凭证制作: 100 from 应交税费 / 应交增值税 into cash, then 30 of cash spent on
  // 管理费用, 18 of it 办公费 and 12 差旅费.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), vouchers::kVoucherWindowName);
    TypeVoucher(form, "kcxj", "yjsf", Extra::CreditDetail, "100");
    TypeVoucher(form, "glfy", "kcxj", Extra::ApportionDebit, "30");
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 2);
  };
  window.TriggerMenu("凭证制作");
  EXPECT_EQ(messages, (Texts{"保存成功", "保存成功"}));
  EXPECT_EQ(apportioned, Texts{"30"});
  messages.clear();

  // 凭证汇总: vouchers 1 to 2 as summary 1.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), vouchers::kSummaryWindowName);
    EXPECT_EQ(form.Text(vouchers::kSummaryCountLabel),
              std::to_string(year) + "年" + std::to_string(month) + "月共有凭证2张");
    form.SetText(vouchers::kSummaryBoxes[2], "1");
    form.SetText(vouchers::kSummaryBoxes[3], "2");
    form.SetText(vouchers::kSummaryBoxes[4], "1");
    form.Click("汇总");
    const platform::report::LaidReport& laid = form.ReportViewer(vouchers::kSummaryViewer)->Laid();
    const Texts accounts = e2e::LaidTexts(laid, "总账科目");
    ASSERT_GE(accounts.size(), 3u);
    EXPECT_EQ((Texts{accounts[0], accounts[1], accounts[2]}), (Texts{"库存现金", "应交税费", "管理费用"}));
    EXPECT_EQ(e2e::LaidTexts(laid, "借方合计"), Texts{"130.00"});
    EXPECT_EQ(e2e::LaidTexts(laid, "贷方合计"), Texts{"130.00"});
    form.Click("保存");
    EXPECT_EQ(form.ListItemText(vouchers::kSummaryList, 2).substr(0, 17), "汇1号  1-2号  ");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/summary_window.png");
  };
  window.TriggerMenu("凭证汇总");
  EXPECT_EQ(messages, Texts{"保存成功"});
  messages.clear();

  // 总分类账 over the summary: cash 100 in, 30 out, 70 left.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kGeneralLedgerWindowName);
    form.SetText(ledgers::kSearchBox, "kcxj");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    const platform::report::LaidReport& laid = form.ReportViewer(ledgers::kLedgerViewer)->Laid();
    EXPECT_EQ(e2e::LaidTexts(laid, "借方金额").at(0), "100.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "贷方金额").at(0), "30.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "余额").at(0), "70.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "摘要").at(0).substr(0, 15), "从1-2号凭证");
  };
  window.TriggerMenu("一级科目分类账");

  // 三栏明细账 of 应交税费 / 应交增值税: 100 on the credit side.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kThreeColumnLedgerWindowName);
    form.SetText(ledgers::kSearchBox, "yjsf");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    ASSERT_EQ(form.ListItemText(ledgers::kDetailListBox, 0), "应交增值税");
    form.SetListIndex(ledgers::kDetailListBox, 0);
    form.Click(ledgers::kDetailListBox);
    const platform::report::LaidReport& laid = form.ReportViewer(ledgers::kLedgerViewer)->Laid();
    EXPECT_EQ(e2e::LaidTexts(laid, "贷方金额").at(0), "100.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "余额").at(0), "100.00");
  };
  window.TriggerMenu("三栏科目分类账");
  EXPECT_EQ(messages, Texts{});

  // 多栏明细账 of 管理费用: the apportioned line once, its amount in its columns.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kMultiColumnLedgerWindowName);
    ASSERT_EQ(form.ListCount(ledgers::kAccountListBox), 1);
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    ASSERT_TRUE(viewer && viewer->IsRunning());
    const platform::report::LaidReport& laid = viewer->Laid();
    EXPECT_EQ(e2e::LaidTexts(laid, "明1.title").at(0), "办公费");
    EXPECT_EQ(e2e::LaidTexts(laid, "明2.title").at(0), "差旅费");
    EXPECT_EQ(e2e::LaidTexts(laid, "摘要").at(0), "摘要一");
    EXPECT_EQ(e2e::LaidTexts(laid, "借方金额").at(0), "30.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "明1").at(0), "18.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "明2").at(0), "12.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "余额").at(0), "30.00");
    EXPECT_EQ(e2e::LaidTexts(laid, "本月借"), Texts{"30.00"});
    EXPECT_EQ(e2e::LaidTexts(laid, "本月明1"), Texts{"18.00"});
    EXPECT_EQ(e2e::LaidTexts(laid, "本月明2"), Texts{"12.00"});
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/vouchers_multi_column_ledger.png");
  };
  window.TriggerMenu("多栏科目分类账");
  EXPECT_EQ(messages, Texts{});

  // 年末结转 from the summary window, for this month.
  drive = [&](Form& form) {
    if (form.Name() == vouchers::kSummaryWindowName) {
      form.Click("年末结转");
    } else {
      ASSERT_EQ(form.Name(), ledgers::kCarryForwardWindowName);
      form.Click(ledgers::kCarryStartButton);
    }
  };
  window.TriggerMenu("凭证汇总");
  EXPECT_EQ(messages, Texts{"结转完成"});
  drive = nullptr;

  auto rowOf = [&](const std::vector<ledgers::BalanceRow>& rows, const std::string& account,
                   const std::string& detail) -> ledgers::BalanceRow {
    for (const ledgers::BalanceRow& row : rows)
      if (row.year == year && row.month == month && row.account == account && row.detail == detail) return row;
    ADD_FAILURE() << "no balance row of " << account << " " << detail;
    return {};
  };
  const std::vector<ledgers::BalanceRow> accounts = BalanceRows("bb.edb");
  EXPECT_EQ(rowOf(accounts, "库存现金", ""), (ledgers::BalanceRow{year, month, "库存现金", "", Money::Cents(10000),
                                                                  Money::Cents(3000), Money::Cents(7000), "真"}));
  EXPECT_EQ(rowOf(accounts, "应交税费", "").credit, Money::Cents(10000));
  EXPECT_EQ(rowOf(accounts, "管理费用", ""),
            (ledgers::BalanceRow{year, month, "管理费用", "", Money::Cents(3000), Money(), Money::Cents(3000), "真"}));
  const std::vector<ledgers::BalanceRow> details = BalanceRows("mxbb.edb");
  const ledgers::BalanceRow vat = rowOf(details, "应交税费", "应交增值税");
  EXPECT_EQ(vat.credit, Money::Cents(10000));
  EXPECT_EQ(vat.balance, Money::Cents(10000));

  e2e::CloseMainWindow(*main);
}

// The summary list walked with the arrow keys to row `row`, as a user does
// once the list has the keyboard (each step shows the row it reaches).
void KeyToListRow(Form& form, const std::string& name, int row) {
  auto* list = qobject_cast<QListWidget*>(form.Control(name));
  ASSERT_NE(list, nullptr) << name;
  ASSERT_LT(row, list->count()) << name;
  while (list->currentRow() != row) {
    const int before = list->currentRow();
    testsupport::SendKey(list, before < row ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(list->currentRow(), before) << "the list did not take the key";
  }
  platform::forms::ProcessEvents();
}

// A voucher deleted from a summarised range: the delete names the summary to
// make again, and 凭证汇总 marks that summary above it until it is kept again.
TEST_F(VouchersToLedgers, ADeletedVoucherOfASummaryIsToldAndTheSummaryMarked) {
  Texts& messages = driver.messages;
  e2e::FormDriver::Work& drive = driver.drive;
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  Form& window = *main->Form();

  drive = [&](Form& form) {
    TypeVoucher(form, "kcxj", "yjsf", Extra::CreditDetail, "100");
    TypeVoucher(form, "glfy", "kcxj", Extra::None, "30");
  };
  window.TriggerMenu("凭证制作");
  drive = [&](Form& form) {
    form.SetText(vouchers::kSummaryBoxes[2], "1");
    form.SetText(vouchers::kSummaryBoxes[3], "2");
    form.SetText(vouchers::kSummaryBoxes[4], "1");
    form.Click("汇总");
    form.Click("保存");
  };
  window.TriggerMenu("凭证汇总");
  ASSERT_EQ(messages, (Texts{"保存成功", "保存成功", "保存成功"}));
  messages.clear();

  drive = [&](Form& form) {
    e2e::ClickDrawnListRow(form, vouchers::kNumberList, 1);
    ASSERT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "2");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(3));  // 删除, answered 是
  };
  window.TriggerMenu("凭证制作");
  EXPECT_EQ(messages, (Texts{"将要删除2号凭证，请确认。", "删除成功！", "该凭证已在汇1号中汇总，请重新汇总"}));
  messages.clear();

  const std::string notice = "汇1号汇总后其中的凭证已有更改，本汇总与凭证不符，请重新汇总后修改";
  drive = [&](Form& form) {
    KeyToListRow(form, vouchers::kSummaryList, 2);
    const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
    ASSERT_NE(surface.notice, nullptr);
    EXPECT_TRUE(surface.notice->Visible());
    EXPECT_EQ(form.Text(vouchers::kSummaryNotice), notice);
    // What the screen shows (a grab of the window paints only the drawn parts that changed).
    platform::forms::Delay(300);
    const std::string shot = testsupport::OutputFolder("e2e") + "/summary_window_notice.png";
    if (const e2e::XSession x; x.IsOpen())
      x.Screenshot(shot);
    else
      platform::forms::GrabWindow(form.Window(), shot);
    // Summarised again over what is left and kept under its number: no notice.
    form.SetText(vouchers::kSummaryBoxes[3], "1");
    form.Click("汇总");
    form.Click("修改");
    KeyToListRow(form, vouchers::kSummaryList, 1);
    KeyToListRow(form, vouchers::kSummaryList, 2);
    EXPECT_FALSE(surface.notice->Visible());
  };
  window.TriggerMenu("凭证汇总");
  EXPECT_EQ(messages, Texts{"修改成功"});

  e2e::CloseMainWindow(*main);
}

}  // namespace
