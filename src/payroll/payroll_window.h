#pragma once
// The payroll window "Tavrin工资管理": one pay sheet at a time in the grid
// 工资表 under the drawn header (organisation line, the set-design, statistics
// and print-set-up buttons, the eight commands), the set list, the year box and
// the month list beside the grid, and the sheet's figures along the bottom.
//
//   payroll::OpenPayrollWindow(state);          // opened, returns at once
// Other payroll windows reach the open window through OpenPayrollSession()
// (its grid, selectors and sheet) and hook their own commands in with
// PayrollWindowHooks(): the auto-fill, the staff adder, the payslips, the
// statistics and the set design's staff picker.
#include <functional>
#include <string>
#include <vector>

#include "payroll/payroll_session.h"

namespace platform::forms {
class Form;
}
namespace uikit {
class DuiList;
}

namespace payroll {

inline constexpr const char* kPayrollWindowName = "工资管理";
inline constexpr const char* kPayrollCaption = "Tavrin工资管理";
inline constexpr const char* kPayGrid = "工资表";
inline constexpr const char* kPayrollSetList = "帐套列表";
inline constexpr const char* kPayrollMonthList = "月份列表";

// Captions of the command buttons, numbered 1 to 8 in this order, and of the
// three image buttons on the banner.
inline constexpr const char* kPayrollCommands[8] = {"自动填数", "工资导入", "打印工资", "打印工资条",
                                                    "保存",     "添加行",   "删除行",   "清空数据"};
inline constexpr const char* kPayrollSetButtons[3] = {"帐套管理", "工资统计", "打印设置"};

// The column the auto-fill fills, as "自动填数" hands it over.
struct FillTarget {
  int column = -1;
  std::string title;
};

// Windows of other payroll parts, opened by the payroll window's commands.
struct PayrollHooks {
  std::function<void(platform::forms::Form& owner, const FillTarget& target)> autoFill;  // "自动填数"
  std::function<void(platform::forms::Form& owner)> addEmployees;                        // "添加行"
  std::function<void(platform::forms::Form& owner)> payslips;                            // "打印工资条"
  std::function<void(platform::forms::Form& owner)> statistics;                          // "工资统计"
  // The set design's "编辑": adds the picked staff's names and file numbers.
  std::function<void(platform::forms::Form& setDesign, std::vector<std::string>& names,
                     std::vector<std::string>& fileNumbers)>
      pickStaff;
};
PayrollHooks& PayrollWindowHooks();

// Opens the window modeless and returns; an open one comes forward.
void OpenPayrollWindow(const PayrollModuleState& state);

// Test seams and the other payroll windows' way in: the open window's form and
// session (null when none is open), and its commands as the drawn buttons give them.
platform::forms::Form* OpenPayrollForm();
PayrollSession* OpenPayrollSession();
// Command `number` (1 to 8) or set button (1 to 3), clicked on the drawn surface.
void ClickPayrollCommand(int number);
void ClickPayrollSetButton(int number);
// A click on row `row` (from 1) of the drawn set list or month list.
void ClickPayrollSetRow(int row);
void ClickPayrollMonthRow(int row);
// The drawn twin of kPayrollSetList or kPayrollMonthList; null when no kit draws the window.
uikit::DuiList* PayrollDrawnList(const std::string& name);
// The texts of the header's labels 1 to 11, and the year the drawn year box shows.
std::vector<std::string> PayrollInfoTexts();
std::string PayrollShownYear();
// After other code changed the grid: the row's total and the header's figures again.
void PayrollSheetEdited(int row);

}  // namespace payroll
