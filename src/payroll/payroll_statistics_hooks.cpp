/*
 * Connects the payroll window's commands to the windows that carry them out. Each handler asks for
 * the open session when its command runs and does nothing if there is none; otherwise it builds
 * the other window's input from the session. The windows that add or fill rows also get a callback
 * that reports the change back to the payroll window.
 */
#include "payroll/payroll_statistics_hooks.h"

#include "payroll/commission_fill_window.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_session.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_window.h"
#include "payroll/payslip_window.h"
#include "payroll/staff_filter_window.h"
#include "platform/grid/grid_operations.h"

namespace payroll {

namespace {

// The values are given by position, so their order must follow the fields of PayrollFolders; the
// last three are all strings, and a swap would compile unnoticed.
PayrollFolders FoldersOf(const PayrollModuleState& state) {
  return {state.place.books, state.place.payrollFolder, state.personnelFolder, state.commissionFolder};
}

// The header's figures after rows were added or filled by another window.
void SheetChanged() {
  PayrollSession* session = OpenPayrollSession();
  if (!session) return;
  ProtectPaySheet(session->Grid());  // the 累计 row and 合计 column stay protected, the sums on
  // The 累计 row is the last one, so the count less 2 is the last employee row: row 8 in a grid of
  // 10 rows.
  PayrollSheetEdited(platform::GridRowCount(session->Grid()) - 2);
}

void AutoFill(platform::forms::Form& owner, const FillTarget& target) {
  PayrollSession* session = OpenPayrollSession();
  if (!session) return;
  CommissionFillContext context;
  context.folders = FoldersOf(session->State());
  context.sheet = &session->Grid();
  context.owner = &owner;
  context.fillColumn = target.column;
  context.columnTitle = target.title;
  context.offerCommission = session->State().fillModeFlag == 1;
  // Year and month are looked up at each call, so the fill window gets the selectors as they stand
  // then, and an empty year or month 0 once no session is open.
  context.yearText = [] {
    const PayrollSession* s = OpenPayrollSession();
    return s ? s->YearText() : std::string();
  };
  context.month = [] {
    const PayrollSession* s = OpenPayrollSession();
    return s ? s->SelectedMonth() : 0;
  };
  context.rowChanged = [](int row) { PayrollSheetEdited(row); };
  OpenCommissionFillWindow(std::move(context));
}

void AddEmployees(platform::forms::Form& owner) {
  PayrollSession* session = OpenPayrollSession();
  if (!session) return;
  OpenStaffAdder({FoldersOf(session->State()), &session->Grid(), &owner, SheetChanged});
}

void Payslips(platform::forms::Form& owner) {
  PayrollSession* session = OpenPayrollSession();
  if (!session) return;
  // The title is the window's period caption, which names the sheet on screen.
  const std::vector<std::string> info = PayrollInfoTexts();
  OpenPayslipWindow(info.size() > 2 ? info[2] : session->SheetTitle(), session->Grid().model(), &owner);
}

void Statistics(platform::forms::Form& owner) {
  PayrollSession* session = OpenPayrollSession();
  if (session) OpenPayrollStatisticsWindow({FoldersOf(session->State()), session->SetNames(), &owner});
}

void PickStaff(platform::forms::Form&, std::vector<std::string>& names, std::vector<std::string>& numbers) {
  PayrollSession* session = OpenPayrollSession();
  // The caller's two lists are handed through for the picker to work on; without a session they
  // stay as they came.
  if (session) OpenStaffPicker(FoldersOf(session->State()), names, numbers);
}

}  // namespace

void InstallPayrollStatisticsHooks() {
  PayrollHooks& hooks = PayrollWindowHooks();
  hooks.autoFill = AutoFill;
  hooks.addEmployees = AddEmployees;
  hooks.payslips = Payslips;
  hooks.statistics = Statistics;
  hooks.pickStaff = PickStaff;
}

}  // namespace payroll
