/*
 * Checks that template text becomes a report model, and that faulty text is refused with a message
 * naming the line. One sample template is parsed as written, then with changed line ends and
 * encoding; a table of small broken templates covers the errors. The last tests go through the
 * report object, where a failed load must leave the current template and parameter values in place
 * and a file's name joins the message.
 */
#include "platform/report/template_parser.h"

#include <gtest/gtest.h>

#include "platform/fs/file_io.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

using platform::report::BoxKind;
using platform::report::ReportModel;

// Nesting is expressed by indentation alone. A # starts a comment at the head of a line but
// belongs to the value in #EEF2FF and [#...#]. As this is a raw string, the \n in the column title
// reaches the parser as two characters.
const char kSmall[] = R"(# a comment
Report 小表
  Title = 小表
  Font = 宋体, 9
  Printer
    LeftMargin = 1.5
    Orientation = Landscape
    PaperSize = 256
    PaperWidth = 24.1
    PaperHeight = 14
  Parameter 单位
  Parameter 金额
    Type = Float
    Format = 0.00
  Field 名称
  Field 数量
    Type = Integer
  ReportHeader
    Height = 1
    RepeatOnPage = true
    StaticBox 标题
      Text = "  两端有空格  "
      Font = 黑体, 18, Bold
      Align = TopCenter
  DetailGrid
    RowsPerPage = 20
    LineColor = 16750848
    Column 名称
      Title = "名\n称"
    Column 数量
      Width = 1.5
      ContentAlign = 36
      ContentBackground = 16119285
      TitleBackground = #EEF2FF
  Boxes
    MemoBox 页码
      Text = [#SystemVar(PageNumber)#]
)";

TEST(ReportTemplateParser, ReadsSectionsSettingsAndBoxes) {
  ReportModel model;
  std::string error;
  ASSERT_TRUE(platform::report::ParseReportTemplate(kSmall, model, error)) << error;
  EXPECT_EQ(model.name, "小表");
  EXPECT_EQ(model.font.size, 9);
  EXPECT_DOUBLE_EQ(model.printer.leftMargin, 1.5);
  // Names such as Landscape and TopCenter are stored as numbers, the form in which ContentAlign is
  // given directly further down.
  EXPECT_EQ(model.printer.orientation, 2);
  EXPECT_EQ(model.printer.paperSize, 256);
  EXPECT_DOUBLE_EQ(model.printer.paperWidth, 24.1);
  ASSERT_EQ(model.parameters.size(), 2u);
  EXPECT_EQ(model.parameters[1].type, platform::report::ValueType::Float);
  ASSERT_EQ(model.fields.size(), 2u);
  EXPECT_EQ(model.fields[1].type, platform::report::ValueType::Integer);
  ASSERT_EQ(model.reportHeaders.size(), 1u);
  const auto& title = model.reportHeaders[0].boxes.at(0);
  // The quotes are what keep the blanks at both ends; they are not part of the text themselves.
  EXPECT_EQ(title.text, "  两端有空格  ");
  ASSERT_TRUE(title.font.has_value());
  EXPECT_EQ(title.font->family, "黑体");
  EXPECT_TRUE(title.font->bold);
  EXPECT_EQ(title.align, 18);
  EXPECT_EQ(model.detail.rowsPerPage, 20);
  ASSERT_EQ(model.detail.columns.size(), 2u);
  // The parser has turned the written \n into a real line break.
  EXPECT_EQ(model.detail.columns[0].title, "名\n称");
  // The template names no data field for this column, so it takes the field with the column's own
  // name.
  EXPECT_EQ(model.detail.columns[0].dataField, "名称");
  EXPECT_EQ(model.detail.columns[1].contentAlign, 36);
  // Colours as #RRGGBB, or as the number 0x00BBGGRR that callers pass.
  EXPECT_EQ(model.detail.columns[1].titleBackground, 0xFFEEF2FFu);
  // 16119285 is 0x00F5F5F5, which reads alike in either byte order, so only the line colour proves
  // the swap: 16750848 is 0x00FF9900, with blue FF, green 99 and red 00, and becomes 0xFF0099FF.
  // The leading FF is added as full opacity.
  EXPECT_EQ(model.detail.columns[1].contentBackground, 0xFFF5F5F5u);
  EXPECT_EQ(model.detail.lineColor, 0xFF0099FFu);  // the sky blue of voucher forms, 0x00FF9900
  ASSERT_EQ(model.freeBoxes.size(), 1u);
  EXPECT_EQ(model.freeBoxes[0].kind, BoxKind::Memo);
}

