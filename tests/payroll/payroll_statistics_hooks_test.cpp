// The payroll window's commands open the statistics, staff, fill and payslip
// windows on the sheet on screen.
#include "payroll/payroll_statistics_hooks.h"

#include <gtest/gtest.h>

#include "payroll/commission_fill_window.h"
#include "payroll/payroll_session.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_window.h"
#include "payroll/payslip_window.h"
#include "payroll/set_design_window.h"
#include "payroll/staff_filter_window.h"
#include "payroll_core_fixture.h"
#include "payroll_stats_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "support/kit_start.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
namespace fx = payroll_stats_fixture;

// One long pass over a single payroll window. The steps build on each other: the employee added
// first is the third row that the fill and its totals count on later, so a step cannot be moved
// without changing the expected numbers.
TEST(PayrollStatisticsHooks, TheWindowsCommandsOpenTheirWindowsOnTheSheet) {
  testsupport::StartKitsOnce();
  payroll::InstallPayrollStatisticsHooks();
  testsupport::ScopedProgramFolder folder;
  payroll::PayrollModuleState state;
  // Gives the sheet five columns: name, 基本工资, 奖金, 个税 and 合计. The two employees take rows 2 and 3,
  // with 累计 below them.
  state.place = payrollcore::MakePlace(folder, {payrollcore::Set("行政", "张三!李四", "基本工资!奖金", "个税")});
  state.personnelFolder = folder / "rsk";
  state.commissionFolder = folder / "tck";
  const payroll::PayrollFolders folders{state.place.books, state.place.payrollFolder, state.personnelFolder,
                                        state.commissionFolder};
  ASSERT_TRUE(platform::CreateFolder(folders.personnelFolder));
  // 王五 has a staff record but is not in the set, which makes him the one to add. He is the second
  // record, hence list index 1 further down.
  fx::WriteStaff(folders, {{"张三", "001", "总部"}, {"王五", "003", "总部"}});
  // The picker opens modal: it keeps its lists and confirms.
  std::vector<std::string> modalForms;
  // A modal form is answered from inside this handler, so the picker's button has to be clicked
  // here and not after the call that opened it. Other requests get the default answer.
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    if (request.kind == ModalKind::Form && request.form) {
      modalForms.push_back(request.form->Name());
      platform::forms::ProcessEvents();
      if (request.form->Name() == payroll::kStaffPickerName) request.form->Click("按钮1");
    }
    return ModalAnswer{};
  });
  payroll::OpenPayrollWindow(state);
  Form* window = payroll::OpenPayrollForm();
  ASSERT_NE(window, nullptr);
  platform::forms::ProcessEvents();
  payroll::ClickPayrollMonthRow(3);
  window->SetText("年度框", "2024");
  payroll::ClickPayrollSetRow(1);
  platform::grid::GridControl& sheet = *window->Grid(payroll::kPayGrid);

  // 添加行: the adder inserts 王五 before 累计 and the header counts three employees.
  payroll::ClickPayrollCommand(6);
  Form* adder = platform::forms::FindForm(payroll::kStaffFilterName);
  ASSERT_NE(adder, nullptr);
  adder->SetListIndex(payroll::kOfferedNames, 1);
  adder->Click("按钮1");
  // Row 4 held 累计 until the insertion, which pushed it down to row 5.
  EXPECT_EQ(platform::GridGetCell(sheet, 4, 0), "王五");
  EXPECT_EQ(payroll::PayrollInfoTexts()[4], "3");

  // With the adder still open, 编辑 of the statistics and of the set design
  // open the picker, and what it hands back lands in their lists.
  payroll::ClickPayrollSetButton(2);
  Form* statistics = platform::forms::FindForm(payroll::kStatisticsName);
  ASSERT_NE(statistics, nullptr);
  EXPECT_EQ(statistics->ListItemText(payroll::kStatisticsSets, 0), "行政");
  statistics->Click("按钮2");  // 清空
  statistics->Click("按钮4");  // 编辑
  payroll::ClickPayrollSetButton(1);
  Form* design = platform::forms::FindForm(payroll::kSetDesignWindowName);
  ASSERT_NE(design, nullptr);
  design->SetListIndex("结构列表", 0);
  design->Click("结构列表");
  design->Click("按钮1");  // 编辑
  // One entry comes from the statistics window and one from the set design; each picker has been
  // answered by the time its 编辑 click returns.
  EXPECT_EQ(modalForms, (std::vector<std::string>{payroll::kStaffPickerName, payroll::kStaffPickerName}));
  EXPECT_EQ(design->ListCount("员工列表"), 2);
  EXPECT_NE(platform::forms::FindForm(payroll::kStaffFilterName), nullptr);
  platform::forms::CloseForm(design);
  platform::forms::CloseForm(statistics);
  platform::forms::CloseForm(adder);

  // 自动填数 on 奖金: every employee gets 100 and the totals follow.
  platform::GridSetCurrentCell(sheet, 2, 2);
  payroll::ClickPayrollCommand(1);
  Form* fill = platform::forms::FindForm(payroll::kCommissionFillName);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Text(payroll::kFillTitleBox), "奖金");
  fill->SetListIndex(payroll::kFillModeBox, 0);
  fill->SetText(payroll::kFillAmountBox, "100");
  fill->Click(payroll::kFillButton);
  // The form is looked up by name first, because the fill may already have closed it and the
  // pointer would then no longer be valid.
  if (platform::forms::FindForm(payroll::kCommissionFillName)) platform::forms::CloseForm(fill);
  EXPECT_EQ(platform::GridGetCell(sheet, 4, 2), "100");
  // The other amounts of 王五 are blank, so his 合计 equals the 100 just filled; three employees make
  // the 300.00 below.
  EXPECT_EQ(platform::GridCellNumber(sheet, 4, 4), 100);
  EXPECT_EQ(payroll::PayrollInfoTexts()[6], "300.00");

  // 打印工资条.
  payroll::ClickPayrollCommand(4);
  Form* slips = platform::forms::FindForm(payroll::kPayslipWindowName);
  EXPECT_NE(slips, nullptr);
  if (slips) platform::forms::CloseForm(slips);
  platform::forms::CloseFormUnasked(window);  // the sheet filled here goes unasked
  platform::forms::ProcessEvents();
  EXPECT_EQ(payroll::OpenPayrollForm(), nullptr);
  // Closes the tables while the temporary folder is still in scope.
  platform::TableCloseAll();
}

}  // namespace
