// The summary printout: padding to whole pages of two page columns, the
// signers padded to ten bytes, the header texts, the unit's page layout, and
// the layout itself built with a few postings and turned into a PDF.
#include "vouchers/summary_print.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "platform/report/report_api.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

using vouchers::SummaryPosting;

TEST(SummaryPrintPadding, FillsWholePagesOfTwoColumns) {
  struct Case {
    int postings, rows, blanks;
  };
  const Case cases[] = {
      {0, 29, 58},                              // an empty summary still prints one page
      {1, 29, 57},  {58, 29, 0}, {59, 29, 57},  // 59 postings take two pages: 116 rows
      {116, 29, 0}, {0, 19, 38}, {38, 19, 0},  {39, 19, 37},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vouchers::SummaryPaddingRows(c.postings, c.rows), c.blanks) << c.postings << " at " << c.rows;
  EXPECT_EQ(vouchers::SummaryRowsPerPage(1), 29);
  EXPECT_EQ(vouchers::SummaryRowsPerPage(2), 19);
}

TEST(SummaryPrintHeader, SignersArePaddedToTenBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "          "},
      {"张三", "张三      "},  // two characters are four bytes
      {"abc", "abc       "},
      {"欧阳小明子", "欧阳小明子"},      // ten bytes already
      {"长长长长长长", "长长长长长长"},  // longer names stay whole
  };
  for (const auto& [name, padded] : cases) EXPECT_EQ(vouchers::PadSignerName(name), padded) << name;
}

TEST(SummaryPrintHeader, ParametersFromTheBoxes) {
  const auto parameters =
      vouchers::SummaryHeaderParameters({"2024", "5", "1", "12", "3", {"张三", "李", "", "王五"}}, "演示单位");
  const std::vector<std::pair<std::string, std::string>> expected{
      {"时间", "2024 年 5 月"},
      {"核算单位", "核算单位：演示单位"},
      {"第号", "从第：  1  号到第 12 号"},
      {"号", "汇  3  号"},
      {"会计主管", "会计主管： 张三        出纳： 李        审核：           制单： 王五      "}};
  EXPECT_EQ(parameters, expected);
}

TEST(SummaryPrintLayout, SavedLayoutOrTheDefault) {
  testsupport::ScopedProgramFolder folder;
  const std::string ini = folder / "dycc.ini";
  const printing::LayoutFields defaults = vouchers::SummaryPageLayout(ini);
  EXPECT_EQ(defaults, (printing::LayoutFields{"20", "20", "15", "15", "8", "5", "0", "A4", "21.0", "29.7"}));
  platform::IniWrite(ini, "科目汇总表", "边距文本", "20,20,15");  // too short to use
  EXPECT_EQ(vouchers::SummaryPageLayout(ini), defaults);
  platform::IniWrite(ini, "科目汇总表", "边距文本", "27,9,12,18,8,5,1,自定义,24.1,14");
  const printing::LayoutFields saved = vouchers::SummaryPageLayout(ini);

  platform::report::Report report;
  vouchers::ApplySummaryPageLayout(report, saved);
  const platform::report::PrinterSettings& printer = report.Printer();
  EXPECT_DOUBLE_EQ(printer.leftMargin, 2.7);
  EXPECT_DOUBLE_EQ(printer.rightMargin, 0.9);
  EXPECT_DOUBLE_EQ(printer.topMargin, 1.2);
  EXPECT_DOUBLE_EQ(printer.bottomMargin, 1.8);
  EXPECT_EQ(printer.orientation, 2);
  EXPECT_EQ(printer.paperSize, platform::report::kPaperSizeCustom);
  EXPECT_DOUBLE_EQ(printer.paperWidth, 24.1);
  EXPECT_DOUBLE_EQ(printer.paperHeight, 14);
}

std::vector<SummaryPosting> Postings(int count) {
  std::vector<SummaryPosting> postings;
  for (int i = 0; i < count; ++i)
    postings.push_back({2024, 5, 30, 3, "1&12&3&28 &张三&&&", "科目" + std::to_string(i + 1),
                        core::Money::Cents(10000 + i), i % 3 == 0 ? core::Money::Cents(2550) : core::Money{}, "真"});
  return postings;
}

TEST(SummaryPrintReport, PadsInThePrintoutAndSumsEachPage) {
  vouchers::SummaryPrintout printout{{"2024", "5", "1", "12", "3", {"张三", "", "", "王五"}},
                                     "演示单位",
                                     vouchers::SummaryPageLayout(""),
                                     Postings(3)};
  printout.postings.push_back(SummaryPosting{});  // a blank row never prints as a posting
  std::string error;
  platform::report::ReportHandle report = vouchers::MakeSummaryReport([&] { return printout; }, &error);
  ASSERT_TRUE(report) << error;
  platform::report::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid)) << report->LastError();
  EXPECT_EQ(report->Records().size(), 58u);  // 3 postings and 55 blank rows
  EXPECT_EQ(report->RecordText(0, "总账科目"), "科目1");
  EXPECT_EQ(report->RecordText(3, "总账科目"), "");
  ASSERT_EQ(laid.forms.size(), 1u);
  EXPECT_EQ(reporttest::Text(laid, 0, "借方合计"), "300.03");
  EXPECT_EQ(reporttest::Text(laid, 0, "贷方合计"), "25.50");
  EXPECT_EQ(reporttest::Text(laid, 0, "时间"), "2024 年 5 月");
  EXPECT_EQ(reporttest::Text(laid, 0, "号"), "汇  3  号");
  EXPECT_EQ(reporttest::Texts(laid, 0, "贷方金额").at(1), "");  // zero prints empty

  reporttest::UseChineseFonts();
  const std::string out = testsupport::OutputFolder("vouchers");
  EXPECT_TRUE(platform::ReportExportPdf(*report, out + "/voucher_summary.pdf")) << report->LastError();

  // Across the page a page column holds 19 rows: 45 postings take two pages of 38.
  printout.layout[printing::kOrientation] = "1";
  printout.postings = Postings(45);
  ASSERT_TRUE(report->Generate(laid)) << report->LastError();
  EXPECT_EQ(report->RowsPerPage(), 19);
  EXPECT_EQ(report->Records().size(), 76u);
  EXPECT_EQ(laid.forms.size(), 2u);
  EXPECT_TRUE(platform::ReportExportPdf(*report, out + "/voucher_summary_landscape.pdf")) << report->LastError();
}

}  // namespace
