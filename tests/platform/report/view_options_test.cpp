// A viewer's choices over a generated report: rows sorted and searched,
// columns taken out of view, and what is shown written out as CSV.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "platform/fs/file_io.h"
#include "platform/report/report_api.h"
#include "platform/report/report_builder.h"
#include "platform/report/report_view_options.h"
#include "support/test_support.h"

namespace {

using namespace platform::report;

// Three columns over four staff; the fetch hands the rows in this order.
ReportHandle Staff() {
  platform::ReportHandle report;
  platform::ReportCreate(report);
  ReportModel& m = report->Model();
  for (const char* name : {"姓名", "部门", "应收款"}) {
    AddField(m, name);
    AddColumn(m, name, name, name, 3);
  }
  platform::ReportBindEvents(*report, {{}, [r = report.get()] {
                                         const char* rows[][3] = {{"张三", "财务部", "12.5"},
                                                                  {"李四", "销售部", "3"},
                                                                  {"王五", "财务部", "100"},
                                                                  {"赵六", "销售部, \"二组\"", "7"}};
                                         for (const auto& row : rows) {
                                           r->AppendRecord();
                                           for (int j = 0; j < 3; ++j) r->SetFieldValue(j + 1, row[j]);
                                           r->PostRecord();
                                         }
                                       }});
  return report;
}

std::vector<std::string> Names(const Report& report) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < report.Records().size(); ++i) names.push_back(report.RecordText(i, "姓名"));
  return names;
}

TEST(ReportViewOptions, RowsAreSortedAndSearchedAfterEveryFetch) {
  const struct {
    const char* name;
    ReportViewOptions options;
    std::vector<std::string> names;
  } cases[] = {
      {"as fetched", {}, {"张三", "李四", "王五", "赵六"}},
      {"numbers compare as numbers", {"应收款", false, "", {}}, {"李四", "赵六", "张三", "王五"}},
      {"descending", {"应收款", true, "", {}}, {"王五", "张三", "赵六", "李四"}},
      {"text in the Chinese collation, equal rows keep their order",
       {"部门", false, "", {}},
       {"张三", "王五", "李四", "赵六"}},
      {"search in any shown column", {"", false, "财务", {}}, {"张三", "王五"}},
      {"search and sort together", {"应收款", true, "财务", {}}, {"王五", "张三"}},
      {"a hidden column is not searched", {"", false, "财务", {"部门"}}, {}},
      {"an unknown sort column keeps the order", {"年龄", false, "", {}}, {"张三", "李四", "王五", "赵六"}},
  };
  for (const auto& c : cases) {
    ReportHandle report = Staff();
    report->SetViewOptions(c.options);
    LaidReport laid;
    ASSERT_TRUE(report->Generate(laid)) << c.name;
    EXPECT_EQ(Names(*report), c.names) << c.name;
  }
}

TEST(ReportViewOptions, HiddenColumnsLeaveTheLayoutButNotTheModel) {
  ReportHandle report = Staff();
  report->SetViewOptions({"", false, "", {"部门"}});
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_TRUE(report->Model().detail.columns[1].visible) << "the report's own setting stays";
  EXPECT_EQ(ShownColumns(report->Model(), report->ViewOptions()), (std::vector<int>{0, 2}));
  EXPECT_EQ(ReportCsv(*report), "\xEF\xBB\xBF姓名,应收款\r\n张三,12.5\r\n李四,3\r\n王五,100\r\n赵六,7\r\n");
  report->SetViewOptions({});
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_TRUE(ReportCsv(*report).starts_with("\xEF\xBB\xBF姓名,部门,应收款\r\n张三,财务部,12.5\r\n"));
  EXPECT_NE(ReportCsv(*report).find(",\"销售部, \"\"二组\"\"\","), std::string::npos) << "commas and quotes are quoted";
}

TEST(ReportViewer, ItsToolsSearchSortAndExport) {
  testsupport::ScopedProgramFolder folder;
  ReportViewer viewer;
  viewer.resize(800, 600);
  ReportHandle report = Staff();
  viewer.SetReport(report);
  viewer.ShowTools(true);
  ASSERT_TRUE(viewer.Start());
  EXPECT_TRUE(viewer.ToolsShown());
  EXPECT_EQ(viewer.RowCount(), 4);

  auto* search = viewer.findChild<QLineEdit*>("搜索");
  auto* sort = viewer.findChild<QComboBox*>("排序");
  ASSERT_TRUE(search && sort);
  search->setText("销售");
  EXPECT_EQ(viewer.RowCount(), 2);
  ASSERT_EQ(sort->count(), 4) << "不排序 and the three columns";
  sort->setCurrentIndex(3);
  EXPECT_EQ(Names(*report), (std::vector<std::string>{"李四", "赵六"}));
  EXPECT_EQ(viewer.ViewOptions().sortColumn, "应收款");

  std::string why;
  const std::string csv = folder / "staff.csv";
  ASSERT_TRUE(viewer.ExportCsv(csv, &why)) << why;
  std::string bytes;
  platform::ReadFileBytes(csv, bytes);
  EXPECT_EQ(bytes.find("张三"), std::string::npos) << "only the rows shown";
  EXPECT_NE(bytes.find("李四"), std::string::npos);
  const std::string pdf = folder / "staff.pdf";
  ASSERT_TRUE(viewer.ExportPdf(pdf, &why)) << why;
  platform::ReadFileBytes(pdf, bytes);
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");

  ReportViewer stopped;
  EXPECT_FALSE(stopped.ExportCsv(csv, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
