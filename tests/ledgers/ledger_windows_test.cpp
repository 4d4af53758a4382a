// The general and three-column ledger windows over a small unit: the period
// and account checks, the shortcut search, the detail-account list, the
// ledgers in the viewer with their running balance and cumulative lines, and
// their printouts.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <filesystem>

#include "accounts/account_tables.h"
#include "ledger_fixture.h"
#include "ledger_window_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_api.h"
#include "report_fixtures.h"
#include "support/key_typing.h"
#include "support/print_dialog_answer.h"

namespace {

using Texts = std::vector<std::string>;

class GeneralLedgerWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ledgerfixture::StartKitsOnce(); }

  // Last December carries 500; January and February 100 and 40; March 10 in, April 30 out.
  void SetUp() override {
    unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "库存现金", "", 500, 0, "真", 500)});
    unit.AddLines({{2026, 1, 5, 1, "库存现金", "", "", 100, 0, "真", "1&4&2&9"},
                   {2026, 2, 6, 2, "库存现金", "", "", 0, 40, "真", "2&8&3&20"},
                   {2026, 3, 7, 3, "库存现金", "", "", 10, 0, "真", "1&3&5&9"},
                   {2026, 4, 8, 4, "库存现金", "", "", 0, 30, "真", "2&6&1&30"},
                   {2026, 3, 8, 5, "短期借款", "", "", 0, 70, "假", "5&5&8&8"}});
    // The summaries have the fields of the voucher lines the ledger reads; each
    // line stands as the summary of its own voucher, so the summaries are the books.
    std::filesystem::copy_file(unit.Path("pz.edb"), unit.Path("zzk.edb"));
    context.books = unit.Books();
    context.accounts = {{"库存现金", "真", "kcxj", "1"}, {"短期借款", "假", "dqjk", "2"}};
    context.year = 2026;
    context.month = 3;
  }

  void Run(const std::function<void(platform::forms::Form&)>& drive,
           const char* window = ledgers::kGeneralLedgerWindowName) {
    ledgerfixture::ModalLog log;
    ledgerfixture::DriveWindow(
        window,
        [&] {
          if (std::string(window) == ledgers::kGeneralLedgerWindowName)
            ledgers::OpenGeneralLedgerWindow(context);
          else
            ledgers::OpenThreeColumnLedgerWindow(context);
        },
        drive, log);
    messages = log.messages;
  }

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
    form.Click(ledgers::kOpenButton);
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.SetText(ledgers::kToMonthBox, "");
    form.Click(ledgers::kOpenButton);
    form.Click(ledgers::kFetchButton);  // does nothing
  });
  EXPECT_EQ(messages, (Texts{"没有填列科目", "没有填列时间"}));
}

// A voucher saved after its month was summarised is not in the ledger: the
// ledger still shows the summaries' figures and names the month beside them.
TEST_F(GeneralLedgerWindowTest, AMonthWhoseSummariesAreNotTheBooksIsNamedBesideTheLedger) {
  unit.AddLines({{2026, 3, 9, 6, "库存现金", "", "", 5, 0, "真", ""}});  // in "pz.edb" only
  Run([&](platform::forms::Form& form) {
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    const platform::report::LaidReport& laid = form.ReportViewer(ledgers::kLedgerViewer)->Laid();
    EXPECT_EQ(reporttest::Texts(laid, 0, "余额").at(0), "570.00");  // the summaries' figure
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], ledgers::GeneralLedgerNotice(unit.Books(), *ledgers::LedgerPeriod::Of(2026, 3, 3)));
  EXPECT_NE(messages[0].find("2026年3月有凭证未汇总（6号）"), std::string::npos) << messages[0];
}

