// The multi-column ledger window over a small unit: its account list from
// "dlkm.edb", the checks and messages in their order, the ledger with the
// column titles, carried, running, month and cumulative figures in the viewer
// and its printout, the preview with the saved layout and the page set-up.
#include "ledgers/multi_column_ledger_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "ledger_fixture.h"
#include "ledger_window_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_api.h"
#include "platform/report/report_preview.h"
#include "printing/page_layout.h"
#include "printing/page_setup_window.h"
#include "report_fixtures.h"

namespace {

using Texts = std::vector<std::string>;

class MultiColumnLedgerWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ledgerfixture::StartKitsOnce(); }

  // 管理费用 (debit side, three columns): February allocates 500 (工资 300,
  // 折旧 200); March allocates 100 (60/40) and a voucher line credits 20 on
  // 水电; April's 折旧 line has nothing. 应交税费 is a credit-side account;
  // 制造费用 has its columns listed but no structure.
  void SetUp() override {
    unit.AddMultiColumnAccount("管理费用", {"工资", "折旧", "水电"}, "真");
    unit.AddMultiColumnAccount("应交税费", {"增值税", "所得税"}, "假");
    unit.AddMultiColumnAccount("制造费用", {"材料"}, "真", false);
    unit.AddLedgerRows("管理费用", {{2026, 2, 3, 1, "分配工资", 500, 0, {300, 200, 0}},
                                    {2026, 3, 5, 2, "分配费用", 100, 0, {60, 40, 0}}});
    unit.AddLines({{2026, 3, 9, 3, "", "管理费用", "水电", 0, 20, "真", "退水费"},
                   {2026, 4, 2, 4, "", "管理费用", "折旧", 0, 0, "真", "空行"},
                   {2026, 3, 9, 5, "", "应交税费", "增值税", 0, 70, "假", "计提"},
                   {2026, 3, 9, 6, "", "应交税费", "所得税", 10, 0, "假", "缴纳"}});
    context.books = unit.Books();
    context.accounts = {{"库存现金", "真", "kcxj", "1"}};  // the chart: not what this window lists
    context.year = 2026;
    context.month = 3;
  }

  void Run(const std::function<void(platform::forms::Form&)>& drive) {
    ledgerfixture::ModalLog log;
    ledgerfixture::DriveWindow(
        ledgers::kMultiColumnLedgerWindowName, [&] { ledgers::OpenMultiColumnLedgerWindow(context); }, drive, log);
    messages = log.messages;
    opened = log.forms;
  }

  static void Choose(platform::forms::Form& form, int account) {
    form.SetListIndex(ledgers::kAccountListBox, account);
    form.Click(ledgers::kAccountListBox);
  }

  ledgerfixture::Unit unit;
  ledgers::LedgerWindowContext context;
  Texts messages;
  Texts opened;
};

TEST_F(MultiColumnLedgerWindowTest, ListsTheUnitsMultiColumnAccountsAndChecksInOrder) {
  Run([&](platform::forms::Form& form) {
    EXPECT_EQ(form.Text(ledgers::kYearBox), "2026");
    EXPECT_EQ(form.Text(ledgers::kFromMonthBox), "3");
    EXPECT_EQ(form.Text(ledgers::kToMonthBox), "3");
    Texts listed;
    for (int i = 0; i < form.ListCount(ledgers::kAccountListBox); ++i)
      listed.push_back(form.ListItemText(ledgers::kAccountListBox, i));
    EXPECT_EQ(listed, (Texts{"管理费用", "应交税费", "制造费用"}));
    EXPECT_FALSE(form.Has(ledgers::kSearchBox));
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->IsRunning());  // the empty ledger

    form.Click(ledgers::kOpenButton);  // no account chosen
    form.SetText(ledgers::kFromMonthBox, "");
    Choose(form, 0);
    form.SetText(ledgers::kFromMonthBox, "3");
    Choose(form, 2);  // no structure: the viewer keeps what it shows
    EXPECT_TRUE(viewer->IsRunning());
    form.SetText(ledgers::kFromMonthBox, "5");  // after the end month
    Choose(form, 0);
    EXPECT_FALSE(viewer->IsRunning());
  });
  EXPECT_EQ(messages, (Texts{"没有填列科目", "没有填列时间", "未创建本科目多栏结构，请从科目设置中创建", "没有记录"}));
}

// The wheel over a period box: months stop at 31, the year has no bound.
TEST_F(MultiColumnLedgerWindowTest, TheWheelCountsThePeriodBoxes) {
  const auto wheel = [](platform::forms::Form& form, const char* box, int notches) {
    QWidget* w = form.Control(box);
    const QPointF at(4, 4);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  };
  Run([&](platform::forms::Form& form) {
    form.SetText(ledgers::kFromMonthBox, "30");
    wheel(form, ledgers::kFromMonthBox, 3);
    EXPECT_EQ(form.Text(ledgers::kFromMonthBox), "31");
    form.SetText(ledgers::kYearBox, "9999");
    wheel(form, ledgers::kYearBox, 2);
    EXPECT_EQ(form.Text(ledgers::kYearBox), "10001");
  });
}

