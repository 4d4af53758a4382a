/*
 * Opens the module windows for the signed-in operator and runs the data jobs that need no window,
 * such as the automatic backups. An entry typically reports its name to the observer, brings a
 * window that is already open to the front, and otherwise fills a context from core::SignIn() and
 * opens the window with it. The data management, update, backup and download entries build their
 * setup in DataSetup, which reads the shared DataHost. The main window fills that host during
 * start-up and empties it when it is destroyed. Open tables are closed before a window is opened,
 * not after, in the entries that close them.
 */
#include "app/module_entries.h"

#include <QTimer>
#include <ctime>

#include "accounts/account_chart_window.h"
#include "app/main_window.h"
#include "app/module_windows.h"
#include "app/sign_in.h"
#include "app/template_folder.h"
#include "core/help_manual.h"
#include "core/module_table.h"
#include "core/program_lifetime.h"
#include "datamgmt/backup.h"
#include "datamgmt/backup_window.h"
#include "datamgmt/cleanup_window.h"
#include "datamgmt/download_window.h"
#include "datamgmt/manual_download.h"
#include "datamgmt/repair_window.h"
#include "datamgmt/transfer_window.h"
#include "datamgmt/update_check.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "ledgers/carry_forward_window.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/multi_column_ledger_window.h"
#include "ledgers/opening_balances_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "operators/chart_import_window.h"
#include "operators/permission_window.h"
#include "payroll/payroll_statistics_hooks.h"
#include "payroll/payroll_window.h"
#include "personnel/card_window_openers.h"
#include "personnel/roster_window.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "printing/grid_print.h"
#include "statements/auxiliary_reports_window.h"
#include "statements/designer_window.h"
#include "statements/statement_window.h"
#include "uikit/message_box.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_window.h"

namespace app {

namespace {

// Today's local date; the windows open on it.
std::tm Today() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return today;
}

// The voucher window on the signed-in unit's books (its allocation work
// tables in a folder of that unit's own, so two units never mix them).
void OpenVoucherWindowForSignIn(const core::SignInState& signIn) {
  vouchers::VoucherWindowContext context;
  context.books = signIn.books;
  context.operatorName = signIn.operatorName;
  context.accounts = signIn.accountList;
  const std::tm today = Today();
  // tm_year counts from 1900 and tm_mon from 0, while tm_mday is already the day of the month:
  // 124, 0 and 31 become year 2024, month 1, day 31. The other contexts convert the date the same
  // way.
  context.year = today.tm_year + 1900;
  context.month = today.tm_mon + 1;
  context.day = today.tm_mday;
  vouchers::OpenVoucherWindow(context);
}

// A ledger window on the signed-in unit's books.
ledgers::LedgerWindowContext LedgerContextForSignIn(const core::SignInState& signIn) {
  ledgers::LedgerWindowContext context;
  context.books = signIn.books;
  context.accounts = signIn.accountList;
  const std::tm today = Today();
  context.year = today.tm_year + 1900;
  context.month = today.tm_mon + 1;
  return context;
}

// The voucher summary window on the signed-in unit's books; its 年末结转
// opens the ledgers' carry-forward.
void OpenSummaryWindowForSignIn(const core::SignInState& signIn) {
  vouchers::SummaryWindowContext context;
  context.books = signIn.books;
  const std::tm today = Today();
  context.year = today.tm_year + 1900;
  context.month = today.tm_mon + 1;
  context.day = today.tm_mday;
  // Set before the window opens, so that 年末结转 has its target from the first click.
  vouchers::SetYearEndCarryForward(ledgers::OpenCarryForwardWindow);
  vouchers::OpenSummaryWindow(context);
}

// The statement window on the signed-in unit's books, the layouts from the
// program's "grf" folder.
statements::StatementWindowContext StatementContextForSignIn(const core::SignInState& signIn) {
  statements::StatementWindowContext context;
  context.books = signIn.books;
  context.programFolder = platform::ProgramFolder();
  const std::tm today = Today();
  context.year = today.tm_year + 1900;
  context.month = today.tm_mon + 1;
  context.day = today.tm_mday;
  return context;
}

// What a module window checks before it acts: the sign-in it was opened under
// lasts and its operator holds `right` still; "你没有操作权限" when not.
std::function<bool()> MayActWith(const char* right) {
  // The leave is taken once, when the entry builds this check, and asked again at each call. Taken
  // inside the lambda, it would belong to whichever sign-in is current at the click instead of the
  // one the window was opened under.
  return [leave = core::ActingRight(right)] {
    if (leave.Holds()) return true;
    ShowNoRightMessage();
    return false;
  };
}

// Returned by reference, so that the setter assigns through it. As a function's static it is built
// at first use and does not depend on the order in which globals are initialised.
std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

// Does nothing while no observer is set. Entries that may only bring a window back call this
// first, so the observer hears of those too.
void Entered(const std::string& entry) {
  if (Observer()) Observer()(entry);
}

// A module window that is open already is brought back instead of entered again: shown
// when it was minimised, raised above the main window and given the keyboard, with or
// without a window manager. Entering again would copy the sign-in anew and close every
// table under the open window.
bool BroughtBack(const char* windowName) {
  // A false answer, for a window not found or not shown, sends the caller on to open it. The null
  // test comes first because ShowForm is given the pointer as it is.
  platform::forms::Form* open = platform::forms::FindForm(windowName);
  return open != nullptr && platform::forms::ShowForm(open);
}

}  // namespace