// A year or month box that gives none is told before any run, whichever box it is.
TEST_F(GeneralLedgerWindowTest, APeriodThatIsNoneIsToldBeforeAnyRun) {
  const struct {
    const char* box;
    const char* text;
    const char* message;
  } cases[] = {
      {ledgers::kFromMonthBox, "abc", "会计月份填写错误"},
      {ledgers::kToMonthBox, "13", "会计月份填写错误"},
      {ledgers::kFromMonthBox, "0", "会计月份填写错误"},
      {ledgers::kYearBox, "abc", "会计年度填写错误"},
  };
  Texts told;
  Run([&](platform::forms::Form& form) {
    form.SetListIndex(ledgers::kAccountListBox, 0);
    for (const auto& c : cases) {
      form.SetText(ledgers::kYearBox, "2026");
      form.SetText(ledgers::kFromMonthBox, "3");
      form.SetText(ledgers::kToMonthBox, "3");
      form.SetText(c.box, c.text);
      form.Click(ledgers::kOpenButton);
      told.push_back(c.message);
    }
  });
  EXPECT_EQ(messages, told);
}

TEST_F(GeneralLedgerWindowTest, TheShortcutSearchNarrowsFromTheStartOnly) {
  Run([&](platform::forms::Form& form) {
    EXPECT_EQ(Items(form), (Texts{"库存现金", "短期借款"}));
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
    form.SetText(ledgers::kSearchBox, "kc");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    ASSERT_NE(viewer, nullptr);
    const platform::report::LaidReport& laid = viewer->Laid();
    EXPECT_EQ(reporttest::Text(laid, 0, "结转名"), "上月结转");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转借"), "600.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转贷"), "40.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转余"), "560.00");
    const Texts balances = reporttest::Texts(laid, 0, "余额");
    ASSERT_GE(balances.size(), 2u);
    EXPECT_EQ((Texts{balances[0], balances[1]}), (Texts{"570.00", "540.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "摘要").at(0), "从1-3号凭证，从5-9日");
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月借"), (Texts{"10.00", ""}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月贷"), (Texts{"", "30.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计借"), (Texts{"610.00", "610.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), (Texts{"40.00", "70.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计行余"), (Texts{"570.00", "540.00"}));
    EXPECT_EQ(reporttest::Text(laid, 0, "明细名称"), "科目名称：库存现金");
    EXPECT_EQ(reporttest::Text(laid, 0, "年份"), "2026年");
    EXPECT_EQ(reporttest::Text(laid, 0, "核算单位"), "演示单位");

    const std::string out = testsupport::OutputFolder("ledgers");
    platform::forms::GrabWindow(form.Window(), out + "/general_ledger_window.png");
    reporttest::UseChineseFonts();
    EXPECT_TRUE(platform::ReportExportPdf(*viewer->GetReport(), out + "/general_ledger.pdf"));

    // A credit-side account turns the balance: 70 credited shows 70.
    form.SetText(ledgers::kSearchBox, "dq");
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kOpenButton);
    EXPECT_EQ(reporttest::Texts(viewer->Laid(), 0, "余额").at(0), "70.00");
    EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "年份"), "2026年");
    EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "结转名"), "上月结转");
  });
  EXPECT_EQ(messages, Texts{});
}

// December alone: the months before it carried as one line, December's one
// summary, then its month total and cumulative line, in the window's viewer.
TEST_F(GeneralLedgerWindowTest, ADecemberRunShowsItsMonthTotalAndCumulativeLines) {
  unit.AddLines({{2026, 11, 9, 6, "库存现金", "", "", 200, 0, "真", "6&6&3&9"},
                 {2026, 12, 9, 7, "库存现金", "", "", 0, 50, "真", "7&7&1&31"}});
  std::filesystem::copy_file(unit.Path("pz.edb"), unit.Path("zzk.edb"),
                             std::filesystem::copy_options::overwrite_existing);
  context.month = 12;
  Run([&](platform::forms::Form& form) {
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    const platform::report::LaidReport& laid = form.ReportViewer(ledgers::kLedgerViewer)->Laid();
    EXPECT_EQ(reporttest::Text(laid, 0, "结转名"), "上月结转");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转余"), "740.00");
    EXPECT_EQ(reporttest::Texts(laid, 0, "余额").at(0), "690.00");
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月贷"), Texts{"50.00"});
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计借"), Texts{"810.00"});
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), Texts{"120.00"});
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计行余"), Texts{"690.00"});
    // Right under the summary line, in sight: the page's blank rows follow them.
    const platform::report::LaidItem* line = laid.ItemsNamed(0, "摘要").at(0);
    EXPECT_NEAR(laid.ItemsNamed(0, "本月合计").at(0)->y, line->y + line->h, 1e-6);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("ledgers") + "/general_ledger_december.png");
  });
  EXPECT_EQ(messages, Texts{});
}

