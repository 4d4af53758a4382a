#pragma once
// The claim printed as "差旅费报销单": the header fields become the report's
// parameters, every leg of the grid one record of 14 fields; the layout adds
// the totals in words and figures and 应退（补）, the advance less the total.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/text_table.h"
#include "documents/travel_claim.h"
#include "platform/report/report_api.h"

namespace documents {

// The report's parameters by name ("年", "姓名", "预支", ...), each from its own
// header field, so that a text holding "," shifts nothing.
std::vector<std::pair<std::string, std::string>> TravelReportParameters(const TravelHeader& header);

// What the report reads when it is generated: the window's header and its legs
// (grid rows below the titles, 14 cells each).
struct TravelReportSource {
  std::function<TravelHeader()> header;
  std::function<core::TextTable()> legs;
};

// A new report object with the claim layout, its events reading `source`. False
// (with report->LastError()) when the layout cannot be loaded.
bool SetUpTravelReport(platform::ReportHandle& report, TravelReportSource source);

}  // namespace documents
