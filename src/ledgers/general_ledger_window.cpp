#include "ledgers/general_ledger_window.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/opening_line.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "platform/table/table.h"

namespace ledgers {

namespace {

constexpr LedgerTemplates kGeneralLedgerTemplates{printing::ReportTemplate::GeneralLedger,
                                                  printing::ReportTemplate::GeneralLedgerCarried};

}  // namespace

std::optional<LedgerView> ReadGeneralLedger(const core::UnitBooks& books, const LedgerRequest& request,
                                            std::string* error) {
  const int year = request.period.Year();
  const LineFilter ofAccount = [&](int y, std::string_view account, std::string_view) {
    return y == year && account == request.account;
  };
  std::vector<PostedLine> postings;
  std::vector<BalanceRow> balances;
  const bool read =
      books.ReadIfPresent(
          books.Summaries(), [&](platform::TableHandle h) { postings = ReadPostedLines(h, ofAccount); }, error) &&
      books.ReadIfPresent(
          books.VoucherLines(),
          [&](platform::TableHandle h) {
            for (PostedLine& line : ReadPostedLines(h, ofAccount, OpeningLinesKey(year)))
              if (core::IsOpeningLine(line.number, line.summary)) postings.push_back(std::move(line));
          },
          error) &&
      books.ReadIfPresent(
          books.AccountBalances(), [&](platform::TableHandle h) { balances = ReadBalanceRows(h); }, error);
  if (!read) return std::nullopt;
  return BuildGeneralLedger(request, postings, balances);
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
  auto run = [f = frame.get()] {
    const std::optional<LedgerPeriod> period = f->CheckPeriodAndAccount();
    if (!period) return;
    const core::AccountRow* account = f->ChosenAccount();
    const LedgerRequest request{*period, (*account)[0], "", (*account)[1]};
    std::string error;
    platform::report::ReportHandle report = GeneralLedgerReport(f->Context(), request, &error);
    if (!report) {
      f->Refuse(error);
      return;
    }
    f->Show(report);
  };
  frame->Wire(run, run);
  KeepUntilDestroyed(frame);
  RunLedgerWindow(form);
}

}  // namespace ledgers