// A run refused after another account was chosen (a month that is none, an
// empty box) leaves the page empty, never the account shown before, in both
// windows; mended, the next run shows the account the list marks.
TEST_F(GeneralLedgerWindowTest, AfterARefusalThePageNeverShowsAnotherAccountThanTheList) {
  const struct {
    const char* window;
    const char* accountItem;  // the header item that names the page's account
    const char* prefix;
  } windows[] = {{ledgers::kGeneralLedgerWindowName, "明细名称", "科目名称："},
                 {ledgers::kThreeColumnLedgerWindowName, "账名", ""}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    const auto shown = [&](platform::forms::Form& form) {
      return reporttest::Text(form.ReportViewer(ledgers::kLedgerViewer)->Laid(), 0, w.accountItem);
    };
    const auto choose = [](platform::forms::Form& form, int row) {
      form.SetListIndex(ledgers::kAccountListBox, row);
      form.Click(ledgers::kAccountListBox);
    };
    Run(
        [&](platform::forms::Form& form) {
          choose(form, 1);
          EXPECT_EQ(shown(form), std::string(w.prefix) + "短期借款");
          for (const char* refused : {"abc", ""}) {
            form.SetText(ledgers::kFromMonthBox, refused);
            choose(form, 0);
            EXPECT_EQ(form.ListItemText(ledgers::kAccountListBox, form.ListIndex(ledgers::kAccountListBox)),
                      "库存现金");
            EXPECT_EQ(shown(form), "") << "the page after \"" << refused << "\"";
            form.SetText(ledgers::kFromMonthBox, "3");
            form.Click(ledgers::kOpenButton);
            EXPECT_EQ(shown(form), std::string(w.prefix) + "库存现金");
            choose(form, 1);
          }
          // A refused 打开 over the account shown empties the page too, and 打印 prints nothing.
          form.SetText(ledgers::kYearBox, "abc");
          form.Click(ledgers::kOpenButton);
          EXPECT_EQ(shown(form), "");
        },
        w.window);
    EXPECT_EQ(messages, (Texts{"会计月份填写错误", "没有填列时间", "会计年度填写错误"}));
  }
}

// In the three-column ledger the search box filters only while no account is
// chosen; Enter in it lets go of the chosen account, so typing filters again.
TEST_F(GeneralLedgerWindowTest, ThreeColumnSearchFiltersOnlyWithoutAChosenAccount) {
  Run(
      [&](platform::forms::Form& form) {
        form.SetListIndex(ledgers::kAccountListBox, 1);
        form.Click(ledgers::kAccountListBox);
        form.SetText(ledgers::kSearchBox, "kc");
        EXPECT_EQ(Items(form), (Texts{"库存现金", "短期借款"}));
        EXPECT_EQ(form.ListIndex(ledgers::kAccountListBox), 1);
        testsupport::SendKey(form.Control(ledgers::kSearchBox), Qt::Key_Return);
        EXPECT_EQ(form.ListIndex(ledgers::kAccountListBox), -1);
        form.SetText(ledgers::kSearchBox, "dq");
        EXPECT_EQ(Items(form), Texts{"短期借款"});
      },
      ledgers::kThreeColumnLedgerWindowName);
  EXPECT_EQ(messages, Texts{});
}

