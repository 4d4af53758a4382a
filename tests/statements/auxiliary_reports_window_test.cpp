// The window 辅助报表 over a small unit: the date boxes and account lists at
// load, pick and give-back, an account's summary and the continuous run in
// the grid, the three balance tables, and their printouts.
#include "statements/auxiliary_reports_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "auxiliary_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_preview.h"
#include "printing/column_print_setup_window.h"
#include "printing/grid_print.h"
#include "support/kit_start.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;
namespace st = statements;

// Every test gets a new unit with the same books and opens the window on 7 May 2024. The checks on
// the form run inside the callback given to Run, and the messages are checked once the window has
// closed.
class AuxiliaryReportsWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  void SetUp() override {
    // 乙公司 and B公司 get neither a balance nor a line, so the summaries below must leave them out.
    unit.AddDetailAccounts({{"应收账款", "甲公司"},
                            {"应收账款", "乙公司"},
                            {"应收账款", "丙公司"},
                            {"应付账款", "A公司"},
                            {"应付账款", "B公司"}});
    // These are the closing balances of the previous year. Only the cumulative table takes them
    // in: cash has 1,000 here and 50 in May, which gives the 1,050.00 expected there.
    unit.AddBalances("bb.edb", {auxfixture::Balance(2023, 12, "库存现金", "", 1000, 400, "真"),
                                auxfixture::Balance(2023, 12, "实收资本", "", 0, 600, "假")});
    // 丙公司 has its opening 30 only in the detail table, with no matching row in "bb.edb". The
    // summary therefore shows 30.00 for it, while the trial balance gives 应收账款 without it, at
    // -50.00.
    unit.AddBalances("mxbb.edb", {auxfixture::Balance(2023, 12, "应收账款", "丙公司", 30, 0, "真")});
    // An amount with a detail takes two lines: one that names the general account, and one with
    // that field empty that names the detail. The trial balance has to count the pair once, so
    // 应收账款 shows a credit of 50.00 and not 100.00.
    unit.AddLines({{2024, 5, "库存现金", "库存现金", "", 50, 0, "真"},
                   {2024, 5, "应收账款", "应收账款", "", 0, 50, "真"},
                   {2024, 5, "", "应收账款", "甲公司", 0, 50, "真"},
                   {2024, 4, "应付账款", "应付账款", "", 0, 70, "假"},
                   {2024, 4, "", "应付账款", "A公司", 0, 70, "假"},
                   {2024, 4, "管理费用", "管理费用", "", 70, 0, "真"}});
    context.books = unit.Books();
    context.year = 2024;
    context.month = 5;
    context.day = 7;
  }

  void Run(const std::function<void(Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
      // The report window is recorded too, as the first entry, so a test looks at back() for the
      // window a button has just opened.
      if (r.kind == ModalKind::Form && r.form) formsOpened.push_back(r.form->Name());
      // Only the report window is driven. Any other form, such as the print set-up, is recorded
      // and answered at once with the empty answer below.
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == st::kAuxiliaryReportsWindowName) {
        platform::forms::ProcessEvents();
        drive(*r.form);
        // The form is closed here on behalf of the test, also when a failed ASSERT has made drive
        // return early.
        platform::forms::CloseForm(r.form);
      }
      return ModalAnswer{};
    });
    st::OpenAuxiliaryReportsWindow(context);
  }

  static Texts Items(Form& form, const char* list) {
    Texts items;
    for (int i = 0; i < form.ListCount(list); ++i) items.push_back(form.ListItemText(list, i));
    return items;
  }

  // Row 0 is the header, so a grid without data gives a size of 1, not 0.
  static std::vector<Texts> Cells(Form& form, const char* grid) {
    platform::grid::GridControl& g = *form.Grid(grid);
    std::vector<Texts> rows;
    for (int r = 0; r < platform::GridRowCount(g); ++r) {
      Texts row;
      for (int c = 0; c < platform::GridColumnCount(g); ++c) row.push_back(platform::GridGetCell(g, r, c));
      rows.push_back(row);
    }
    return rows;
  }

  static void Shoot(Form& form, const std::string& name) {
    // Pending events are handled first so that the picture shows the latest state of the form.
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("statements") + "/" + name + ".png");
  }

  auxfixture::Unit unit;
  st::AuxiliaryReportsContext context;
  Texts messages;
  Texts formsOpened;
};

