// The general ledger window over a small unit: the period and account checks,
// the shortcut search, the ledger in the viewer with its running balance and
// cumulative lines, and its printout.
#include "ledgers/general_ledger_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/program_lifetime.h"
#include "ledger_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_api.h"
#include "report_fixtures.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;

// GoogleTest constructs this fixture anew for each test, so the unit folder, the context and the
// collected messages start fresh every time and no test sees rows or message texts left by
// another.
class GeneralLedgerWindowTest : public ::testing::Test {
 protected:
  // The globals belong to the whole process, not to this suite: when another suite has already set
  // them up, a second initialisation is skipped. The kit instances are started after the globals
  // are there.
  static void SetUpTestSuite() {
    if (core::GlobalsExist()) return;
    core::InitializeAll();
    core::StartKitInstances();
  }

  // Last December carries 500; January and February 100 and 40; March 10 in, April 30 out.
  void SetUp() override {
    // Dated in the year before the window's 2026, this row is the opening amount of the year: the
    // carried line of March starts from its 500.
    unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "库存现金", "", 500, 0, "真", 500)});
    // For a run from March the carried line is 500 + 100 = 600 debit, 40 credit, balance 560. The
    // summary holds four numbers, first and last voucher, then first and last day: "1&3&5&9" is
    // shown as vouchers 1-3, days 5-9. The rows must be written before the file is copied below,
    // or the copy would lack them.
    unit.AddLines({{2026, 1, 5, 1, "库存现金", "", "", 100, 0, "真", "1&4&2&9"},
                   {2026, 2, 6, 2, "库存现金", "", "", 0, 40, "真", "5&8&3&20"},
                   {2026, 3, 7, 3, "库存现金", "", "", 10, 0, "真", "1&3&5&9"},
                   {2026, 4, 8, 4, "库存现金", "", "", 0, 30, "真", "2&6&1&30"},
                   {2026, 3, 8, 5, "短期借款", "", "", 0, 70, "假", "1&1&8&8"}});
    // The summaries have the fields of the voucher lines the ledger reads.
    std::filesystem::copy_file(unit.Path("pz.edb"), unit.Path("zzk.edb"));
    context.unitFolder = unit.folder.path();
    context.unitName = "演示单位";
    // Each account has its name, its direction ("真" for the debit side, "假" for the credit side)
    // and the shortcut that the search box is matched against.
    context.accounts = {{"库存现金", "真", "kcxj", "1"}, {"短期借款", "假", "dqjk", "2"}};
    context.openTable = unit.Opener();
    context.year = 2026;
    // The one month fills both the from box and the to box, so the window opens on March to March.
    context.month = 3;
  }

  // The window is modal, so the test's steps run inside the handler, while OpenGeneralLedgerWindow
  // has not yet returned. Message boxes raised by those steps come back to the same handler, which
  // notes their text and answers with a default answer; `messages` is therefore complete, in
  // order, once Run returns.
  void Run(const std::function<void(platform::forms::Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == ledgers::kGeneralLedgerWindowName) {
        platform::forms::ProcessEvents();
        drive(*r.form);
        // The form is closed here for every test, so a `drive` function must not close it itself.
        platform::forms::CloseForm(r.form);
      }
      return ModalAnswer{};
    });
    ledgers::OpenGeneralLedgerWindow(context);
  }

  // Reads the list in its shown order, so a comparison checks the order of the accounts as well as
  // which are there.
  static Texts Items(platform::forms::Form& form) {
    Texts items;
    for (int i = 0; i < form.ListCount(ledgers::kAccountListBox); ++i)
      items.push_back(form.ListItemText(ledgers::kAccountListBox, i));
    return items;
  }

  ledgerfixture::Unit unit;
  ledgers::LedgerWindowContext context;
  Texts messages;
};