// Last December's 短期借款 carries 300 on the account, 200 on 工商银行; March
// credits 50 on the account line and 20 on the detail line.
TEST_F(GeneralLedgerWindowTest, ThreeColumnLedgerRunsTheAccountOrOneOfItsDetailAccounts) {
  const platform::TableDef& details = accounts::DetailAccountTableDef();
  platform::TableCreate(unit.Path("slkm.edb"), details.fields, ledgerfixture::kPassword);
  platform::TableHandle h = platform::TableOpen(unit.Path("slkm.edb"), ledgerfixture::kPassword);
  for (const char* detail : {"工商银行", "建设银行"}) {
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, {{"总账科目", platform::Value("短期借款")}, {"明细科目", platform::Value(detail)}});
  }
  platform::TableClose(h);
  unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "短期借款", "", 0, 300, "假", 300)});
  unit.AddBalances("mxbb.edb", {ledgerfixture::Row(2025, 12, "短期借款", "工商银行", 0, 200, "假", 200)});
  unit.AddLines({{2026, 3, 9, 6, "", "短期借款", "工商银行", 0, 20, "假", "还款FH261214t4"}});

  Run(
      [&](platform::forms::Form& form) {
        EXPECT_FALSE(form.Visible(ledgers::kFetchButton));
        form.Click(ledgers::kOpenButton);  // no account chosen
        form.SetListIndex(ledgers::kAccountListBox, 1);
        form.Click(ledgers::kAccountListBox);
        EXPECT_EQ(form.ListItemText(ledgers::kDetailListBox, 0), "工商银行");
        EXPECT_EQ(form.ListItemText(ledgers::kDetailListBox, 1), "建设银行");
        platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
        ASSERT_NE(viewer, nullptr);
        // The account run: the account's own lines, the credit side's balance.
        EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "账名"), "短期借款");
        EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "结转余"), "300.00");
        EXPECT_EQ(reporttest::Texts(viewer->Laid(), 0, "余额").at(0), "370.00");

        // The detail run: the detail account's lines (empty 总账科目) and its own carried row.
        form.SetListIndex(ledgers::kDetailListBox, 0);
        form.Click(ledgers::kDetailListBox);
        const platform::report::LaidReport& laid = viewer->Laid();
        EXPECT_EQ(reporttest::Text(laid, 0, "明细名称"), "明细科目：工商银行");
        EXPECT_EQ(reporttest::Text(laid, 0, "年份"), "2026年");
        EXPECT_EQ(reporttest::Text(laid, 0, "结转名"), "上月结转");
        EXPECT_EQ(reporttest::Text(laid, 0, "结转余"), "200.00");
        EXPECT_EQ(reporttest::Texts(laid, 0, "余额").at(0), "220.00");
        EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), Texts{"220.00"});

        const std::string out = testsupport::OutputFolder("ledgers");
        platform::forms::GrabWindow(form.Window(), out + "/three_column_ledger_window.png");
        reporttest::UseChineseFonts();
        EXPECT_TRUE(platform::ReportExportPdf(*viewer->GetReport(), out + "/three_column_ledger.pdf"));

        // 打印 on a machine without a default printer opens the print dialog,
        // where the user may choose a PDF file; the page reads back as printed.
        if (QPrinterInfo::defaultPrinter().isNull()) {
          const std::string pdf = out + "/three_column_ledger_printed.pdf";
          testsupport::PrintDialogAnswer toPdf(pdf);
          form.Click(ledgers::kPrintButton);
          EXPECT_EQ(toPdf.Dialogs(), 1);
          const std::optional<std::string> text = testsupport::PdfText(pdf);
          ASSERT_TRUE(text) << "no text read from " << pdf;
          for (const char* printed : {"还款FH261214t4", "工商银行", "220.00", "第1页"})
            EXPECT_NE(text->find(printed), std::string::npos) << printed << " in\n" << *text;
        }

        form.SetText(ledgers::kYearBox, "");
        form.Click(ledgers::kOpenButton);
      },
      ledgers::kThreeColumnLedgerWindowName);
  EXPECT_EQ(messages, (Texts{"没有选择打开科目", "没有填列时间"}));
}

}  // namespace
