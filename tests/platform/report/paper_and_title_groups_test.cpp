// The paper table the engine shares with the set-up windows, and expressions
// in the title cells that span several columns.
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/report/report_layout.h"

namespace {

namespace rpt = platform::report;

TEST(ReportPaper, SizesFollowTheSharedPaperTable) {
  struct Case {
    const char* name;
    double width, height;
  } cases[] = {{"B4", 25.0, 35.3}, {"B5", 17.6, 25.0},        {"8K", 29.0, 42.2},      {"32K", 13.0, 18.4},
               {"C5", 16.2, 22.9}, {"Tabloid", 27.94, 43.18}, {"A4Small", 20.99, 29.7}};
  for (const Case& c : cases) {
    rpt::PrinterSettings p;
    p.paperName = c.name;
    p.orientation = rpt::kOrientationPortrait;
    const rpt::SheetGeometry g = rpt::ComputeSheetGeometry(p);
    EXPECT_DOUBLE_EQ(g.width, c.width) << c.name;
    EXPECT_DOUBLE_EQ(g.height, c.height) << c.name;
  }
  rpt::PrinterSettings ledger;
  ledger.paperName = "Ledger";  // stored wider than high: portrait turns it
  ledger.orientation = rpt::kOrientationDefault;
  EXPECT_DOUBLE_EQ(rpt::ComputeSheetGeometry(ledger).width, 43.18);
}

TEST(ReportTitleGroups, TextExpressionsAreExpanded) {
  rpt::Report report;
  ASSERT_TRUE(report.LoadFromText(R"(Report 多栏
  Parameter 明细1
  Field 甲
  Field 乙
  DetailGrid
    Column 甲
    Column 乙
    TitleGroup 组
      Text = [#明细1#]合计[#SystemVar(PageNumber)#]
      Columns = 甲, 乙
)")) << report.LastError();
  ASSERT_TRUE(report.SetParameter("明细1", "差旅费"));
  rpt::LaidReport laid;
  ASSERT_TRUE(report.Generate(laid));
  ASSERT_FALSE(laid.forms.empty());
  const auto cells = laid.ItemsNamed(0, "组");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->text, "差旅费合计1");
}

}  // namespace

// Column titles named by the program: the title cell shows the parameter's
// value as set at generation, on every form where the titles repeat; a column
// without one keeps its written title. Content cells may shrink to fit.
TEST(ReportColumns, TitlesFromTheirParameterOnEveryFormAndShrinkingContent) {
  rpt::Report report;
  ASSERT_TRUE(report.LoadFromText(R"(Report 多栏
  Parameter 明细1
  Parameter 明细2
    Value = "  "
  Field 摘要
  Field 明1
  Field 明2
  DetailGrid
    RowsPerPage = 2
    RepeatStyle = 2
    Column 摘要
      Title = 摘        要
    Column 明1
      TitleParameter = 明细1
      ShrinkToFit = true
    Column 明2
      Title = 不显示
      TitleParameter = 明细2
)")) << report.LastError();
  report.BindEvents({[&] { report.SetParameter("明细1", "工资"); },
                     [&] {
                       for (int i = 0; i < 3; ++i) {
                         report.AppendRecord();
                         report.SetFieldValue("明1", std::to_string(i));
                         report.PostRecord();
                       }
                     }});
  rpt::LaidReport laid;
  ASSERT_TRUE(report.Generate(laid));
  ASSERT_EQ(laid.forms.size(), 2u);
  for (int form = 0; form < 2; ++form) {
    EXPECT_EQ(laid.ItemsNamed(form, "摘要.title").at(0)->text, "摘        要") << form;
    EXPECT_EQ(laid.ItemsNamed(form, "明1.title").at(0)->text, "工资") << form;
    EXPECT_EQ(laid.ItemsNamed(form, "明2.title").at(0)->text, "  ") << form;
  }
  // A narrow amount column shrinks its figures rather than cutting them.
  EXPECT_TRUE(laid.ItemsNamed(0, "明1").at(0)->shrinkToFit);
  EXPECT_FALSE(laid.ItemsNamed(0, "明2").at(0)->shrinkToFit);
}
