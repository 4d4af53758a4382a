/*
 * Builds the three-column ledger of one account, or of one of its detail accounts, and runs the
 * window that shows it. ReadThreeColumnLedger gathers voucher lines and balance rows,
 * ThreeColumnLedgerReport puts the resulting view under a header, and the window's handlers turn
 * list choices into a LedgerRequest for them. An empty detail name means the whole account all the
 * way down this path. Errors come back as text and are shown by the window frame.
 */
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

core::Reading<std::vector<std::string>> DetailAccountsOf(const LedgerWindowContext& context,
                                                         const std::string& account) {
  std::vector<std::string> details;
  std::string error;
  const bool read = context.books.WalkIfPresent(
      context.books.DetailAccounts(),
      [&](const platform::Record& r) {
        // Names are kept in table order and as often as they occur; nothing here sorts them or
        // drops repeats.
        if (r.Text("总账科目") == account) details.push_back(r.Text("明细科目"));
      },
      &error);
  if (!read) return core::Reading<std::vector<std::string>>::Refused(error);
  return details;
}

std::optional<LedgerView> ReadThreeColumnLedger(const core::UnitBooks& books, const LedgerRequest& request,
                                                std::string* error) {
  const int year = request.period.Year();
  // The detail name alone picks the balance table, so the account run and the detail run differ
  // here only in where their balances come from.
  const std::string balances = request.detail.empty() ? books.AccountBalances() : books.DetailBalances();
  const auto refused = [&](const std::string& why) -> std::optional<LedgerView> {
    if (error) *error = why;
    return std::nullopt;
  };
  // A superset of both runs' lines; the ledger picks its own. Only the blocks of the year are read.
  const core::Reading<std::vector<PostedLine>> voucherLines =
      ReadPostedLines(books, books.VoucherLines(),
                      [&](int y, std::string_view account, std::string_view carrying) {
                        // A line is taken when either of its two account names is the requested
                        // one. The detail name is not tested here, so a detail run also receives
                        // the account's other lines and BuildThreeColumnLedger has to choose among
                        // them.
                        return y == year && (account == request.account || carrying == request.account);
                      },
                      {year, std::nullopt, std::nullopt});
  if (!voucherLines) return refused(voucherLines.Refusal());
  const core::Reading<std::vector<BalanceRow>> balanceRows = ReadBalanceRows(books, balances);
  if (!balanceRows) return refused(balanceRows.Refusal());
  return BuildThreeColumnLedger(request, *voucherLines, *balanceRows);
}

platform::report::ReportHandle ThreeColumnLedgerReport(const LedgerWindowContext& context, const LedgerRequest& request,
                                                       std::string* error) {
  const std::optional<LedgerView> view = ReadThreeColumnLedger(context.books, request, error);
  // ReadThreeColumnLedger has already put the reason in *error, so nothing is added here.
  if (!view) return nullptr;
  LedgerHeader header;
  header.year = std::to_string(request.period.Year());
  header.unitName = context.books.Name();
  header.accountName = request.account;
  header.detailTitle = " ";
  header.detailName = request.detail.empty() ? " " : "明细科目：" + request.detail;
  return MakeLedgerReport(kDetailLedgerTemplates, request.direction, header, *view, error);
}

void OpenThreeColumnLedgerWindow(const LedgerWindowContext& context) {
  auto* form = new platform::forms::Form(LedgerWindowFrame::Definition(
      kThreeColumnLedgerWindowName, "    Tavrin软件三栏明细账", DetailLedgerFrameStyle()));
  auto frame = std::make_shared<LedgerWindowFrame>(form, context, kDetailLedgerTemplates, DetailLedgerFrameStyle());
  frame->UsePageLayout(context.books.Path("dycc.ini"), kLedgerLayoutSection, kLedgerLayoutDefault);
  frame->FilterOnlyWithoutChoice();
  // The handlers hold a plain pointer, so storing them in the frame does not make the frame own
  // itself. They are valid only while the frame lives, which KeepUntilDestroyed below sees to.
  LedgerWindowFrame* f = frame.get();
  auto runLedger = [f](const LedgerPeriod& period, const std::string& detail) {
    // The account is dereferenced without a test: whoever calls runLedger must first have passed
    // CheckPeriodAndAccount, as accountRun and detailRun both do.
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
    // A missing detail choice is refused only after the period and the account have passed their
    // check.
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
    // A chosen detail takes precedence over its account; with no detail chosen, the same command
    // shows the whole account.
    if (f->Form().ListIndex(kDetailListBox) >= 0)
      detailRun();
    else
      accountRun();
  };
  auto accountClicked = [f, accountRun] {
    // Emptied before the new account's details are read. Details left from the account before
    // would otherwise be run against the new one, since detailRun pairs the chosen row with
    // whatever account is current.
    f->Form().ListClear(kDetailListBox);
    if (const core::AccountRow* account = f->ChosenAccount()) {
      const core::Reading<std::vector<std::string>> details = DetailAccountsOf(f->Context(), (*account)[0]);
      // When the details cannot be read, the lists are still shown but the account's ledger is not
      // run.
      if (!details) {
        f->ShowLists();
        f->Refuse(details.Refusal());
        return;
      }
      for (const std::string& detail : *details) f->Form().ListAddItem(kDetailListBox, detail);
    }
    f->ShowLists();
    accountRun();
  };
  frame->Wire(open, accountClicked);
  form->On(kDetailListBox, platform::forms::EventKind::Click, [detailRun](platform::forms::Event&) { detailRun(); });
  // Must come before the window runs: `frame` is a local shared pointer, while the form's handlers
  // go on using the frame through `f`.
  KeepUntilDestroyed(frame);
  RunLedgerWindow(form);
}

}  // namespace ledgers
