// The claim printout: the header fields paired with the layout's parameters,
// the legs as records, 6 legs to a form, the totals and 应退（补） after the last.
#include "documents/travel_report.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using documents::TravelHeader;

// The advance comes in as text and goes through ReadClaimAmount, so a case can pass "" for a claim
// without one.
TravelHeader Header(const std::string& advance) {
  TravelHeader h;
  h.claimDate = platform::MakeDateTime(2024, 3, 12);
  h.name = "张三";
  h.post = "会计";
  h.department = "财务部";
  h.departure = platform::MakeDateTime(2024, 3, 5);
  h.returned = platform::MakeDateTime(2024, 3, 9);
  h.attachments = 2;
  h.purpose = "验收,培训";  // a "," shifts nothing
  h.advance = documents::ReadClaimAmount(advance);
  h.days = 4;
  return h;
}

TEST(TravelReport, EveryParameterTakesItsOwnField) {
  // Gathered into a map, so the order of the pairs doesn't count, while a missing name, an extra
  // one or a value under the wrong name breaks the comparison.
  const auto pairs = documents::TravelReportParameters(Header("500"));
  const std::map<std::string, std::string> parameters(pairs.begin(), pairs.end());
  EXPECT_EQ(parameters, (std::map<std::string, std::string>{{"年", "2024"},
                                                            {"月", "3"},
                                                            {"日", "12"},
                                                            {"姓名", "张三"},
                                                            {"职务", "会计"},
                                                            {"起年", "2024"},
                                                            {"部门", "财务部"},
                                                            {"附件数", "2"},
                                                            {"起月", "3"},
                                                            {"起日", "5"},
                                                            {"到年", "2024"},
                                                            {"到月", "3"},
                                                            {"到日", "9"},
                                                            {"事由", "验收,培训"},
                                                            {"预支", "500"},
                                                            {"天数", "4"}}));
}

// Text of the first item of that name on the form. A form without the item gives "" just like a
// blank item, so the check on the first form below accepts either.
std::string ItemText(const platform::report::LaidReport& laid, int form, const std::string& name) {
  const auto items = laid.ItemsNamed(form, name);
  return items.empty() ? std::string() : items.front()->text;
}

TEST(TravelReport, LegsFillFormsOfSixAndTheTotalsFollowTheLast) {
  struct Case {
    int legs;
    const char* advance;
    int forms;
    const char* total;
    const char* refund;
  };
  // Every leg costs 38.75.
  for (const Case& c : {Case{8, "500", 2, "￥310.00", "190.00"}, Case{8, "100", 2, "￥310.00", "-210.00"},
                        Case{0, "", 1, "￥0.00", "0.00"}}) {
    SCOPED_TRACE(c.legs);
    core::TextTable legs;
    // One leg adds up as 20.50 + 10 + 1 × 8.25 = 38.75; the empty cells count as nothing.
    for (int i = 0; i < c.legs; ++i)
      legs.push_back({"3", "5", "北京", "上海", "20.50", "10", "", "1", "8.25", "8.25", "", "", "", "38.75"});
    platform::ReportHandle report;
    // Both callbacks capture by reference, so the legs and the case must outlive the report;
    // declaring legs before report keeps that order.
    ASSERT_TRUE(documents::SetUpTravelReport(report, {[&] { return Header(c.advance); }, [&] { return legs; }}));
    platform::report::LaidReport laid;
    ASSERT_TRUE(report->Generate(laid)) << report->LastError();
    // Has to stop the test on a mismatch, since the checks below take the first and last form.
    ASSERT_EQ(static_cast<int>(laid.forms.size()), c.forms);
    EXPECT_EQ(laid.forms.front().dataRows, std::min(c.legs, 6));
    // The last form is filled up with blank rows: 2 + 4 for eight legs, 0 + 6 for none.
    EXPECT_EQ(laid.forms.back().dataRows + laid.forms.back().blankRows, 6);
    EXPECT_EQ(ItemText(laid, c.forms - 1, "SummaryBox2"), c.total);
    EXPECT_EQ(ItemText(laid, c.forms - 1, "应退补"), c.refund);
    EXPECT_EQ(ItemText(laid, 0, "事由"), "验收,培训");
    EXPECT_NE(ItemText(laid, 0, "出差日期").find("自2024年3月5日起至2024年3月9日"), std::string::npos);
    if (c.forms > 1) {
      EXPECT_EQ(ItemText(laid, 0, "SummaryBox2"), "");
    }
  }
}

}  // namespace
