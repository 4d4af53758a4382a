#include "typed_work_steps.h"

#include "app/main_window.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "support/key_typing.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"

namespace e2e {

platform::grid::GridControl* OpenDemoPaySheet(app::MainWindow& main) {
  ClickDrawn(*main.Form(), main.Tile(5));
  platform::forms::ProcessEvents();
  if (!payroll::OpenPayrollForm()) return nullptr;
  payroll::ClickPayrollSetRow(1);
  payroll::ClickPayrollMonthRow(Today().month);
  platform::forms::ProcessEvents();
  return payroll::OpenPayrollForm()->Grid(payroll::kPayGrid);
}

std::pair<int, int> BasePayCell(const platform::grid::GridControl& grid) {
  int row = -1, column = -1;
  for (int r = 0; r < platform::GridRowCount(grid); ++r)
    if (platform::GridGetCell(grid, r, 0) == "张明") row = r;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < platform::GridColumnCount(grid); ++c)
      if (platform::GridGetCell(grid, r, c) == "基本工资") column = c;
  return {row, column};
}

platform::forms::Form* OpenTypedClaim(app::MainWindow& main) {
  ClickDrawn(*main.Form(), main.Link(9));
  platform::forms::ProcessEvents();
  platform::forms::Form* form = platform::forms::FindForm(documents::kTravelWindowName);
  if (!form) return nullptr;
  form->SetText(documents::kClaimNumberBox, "12");
  form->SetText(documents::kPurposeBox, "客户回访");
  documents::ClickTravelButton("插入行");
  testsupport::TypeIntoGridCell(form->Grid(documents::kClaimGrid), 2, 2, "广州");
  return form;
}

}  // namespace e2e