TEST_F(AuxiliaryReportsWindowTest, LoadsTheDatesAndTheAccountListsAndPicksAndGivesBack) {
  Run([&](Form& form) {
    EXPECT_EQ(form.Text(st::kYearBox), "2024");
    EXPECT_EQ(form.Text(st::kMonthBox), "5");
    EXPECT_EQ(form.Text(st::kDayBox), "7");
    EXPECT_EQ(form.TabIndex(st::kReportTabs), 0);
    // Each account is listed once, though 应收账款 has three rows in the detail table and 应付账款 two.
    EXPECT_EQ(Items(form, st::kUnpickedList), (Texts{"应付账款", "应收账款"}));
    EXPECT_EQ(Items(form, st::kAccountCombo), (Texts{"应付账款", "应收账款"}));
    EXPECT_EQ(Cells(form, st::kSummaryGrid), (std::vector<Texts>{{"总账科目", "明细科目", "往来余额"}}));
    EXPECT_EQ(form.Text(st::kSummaryTitle), "待定标题");

    form.Click(st::kPickButton);  // nothing chosen
    form.Click(st::kGiveBackButton);
    // Index 1 is 应收账款, so it is picked first. The picked list keeps the order of picking, which is
    // the reverse of the order it had here.
    form.SetListIndex(st::kUnpickedList, 1);
    form.Click(st::kPickButton);
    form.Click(st::kPickButton);  // the remaining item became current
    EXPECT_EQ(Items(form, st::kUnpickedList), Texts{});
    EXPECT_EQ(Items(form, st::kPickedList), (Texts{"应收账款", "应付账款"}));
    form.SetListIndex(st::kPickedList, 0);
    form.Click(st::kGiveBackButton);
    EXPECT_EQ(Items(form, st::kUnpickedList), (Texts{"应收账款"}));
    EXPECT_EQ(Items(form, st::kPickedList), (Texts{"应付账款"}));
    EXPECT_EQ(Items(form, st::kAccountCombo), (Texts{"应付账款", "应收账款"}));  // the combo keeps them all
  });
  // The two messages come from the clicks made before anything was chosen; the later moves add
  // none.
  EXPECT_EQ(messages, (Texts{"请选择添加对象", "请选择减少对象"}));
}

TEST_F(AuxiliaryReportsWindowTest, ShowsAnAccountsSummaryAndTheContinuousRun) {
  Run([&](Form& form) {
    form.SetListIndex(st::kAccountCombo, 1);
    EXPECT_EQ(form.Text(st::kSummaryTitle), "2024年5月应收账款明细报表");
    // 甲公司 has a credit of 50 in May on a debit account and shows -50.00; with the opening 30.00 of
    // 丙公司 the total is -20.00.
    EXPECT_EQ(Cells(form, st::kSummaryGrid), (std::vector<Texts>{{"总账科目", "明细科目", "往来余额"},
                                                                 {"应收账款", "甲公司", "-50.00"},
                                                                 {"应收账款", "丙公司", "30.00"},
                                                                 {"", "合计", "-20.00"}}));
    // Row 3, column 1 is the 合计 cell. The style is a set of flags, so only the bold bit is tested.
    EXPECT_TRUE(platform::GridCellFontStyle(*form.Grid(st::kSummaryGrid), 3, 1) & platform::grid::kBold);

    // Chosen in the list: the combo follows and the grid starts again.
    form.SetListIndex(st::kUnpickedList, 0);
    form.Click(st::kUnpickedList);
    EXPECT_EQ(form.Text(st::kAccountCombo), "应付账款");
    EXPECT_EQ(Cells(form, st::kSummaryGrid).size(), 3u);  // header, A公司, 合计

    // Both accounts picked, 应收账款 first: two blocks in that order.
    form.SetListIndex(st::kUnpickedList, 1);
    form.Click(st::kPickButton);
    form.SetListIndex(st::kUnpickedList, 0);
    form.Click(st::kPickButton);
    form.Click(st::kContinuousButton);
    EXPECT_EQ(form.Text(st::kSummaryTitle), "2024年5月往来综合明细表");
    EXPECT_EQ(form.Text(st::kAccountCombo), "应付账款");
    // A balance is positive on the account's own side: the credit of 70 on 应付账款 shows as 70.00,
    // while a credit on 应收账款 is negative. The 70 was posted in April, so the May summary also
    // takes in earlier months.
    EXPECT_EQ(Cells(form, st::kSummaryGrid), (std::vector<Texts>{{"总账科目", "明细科目", "往来余额"},
                                                                 {"应收账款", "甲公司", "-50.00"},
                                                                 {"应收账款", "丙公司", "30.00"},
                                                                 {"", "合计", "-20.00"},
                                                                 {"应付账款", "A公司", "70.00"},
                                                                 {"", "合计", "70.00"}}));
    Shoot(form, "auxiliary_reports_current_accounts");

    // 打印设置 opens the column set-up over the unit's "往来汇总" layout.
    form.Click(st::kSummarySetupButton);
    EXPECT_EQ(formsOpened.back(), printing::kColumnPrintSetupWindowName);
    // The request is built directly so that its title, section and ini file can be checked, and
    // the same request is then printed to a PDF.
    const printing::GridPrintRequest request = st::SummaryPrintRequest(context.books);
    EXPECT_EQ(request.title, "往来汇总");
    EXPECT_EQ(request.section, "往来汇总");
    EXPECT_EQ(request.iniFile, unit.folder / "dycc.ini");
    std::string error;
    EXPECT_TRUE(printing::GridPrintToPdf(request, form.Grid(st::kSummaryGrid)->model(),
                                         testsupport::OutputFolder("statements") + "/current_account_summary.pdf",
                                         &error))
        << error;

    // An empty month gets a message of its own, different from the one for a wrong month, and the
    // rows of the previous run go.
    form.SetText(st::kMonthBox, "");
    form.Click(st::kContinuousButton);
    EXPECT_EQ(Cells(form, st::kSummaryGrid).size(), 1u);
  });
  EXPECT_EQ(messages, (Texts{"请填写会计时间"}));
}

