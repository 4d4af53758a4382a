// The report object: parameters, records, events and generation.
#include "platform/report/report.h"

#include <gtest/gtest.h>

#include "platform/report/report_api.h"
#include "platform/report/report_hooks.h"
#include "report_fixtures.h"

namespace {

// Declaration order matters to the tests below: 名称 is field 1 and 金额 field 2, and posted records
// keep their values in that order. The amount's format affects printing only.
const char kList[] = R"(Report 清单
  Parameter 单位
  Field 名称
  Field 金额
    Type = Float
    Format = #,##0.00;;#
  DetailGrid
    Column 名称
    Column 金额
  ReportHeader
    Height = 1
    StaticBox 账名
      Text = 原名
)";

TEST(ReportRecords, MissingNamesAndOutOfOrderCallsAreFalseNotCrashes) {
  auto report = reporttest::FromText(kList);
  EXPECT_FALSE(platform::ReportParameterValue(*report, "没有", "x"));
  EXPECT_TRUE(platform::ReportParameterValue(*report, "单位", "一厂"));

  // Values go into a record that has been appended but not yet posted; without one, both setting a
  // field and posting return false.
  EXPECT_FALSE(platform::ReportFieldValue(*report, "名称", "x"));  // nothing appended yet
  EXPECT_FALSE(platform::ReportPostRecord(*report));
  ASSERT_TRUE(platform::ReportAppendRecord(*report));
  EXPECT_FALSE(platform::ReportFieldValue(*report, "没有", "x"));
  // Field numbers start at 1, so with two fields both 0 and 3 are out of range and 2 is the
  // amount.
  EXPECT_FALSE(platform::ReportFieldValue(*report, 0, "x"));
  EXPECT_FALSE(platform::ReportFieldValue(*report, 3, "x"));
  EXPECT_TRUE(platform::ReportFieldValue(*report, 2, "12.5"));
  EXPECT_TRUE(platform::ReportFieldValue(*report, "名称", "纸"));
  EXPECT_TRUE(platform::ReportPostRecord(*report));
  ASSERT_EQ(report->Records().size(), 1u);
  // The amount was set first but stands second, and it is stored as the text given, 12.5, without
  // the field's format.
  EXPECT_EQ(report->Records()[0], (std::vector<std::string>{"纸", "12.5"}));

  EXPECT_FALSE(report->SetBoxText("没有", "x"));
  EXPECT_TRUE(report->SetBoxText("账名", "现金日记账"));
  EXPECT_EQ(platform::report::FindBox(report->Model(), "账名")->text, "现金日记账");
}

TEST(ReportGeneration, RaisesInitialiseThenFetchOnEveryGeneration) {
  auto report = reporttest::FromText(kList);
  std::vector<std::string> calls;
  int generation = 0;
  // The initialise handler raises the counter and the fetch handler appends that many records: one
  // in the first generation, two in the second. Records left over from the first would make three.
  platform::ReportBindEvents(*report, {[&] {
                                         calls.push_back("init");
                                         report->SetParameter("单位", "第" + std::to_string(++generation) + "次");
                                       },
                                       [&] {
                                         calls.push_back("fetch");
                                         for (int i = 0; i < generation; ++i) {
                                           report->AppendRecord();
                                           report->SetFieldValue("金额", "1");
                                           report->PostRecord();
                                         }
                                       }});
  platform::report::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "fetch", "init", "fetch"}));
  // Each generation starts from an empty record set.
  EXPECT_EQ(report->Records().size(), 2u);
  // The same laid report was passed to both generations; its row count must be the second one's,
  // not a sum.
  EXPECT_EQ(laid.forms.at(0).dataRows, 2);
}

TEST(ReportGeneration, AHandlerThatRegeneratesTheSameReportIsRefused) {
  auto report = reporttest::FromText(kList);
  // Starts true, so that only a refused inner call can turn it false. The refusal must not spoil
  // the outer generation, which still returns true.
  bool nested = true;
  platform::ReportBindEvents(*report, {[&] {
                                         platform::report::LaidReport inner;
                                         nested = report->Generate(inner);
                                       },
                                       nullptr});
  platform::report::LaidReport laid;
  EXPECT_TRUE(report->Generate(laid));
  EXPECT_FALSE(nested);
}

