// A viewer's choices over a generated report: rows sorted, searched and cut
// to a number, columns taken out of view or moved, and what is shown written
// out, previewed and printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>

#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/report/report_api.h"
#include "platform/report/report_builder.h"
#include "platform/report/report_view_options.h"
#include "platform/report/sheet_canvas.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"

namespace {

using namespace platform::report;

// Three columns over four staff; the fetch hands the rows in this order.
ReportHandle Staff() {
  // The model is built in code and not from a template, so these tests depend on no report file.
  platform::ReportHandle report;
  platform::ReportCreate(report);
  ReportModel& m = report->Model();
  for (const char* name : {"姓名", "部门", "应收款"}) {
    AddField(m, name);
    AddColumn(m, name, name, name, 3);
  }
  // The first handler is left empty because this report has no parameters to set. The fetch
  // handler holds a raw pointer to the report it is bound to, so it is valid for as long as that
  // report lives.
  platform::ReportBindEvents(*report, {{}, [r = report.get()] {
                                         // The values are picked to tell right from wrong results.
                                         // As text, 100 would sort before 12.5 and 3; as numbers
                                         // the order is 3, 7, 12.5, 100. The last 部门 holds a comma
                                         // and quotes, which the CSV export has to escape.
                                         const char* rows[][3] = {{"张三", "财务部", "12.5"},
                                                                  {"李四", "销售部", "3"},
                                                                  {"王五", "财务部", "100"},
                                                                  {"赵六", "销售部, \"二组\"", "7"}};
                                         for (const auto& row : rows) {
                                           r->AppendRecord();
                                           // Field numbers start at 1, hence j + 1 for the array
                                           // index j.
                                           for (int j = 0; j < 3; ++j) r->SetFieldValue(j + 1, row[j]);
                                           r->PostRecord();
                                         }
                                       }});
  return report;
}

// Reads the records as the last Generate left them, already searched, sorted and cut, so it tells
// nothing about new options until the report is generated again.
std::vector<std::string> Names(const Report& report) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < report.Records().size(); ++i) names.push_back(report.RecordText(i, "姓名"));
  return names;
}

TEST(ReportViewOptions, RowsAreSortedAndSearchedAfterEveryFetch) {
  // The options are given by position: sort column, descending, search text, hidden columns,
  // column order, row limit. Together the cases fix the order of the steps: search first, then
  // sort, then cut. With 应收款 descending and a limit of 2, the result is 100 and 12.5; cutting
  // first would have left 12.5 and 3.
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
      {"at most two rows, the first after sorting", {"应收款", true, "", {}, {}, 2}, {"王五", "张三"}},
      {"the limit counts the rows found", {"", false, "销售", {}, {}, 1}, {"李四"}},
      {"a limit above the rows shows them all", {"", false, "", {}, {}, 9}, {"张三", "李四", "王五", "赵六"}},
  };
  for (const auto& c : cases) {
    // A new report for each case, so that no options or records carry over from the one before.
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
  // The numbers are positions in the model's column list, so hiding the middle column leaves 0 and
  // 2, not 0 and 1.
  EXPECT_EQ(ShownColumns(report->Model(), report->ViewOptions()), (std::vector<int>{0, 2}));
  // The text starts with the UTF-8 byte order mark, and each line, the last included, ends in CR
  // LF.
  EXPECT_EQ(ReportCsv(*report), "\xEF\xBB\xBF姓名,应收款\r\n张三,12.5\r\n李四,3\r\n王五,100\r\n赵六,7\r\n");
  // Default options bring the hidden column back, which works because hiding it never touched the
  // model.
  report->SetViewOptions({});
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_TRUE(ReportCsv(*report).starts_with("\xEF\xBB\xBF姓名,部门,应收款\r\n张三,财务部,12.5\r\n"));
  // The cell is wrapped in quotes and each quote inside it is doubled, so its comma does not start
  // a new cell.
  EXPECT_NE(ReportCsv(*report).find(",\"销售部, \"\"二组\"\"\","), std::string::npos) << "commas and quotes are quoted";
}

// The left edges of the column titles laid out on the first page, by column.
std::vector<std::string> TitlesLeftToRight(const LaidReport& laid) {
  std::vector<std::pair<double, std::string>> titles;
  // Items that belong to a data row carry its index in record; a negative value leaves the titles
  // and other fixed items. The call to at(0) throws if nothing was laid out.
  for (const LaidItem& item : laid.forms.at(0).items)
    if (item.record < 0 && item.name.ends_with(".title")) titles.emplace_back(item.x, item.text);
  // Pairs compare by their first member, so this orders the titles by their x position.
  std::sort(titles.begin(), titles.end());
  std::vector<std::string> texts;
  for (const auto& t : titles) texts.push_back(t.second);
  return texts;
}

