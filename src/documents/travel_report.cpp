/*
 * Connects a claim to its print layout. SetUpTravelReport loads the layout and binds two
 * callbacks, one filling the header parameters and one adding a record per leg. They call the
 * source when they run, so each generation reads the claim as it then stands.
 */
#include "documents/travel_report.h"

#include "platform/text/number_text.h"
#include "printing/report_templates.h"

namespace documents {

namespace {

// The record fields in grid column order.
constexpr const char* kFields[kClaimColumns] = {"月",   "日",   "起",   "止",    "飞机",  "住宿",  "杂费",
                                                "天数", "标准", "金额", "天 数", "标 准", "金 额", "小 计"};

}  // namespace

std::vector<std::pair<std::string, std::string>> TravelReportParameters(const TravelHeader& h) {
  // Names are paired by position, so this relies on the order of TravelHeaderFields and on at
  // least 16 fields: the departure year is f[5], ahead of the department at f[6].
  const std::vector<std::string> f = TravelHeaderFields(h);
  return {{"年", f[0]},      {"月", f[1]},    {"日", f[2]},    {"姓名", f[3]}, {"职务", f[4]},  {"起年", f[5]},
          {"部门", f[6]},    {"起月", f[7]},  {"起日", f[8]},  {"到年", f[9]}, {"到月", f[10]}, {"到日", f[11]},
          {"附件数", f[12]}, {"事由", f[13]}, {"预支", f[14]}, {"天数", f[15]}};
}

bool SetUpTravelReport(platform::ReportHandle& report, TravelReportSource source) {
  platform::ReportCreate(report);
  platform::Report& r = *report;
  // On failure the report object already exists, so the caller can ask it for the error.
  if (!printing::LoadReportTemplate(r, printing::ReportTemplate::TravelClaim)) return false;
  platform::ReportTitle(r, "Tavrin软件表格打印");
  // The callbacks hold a plain reference to the report and must not outlive it; the source
  // functions are copied in.
  platform::ReportBindEvents(r, {[&r, header = source.header] {
                                   for (const auto& [name, value] : TravelReportParameters(header()))
                                     platform::ReportParameterValue(r, name, value);
                                 },
                                 [&r, legs = source.legs] {
                                   for (const std::vector<std::string>& leg : legs()) {
                                     platform::ReportAppendRecord(r);
                                     // A short leg leaves its last fields unset and extra cells
                                     // are ignored. The space in "天 数" keeps the second
                                     // allowance's field apart from "天数".
                                     for (int c = 0; c < kClaimColumns && c < static_cast<int>(leg.size()); ++c)
                                       platform::ReportFieldValue(r, kFields[c], leg[c]);
                                     platform::ReportPostRecord(r);
                                   }
                                 }});
  return true;
}

}  // namespace documents
