#include "ledgers/multi_column_ledger_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ledgers/multi_column_ledger_report.h"
#include "platform/forms/dialogs.h"
#include "platform/table/record.h"
#include "platform/table/table.h"
#include "printing/page_setup_window.h"

namespace ledgers {

namespace {

// 打开 and a click on the list: the ledger of the chosen account. On a refused
// period or account and a missing column structure the viewer shows the empty
// ledger (never another account than the list marks) and the reason is said;
// after that the viewer is stopped and shows the new ledger, or stays blank
// with the reason.
void RunMultiColumnLedger(LedgerWindowFrame& frame) {
  const std::optional<LedgerPeriod> period = frame.PeriodAndAccountGiven();
  if (!period) return;
  const core::AccountRow& account = *frame.ChosenAccount();
  const LedgerRequest request{*period, account[0], "", account[1]};
  const LedgerWindowContext& context = frame.Context();
  const MultiColumnLedger ledger = LoadMultiColumnLedger(request, context.books);
  if (ledger.message == kNoColumnStructure) {
    frame.Refuse(ledger.message);
    return;
  }
  frame.StopViewer();
  if (!ledger.message.empty()) {
    frame.Say(ledger.message);
    return;
  }
  if (ledger.rows.empty()) return;  // a structure without its ledger table: nothing was ever posted to it
  LedgerHeader header{std::to_string(period->Year()), context.books.Name(), request.account, " ", " "};
  std::string error;
  platform::report::ReportHandle report = MakeMultiColumnLedgerReport(ledger, request.direction, header, &error);
  if (!report) {
    frame.Say(error);
    return;
  }
  frame.Show(report);
}

}  // namespace

core::Reading<core::AccountList> MultiColumnAccountsOf(const LedgerWindowContext& context) {
  core::AccountList accounts;
  std::string error;
  const bool read = context.books.WalkIfPresent(
      context.books.MultiColumnAccounts(),
      [&](const platform::Record& r) {
        const std::string account = r.Text("总账科目");
        const bool listed = std::any_of(accounts.begin(), accounts.end(),
                                        [&](const core::AccountRow& row) { return row[0] == account; });
        if (!account.empty() && !listed) accounts.push_back({account, r.Text("方向"), "", ""});
      },
      &error);
  if (!read) return core::Reading<core::AccountList>::Refused(error);
  return accounts;
}

void OpenMultiColumnLedgerWindow(const LedgerWindowContext& context) {
  // A list of part of the accounts would hide the others: the window does not open.
  const core::Reading<core::AccountList> accounts = MultiColumnAccountsOf(context);
  if (!accounts) {
    platform::forms::RuntimeMessageBox(accounts.Refusal(), platform::forms::kIconError, "提示：");
    return;
  }
  LedgerFrameStyle style;
  style.buttons = {kPrintButton, kPageSetupButton, kOpenButton};
  style.searchBox = false;
  style.periodTop = 100;
  style.viewerTop = 128;
  style.buttonTextColour = 0xC8FFFFFF;  // white, alpha 200
  style.titleHalfWidth = true;
  style.skinKey = "子窗";  // read at opening; the skin button writes under the caption
  auto* form = new platform::forms::Form(
      LedgerWindowFrame::Definition(kMultiColumnLedgerWindowName, "    Tavrin软件多栏明细账", style));
  LedgerWindowContext unit = context;
  unit.accounts = *accounts;
  auto frame = std::make_shared<LedgerWindowFrame>(form, unit, kMultiColumnLedgerTemplates, style);
  const std::string layoutFile = context.books.Path("dycc.ini");
  frame->UsePageLayout(layoutFile, kMultiColumnLayoutSection, kMultiColumnLayoutDefault);
  LedgerWindowFrame* f = frame.get();
  frame->Wire([f] { RunMultiColumnLedger(*f); }, [f] { RunMultiColumnLedger(*f); });
  // 打印 opens the preview, from which the operator prints.
  frame->SetCommand(kPrintButton, [f] { f->PreviewShown(); });
  frame->SetCommand(kPageSetupButton, [layoutFile] {
    printing::OpenPageSetup(layoutFile, kMultiColumnLayoutSection, kMultiColumnLayoutDefault);
  });
  KeepUntilDestroyed(frame);
  RunLedgerWindow(form);
}

}  // namespace ledgers
