/*
 * Checks that a report layout is found by number and by exact file name, and that loading one
 * either fills the report or leaves it as it was. Both lookups have to return the address of the
 * catalogue entry itself, not an equal copy.
 */
#include "printing/report_templates.h"

#include <gtest/gtest.h>

#include <set>

namespace printing {
namespace {

TEST(ReportTemplates, EveryLayoutIsFoundByNumberAndByName) {
  std::set<std::string> files;
  for (const ReportTemplateEntry& e : ReportTemplates()) {
    EXPECT_EQ(FindReportTemplate(static_cast<int>(e.id)), &e);
    EXPECT_EQ(FindReportTemplate(std::string_view(e.file)), &e);
    // The insert fails on a file name already seen, so two layouts sharing a file are reported
    // here.
    EXPECT_TRUE(files.insert(e.file).second) << e.file;
  }
  EXPECT_EQ(FindReportTemplate(8)->title, std::string("差旅费报销单"));
  EXPECT_EQ(FindReportTemplate(0), nullptr);
  EXPECT_EQ(FindReportTemplate(21), nullptr);
  EXPECT_EQ(FindReportTemplate(std::string_view("")), nullptr);
  EXPECT_EQ(FindReportTemplate(std::string_view("Travel_Claim")), nullptr);
}

TEST(ReportTemplates, ShippedLayoutLoadsAndAMissingOneLeavesTheReportAlone) {
  platform::report::Report report;
  ASSERT_TRUE(LoadReportTemplate(report, ReportTemplate::TravelClaim)) << report.LastError();
  EXPECT_EQ(report.Model().name, "差旅费报销单");
  // A number that names no layout: false, the loaded layout stays, and why.
  EXPECT_FALSE(LoadReportTemplate(report, static_cast<ReportTemplate>(99)));
  EXPECT_EQ(report.Model().name, "差旅费报销单");
  EXPECT_FALSE(report.LastError().empty());
}

}  // namespace
}  // namespace printing