// The direction of the move decides the side on which the column lands. In the last case the
// starting order is first completed: 年龄 is no column and drops out, and the columns left unnamed
// follow in model order, giving 应收款, 姓名, 部门. Then 部门 comes from the right and lands before 应收款.
TEST(ReportViewOptions, AColumnDroppedOnAnotherTakesItsPlace) {
  const struct {
    const char* name;
    std::vector<std::string> orderBefore;
    std::string column, target;
    std::vector<std::string> shown;
  } cases[] = {
      {"from the left: after the target", {}, "姓名", "应收款", {"部门", "应收款", "姓名"}},
      {"from the right: before the target", {}, "应收款", "姓名", {"应收款", "姓名", "部门"}},
      {"next to it", {}, "部门", "姓名", {"部门", "姓名", "应收款"}},
      {"onto itself", {}, "部门", "部门", {"姓名", "部门", "应收款"}},
      {"an unknown column", {}, "年龄", "姓名", {"姓名", "部门", "应收款"}},
      {"an order naming a missing column and leaving one out",
       {"应收款", "年龄"},
       "部门",
       "应收款",
       {"部门", "应收款", "姓名"}},
  };
  for (const auto& c : cases) {
    ReportHandle report = Staff();
    ReportViewOptions options;
    options.columnOrder = c.orderBefore;
    // The move yields new options and leaves the report as it was; nothing changes on the page
    // until they are set and the report is generated.
    options = ColumnMoved(report->Model(), options, c.column, c.target);
    report->SetViewOptions(options);
    LaidReport laid;
    ASSERT_TRUE(report->Generate(laid)) << c.name;
    EXPECT_EQ(TitlesLeftToRight(laid), c.shown) << c.name;
    EXPECT_EQ(report->Model().detail.columns[0].name, "姓名") << c.name << ": the model keeps its own order";
  }
}

