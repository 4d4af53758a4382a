#include "ledgers/three_column_ledger_window.h"

#include <optional>
#include <string>

#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "platform/table/record.h"
#include "platform/table/table.h"

namespace ledgers {

namespace {

constexpr LedgerTemplates kDetailLedgerTemplates{printing::ReportTemplate::DetailLedger,
                                                 printing::ReportTemplate::DetailLedgerCarried};

}  // namespace

std::vector<std::string> DetailAccountsOf(const LedgerWindowContext& context, const std::string& account) {
  std::vector<std::string> details;
  const core::ScopedTable table = context.books.Open(context.books.DetailAccounts());
  if (!table) return details;
  platform::TableForEachRecord(*table, [&](const platform::Record& r) {
    if (r.Text("总账科目") == account) details.push_back(r.Text("明细科目"));
  });
  return details;
}

platform::report::ReportHandle ThreeColumnLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                       std::string* error) {
  const int year = request.period.Year();
  const core::UnitBooks& books = context.books;
  const std::string balances = request.detail.empty() ? books.AccountBalances() : books.DetailBalances();
  std::vector<PostedLine> voucherLines;
  std::vector<BalanceRow> balanceRows;
  const bool read = books.ReadIfPresent(
                        books.VoucherLines(),
                        [&](platform::TableHandle h) {
                          // A superset of both runs' lines; the ledger picks its own.
                          voucherLines =
                              ReadPostedLines(h, [&](int y, std::string_view account, std::string_view carrying) {
                                return y == year && (account == request.account || carrying == request.account);
                              });
                        },
                        error) &&
                    books.ReadIfPresent(
                        balances, [&](platform::TableHandle h) { balanceRows = ReadBalanceRows(h); }, error);
  if (!read) return nullptr;
  const LedgerView view = BuildThreeColumnLedger(request, voucherLines, balanceRows);
  LedgerHeader header;
  header.year = std::to_string(request.period.Year());
  header.unitName = context.books.Name();
  header.accountName = request.account;
  header.detailTitle = " ";
  header.detailName = request.detail.empty() ? " " : "明细科目：" + request.detail;
  return MakeLedgerReport(kDetailLedgerTemplates, request.direction, header, view, error);
}

void OpenThreeColumnLedgerWindow(const LedgerWindowContext& context) {
  auto* form = new platform::forms::Form(LedgerWindowFrame::Definition(
      kThreeColumnLedgerWindowName, "    Tavrin软件三栏明细账", DetailLedgerFrameStyle()));
  auto frame = std::make_shared<LedgerWindowFrame>(form, context, kDetailLedgerTemplates, DetailLedgerFrameStyle());
  frame->UsePageLayout(context.books.Path("dycc.ini"), kLedgerLayoutSection, kLedgerLayoutDefault);
  frame->FilterOnlyWithoutChoice();
  LedgerWindowFrame* f = frame.get();
  auto runLedger = [f](const LedgerPeriod& period, const std::string& detail) {
    const core::AccountRow* account = f->ChosenAccount();
    const LedgerRequest request{period, (*account)[0], detail, (*account)[1]};
    std::string error;
    platform::report::ReportHandle report = ThreeColumnLedgerReport(f->Context(), request, &error);
    if (!report) {
      f->Refuse(error);
      return;
    }
    f->Show(report);
  };
  auto accountRun = [f, runLedger] {
    if (const std::optional<LedgerPeriod> period = f->CheckPeriodAndAccount()) runLedger(*period, "");
  };
  auto detailRun = [f, runLedger] {
    const int index = f->Form().ListIndex(kDetailListBox);
    const std::optional<LedgerPeriod> period = f->CheckPeriodAndAccount();
    if (!period) return;
    if (index < 0) {
      f->Refuse(kNoAccountMessage);
      return;
    }
    runLedger(*period, f->Form().ListItemText(kDetailListBox, index));
  };
  auto open = [f, accountRun, detailRun] {
    if (!f->ChosenAccount()) {
      f->Say(kNoOpenAccountMessage);
      return;
    }
    if (f->Form().ListIndex(kDetailListBox) >= 0)
      detailRun();
    else
      accountRun();
  };
  auto accountClicked = [f, accountRun] {
    f->Form().ListClear(kDetailListBox);
    if (const core::AccountRow* account = f->ChosenAccount())
      for (const std::string& detail : DetailAccountsOf(f->Context(), (*account)[0]))
        f->Form().ListAddItem(kDetailListBox, detail);
    f->ShowLists();
    accountRun();
  };
  frame->Wire(open, accountClicked);
  form->On(kDetailListBox, platform::forms::EventKind::Click, [detailRun](platform::forms::Event&) { detailRun(); });
  KeepUntilDestroyed(frame);
  RunLedgerWindow(form);
}

}  // namespace ledgers
