/*
 * Turns the boxes and postings of a voucher summary into a printable report. MakeSummaryReport
 * loads the template and binds two callbacks that share one snapshot of the data. The first takes
 * the snapshot from `source` and sets the page layout, header values and rows per page; the second
 * writes the postings and then blank records up to whole pages. The second relies on what the
 * first has set, so their order matters.
 */
#include "vouchers/summary_print.h"

#include <algorithm>
#include <memory>

#include "platform/ini/ini_file.h"
#include "platform/report/report_api.h"
#include "platform/text/byte_text.h"
#include "printing/apply_page_layout.h"
#include "printing/report_templates.h"

namespace vouchers {

namespace {

constexpr int kPortrait = 1;
constexpr int kSignerBytes = 10;

}  // namespace

// Any orientation other than 1 counts as across.
int SummaryRowsPerPage(int orientation) { return orientation == kPortrait ? 29 : 19; }

// With 29 rows a page holds 58. 60 postings need (60 + 57) / 58 = 2 pages, so 116 - 60 = 56 blank
// rows follow; exactly 58 postings need none. A negative count or a page size that is not positive
// gives 0.
int SummaryPaddingRows(int postings, int rowsPerPage) {
  const int page = 2 * rowsPerPage;
  if (page <= 0 || postings < 0) return 0;
  if (postings <= page) return page - postings;
  const int pages = (postings + page - 1) / page;
  return pages * page - postings;
}

std::string PadSignerName(const std::string& name) {
  const std::size_t length = platform::TextLength(name);
  // Returning here also protects the unsigned subtraction below, which would wrap for a longer
  // name. A name of 4 bytes gets 6 blanks.
  if (length >= kSignerBytes) return name;
  return name + std::string(kSignerBytes - length, ' ');
}

printing::LayoutFields SummaryPageLayout(const std::string& unitIni) {
  const std::string saved = platform::IniRead(unitIni, kSummaryCaption, printing::kLayoutKey, "");
  // Nine commas make ten fields. Only the number of fields is judged, not what they hold. The test
  // for empty text comes first because zero commas would count as one field.
  const bool whole = !saved.empty() && std::count(saved.begin(), saved.end(), ',') + 1 >= printing::kPageLayoutFields;
  return printing::FitLayoutFields(whole ? saved : kSummaryLayoutDefault, printing::kPageLayoutFields);
}

void ApplySummaryPageLayout(platform::report::Report& report, const printing::LayoutFields& layout) {
  // The fields are read by position below, so a short layout leaves the printer settings as they
  // were.
  if (static_cast<int>(layout.size()) < printing::kPageLayoutFields) return;
  platform::report::PrinterSettings& printer = report.Printer();
  printing::SetLayoutMargins(printer, layout);
  printing::SetDefaultLayoutPaper(printer, layout);
  // Comes after the default paper has been set, so that a custom paper overrides its size code.
  if (layout[printing::kPaperName] == printing::kCustomPaper) printer.paperSize = platform::report::kPaperSizeCustom;
  // The layout counts orientations from 0 and the printer from 1: position 0 becomes 1, which
  // SummaryRowsPerPage takes as upright.
  printer.orientation = printing::LayoutPosition(layout[printing::kOrientation]) + 1;
}

std::vector<std::pair<std::string, std::string>> SummaryHeaderParameters(const SummaryBoxes& boxes,
                                                                         const std::string& unitName) {
  const auto& s = boxes.signers;
  return {{"时间", boxes.year + " 年 " + boxes.month + " 月"},
          {"核算单位", "核算单位：" + unitName},
          {"第号", "从第：  " + boxes.first + "  号到第 " + boxes.last + " 号"},
          {"号", "汇  " + boxes.summaryNumber + "  号"},
          {"会计主管", "会计主管： " + PadSignerName(s[0]) + "  出纳： " + PadSignerName(s[1]) + "审核： " +
                           PadSignerName(s[2]) + "制单： " + PadSignerName(s[3])}};
}

// `error` may be null; the reason is then dropped and only the null handle tells of the failure.
platform::report::ReportHandle MakeSummaryReport(std::function<SummaryPrintout()> source, std::string* error) {
  auto report = std::make_shared<platform::report::Report>();
  if (!printing::LoadReportTemplate(*report, printing::ReportTemplate::VoucherSummary)) {
    if (error) *error = report->LastError();
    return nullptr;
  }
  platform::ReportTitle(*report, kSummaryCaption);
  // The events reach the report through a raw pointer: the report owns them.
  platform::report::Report* r = report.get();
  auto shown = std::make_shared<SummaryPrintout>();
  r->BindEvents({[r, source, shown] {
                   *shown = source();
                   ApplySummaryPageLayout(*r, shown->layout);
                   for (const auto& [name, value] : SummaryHeaderParameters(shown->boxes, shown->unitName))
                     platform::ReportParameterValue(*r, name, value);
                   // Must follow the page layout, which sets the orientation that this reads.
                   platform::ReportRowsPerPage(*r, SummaryRowsPerPage(r->Printer().orientation));
                 },
                 [r, shown] {
                   std::vector<const SummaryPosting*> rows;
                   // Blank postings are left out before counting, so they do not distort the
                   // padding. The pointers refer to the snapshot, which this callback does not
                   // change.
                   for (const SummaryPosting& p : shown->postings)
                     if (!IsBlankPosting(p)) rows.push_back(&p);
                   for (const SummaryPosting* p : rows) {
                     platform::ReportAppendRecord(*r);
                     platform::ReportFieldValue(*r, 1, p->account);
                     platform::ReportFieldValue(*r, 2, p->debit.ToText());
                     platform::ReportFieldValue(*r, 3, p->credit.ToText());
                     platform::ReportFieldValue(*r, 4, "");
                     platform::ReportPostRecord(*r);
                   }
                   const int blanks =
                       SummaryPaddingRows(static_cast<int>(rows.size()), platform::ReportRowsPerPage(*r));
                   for (int i = 0; i < blanks; ++i) {
                     platform::ReportAppendRecord(*r);
                     platform::ReportPostRecord(*r);
                   }
                 }});
  return report;
}

}  // namespace vouchers