// Replaces the observer set before; an empty function turns the reports off.
void SetModuleEntryObserver(std::function<void(const std::string&)> observer) { Observer() = std::move(observer); }

// Closes the tables, reports the entry and opens the window whose number matches. A number without
// a branch still gets the first two steps and opens nothing: OpenAccountChartAndReload relies on
// this for kAccountChart and opens its window itself.
void OpenLedgerWindow(int number) {
  const core::SignInState& signIn = core::SignIn();
  // Before any window opens: done later, it would also close the tables the new window had opened
  // by then.
  platform::TableCloseAll();
  Entered("ledger " + std::to_string(number));
  if (number == kVoucherWindow) OpenVoucherWindowForSignIn(signIn);
  if (number == kVoucherSummary) OpenSummaryWindowForSignIn(signIn);
  if (number == kGeneralLedger) ledgers::OpenGeneralLedgerWindow(LedgerContextForSignIn(signIn));
  if (number == kThreeColumnLedger) ledgers::OpenThreeColumnLedgerWindow(LedgerContextForSignIn(signIn));
  if (number == kAuxiliaryReports) {
    const std::tm today = Today();
    statements::OpenAuxiliaryReportsWindow({signIn.books, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday});
  }
  if (number == kOpeningBalances) ledgers::OpenOpeningBalancesWindow(LedgerContextForSignIn(signIn));
  if (number == kStatements) statements::OpenStatementWindow(StatementContextForSignIn(signIn));
  if (number == kReportDesigner) {
    const statements::StatementWindowContext c = StatementContextForSignIn(signIn);
    statements::OpenDesignerWindow({c.books, c.programFolder, c.year, c.month, c.day});
  }
  if (number == kMultiColumnLedger) ledgers::OpenMultiColumnLedgerWindow(LedgerContextForSignIn(signIn));
}

// Takes the common entry steps from OpenLedgerWindow, then opens the chart, with no owner when
// there is no main window. The account list is reloaded after the open call returns; voucher and
// ledger contexts copy their accounts from that list, so windows opened afterwards get the
// reloaded one.
void OpenAccountChartAndReload() {
  OpenLedgerWindow(kAccountChart);
  MainWindow* main = TheMainWindow();
  // The import is handed over as a function before the chart opens, and gets its owner form only
  // when it is called.
  accounts::SetAccountingSettingsImport(
      [](platform::forms::Form& owner) { operators::ShowAccountingSettingsImport(&owner); });
  accounts::OpenAccountChartWindow(core::SignIn().books, main ? main->Form() : nullptr);
  ReloadAccountList(core::SignIn());
}