TEST(ReportTemplateParser, AcceptsByteOrderMarkCrLfAndGbk) {
  std::string crlf;
  // Puts a carriage return before every line feed. One left at a line's end would become part of
  // names and values and make numbers unreadable.
  for (char c : std::string(kSmall)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ReportModel model;
  std::string error;
  EXPECT_TRUE(platform::report::ParseReportTemplate("\xEF\xBB\xBF" + crlf, model, error)) << error;
  std::string gbk;
  // The sample must be convertible to GBK in full, or the parse below would test nothing.
  ASSERT_TRUE(platform::Utf8ToGbk(kSmall, gbk));
  ASSERT_TRUE(platform::report::ParseReportTemplate(gbk, model, error)) << error;
  EXPECT_EQ(model.name, "小表");
}

TEST(ReportTemplateParser, RejectsMalformedTemplatesNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: empty template"},
      {"Report\n  Bogus = 1\n", "line 2: unknown setting \"Bogus\" in Report"},
      {"Report\n\tTitle = x\n", "line 2: tab in indentation"},
      {"Title = x\n", "line 1: setting outside any section"},
      {"Table x\n", "line 1: expected \"Report\""},
      {"Report\nReport\n", "line 2: more than one top-level section"},
      {"Report\n  Widget\n", "line 2: unknown section \"Widget\""},
      {"Report\n  Printer\n    LeftMargin = wide\n", "line 3: \"LeftMargin\" needs a number"},
      {"Report\n  Printer\n    PageDivideCount = 0\n", "line 3: \"PageDivideCount\" must be from 1 to 20"},
      {"Report\n  DetailGrid\n    RowsPerPage = 1e12\n", "line 3: \"RowsPerPage\" must be from 0 to 10000"},
      {"Report\n  Field 月\n  Field 月\n", "line 3: field \"月\" declared twice"},
      {"Report\n  Field 月\n    Type = Money\n", "line 3: unknown type \"Money\""},
      {"Report\n  Field 月\n  DetailGrid\n    Column 月\n    Column 月\n", "line 5: column \"月\" declared twice"},
      {"Report\n  DetailGrid\n    Column 金额\n", "line 3: field \"金额\" of column \"金额\" is not declared"},
      {"Report\n  ReportFooter\n    SummaryBox 合计\n      Field = 金额\n", "line 4: field \"金额\" is not declared"},
      {"Report\n  ReportFooter\n    SummaryBox 合计\n", "line 3: SummaryBox needs a declared Field"},
      {"Report\n  ReportFooter\n    ParameterBox\n      Parameter = 年\n", "line 4: parameter \"年\" is not declared"},
      {"Report\n  Field 明1\n  DetailGrid\n    Column 明1\n      TitleParameter = 明细1\n",
       "line 5: parameter \"明细1\" is not declared"},
      {"Report\n  ReportFooter\n    StaticBox\n      Align = Sideways\n", "line 4: unknown alignment \"Sideways\""},
      {"Report\n  ReportFooter\n    StaticBox\n      Text = \"open\n", "line 4: unclosed quote"},
      {"Report\n  Field 月\n  DetailGrid\n    Column 月\n    TitleGroup 期\n      Columns = 月, 日\n",
       "line 6: column \"日\" is not declared"},
      {"Report\n  Hooks = 没有\n", "line 2: unknown hooks \"没有\""},
      {"Report\n  Field 月\n    Type = Text\n    StaticBox\n", "line 4: unexpected section \"StaticBox\" in Field"},
      {"Report x\xff\xfe\x80\n", "neither UTF-8 nor GBK"},
      // Numbers out of range are refused before any conversion.
      {"Report\n  Printer\n    LeftMargin = 1e308\n", "line 3: \"LeftMargin\" must be from -1000 to 1000"},
      {"Report\n  Printer\n    PaperWidth = -5\n", "line 3: \"PaperWidth\" must be from 0 to 1000"},
      {"Report\n  Printer\n    PaperSize = 99999999999999999999\n", "line 3: \"PaperSize\" must be from 0 to 1000"},
      {"Report\n  Printer\n    TopMargin = inf\n", "line 3: \"TopMargin\" needs a number"},
      {"Report\n  Font = 宋体, 1e300\n", "line 2: unknown font part \"1e300\""},
      {"Report\n  ReportFooter\n    StaticBox\n      Align = 1e300\n", "line 4: unknown alignment \"1e300\""},
      {"Report\n  ReportFooter\n    StaticBox\n      Align = 4294967330\n", "line 4: unknown alignment"},
      {"Report\n  ReportFooter\n    StaticBox\n      Dock = -1e300\n", "line 4: unknown dock"},
      {"Report\n  ReportFooter\n    StaticBox\n      Background = #-12345\n", "line 4: unknown colour"},
      {"Report\n  ReportFooter\n    StaticBox\n      Background = 16777216\n", "line 4: unknown colour"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so neither a model nor a message from the case before can influence the
    // result.
    ReportModel model;
    std::string error;
    EXPECT_FALSE(platform::report::ParseReportTemplate(c.text, model, error)) << c.text;
    // Looks for the expected words anywhere in the message, which lets some cases give only its
    // beginning.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got \"" << error << "\" for:\n" << c.text;
  }
}

TEST(ReportTemplateLoad, AFailedLoadLeavesTheReportAsItWas) {
  auto report = reporttest::FromText(kSmall);
  // A value set at run time, not in the template, so a reload of the old template alone could not
  // bring it back.
  ASSERT_TRUE(report->SetParameter("单位", "一厂"));
  EXPECT_FALSE(report->LoadFromText("Report\n  Nonsense\n"));
  // The report keeps its old content, but the reason for the failure must still be available to
  // the caller.
  EXPECT_NE(report->LastError().find("line 2"), std::string::npos);
  EXPECT_EQ(report->Model().name, "小表");
  EXPECT_EQ(report->ParameterText("单位"), "一厂");
}

TEST(ReportTemplateLoad, FromFileReportsAMissingFile) {
  testsupport::ScopedProgramFolder folder;
  platform::report::Report report;
  // A file that cannot be read and one that cannot be parsed fail alike; the message tells them
  // apart, and for the second it gives both the file's name and the faulty line.
  EXPECT_FALSE(report.LoadFromFile(folder / "none.rpt"));
  EXPECT_NE(report.LastError().find("none.rpt"), std::string::npos);
  ASSERT_TRUE(platform::WriteFileBytes(folder / "bad.rpt", "Report\n  Oops\n"));
  EXPECT_FALSE(report.LoadFromFile(folder / "bad.rpt"));
  EXPECT_NE(report.LastError().find("“bad.rpt”不能使用：line 2"), std::string::npos) << report.LastError();
  // Loaded into the same report object after two failures, which must not stand in the way of a
  // good template.
  EXPECT_TRUE(report.LoadFromFile(reporttest::TravelClaimTemplatePath())) << report.LastError();
}

}  // namespace