TEST(ReportGeneration, AnInitialiseHandlerMayLoadAnotherTemplate) {
  auto report = reporttest::FromText(kList);
  // The bound handlers outlive the template they were bound under. Field 甲 exists only in the new
  // template, so setting it during the fetch shows that the records already follow the new field
  // list.
  platform::ReportBindEvents(*report,
                             {[&] { ASSERT_TRUE(platform::LoadReportTemplate(*report, "Report 其他\n  Field 甲\n")); },
                              [&] {
                                report->AppendRecord();
                                EXPECT_TRUE(report->SetFieldValue("甲", "1"));
                                report->PostRecord();
                              }});
  platform::report::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_EQ(report->Model().name, "其他");
  EXPECT_EQ(report->Records().size(), 1u);
}

// Hooks registered by a module: they run around the program's events in a
// fixed order, and may add records after the fetch.
class TracingHooks : public platform::report::ReportHooks {
 public:
  // The list is borrowed, not owned, so it must outlive these hooks.
  explicit TracingHooks(std::vector<std::string>* calls) : calls_(calls) {}
  void Initialize(platform::report::Report&) override { calls_->push_back("hooks.init"); }
  void RecordsFetched(platform::report::Report& report) override {
    calls_->push_back("hooks.fetched");
    // Goes by the count after the program's own fetch: one record gets two blank ones, three get
    // none, and an empty set stays empty because 0 divides evenly. A record posted with no field
    // set is accepted as blank.
    while (report.Records().size() % 3 != 0) {  // fill the last form with blank records
      report.AppendRecord();
      report.PostRecord();
    }
  }
  void Record(platform::report::Report&, int record) override { calls_->push_back("record " + std::to_string(record)); }
  void GroupEnd(platform::report::Report&, const platform::report::Group&,
                const platform::report::GroupTotals& totals) override {
    calls_->push_back("group end " + std::to_string(totals.firstRecord) + "-" + std::to_string(totals.lastRecord));
  }

 private:
  std::vector<std::string>* calls_;
};

TEST(ReportGeneration, HooksRunAroundTheEventsInOrder) {
  std::vector<std::string> calls;
  // Must come before the template is loaded, since the parser refuses hooks whose name is not
  // registered.
  platform::report::RegisterReportHooks("tracing", [&] { return std::make_unique<TracingHooks>(&calls); });
  // The two-space indent makes this line a setting of the Report section, although it follows a
  // box nested deeper.
  auto report = reporttest::FromText(std::string(kList) + "  Hooks = tracing\n");
  platform::ReportBindEvents(*report, {[&] { calls.push_back("init"); },
                                       [&] {
                                         calls.push_back("fetch");
                                         report->AppendRecord();
                                         report->PostRecord();
                                       }});
  report->Model().detail.groups.emplace_back();  // one group over the whole report
  platform::report::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  // The hooks' initialise precedes the program's, but their turn after the fetch comes once the
  // program has finished. The two blank records are therefore visited like the fetched one, and
  // the group's totals run from 0 to 2, counted from zero and including both ends.
  EXPECT_EQ(calls, (std::vector<std::string>{"hooks.init", "init", "fetch", "hooks.fetched", "record 0", "record 1",
                                             "record 2", "group end 0-2"}));
  EXPECT_EQ(report->Records().size(), 3u);
}

TEST(ReportApi, PrinterSettingsAndRowsPerPageReadAndWrite) {
  platform::ReportHandle report;
  platform::ReportCreate(report);
  ASSERT_TRUE(report);
  platform::ReportTitle(*report, "Tavrin软件表格打印");
  EXPECT_EQ(report->Title(), "Tavrin软件表格打印");
  // Taken as a reference: the assignments below change the report's own settings, which the second
  // call then reads back.
  auto& printer = platform::ReportPrinterSettings(*report);
  printer.leftMargin = 2.7;
  printer.orientation = platform::report::kOrientationLandscape;
  EXPECT_DOUBLE_EQ(platform::ReportPrinterSettings(*report).leftMargin, 2.7);
  platform::ReportRowsPerPage(*report, 29);
  EXPECT_EQ(platform::ReportRowsPerPage(*report), 29);

  // A second handle to the same report. Creating through it must replace only what this handle
  // holds.
  platform::ReportHandle again = report;
  platform::ReportCreate(again);  // a new, empty object; the old one lives on where it is held
  EXPECT_NE(again, report);
  // The 29 rows set above stay with the first report; 0 is what a new one starts with.
  EXPECT_EQ(platform::ReportRowsPerPage(*again), 0);
}

}  // namespace
