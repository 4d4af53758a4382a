// The statement list of a unit and the window 报表管理 over a small unit: the
// four standard statements, a computed balance sheet in the grid, the message
// for a month whose vouchers were not summarised, and the printouts.
#include "statements/statement_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "core/kit_form_surface.h"
#include "ledgers/summary_reading.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/grid/grid_print.h"
#include "platform/table/table.h"
#include "printing/grid_print.h"
#include "statement_fixture.h"
#include "statements/statement_table.h"
#include "support/kit_start.h"
#include "uikit/dui_list.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using statementfixture::Line;
using Texts = std::vector<std::string>;

TEST(StatementTable, ANewUnitListsTheFourStatementsAndAnOldListStays) {
  statementfixture::Unit unit;
  std::string error;
  ASSERT_TRUE(statements::EnsureStatementTable(unit.Books(), &error)) << error;
  EXPECT_EQ(statements::ReadStatementNames(unit.Books(), &error),
            (Texts{"资产负债表", "现金流量表", "利润表", "利润分配表"}));
  platform::TableHandle h = platform::TableOpen(unit.Path("bbzt.edb"), statementfixture::kPassword);
  ASSERT_NE(h, 0);
  EXPECT_EQ(platform::TableFieldName(h, 2), "数据");
  ASSERT_TRUE(platform::TableFirst(h));
  EXPECT_EQ(platform::TableReadText(h, "数据"), "");
  platform::TableAppendRecord(h, {platform::Value("自编报表")});
  platform::TableClose(h);
  ASSERT_TRUE(statements::EnsureStatementTable(unit.Books(), &error));
  EXPECT_EQ(statements::ReadStatementNames(unit.Books(), &error)->size(), 5u);

  // A table that cannot be made or, once made, cannot be written leaves nothing
  // behind: the journal its first write needs is barred by a folder of that name.
  statementfixture::Unit other;
  const core::UnitBooks nowhere = statementfixture::BooksOver(other.Path("没有的文件夹"), statementfixture::kPassword);
  EXPECT_FALSE(statements::EnsureStatementTable(nowhere, &error));
  ASSERT_TRUE(platform::CreateFolder(other.Path("bbzt.edb-journal")));
  error.clear();
  EXPECT_FALSE(statements::EnsureStatementTable(other.Books(), &error));
  EXPECT_NE(error.find("bbzt.edb"), std::string::npos) << error;
  EXPECT_FALSE(platform::FileExists(other.Path("bbzt.edb")));
  EXPECT_FALSE(statements::IsUsableStatementName("../资产负债表"));
  EXPECT_FALSE(statements::IsUsableStatementName(""));
  EXPECT_TRUE(statements::IsUsableStatementName("资产负债表"));
}

class StatementWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  void SetUp() override {
    unit.InstallShippedLayouts();
    // Opening balances of last December, then May's vouchers; April's were summarised, May's not.
    unit.AddBalances("bb.edb", {statementfixture::Row(2023, 12, "银行存款", "", 500000, 0),
                                statementfixture::Row(2023, 12, "实收资本", "", 0, 500000, "假")});
    const std::vector<Line> april = {{2024, 4, 1, "库存现金", "库存现金", "", 2000, 0},
                                     {2024, 4, 1, "银行存款", "银行存款", "", 0, 2000}};
    unit.AddLines("pz.edb", april);
    unit.AddLines("zzk.edb", april);
    unit.AddLines("pz.edb", {{2024, 5, 1, "应收账款", "应收账款", "", 11300, 0},
                             {2024, 5, 1, "主营业务收入", "主营业务收入", "", 0, 10000, "假"},
                             {2024, 5, 1, "应交税费", "应交税费", "", 0, 1300, "假"},
                             {2024, 5, 1, "", "应交税费", "应交增值税", 0, 1300, "假"},
                             {2024, 5, 2, "管理费用", "管理费用", "", 850.5, 0},
                             {2024, 5, 2, "库存现金", "库存现金", "", 0, 850.5}});
    context.books = unit.Books();
    context.programFolder = unit.folder.path();
    context.year = 2024;
    context.month = 5;
    context.day = 31;
  }

  void Run(const std::function<void(platform::forms::Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == statements::kStatementWindowName) {
        platform::forms::ProcessEvents();
        drive(*r.form);
        platform::forms::CloseForm(r.form);
      }
      return ModalAnswer{};
    });
    statements::OpenStatementWindow(context);
  }

  static void Choose(platform::forms::Form& form, int statement) {
    form.SetListIndex(statements::kStatementList, statement);
    form.Click(statements::kStatementList);
  }

  statementfixture::Unit unit;
  statements::StatementWindowContext context;
  Texts messages;
};