TEST_F(AuxiliaryReportsWindowTest, ShowsTheThreeBalanceTablesAndPrintsThem) {
  Run([&](Form& form) {
    form.SetTabIndex(st::kReportTabs, 1);
    EXPECT_EQ(form.Text(st::kBalanceTitle), "试算平衡表");
    // Column 4 is a blank separator between the four debit-side columns and the four credit-side
    // ones.
    const Texts header{"资产科目", "借方金额", "贷方金额", "余额", "", "负债权益科目", "借方金额", "贷方金额", "余额"};
    EXPECT_EQ(Cells(form, st::kBalanceGrid), std::vector<Texts>{header});

    // The month is typed with a leading zero to show that the title repeats the text of the box,
    // while the figures are still those of May.
    form.SetText(st::kMonthBox, "05");
    form.Click(st::kMonthTableButton);
    EXPECT_EQ(form.Text(st::kBalanceTitle), "2024年05月当月实际发生余额表(不含上年结转)");
    // Only the lines of May count here. No credit-side account moved in that month, so the right
    // half holds nothing but its total of zeros.
    EXPECT_EQ(Cells(form, st::kBalanceGrid),
              (std::vector<Texts>{header,
                                  {"库存现金", "50.00", "0.00", "50.00", "", "", "", "", ""},
                                  {"应收账款", "0.00", "50.00", "-50.00", "", "", "", "", ""},
                                  {"累计：", "50.00", "50.00", "0.00", "", "累计：", "0.00", "0.00", "0.00"}}));

    form.Click(st::kYearActualButton);
    EXPECT_EQ(form.Text(st::kBalanceTitle), "2024年05月本年实际发生平衡表");
    // Five rows are the header, three debit-side accounts and the total. 应付账款 stands in the right
    // half beside one of those accounts and so adds no row.
    EXPECT_EQ(Cells(form, st::kBalanceGrid).size(), 5u);  // April's 管理费用 too

    form.SetText(st::kMonthBox, "5");
    form.Click(st::kCumulativeButton);
    EXPECT_EQ(form.Text(st::kBalanceTitle), "2024年5月本年累计试算平衡表");
    // Debit-side balances are debit less credit, credit-side ones credit less debit. Both sides
    // come to 670.00: 650 - 50 + 70 on the left, 70 + 600 on the right.
    const std::vector<Texts> cumulative{
        header,
        {"库存现金", "1,050.00", "400.00", "650.00", "", "应付账款", "0.00", "70.00", "70.00"},
        {"应收账款", "0.00", "50.00", "-50.00", "", "实收资本", "0.00", "600.00", "600.00"},
        {"管理费用", "70.00", "0.00", "70.00", "", "", "", "", ""},
        {"累计：", "1,120.00", "450.00", "670.00", "", "累计：", "0.00", "670.00", "670.00"}};
    EXPECT_EQ(Cells(form, st::kBalanceGrid), cumulative);
    platform::grid::GridControl& grid = *form.Grid(st::kBalanceGrid);
    // The separator column has the same back colour in all five rows, header and total included.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(platform::GridCellBackColour(grid, r, 4), 15527148) << r;
    // The expected widths are worked out from the width the grid has now, so the check does not
    // depend on the size of the window.
    const std::vector<int> widths = st::BalanceColumnWidths(platform::GridWidth(grid));
    for (int c = 0; c < 9; ++c) EXPECT_EQ(platform::GridColumnWidth(grid, c), widths[c]) << c;
    Shoot(form, "auxiliary_reports_cumulative_trial_balance");

    // 打印 opens the preview of the grid under the title.
    form.Click(st::kBalancePrintButton);
    // The preview is a Qt window of its own, so it is looked for among the top-level widgets.
    // Hidden ones are not counted, and the one found is closed so that it does not stay open after
    // the test.
    int previews = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* preview = qobject_cast<platform::report::ReportPreviewWindow*>(w); preview && preview->isVisible()) {
        ++previews;
        preview->close();
      }
    EXPECT_EQ(previews, 1);

    const printing::GridPrintRequest request = st::BalancePrintRequest(context.books, form.Text(st::kBalanceTitle));
    EXPECT_EQ(request.rightHeader, "核算单位：演示单位");
    EXPECT_EQ(request.section, "平衡表");
    std::string error;
    EXPECT_TRUE(printing::GridPrintToPdf(
        request, grid.model(), testsupport::OutputFolder("statements") + "/cumulative_trial_balance.pdf", &error))
        << error;
  });
  // None of the three tables, the printing or the PDF may raise a message.
  EXPECT_EQ(messages, Texts{});
}

