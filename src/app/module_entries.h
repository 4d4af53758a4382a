#pragma once
// How the main window reaches the modules: the ledger window opener with the
// ledger module's copy of the sign-in values, and the entries of the other
// modules. A module that is not part of this build has an entry that does
// nothing beyond what the main window itself owes it (state copied, tables
// closed).
#include <functional>
#include <string>

namespace platform::forms {
class Form;
}

namespace app {

// The ledger windows by number.
enum LedgerWindow {
  kVoucherWindow = 1,      // "Tavrin软件电子凭证"
  kVoucherSummary = 2,     // "科目汇总表"
  kGeneralLedger = 3,      // "总分类账"
  kAccountChart = 4,       // "科目设置"
  kThreeColumnLedger = 5,  // "三栏明细账"
  kMultiColumnLedger = 6,  // "多栏帐薄打印"
  kStatements = 7,         // "报表管理"
  kAuxiliaryReports = 8,   // "辅助报表"
  kReportDesigner = 9,     // "报表编辑"
  kOpeningBalances = 10,   // "上年初始化"
};

// Copies the sign-in values into the ledger state, closes every table and
// opens ledger window `number` modally.
void OpenLedgerWindow(int number);
// 科目设置, then the account list reloaded from the unit's chart.
void OpenAccountChartAndReload();

void OpenTravelModule();
void OpenPersonnelModule();
void OpenPayrollModule();
void OpenDocumentsModule();
class MainWindow;
// 单位权限: the permission window over the main window; afterwards the sign-in
// state holds the rights of the signed-in operator's group as now stored.
void OpenPermissionModule(MainWindow& window);
// What data management works over: the main window's form (owner of the data
// windows), the program folder, and the new sign-in once a restore or an
// import replaced the operators and units.
struct DataHost {
  platform::forms::Form* owner = nullptr;
  std::string programFolder;
  std::function<void()> signInAgain;
};
void SetDataHost(DataHost host);
// Data management: 1 backup, 2 repair, 3 clean-up, 4 transfer; checks the
// right of the same name first ("你没有操作权限").
void OpenDataManagement(int operation);
void CheckForUpdate();
// The automatic backup: 1 at the first start of a day, 2 at shutdown. A
// backup that failed says so, is not recorded as done and leaves the older
// archive as it was.
void RunAutoBackup(int kind);
// Tells of the automatic backups that failed and were not told (the program
// ended before the message was answered), at start.
void TellAutoBackupFailures();
// Removes the staging folders of backups killed part-way (at start).
void RemoveKilledBackupLeftovers();
// The manual download window over the main window, for help page `page`.
void OpenManualDownload(const std::string& page);

// Tells an observer (a test) which entry ran, e.g. "ledger 3" or "payroll".
void SetModuleEntryObserver(std::function<void(const std::string&)> observer);

}  // namespace app