TEST_F(GeneralLedgerWindowTest, ChecksThePeriodAndTheAccountBeforeAnyRun) {
  Run([&](platform::forms::Form& form) {
    EXPECT_EQ(form.Text(ledgers::kYearBox), "2026");
    EXPECT_EQ(form.Text(ledgers::kFromMonthBox), "3");
    EXPECT_EQ(form.Text(ledgers::kToMonthBox), "3");
    // The period is filled in but no account is selected yet, so this click gives the first of the
    // two messages.
    form.Click(ledgers::kOpenButton);
    form.SetListIndex(ledgers::kAccountListBox, 0);
    // With an account now chosen, an emptied month is the only thing wanting, which gives the
    // second message.
    form.SetText(ledgers::kToMonthBox, "");
    form.Click(ledgers::kOpenButton);
    form.Click(ledgers::kFetchButton);  // does nothing
  });
  EXPECT_EQ(messages, (Texts{"没有填列科目", "没有填列时间"}));
}

TEST_F(GeneralLedgerWindowTest, TheShortcutSearchNarrowsFromTheStartOnly) {
  Run([&](platform::forms::Form& form) {
    EXPECT_EQ(Items(form), (Texts{"库存现金", "短期借款"}));
    // "dq" begins the shortcut "dqjk" but not "kcxj", so one account remains.
    form.SetText(ledgers::kSearchBox, "dq");
    EXPECT_EQ(Items(form), (Texts{"短期借款"}));
    form.SetText(ledgers::kSearchBox, "jk");  // inside the shortcut, not at its start
    EXPECT_EQ(Items(form), Texts{});
    form.SetText(ledgers::kSearchBox, "");  // an empty box leaves the list as it is
    EXPECT_EQ(Items(form), Texts{});
  });
}

TEST_F(GeneralLedgerWindowTest, ShowsTheRunningBalanceAndCumulativeLinesAndPrintsThem) {
  Run([&](platform::forms::Form& form) {
    form.SetText(ledgers::kToMonthBox, "4");
    // Narrowing to "kc" leaves 库存现金 alone in the list, which is what makes index 0 below that
    // account.
    form.SetText(ledgers::kSearchBox, "kc");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    // A click on the list opens the ledger as the open button does; the credit-side account
    // further down goes through the button.
    form.Click(ledgers::kAccountListBox);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    ASSERT_NE(viewer, nullptr);
    const platform::report::LaidReport& laid = viewer->Laid();
    EXPECT_EQ(reporttest::Text(laid, 0, "结转名"), "上月结转");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转借"), "600.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转贷"), "40.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转余"), "560.00");
    const Texts balances = reporttest::Texts(laid, 0, "余额");
    // Guards the two indexed reads below; the column may hold more texts than the two lines of the
    // period.
    ASSERT_GE(balances.size(), 2u);
    // The balance runs on from the carried 560: 560 + 10 = 570 in March, 570 - 30 = 540 in April.
    EXPECT_EQ((Texts{balances[0], balances[1]}), (Texts{"570.00", "540.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "摘要").at(0), "从1-3号凭证，从5-9日");
    // A month without an amount on one side prints blank there, not "0.00".
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月借"), (Texts{"10.00", ""}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月贷"), (Texts{"", "30.00"}));
    // Cumulative amounts include the carried ones: 600 + 10 = 610 debit, unchanged in April;
    // credit 40, then 40 + 30 = 70.
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计借"), (Texts{"610.00", "610.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), (Texts{"40.00", "70.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计行余"), (Texts{"570.00", "540.00"}));
    EXPECT_EQ(reporttest::Text(laid, 0, "明细名称"), "科目名称：库存现金");
    EXPECT_EQ(reporttest::Text(laid, 0, "核算单位"), "演示单位");

    const std::string out = testsupport::OutputFolder("ledgers");
    platform::forms::GrabWindow(form.Window(), out + "/general_ledger_window.png");
    reporttest::UseChineseFonts();
    EXPECT_TRUE(platform::ReportExportPdf(*viewer->GetReport(), out + "/general_ledger.pdf"));

    // A credit-side account turns the balance: 70 credited shows 70.
    form.SetText(ledgers::kSearchBox, "dq");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kOpenButton);
    // Nothing is carried for this account, so the balance is credit less debit, 70 - 0. The report
    // is fetched again through Laid() because the second opening has replaced the ledger shown.
    EXPECT_EQ(reporttest::Texts(viewer->Laid(), 0, "余额").at(0), "70.00");
    EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "结转名"), "上月结转");
  });
  EXPECT_EQ(messages, Texts{});
}

}  // namespace