TEST_F(StatementWindowTest, ComputesTheChosenStatementForThePeriodAndSource) {
  Run([&](platform::forms::Form& form) {
    EXPECT_EQ(form.Text(statements::kStatementYearBox), "2024");
    EXPECT_EQ(form.Text(statements::kStatementMonthBox), "5");
    EXPECT_EQ(form.Text(statements::kStatementDayBox), "31");
    ASSERT_EQ(form.ListCount(statements::kStatementList), 4);
    EXPECT_EQ(form.ListItemText(statements::kStatementList, 0), "资产负债表");
    platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
    EXPECT_EQ(grid.rowCount(), 1);  // nothing until a statement is clicked

    // The summaries know April only: the month's vouchers are missing, and it says so.
    Choose(form, 0);
    EXPECT_EQ(grid.columnWidth(0), 0);
    EXPECT_EQ(grid.text(2, 3), "500,000.00");  // 货币资金: 2000 moved from the bank to cash
    EXPECT_EQ(grid.text(28, 3), "500,000.00");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "报表“资产负债表”：" + ledgers::SummariesNotice(unit.Books(), 2024, 5, statements::kSummarySourceAdvice));
    EXPECT_NE(messages[0].find("改选数据来源“凭证”"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("2024年5月有凭证未汇总"), std::string::npos) << messages[0];

    // Changing the source changes nothing until the statement is clicked again.
    form.SetListIndex(statements::kSourceBox, 1);
    EXPECT_EQ(grid.text(5, 3), "");
    Choose(form, 0);
    EXPECT_EQ(grid.text(2, 3), "499,149.50");  // 货币资金
    EXPECT_EQ(grid.text(5, 3), "11,300.00");   // 应收账款
    EXPECT_EQ(grid.text(7, 7), "1,300.00");    // 应交税费, its detail line not counted twice
    EXPECT_EQ(grid.text(25, 7), "9,149.50");   // 未分配利润: 10000 - 850.5
    EXPECT_EQ(grid.text(28, 3), "510,449.50");
    EXPECT_EQ(grid.text(28, 7), "510,449.50");
    EXPECT_EQ(grid.text(28, 4), "500,000.00");  // the year's start
    EXPECT_EQ(grid.text(28, 8), "500,000.00");
    EXPECT_EQ(grid.text(3, 3), "");  // nothing there: empty
    EXPECT_EQ(messages.size(), 1u);

    const std::string out = testsupport::OutputFolder("statements");
    platform::forms::GrabWindow(form.Window(), out + "/statement_window_balance_sheet.png");

    printing::GridPrintRequest request;
    request.title = "资产负债表";
    request.leftHeader = "核算单位：演示单位";
    request.centreHeader = "2024年5月31日";
    std::string error;
    EXPECT_TRUE(printing::GridPrintToPdf(request, grid, out + "/balance_sheet_custom_print.pdf", &error)) << error;
    // 彩色打印 with the usual settings (no "dycc.ini" here): one A4 portrait page.
    form.Click(statements::kColourPrintButton);
    platform::grid::GridPrintPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<platform::grid::GridPrintPreview*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    preview->previewWidget()->updatePreview();
    EXPECT_EQ(preview->pageCount(), 1);
    preview->close();
    EXPECT_TRUE(
        platform::GridPrintToPdf(*form.Grid(statements::kStatementGrid), out + "/balance_sheet_colour_print.pdf"));

    Choose(form, 2);
    EXPECT_EQ(grid.text(1, 4), "10,000.00");  // 营业收入, this month
    EXPECT_EQ(grid.text(5, 4), "850.5");      // 管理费用
    EXPECT_EQ(grid.text(13, 4), "9,149.50");  // 净利润
    EXPECT_EQ(grid.text(13, 3), "9,149.50");
    request.title = "利润表";
    EXPECT_TRUE(printing::GridPrintToPdf(request, grid, out + "/income_statement_custom_print.pdf", &error)) << error;
    Choose(form, 1);
    platform::forms::GrabWindow(form.Window(), out + "/statement_window_cash_flow.png");
  });
  const std::string out = testsupport::OutputFolder("statements");
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty())
    for (const char* pdf :
         {"balance_sheet_custom_print", "balance_sheet_colour_print", "income_statement_custom_print"})
      std::system(("pdftoppm -png -r 60 '" + out + "/" + pdf + ".pdf' '" + out + "/" + pdf + "'").c_str());
}