TEST_F(MultiColumnLedgerWindowTest, ShowsTheLedgerWithItsColumnsAndPrintsIt) {
  Run([&](platform::forms::Form& form) {
    form.SetText(ledgers::kToMonthBox, "4");
    Choose(form, 0);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    ASSERT_TRUE(viewer && viewer->IsRunning());
    const platform::report::LaidReport& laid = viewer->Laid();
    EXPECT_EQ(reporttest::Text(laid, 0, "账名"), "管理费用");
    EXPECT_EQ(reporttest::Text(laid, 0, "核算单位"), "演示单位");
    EXPECT_EQ(reporttest::Text(laid, 0, "年份"), "2026年");
    EXPECT_EQ(reporttest::Text(laid, 0, "明1.title"), "工资");
    EXPECT_EQ(reporttest::Text(laid, 0, "明3.title"), "水电");
    EXPECT_EQ(reporttest::Text(laid, 0, "明4.title"), "  ");
    EXPECT_EQ(reporttest::Text(laid, 0, "明12.title"), "  ");
    // February carried into March.
    EXPECT_EQ(reporttest::Text(laid, 0, "结转名"), "上月结转");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转借"), "500.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转余"), "500.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转明1"), "300.00");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转明3"), "");
    EXPECT_EQ(reporttest::Text(laid, 0, "结转明4"), "");
    const Texts summaries = reporttest::Texts(laid, 0, "摘要");
    ASSERT_GE(summaries.size(), 3u);
    EXPECT_EQ((Texts{summaries[0], summaries[1], summaries[2]}), (Texts{"分配费用", "退水费", "空行"}));
    const Texts balances = reporttest::Texts(laid, 0, "余额");
    EXPECT_EQ((Texts{balances[0], balances[1], balances[2]}), (Texts{"600.00", "580.00", "580.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "明3").at(1), "-20.00");
    EXPECT_EQ(reporttest::Texts(laid, 0, "明1").at(1), "");  // zero prints empty
    // Month totals print zero as 0.00; the cumulative line adds the months shown only.
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月借"), (Texts{"100.00", "0.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月明3"), (Texts{"-20.00", "0.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月明4"), Texts{});  // a slot the account does not use
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计借"), (Texts{"100.00", "100.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), (Texts{"20.00", "20.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计明1"), (Texts{"60.00", "60.00"}));
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计行余"), (Texts{"580.00", "580.00"}));

    const std::string out = testsupport::OutputFolder("ledgers");
    platform::forms::GrabWindow(form.Window(), out + "/multi_column_ledger_window.png");
    reporttest::UseChineseFonts();
    EXPECT_TRUE(platform::ReportExportPdf(*viewer->GetReport(), out + "/multi_column_ledger.pdf"));

    // A credit-side account: credits count up, the carried label of January.
    form.SetText(ledgers::kFromMonthBox, "1");
    form.SetText(ledgers::kToMonthBox, "3");
    Choose(form, 1);
    EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "结转名"), "上年结转");
    EXPECT_EQ(reporttest::Texts(viewer->Laid(), 0, "余额").at(0), "70.00");
    EXPECT_EQ(reporttest::Texts(viewer->Laid(), 0, "余额").at(1), "60.00");
    EXPECT_EQ(reporttest::Texts(viewer->Laid(), 0, "明2").at(1), "-10.00");
    EXPECT_EQ(reporttest::Text(viewer->Laid(), 0, "明3.title"), "  ");
    EXPECT_TRUE(platform::ReportExportPdf(*viewer->GetReport(), out + "/multi_column_ledger_carried.pdf"));
  });
  EXPECT_EQ(messages, Texts{});
}

TEST_F(MultiColumnLedgerWindowTest, PrintPreviewsWithTheSavedLayoutAndPageSetupOpens) {
  ASSERT_TRUE(printing::WritePageLayout(unit.Path("dycc.ini"), "多栏格式",
                                        printing::FitLayoutFields("30,2,25,9,0.8,1,1,A4,29.7,21", 10)));
  Run([&](platform::forms::Form& form) {
    form.Click(ledgers::kPrintButton);  // before any run: the empty ledger
    platform::report::ReportPreviewWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<platform::report::ReportPreviewWindow*>(w); p && p->isVisible()) preview = p;
    ASSERT_NE(preview, nullptr);
    preview->close();
    const platform::report::PrinterSettings& printer =
        form.ReportViewer(ledgers::kLedgerViewer)->GetReport()->Model().printer;
    // The unit's saved layout of this report: margins in millimetres.
    EXPECT_DOUBLE_EQ(printer.leftMargin, 3.0);
    EXPECT_DOUBLE_EQ(printer.topMargin, 2.5);
    form.Click(ledgers::kPageSetupButton);
  });
  EXPECT_EQ(opened, (Texts{ledgers::kMultiColumnLedgerWindowName, printing::kPageSetupWindowName}));
  EXPECT_EQ(messages, Texts{});
}

}  // namespace
