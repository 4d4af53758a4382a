#pragma once
// The summary printout 科目汇总表: the layout "voucher_summary", its header
// parameters from the summary window's boxes, the page layout of the unit's
// section "科目汇总表", and the postings padded with blank rows to whole
// pages of two page columns. The padding lives in the printout only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/report.h"
#include "printing/page_layout.h"
#include "vouchers/voucher_summary.h"

namespace vouchers {

inline constexpr const char* kSummaryCaption = "科目汇总表";
inline constexpr const char* kSummaryLayoutDefault = "20,20,15,15,8,5,0,A4,21.0,29.7";

// Rows of one page column: 29 upright (orientation 1), 19 across.
int SummaryRowsPerPage(int orientation);
// The blank rows that fill `postings` up to whole pages of 2 × rowsPerPage
// (an empty summary still gets one page).
int SummaryPaddingRows(int postings, int rowsPerPage);
// A signer's name padded with blanks to 10 GBK bytes; longer names unchanged.
std::string PadSignerName(const std::string& name);

// The unit's page layout for the summary: "边距文本" of section "科目汇总表"
// in `unitIni`; missing, empty or shorter than ten fields gives the default.
printing::LayoutFields SummaryPageLayout(const std::string& unitIni);
// Margins (mm in the layout, cm on the printer), orientation and paper.
void ApplySummaryPageLayout(platform::report::Report& report, const printing::LayoutFields& layout);

// What one build of the printout shows: the boxes as they stand, the unit, the
// page layout and the postings (blank rows are added here, never stored).
struct SummaryPrintout {
  SummaryBoxes boxes;
  std::string unitName;
  printing::LayoutFields layout;
  std::vector<SummaryPosting> postings;
};

// The header parameters of the printout, by name.
std::vector<std::pair<std::string, std::string>> SummaryHeaderParameters(const SummaryBoxes& boxes,
                                                                         const std::string& unitName);

// A report of the summary layout whose events read `source` at every build
// (viewer start and refresh, preview, PDF). Null with the reason in *error
// when the layout cannot be loaded.
platform::report::ReportHandle MakeSummaryReport(std::function<SummaryPrintout()> source, std::string* error = nullptr);

}  // namespace vouchers