// 利润分配表 reads its appropriations by detail account; the summaries carry
// none, so over them it says those figures hold last year's balances only.
TEST_F(StatementWindowTest, DetailTermsOverTheSummariesAreNamed) {
  unit.AddLines("zzk.edb", {{2024, 5, 1, "管理费用", "管理费用", "", 850.5, 0},
                            {2024, 5, 1, "库存现金", "库存现金", "", 0, 850.5}});
  Run([&](platform::forms::Form& form) {
    Choose(form, 2);  // 利润表: no detail terms
    Choose(form, 3);
    form.SetListIndex(statements::kSourceBox, 1);
    Choose(form, 3);
  });
  // These postings hold no voucher range: beside each statement over them the months are named too.
  const auto notice = [&](const char* name) {
    return statements::StatementSourceNotice(unit.Books(), {name, {2024, 5}, statements::StatementSource::Summaries});
  };
  EXPECT_NE(notice("利润表").find("2024年5月汇1号与凭证不符"), std::string::npos) << notice("利润表");
  EXPECT_EQ(messages,
            (Texts{notice("利润表"), statements::DetailTermsOverSummariesMessage("利润分配表"), notice("利润分配表")}));
}

// The drawn list highlights the statement the grid shows, also when the row is
// chosen by the window's code or a test rather than by a click on the twin.
TEST_F(StatementWindowTest, TheDrawnListHighlightsTheChosenStatement) {
  Run([&](platform::forms::Form& form) {
    core::KitFormSurface* kit = statements::OpenStatementSurface().kit;
    ASSERT_NE(kit, nullptr);
    uikit::DuiList* drawn = kit->DrawnList(statements::kStatementList);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->SelectedRow(), 0);
    for (int statement : {2, 0, 3}) {
      Choose(form, statement);
      EXPECT_EQ(drawn->SelectedRow(), statement + 1) << statement;
    }
    form.SetListIndex(statements::kStatementList, -1);
    EXPECT_EQ(drawn->SelectedRow(), 0);
  });
}

// A period box that gives no year or month is told, and no statement of it is shown.
TEST_F(StatementWindowTest, APeriodThatIsNoneIsToldAndNothingIsComputed) {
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
  Run([&](platform::forms::Form& form) {
    platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.year) + "/" + c.month);
      messages.clear();
      form.SetText(statements::kStatementYearBox, c.year);
      form.SetText(statements::kStatementMonthBox, c.month);
      Choose(form, 2);
      EXPECT_EQ(messages, Texts{c.message});
      EXPECT_EQ(grid.rowCount(), 1);  // nothing computed for it
    }
  });
}

TEST_F(StatementWindowTest, AMissingLayoutShowsAnEmptyGrid) {
  std::filesystem::remove(unit.Path("grf/利润分配表.egd"));
  Run([&](platform::forms::Form& form) {
    Choose(form, 3);
    platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 2);
    form.SetListIndex(statements::kStatementList, -1);
    form.Click(statements::kStatementList);  // no row chosen: nothing
    EXPECT_EQ(grid.rowCount(), 1);
  });
}

}  // namespace