TEST(ReportViewOptions, ExportsFollowTheOrderShownInEveryFormat) {
  ReportHandle report = Staff();
  report->SetTitle("职工<名单>");
  ReportViewOptions options;
  options.columnOrder = {"应收款", "姓名"};
  options.hiddenColumns = {"部门"};
  // Without a sort or search, the limit keeps the first two rows fetched, 张三 and 李四.
  options.rowLimit = 2;
  report->SetViewOptions(options);
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_EQ(ReportCsv(*report), "\xEF\xBB\xBF应收款,姓名\r\n12.5,张三\r\n3,李四\r\n");
  EXPECT_EQ(ReportTabText(*report), "\xEF\xBB\xBF应收款\t姓名\r\n12.5\t张三\r\n3\t李四\r\n");
  const std::string html = ReportHtml(*report);
  EXPECT_NE(html.find("<title>职工&lt;名单&gt;</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<tr><th>应收款</th><th>姓名</th></tr>\n<tr><td>12.5</td><td>张三</td></tr>"), std::string::npos)
      << html;

  // A cell's own tabs, line breaks, quotes and markup cannot split or break a line.
  report->SetViewOptions({});
  ASSERT_TRUE(report->Generate(laid));
  // The cell is changed after Generate because generating fetches the rows again and would replace
  // the text. The exports below read the changed record directly.
  ASSERT_TRUE(report->SetRecordText(0, "姓名", "张\t三\r\n<b>"));
  // The tab, the CR and the LF each become one space, so the CR LF pair leaves two spaces before
  // <b>.
  EXPECT_TRUE(ReportTabText(*report).find("\r\n张 三  <b>\t财务部\t12.5\r\n") != std::string::npos);
  EXPECT_NE(ReportHtml(*report).find("<td>销售部, &quot;二组&quot;</td>"), std::string::npos);
  // In HTML the tab and line break stay as they are, since they cannot split a table cell there;
  // the angle brackets are what must be escaped.
  EXPECT_NE(ReportHtml(*report).find("张\t三\r\n&lt;b&gt;"), std::string::npos);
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

  // The tool widgets are found by their object names, so renaming one in the viewer makes this
  // lookup return null.
  auto* search = viewer.findChild<QLineEdit*>("搜索");
  auto* sort = viewer.findChild<QComboBox*>("排序");
  ASSERT_TRUE(search && sort);
  search->setText("销售");
  // The count changes with no call to refresh: editing the search text regenerates the report by
  // itself.
  EXPECT_EQ(viewer.RowCount(), 2);
  ASSERT_EQ(sort->count(), 4) << "不排序 and the three columns";
  // Entry 0 means no sorting, so the third column is entry 3. The search stays in force, and of
  // the two rows left 3 sorts before 7.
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

  // Goes through the list of formats the program itself offers, so a format added there is tried
  // here without a change to the test.
  for (const ExportFormat& format : ExportFormats()) {
    const std::string path = folder / ("staff." + format.extension);
    EXPECT_TRUE(viewer.Export(format.name, path, &why)) << format.name << ": " << why;
    EXPECT_TRUE(platform::ReadFileBytes(path, bytes) && bytes.size() > 10) << format.name;
  }
  // An unknown format is refused, and the message names it so that the user can tell what was
  // asked for.
  EXPECT_FALSE(viewer.Export("xyz", folder / "staff.xyz", &why));
  EXPECT_NE(why.find("xyz"), std::string::npos);

  // A viewer that was never given a report or started has nothing to export; both calls return
  // false, and the CSV one is checked to give a reason.
  ReportViewer stopped;
  EXPECT_FALSE(stopped.ExportCsv(csv, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(stopped.Export("html", folder / "staff.html", &why));
}

void Mouse(QWidget* widget, QPoint at, QEvent::Type type) {
  // Qt reports the buttons still held after the event, so a release of the left button must say
  // that none is.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  // sendEvent delivers the event before it returns, so the viewer has already reacted when the
  // next check runs.
  QApplication::sendEvent(widget, &event);
}

// A click when both points lie on the same title, a drop when they lie on different ones. No move
// event is sent between them.
void PressAndRelease(QWidget* widget, QPoint from, QPoint to) {
  Mouse(widget, from, QEvent::MouseButtonPress);
  Mouse(widget, to, QEvent::MouseButtonRelease);
}

// The mouse on the column titles: a click sorts, a second click turns the
// direction, a title dropped on another moves its column; only while the
// tools show (a viewer without them keeps the order its owner counts rows by).
TEST(ReportViewer, ColumnTitlesSortOnClickAndMoveOnDrop) {
  testsupport::ScopedProgramFolder folder;
  ReportViewer viewer;
  viewer.resize(900, 700);
  ReportHandle report = Staff();
  viewer.SetReport(report);
  viewer.show();
  ASSERT_TRUE(viewer.Start());
  QWidget* surface = viewer.MouseSurface();
  auto* canvas = qobject_cast<SheetCanvas*>(surface);
  ASSERT_NE(canvas, nullptr);
  // Looks the title up at each use, because sorting lays the page out again and a drop moves the
  // titles; a stored point could lie on another column.
  const auto title = [&](const char* column) { return canvas->ColumnTitleRect(column).center(); };
  ASSERT_FALSE(canvas->ColumnTitleRect("应收款").isEmpty());
  EXPECT_EQ(canvas->ColumnTitleAt(title("部门")), "部门");

  PressAndRelease(surface, title("应收款"), title("应收款"));
  EXPECT_EQ(viewer.ViewOptions().sortColumn, "") << "no tools, no sorting";

  viewer.ShowTools(true);
  PressAndRelease(surface, title("应收款"), title("应收款"));
  EXPECT_EQ(Names(*report), (std::vector<std::string>{"李四", "赵六", "张三", "王五"}));
  PressAndRelease(surface, title("应收款"), title("应收款"));
  EXPECT_EQ(Names(*report), (std::vector<std::string>{"王五", "张三", "赵六", "李四"}));
  EXPECT_EQ(viewer.findChild<QComboBox*>("排序")->currentText(), "应收款") << "the tools follow";
  EXPECT_TRUE(viewer.findChild<QCheckBox*>("降序")->isChecked());
  // The sort was descending on 应收款 just before, so this shows that the direction is reset and not
  // carried to the new column.
  PressAndRelease(surface, title("姓名"), title("姓名"));
  EXPECT_EQ(viewer.ViewOptions().sortColumn, "姓名");
  EXPECT_FALSE(viewer.ViewOptions().descending) << "another column starts ascending";

  // 姓名 comes from the left of 应收款, so it lands after it.
  PressAndRelease(surface, title("姓名"), title("应收款"));
  EXPECT_EQ(TitlesLeftToRight(viewer.Laid()), (std::vector<std::string>{"部门", "应收款", "姓名"}));
  PressAndRelease(surface, title("部门"), QPoint(2, 2));
  EXPECT_EQ(TitlesLeftToRight(viewer.Laid()), (std::vector<std::string>{"部门", "应收款", "姓名"}))
      << "dropped on no title: nothing moves";

  // Changing the box applies the limit at once, as the search text does, and cuts the four rows to
  // three.
  viewer.findChild<QSpinBox*>("显示行数")->setValue(3);
  EXPECT_EQ(viewer.RowCount(), 3);
  EXPECT_EQ(viewer.ViewOptions().rowLimit, 3);
  platform::forms::GrabWindow(&viewer, testsupport::OutputFolder("report") + "/viewer_tools.png");

  // Preview and printing show the rows and columns as the viewer does.
  QPointer<platform::ReportPreviewWindow> preview = viewer.OpenPreview();
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(TitlesLeftToRight(preview->Laid()), (std::vector<std::string>{"部门", "应收款", "姓名"}));
  // Opening the preview has not fetched the rows anew without the limit: the report still holds
  // three.
  EXPECT_EQ(report->Records().size(), 3u);
  preview->close();
  const std::string pdf = testsupport::OutputFolder("report") + "/viewer_print.pdf";
  {
    // The answer to the print dialog lasts as long as this object, so each one has its own block
    // and is gone before the next is made.
    testsupport::PrintDialogAnswer toPdf(pdf);
    EXPECT_TRUE(viewer.Print());
  }
  {
    testsupport::PrintDialogAnswer cancelling("", false);
    EXPECT_FALSE(viewer.Print()) << "a cancelled dialog prints nothing";
  }
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(pdf, bytes));
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

}  // namespace
