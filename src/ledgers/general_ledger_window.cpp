/*
 * Reads one account's general ledger out of the books' tables and puts it on view.
 * ReadGeneralLedger collects the year's summary lines, the opening lines and the balance rows, and
 * BuildGeneralLedger makes a view of them. GeneralLedgerReport turns that view into a report, and
 * a refusal at either stage comes back through *error. The window's run handler checks the period
 * and account first, then shows the report or the refusal, and says the notice on the summaries
 * last.
 */
#include "ledgers/general_ledger_window.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/opening_line.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "ledgers/summary_reading.h"
#include "platform/table/table.h"

namespace ledgers {

namespace {

constexpr LedgerTemplates kGeneralLedgerTemplates{printing::ReportTemplate::GeneralLedger,
                                                  printing::ReportTemplate::GeneralLedgerCarried};

}  // namespace

std::optional<LedgerView> ReadGeneralLedger(const core::UnitBooks& books, const LedgerRequest& request,
                                            std::string* error) {
  const int year = request.period.Year();
  // The account is compared whole, so one that merely begins with the requested text is not taken.
  // The filter refers to `year` and `request` and is good for this call alone.
  const LineFilter ofAccount = [&](int y, std::string_view account, std::string_view) {
    return y == year && account == request.account;
  };
  const auto refused = [&](const std::string& why) -> std::optional<LedgerView> {
    if (error) *error = why;
    return std::nullopt;
  };
  const platform::RecordKey ofYear{year, std::nullopt, std::nullopt};
  const core::Reading<std::vector<PostedLine>> summaries = ReadPostedLines(books, books.Summaries(), ofAccount, ofYear);
  if (!summaries) return refused(summaries.Refusal());
  std::vector<PostedLine> postings = *summaries;
  const core::Reading<std::vector<PostedLine>> openings =
      ReadPostedLines(books, books.VoucherLines(), ofAccount, OpeningLinesKey(year));
  if (!openings) return refused(openings.Refusal());
  // An ordinary voucher line is already counted in the summaries; adding it here would count its
  // amount twice.
  for (const PostedLine& line : *openings)
    if (core::IsOpeningLine(line.number, line.summary)) postings.push_back(line);
  const core::Reading<std::vector<BalanceRow>> balances = ReadBalanceRows(books, books.AccountBalances());
  if (!balances) return refused(balances.Refusal());
  return BuildGeneralLedger(request, postings, *balances);
}

std::string GeneralLedgerNotice(const core::UnitBooks& books, const LedgerPeriod& period) {
  return SummariesNotice(books, period.Year(), period.ToMonth());
}

platform::report::ReportHandle GeneralLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                   std::string* error) {
  const std::optional<LedgerView> view = ReadGeneralLedger(context.books, request, error);
  if (!view) return nullptr;
  LedgerHeader header;
  header.year = std::to_string(request.period.Year());
  header.unitName = context.books.Name();
  header.detailTitle = " ";
  header.detailName = "科目名称：" + request.account;
  return MakeLedgerReport(kGeneralLedgerTemplates, request.direction, header, *view, error);
}

void OpenGeneralLedgerWindow(const LedgerWindowContext& context) {
  auto* form =
      new platform::forms::Form(LedgerWindowFrame::Definition(kGeneralLedgerWindowName, "    Tavrin软件总分类账"));
  auto frame = std::make_shared<LedgerWindowFrame>(form, context, kGeneralLedgerTemplates);
  // The handler holds the frame by a raw pointer; the shared pointer kept by KeepUntilDestroyed
  // below is what keeps the frame alive for it.
  auto run = [f = frame.get()] {
    const std::optional<LedgerPeriod> period = f->CheckPeriodAndAccount();
    if (!period) return;
    const core::AccountRow* account = f->ChosenAccount();
    // There is no null test here: this relies on CheckPeriodAndAccount having refused a missing
    // account. Column 1 of the row is the direction, which later picks the template.
    const LedgerRequest request{*period, (*account)[0], "", (*account)[1]};
    std::string error;
    platform::report::ReportHandle report = GeneralLedgerReport(f->Context(), request, &error);
    if (!report) {
      f->Refuse(error);
      return;
    }
    f->Show(report);
    if (const std::string notice = GeneralLedgerNotice(f->Context().books, *period); !notice.empty()) f->Say(notice);
  };
  // A click on an account does the same as the open button.
  frame->Wire(run, run);
  KeepUntilDestroyed(frame);
  // The handlers must be in place before this call, as the Created event fills the window.
  RunLedgerWindow(form);
}

}  // namespace ledgers
