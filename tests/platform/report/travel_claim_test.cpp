// The travel claim form: the template under resources/reports filled the way
// the claim window fills it, laid out, and written to PDF and PNG.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <cstdlib>

#include "platform/fs/file_io.h"
#include "platform/report/report_api.h"
#include "platform/report/report_painter.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

using platform::report::LaidReport;

// The parameter names in the order the claim window sets them.
const char* const kParameterNames[] = {"年",   "月",   "日",   "姓名", "职务", "起年", "部门", "附件数",
                                       "起月", "起日", "到年", "到月", "到日", "事由", "预支", "天数"};
// Each row's texts are matched to these names by position. 天数 and 天 数 (with a space) are separate
// fields, and so are 标准 and 标 准, 金额 and 金 额, so the spaces inside the names matter.
const char* const kFieldNames[] = {"月",   "日",   "起",   "止",    "飞机",  "住宿",  "杂费",
                                   "天数", "标准", "金额", "天 数", "标 准", "金 额", "小 计"};

// Texts are paired with the name arrays by index alone. TravelReport loops over the sizes it finds
// here, so a list longer than its name array would index past the array's end.
struct Claim {
  std::vector<std::string> header;             // 16 texts, in kParameterNames order
  std::vector<std::vector<std::string>> rows;  // 14 texts each
};

// The advance is a parameter because the tests check the balance against different advances. Eight
// rows are more than the six one form holds, which forces a second form.
Claim EightLegClaim(const std::string& advance) {
  Claim c;
  c.header = {"2024", "3", "12",   "张三", "会计", "2024",     "财务部", "2",
              "3",    "5", "2024", "3",    "9",    "参加培训", advance,  "5"};
  // Two legs share a day: i / 2 gives days 5, 5, 6, 6, 7, 7, 8, 8. The first leg alone has a 标准 of
  // "0", for the check on how a zero prints.
  for (int i = 0; i < 8; ++i) {
    // Every leg costs 38.75, so the claim totals 310.00.
    c.rows.push_back({"3", std::to_string(5 + i / 2), "北京", "上海", "20.50", "10", "", "1", i == 0 ? "0" : "8.25",
                      "8.25", "", "", "", "38.75"});
  }
  return c;
}

// The event handlers keep a reference to the claim and read it when the report is generated, not
// here. The claim must therefore be a named object that outlives the last Generate call; a
// temporary would dangle.
platform::ReportHandle TravelReport(const Claim& claim) {
  platform::ReportHandle report;
  platform::ReportCreate(report);
  // The template as the program carries it, the same text as the source file.
  std::string bytes, source;
  // EXPECT is used in this helper because the ASSERT macros return without a value and compile
  // only in functions returning void.
  EXPECT_TRUE(platform::EmbeddedReportTemplate("travel_claim", bytes));
  EXPECT_TRUE(platform::ReadFileBytes(reporttest::TravelClaimTemplatePath(), source));
  // A byte comparison, so even a changed line ending between the carried template and its source
  // file fails here.
  EXPECT_EQ(bytes, source);
  EXPECT_TRUE(platform::LoadReportTemplate(*report, bytes)) << report->LastError();
  platform::ReportTitle(*report, "Tavrin软件表格打印");
  platform::Report* r = report.get();
  platform::ReportBindEvents(*report,
                             {[r, &claim] {
                                for (size_t i = 0; i < claim.header.size(); ++i)
                                  EXPECT_TRUE(platform::ReportParameterValue(*r, kParameterNames[i], claim.header[i]));
                              },
                              [r, &claim] {
                                for (const auto& row : claim.rows) {
                                  // A record is opened by the append, filled field by field and
                                  // closed by the post, so the three calls must stay in this order
                                  // for each row.
                                  platform::ReportAppendRecord(*r);
                                  for (size_t k = 0; k < row.size(); ++k)
                                    EXPECT_TRUE(platform::ReportFieldValue(*r, kFieldNames[k], row[k]));
                                  platform::ReportPostRecord(*r);
                                }
                              }});
  return report;
}