// The check handed over is built only when the window is really opened; a window brought back
// keeps the one from its own opening.
void OpenTravelModule() {
  Entered("travel");
  if (BroughtBack(documents::kTravelWindowName)) return;
  documents::OpenTravelWindow(core::SignIn().books, MayActWith("差旅专管"));
}
void OpenPersonnelModule() {
  Entered("personnel");
  if (BroughtBack(personnel::kRosterCaption)) return;
  const core::SignInState& signIn = core::SignIn();
  // The roster gets its card window openers before it opens, so they are in place for its first
  // use.
  personnel::SetRosterOpeners(personnel::editing::CardWindowOpeners());
  personnel::OpenPersonnelModule(
      {personnel::PersonnelFilesFor(signIn.personnelFolder, core::CopyTablePassword(signIn.passwords),
                                    platform::ProgramFolder()),
       signIn.registeredUnitName, MayActWith("人事档案")});
}
void OpenPayrollModule() {
  Entered("payroll");
  if (BroughtBack(payroll::kPayrollWindowName)) return;
  const core::SignInState& signIn = core::SignIn();
  // Only after BroughtBack has found no open payroll window, whose tables this would close. The
  // documents entry keeps the same order.
  platform::TableCloseAll();
  payroll::PayrollModuleState state;
  state.place = {signIn.books, signIn.payrollFolder};
  state.personnelFolder = signIn.personnelFolder;
  state.commissionFolder = signIn.commissionFolder;
  state.registeredUnitName = signIn.registeredUnitName;
  state.operatorName = signIn.operatorName;
  state.fillModeFlag = 1;
  // Installed before the window opens, so that the window finds the hooks from the start.
  payroll::InstallPayrollStatisticsHooks();
  payroll::OpenPayrollWindow(state);
}
void OpenDocumentsModule() {
  Entered("documents");
  if (BroughtBack(documents::kDocumentsWindowName)) return;
  const core::SignInState& signIn = core::SignIn();
  platform::TableCloseAll();
  documents::DocumentsWindowContext context;
  context.place = {signIn.books, signIn.customerFolder};
  context.settings.operatorName = signIn.operatorName;
  context.settings.organisation = signIn.registeredUnitName;
  context.settings.personnelFolder = signIn.personnelFolder;
  const core::PasswordStore passwords = signIn.passwords;
  // The closure holds its own copy of the password store and reveals the password only when asked.
  // It does not refer to the sign-in, so a later change there leaves it working.
  context.settingsPassword = [passwords] { return core::RevealPassword(passwords, core::kSettingsPasswordIndex); };
  const std::tm today = Today();
  context.today = platform::MakeDateTime(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  const MainWindow* main = TheMainWindow();
  context.owner = main ? main->Form() : nullptr;
  documents::OpenDocumentsWindow(context);
}
// Runs the permission window as a local object that lasts until Run returns, so there is no open
// window to bring back. The main window supplies the folder, the hash cost and the owner form.
void OpenPermissionModule(MainWindow& window) {
  Entered("permissions");
  core::SignInState& signIn = core::SignIn();
  const core::PasswordStore passwords = signIn.passwords;
  operators::PermissionWindowSetup setup;
  setup.kit = &core::Kit(core::KitGroup::System);
  setup.programFolder = window.ProgramFolder();
  setup.tablePassword = [passwords] { return core::RevealPassword(passwords, core::kTablePasswordIndex); };
  setup.hashCost = window.HashCost();
  setup.signedInGroup = signIn.operatorGroup;
  setup.signedInUnitCode = signIn.unitCode;
  setup.templateUnitFolder = InstalledTemplateFolder(window.ProgramFolder()) + "/hsk/1001";
  setup.printUnits = [](const platform::grid::GridModel& grid, const std::string& title) {
    printing::GridPrintRequest request;
    request.title = title;
    request.titleFont = "黑体";
    request.titleSize = 24;
    printing::OpenGridPrint(request, grid);
  };
  // After the setup is filled and before the window exists, so no table is left open from earlier
  // work when it starts.
  platform::TableCloseAll();
  operators::PermissionWindow permissions(std::move(setup));
  // The rights Run returns replace those of the present sign-in, so the operator need not sign in
  // again to get them. This is why signIn is not const here.
  signIn.rights = permissions.Run(window.Form());
}

namespace {

// One host for the whole program, read afresh by the callbacks below instead of being copied into
// them, so they see what SetDataHost stored last.
DataHost& TheDataHost() {
  static DataHost host;
  return host;
}

// `right`: the right the window acts under (none for the windows that only read).
datamgmt::DataWindowSetup DataSetup(const char* right = nullptr) {
  const DataHost& host = TheDataHost();
  datamgmt::DataWindowSetup setup;
  // With no host set, or after the main window has emptied it, the folder falls back to the
  // platform's program folder.
  setup.place.programFolder = host.programFolder.empty() ? platform::ProgramFolder() : host.programFolder;
  const core::PasswordStore passwords = core::SignIn().passwords;
  setup.place.settingsPassword = [passwords] { return core::RevealPassword(passwords, core::kSettingsPasswordIndex); };
  setup.place.tablePassword = [passwords] { return core::RevealPassword(passwords, core::kTablePasswordIndex); };
  setup.owner = host.owner;
  // Without a right, mayAct stays unset. Some callers want only the place or the owner from this
  // setup.
  if (right) setup.mayAct = MayActWith(right);
  // Every other window was opened for the data about to go.
  setup.closeOtherWindows = [](platform::forms::Form& replacing) {
    // Spares the main window and the data window that asks. False means a window stayed open, and
    // the data must not be replaced under it.
    return CloseModuleWindows({TheDataHost().owner, &replacing});
  };
  // The new sign-in waits until the data window's own message has closed.
  setup.dataReplaced = [] {
    // The main window sets signInAgain to SwitchOperator(true), which drops the module windows
    // without asking. Through the timer this runs from the event loop, after the data window's own
    // call has returned, and not in the middle of it.
    if (TheDataHost().signInAgain) QTimer::singleShot(0, [] { TheDataHost().signInAgain(); });
  };
  return setup;
}

// Gives an empty reference when the host has no form, so a message can still be shown without an
// owner.
uikit::KitWindowRef OwnerOf(const datamgmt::DataWindowSetup& setup) {
  return setup.owner ? uikit::KitWindowRef(setup.owner->Handle()) : uikit::KitWindowRef();
}

}  // namespace

// Replaces the whole host. The main window's start-up must call this before its backup steps,
// which take folder and owner from here; its Destroyed passes an empty host, so that no pointer to
// the closed form stays behind.
void SetDataHost(DataHost host) { TheDataHost() = std::move(host); }

// Operations run from 1 to 4: backup, repair, cleanup, transfer. Both tables are indexed by
// operation - 1 and must keep the order of the branches below: 3 gives 数据清理 and the cleanup
// window's name. The range is tested before the first index.
void OpenDataManagement(int operation) {
  static const char* const kRights[] = {"数据备份", "数据修复", "数据清理", "数据转移"};
  static const char* const kWindows[] = {datamgmt::kBackupWindowName, datamgmt::kRepairWindowName,
                                         datamgmt::kCleanupWindowName, datamgmt::kTransferWindowName};
  if (operation < 1 || operation > 4) return;
  // Asked before BroughtBack, so that an operator without the right does not get a window that is
  // still open either. A refused entry is not reported to the observer.
  if (core::HasRight(kRights[operation - 1]) == 0) {
    ShowNoRightMessage();
    return;
  }
  Entered(std::string("data ") + kRights[operation - 1]);
  if (BroughtBack(kWindows[operation - 1])) return;
  if (operation == 1) datamgmt::OpenBackupWindow(DataSetup(kRights[0]));
  if (operation == 2 || operation == 3) {
    const core::SignInState& signIn = core::SignIn();
    datamgmt::DataWindowContext context;
    // Taken through DataSetup for its folder fallback, so that repair and cleanup work on the same
    // folder as backup and transfer.
    context.programFolder = DataSetup().place.programFolder;
    context.passwords = signIn.passwords;
    context.unitCode = signIn.unitCode;
    context.mayAct = MayActWith(kRights[operation - 1]);
    if (operation == 2) datamgmt::OpenRepairWindow(context, TheDataHost().owner);
    if (operation == 3) datamgmt::OpenCleanupWindow(context, TheDataHost().owner);
  }
  if (operation == 4) datamgmt::OpenTransferWindow(DataSetup(kRights[3]));
}

void CheckForUpdate() {
  Entered("update");
  const datamgmt::DataWindowSetup setup = DataSetup();
  std::string error;
  // The result picks both text and icon: the done message with 64, or the error text filled in by
  // the call with 16.
  const bool written = datamgmt::CheckForUpdate(setup.place.programFolder, &error);
  uikit::ShowMessageBox(core::Kit(core::KitGroup::MainWindow), OwnerOf(setup),
                        written ? datamgmt::kUpdateDoneMessage : error, 0, "系统提示:", written ? 64 : 16);
}

namespace {

// The failure noted by an automatic backup of that kind, told over the main
// window and forgotten once the message is answered.
void TellAutoBackupFailure(const datamgmt::DataWindowSetup& setup, int kind) {
  const std::string notice = datamgmt::AutoBackupFailureNotice(setup.place, kind);
  if (notice.empty()) return;
  uikit::ShowMessageBox(core::Kit(core::KitGroup::MainWindow), OwnerOf(setup), notice, 0, "系统提示:", 16);
  // Only after the box has returned: if the program ends while the message is up, the note stays
  // and is told at the next start.
  datamgmt::ForgetAutoBackupFailure(setup.place, kind);
}

}  // namespace

// The main window passes kind 1 at start-up and 2 when it closes. A failure is told at once from
// the note kept for that kind, not through a return value, so closing goes on after a failed
// backup.
void RunAutoBackup(int kind) {
  Entered("backup " + std::to_string(kind));
  const datamgmt::DataWindowSetup setup = DataSetup();
  if (datamgmt::AutoBackup(setup.place, kind, platform::CurrentTime(), nullptr)) return;
  TellAutoBackupFailure(setup, kind);
}

void TellAutoBackupFailures() {
  const datamgmt::DataWindowSetup setup = DataSetup();
  // Start-up calls this before its own RunAutoBackup(1), so the notes found here come from earlier
  // runs. With both kinds noted, two messages follow each other, the shutdown backup's first.
  for (int kind : {2, 1}) TellAutoBackupFailure(setup, kind);
}

// The namespace is needed: the bare name would mean this function itself. Start-up calls it while
// it holds the folder's lock and before its automatic backup, so this copy has no backup under way
// that could lose its files.
void RemoveKilledBackupLeftovers() { datamgmt::RemoveKilledBackupLeftovers(DataSetup().place); }

void OpenManualDownload(const std::string& page) {
  Entered("manual download");
  datamgmt::DownloadWindowSetup setup;
  setup.frame = DataSetup();
  setup.address = datamgmt::ManualDownloadAddress(setup.frame.place.programFolder);
  setup.helpPage = page;
  // Captures nothing, so it can be called after this function has returned. The second argument is
  // left unused: the manual is opened by its folder alone.
  setup.openManual = [](const std::string& programFolder, const std::string&) {
    return core::OpenManual(programFolder);
  };
  datamgmt::OpenDownloadWindow(setup);
}

}  // namespace app