// A month or year that is none is told; no table of zeros is titled by it,
// and the report shown before goes with its title.
TEST_F(AuxiliaryReportsWindowTest, APeriodThatIsNoneIsToldAndNoTableShowsForIt) {
  const struct {
    const char* year;
    const char* month;
    const char* message;
  } cases[] = {
      {"2024", "abc", "会计月份填写错误"},
      {"2024", "13", "会计月份填写错误"},
      {"2024", "0", "会计月份填写错误"},
      {"abc", "5", "会计年度填写错误"},
  };
  Run([&](Form& form) {
    form.SetTabIndex(st::kReportTabs, 1);
    // All the cases run in one window, so each begins by setting a good period again.
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.year) + "/" + c.month);
      form.SetText(st::kYearBox, "2024");
      form.SetText(st::kMonthBox, "5");
      form.Click(st::kMonthTableButton);  // a table of a sound month first
      ASSERT_GT(Cells(form, st::kBalanceGrid).size(), 1u);
      ASSERT_EQ(form.Text(st::kBalanceTitle), "2024年5月当月实际发生余额表(不含上年结转)");
      // No account has been picked, yet the run still gives the summary a title, and that title is
      // what the wrong period must later take away.
      form.Click(st::kContinuousButton);
      ASSERT_NE(form.Text(st::kSummaryTitle), st::kSummaryIdleTitle);
      // Anything told while the good period was shown is dropped, so that only the answers to the
      // wrong one are counted.
      messages.clear();
      form.SetText(st::kYearBox, c.year);
      form.SetText(st::kMonthBox, c.month);
      for (const char* button : {st::kMonthTableButton, st::kYearActualButton, st::kCumulativeButton})
        form.Click(button);
      // Each of the three buttons tells the fault itself, which makes three equal messages.
      EXPECT_EQ(messages, (Texts{c.message, c.message, c.message}));
      EXPECT_EQ(Cells(form, st::kBalanceGrid).size(), 1u);
      EXPECT_EQ(form.Text(st::kBalanceTitle), st::kBalanceIdleTitle);
      messages.clear();
      form.Click(st::kContinuousButton);
      EXPECT_EQ(messages, Texts{c.message});
      EXPECT_EQ(Cells(form, st::kSummaryGrid).size(), 1u);
      EXPECT_EQ(form.Text(st::kSummaryTitle), st::kSummaryIdleTitle);
    }
  });
}

TEST(BalanceColumns, ProportionsOfTheWidth) {
  // The shares are 16, 10 and 4 per cent of the width. Fractions are cut off, not rounded: 16 per
  // cent of 761 is 121.76 and gives 121.
  EXPECT_EQ(st::BalanceColumnWidths(1000), (std::vector<int>{160, 100, 100, 100, 40, 160, 100, 100, 100}));
  EXPECT_EQ(st::BalanceColumnWidths(761), (std::vector<int>{121, 76, 76, 76, 30, 121, 76, 76, 76}));
}

}  // namespace
