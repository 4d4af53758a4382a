// 工资管理's pay sheet shows its rows again once 帐套设计, opened over it, has saved a set
// and closed: a set shown in the design by a click on its name, saved as it is, the design
// closed by Esc; the sheet holds the set's people and the footer counts the
// same rows. Driven by real clicks on a real X server.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "e2e_program.h"
#include "payroll/payroll_session.h"
#include "payroll/payroll_window.h"
#include "payroll/set_design_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

using PaySheetAfterDesign = e2e::ScreenProgramTest;

// The names in the sheet's first column, under its header rows.
std::vector<std::string> SheetNames(platform::grid::GridControl& grid) {
  std::vector<std::string> names;
  for (int row = 2; row < platform::GridRowCount(grid); ++row) names.push_back(platform::GridGetCell(grid, row, 0));
  return names;
}

TEST_F(PaySheetAfterDesign, TheSheetShowsItsRowsOnceTheDesignHasClosed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  e2e::ClickDrawnAsAHand(*main->Form(), main->Tile(5));  // 工资管理
  ASSERT_TRUE(BecomesTrue([] { return payroll::OpenPayrollForm() != nullptr; }));
  Form* payroll = payroll::OpenPayrollForm();
  platform::grid::GridControl* grid = payroll->Grid(payroll::kPayGrid);
  ASSERT_NE(grid, nullptr);
  const std::vector<std::string> names = SheetNames(*grid);
  ASSERT_FALSE(names.empty()) << "the demo unit's first set shows no sheet";
  const std::string people = payroll::PayrollInfoTexts()[4];

  ASSERT_TRUE(e2e::ClickPayrollButtonByHand(*payroll, payroll::kPayrollSetButtons[0]));  // 帐套设计
  Form* design = nullptr;
  // A busy machine may take a while to build the window.
  ASSERT_TRUE(BecomesTrue([&] {
    return (design = platform::forms::FindForm(payroll::kSetDesignWindowName)) != nullptr;
  })) << "帐套设计 did not open";
  const QPointer<QWidget> designWindow = design->Window();
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, designWindow); }));
  auto clickAt = [&](QWidget* widget, QPoint local) {
    const QPoint at = widget->mapToGlobal(local);
    x.Click(at.x(), at.y());
    platform::forms::Delay(100);
  };
  auto* sets = qobject_cast<QListWidget*>(design->Control("结构列表"));
  ASSERT_NE(sets, nullptr);
  ASSERT_GT(sets->count(), 0);
  clickAt(sets->viewport(), sets->visualItemRect(sets->item(0)).center());
  ASSERT_TRUE(BecomesTrue([&] { return design->ListCount("员工列表") > 0; })) << "the click showed no set";
  QWidget* save = design->Control("按钮5");  // 保存帐套
  clickAt(save, save->rect().center());
  ASSERT_TRUE(BecomesTrue([&] { return !driver.messages.empty(); })) << "保存帐套 said nothing";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, designWindow); }));
  x.Key(XK_Escape);
  ASSERT_TRUE(e2e::LeavesScreen(designWindow));
  platform::forms::Delay(200);

  EXPECT_EQ(SheetNames(*grid), names);
  EXPECT_EQ(payroll::PayrollInfoTexts()[4], people);
  x.Screenshot(testsupport::OutputFolder("e2e") + "/pay_sheet_after_design.png");
}

}  // namespace
