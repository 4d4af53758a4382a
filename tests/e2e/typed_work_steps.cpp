#include "typed_work_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/win.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"

namespace e2e {

platform::grid::GridControl* OpenDemoPaySheet(app::MainWindow& main) {
  // The window opens on the first set's sheet of this month: the demo sheet.
  platform::forms::Form* form = OpenByHand(*main.Form(), main.Tile(5), payroll::kPayrollWindowName);
  return form ? form->Grid(payroll::kPayGrid) : nullptr;
}

bool ClickPayrollButtonByHand(platform::forms::Form& payroll, const std::string& caption) {
  const uikit::DuiControl* drawn = DrawnButtonOf<uikit::DuiButton>(payroll, caption);
  if (drawn == nullptr) drawn = DrawnButtonOf<uikit::DuiImageButton>(payroll, caption);
  if (drawn == nullptr) {
    ADD_FAILURE() << "工资管理 shows no button " << caption;
    return false;
  }
  return ClickDrawnTakenIn(payroll, *drawn);
}

bool ClickPayrollRowByHand(platform::forms::Form& payroll, const std::string& list, int row) {
  uikit::DuiList* drawn = payroll::PayrollDrawnList(list);
  if (drawn == nullptr) {
    ADD_FAILURE() << "工资管理 shows no list " << list;
    return false;
  }
  return ClickDrawnRowTakenIn(payroll, *drawn, row);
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
  // 差旅专管 clicked by hand once the keyboard has come to the main window.
  if (!ClickDrawnOnceTheKeyboardComes(*main.Form(), main.Link(9))) return nullptr;
  platform::forms::Form* form = platform::forms::FindForm(documents::kTravelWindowName);
  if (!form) return nullptr;
  form->SetText(documents::kClaimNumberBox, "12");
  form->SetText(documents::kPurposeBox, "客户回访");
  documents::ClickTravelButton("插入行");
  testsupport::TypeIntoGridCell(form->Grid(documents::kClaimGrid), 2, 2, "广州");
  return form;
}

void DrawUpReceipt(platform::forms::Form& documents, const std::string& amount, const std::string& party,
                   const std::string& purpose) {
  documents.SetListIndex("单据类型选择框", 0);  // 收货款
  documents.SetText("实际发生金额", amount);
  documents.SetText("单位名称框", party);
  documents.SetText("用途框", purpose);
  documents.SetListIndex("组合框6", 0);  // 现金
  documents.Click("按钮2");              // 开单
  platform::forms::ProcessEvents();
}

platform::forms::ScopedModalHandler AnswerSaveQuestions(FormDriver& driver, std::vector<std::string>& questions,
                                                        int answer, const std::string& shot,
                                                        std::function<void()> whileAsked) {
  return platform::forms::ScopedModalHandler(
      [&driver, &questions, answer, shot, whileAsked](const platform::forms::ModalRequest& r) {
        const bool box =
            r.kind == platform::forms::ModalKind::KitMessageBox || r.kind == platform::forms::ModalKind::MessageBox;
        if (!box || r.text.rfind("是否保存", 0) != 0) return driver.Answer(r);
        if (questions.empty() && !shot.empty()) GrabActiveBox(shot);
        questions.push_back(r.text);
        if (whileAsked) whileAsked();
        platform::forms::ModalAnswer a;
        a.button = answer;
        return a;
      });
}

void GrabActiveBox(const std::string& path) {
  for (int group = 0; group < core::kKitGroupCount; ++group)
    if (platform::win::HWND box = uikit::ActiveMessageBox(core::Kit(static_cast<core::KitGroup>(group)))) {
      platform::forms::GrabWindow(box, path);
      return;
    }
}

std::string TextInCell(const platform::grid::GridControl& grid, int row, int column) {
  if (const std::optional<platform::grid::EditorText> open = grid.editorText())
    if (open->row == row && open->column == column) return open->text;
  return platform::GridGetCell(grid, row, column);
}

}  // namespace e2e