TEST(ReportTravelClaim, EightLegsRunOverTwoFormsOfSixRowsOnOneSheet) {
  const Claim claim = EightLegClaim("500");
  auto report = TravelReport(claim);
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));

  // An ASSERT, because the checks below index forms[0] and forms[1].
  ASSERT_EQ(laid.forms.size(), 2u);
  EXPECT_EQ(laid.sheet.formsPerSheet, 3);
  // Up to three forms share a sheet, so two forms still need one sheet.
  EXPECT_EQ(laid.SheetCount(), 1);
  EXPECT_EQ(laid.forms[0].dataRows, 6);
  EXPECT_EQ(laid.forms[0].blankRows, 0);
  EXPECT_EQ(laid.forms[1].dataRows, 2);
  // Eight rows split as 6 + 2, and the last form is filled up to six with 4 blank rows.
  EXPECT_EQ(laid.forms[1].blankRows, 4);
  EXPECT_EQ(reporttest::Text(laid, 0, "页码"), "1/2");
  EXPECT_EQ(reporttest::Text(laid, 1, "页码"), "2/2");

  // The header repeats on every form; the totals follow the last row only.
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(reporttest::Text(laid, f, "标题"), "差旅费报销单");
    EXPECT_EQ(reporttest::Text(laid, f, "部门"), "财务部");
    EXPECT_EQ(reporttest::Text(laid, f, "填报日期"), "2024年3月12日填");
    EXPECT_EQ(reporttest::Text(laid, f, "出差日期"), "出差起止日期 自2024年3月5日起至2024年3月9日起止 共5天 附件2张");
  }
  EXPECT_TRUE(laid.ItemsNamed(0, "SummaryBox1").empty());
  EXPECT_EQ(reporttest::Text(laid, 1, "SummaryBox1"), "叁佰壹拾元整");
  EXPECT_EQ(reporttest::Text(laid, 1, "SummaryBox2"), "￥310.00");
  EXPECT_EQ(reporttest::Text(laid, 1, "预支"), "500.00");
  // The advance less the total: 500.00 - 310.00 = 190.00.
  EXPECT_EQ(reporttest::Text(laid, 1, "应退补"), "190.00");

  // Field formats: a zero 标准 prints empty, amounts with two places, days whole.
  EXPECT_EQ(reporttest::Texts(laid, 0, "标准").at(0), "");
  EXPECT_EQ(reporttest::Texts(laid, 0, "标准").at(1), "8.25");
  EXPECT_EQ(reporttest::Texts(laid, 0, "小 计").at(0), "38.75");
  EXPECT_EQ(reporttest::Texts(laid, 0, "天数").at(0), "1");
  // Blank rows yield items too, with empty texts, so the list has six entries and not two.
  EXPECT_EQ(reporttest::Texts(laid, 1, "小 计"), (std::vector<std::string>{"38.75", "38.75", "", "", "", ""}));
}

TEST(ReportTravelClaim, OnlyCarriedTemplatesAreFound) {
  std::string text;
  EXPECT_FALSE(platform::EmbeddedReportTemplate("no_such_form", text));
  EXPECT_FALSE(platform::EmbeddedReportTemplate("", text));
}

// The same eight legs against a smaller advance: 300.00 - 310.00 gives -10.00, so the sign shows
// which side owes.
TEST(ReportTravelClaim, ATotalAboveTheAdvanceOwesTheDifference) {
  const Claim claim = EightLegClaim("300");
  auto report = TravelReport(claim);
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_EQ(reporttest::Text(laid, 1, "应退补"), "-10.00");
}

TEST(ReportTravelClaim, AnEmptyClaimShowsOneFormOfSixBlankRows) {
  Claim claim = EightLegClaim("");
  // The rows go before Generate runs the fetch handler, which then appends nothing. The header
  // texts stay, so the form still has its parameters.
  claim.rows.clear();
  auto report = TravelReport(claim);
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  ASSERT_EQ(laid.forms.size(), 1u);
  EXPECT_EQ(laid.forms[0].blankRows, 6);
  EXPECT_EQ(reporttest::Text(laid, 0, "页码"), "1/1");
  // The sum over no records is written out as zero, not left empty.
  EXPECT_EQ(reporttest::Text(laid, 0, "SummaryBox1"), "零元整");
}

TEST(ReportTravelClaim, PrintsToPdfAndPngForAPersonToLookAt) {
  reporttest::UseChineseFonts();
  const Claim claim = EightLegClaim("500");
  auto report = TravelReport(claim);
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));

  const std::string folder = testsupport::OutputFolder("report");
  const std::string pdf = folder + "/travel_claim.pdf";
  std::string error;
  ASSERT_TRUE(platform::report::WriteReportPdf(laid, pdf, error)) << error;
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF-"));

  const QImage sheet = platform::report::RenderSheet(laid, 0, 100);
  // 210 mm / 25.4 * 100 is 826.8, rounded to 827 pixels.
  EXPECT_EQ(sheet.width(), 827);  // A4 at 100 dpi
  EXPECT_TRUE(sheet.save(QString::fromStdString(folder + "/travel_claim_render.png")));

  // The PDF as a person sees it, when poppler's converter is installed.
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
    // The converter appends a page number to the name it is given, so its pictures do not
    // overwrite travel_claim_render.png.
    const std::string command = "pdftoppm -png -r 70 '" + pdf + "' '" + folder + "/travel_claim'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

}  // namespace
