// The chart of accounts reached from the main window as the default operator:
// a general and a detail account added, the window closed and opened again.
#include <gtest/gtest.h>

#include <QScreen>
#include <QWidget>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/password_hash_cost.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/chart_import_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_model.h"
#include "program_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"
#include "uikit/message_box.h"

namespace {

// The search starts at row 1, so a match in row 0 is not found, and -1 means absent. Callers test
// for `> 0`, which rejects -1 and proves a real row in one check. With duplicate names the topmost
// row wins.
int RowOf(platform::grid::GridModel& grid, const std::string& account) {
  for (int row = 1; row < grid.rowCount(); ++row)
    if (grid.text(row, 0) == account) return row;
  return -1;
}

using AccountChartFromTheMainWindow = e2e::ProgramTest;

TEST_F(AccountChartFromTheMainWindow, AddedAccountsAreThereWhenTheChartOpensAgain) {
  driver.messageAnswer = uikit::MbYes;
  const std::vector<std::string>& messages = driver.messages;
  // One entry is added per opening, so the size counts the openings and each value is the length
  // of that window's unit list.
  std::vector<int> importWindows;  // the units each opened import window listed
  driver.DriveForm(operators::kChartImportWindowName,
                   [&](platform::forms::Form& form) { importWindows.push_back(form.ListCount("核算单位列表")); });
  // The handler below holds `drive` by reference and is registered once, so each opening of the
  // chart runs whatever was assigned last. Assign it before triggering the menu: calling an empty
  // std::function throws.
  std::function<void(accounts::AccountChartWindow&)> drive;
  driver.DriveForm(accounts::kAccountChartFormName,
                   [&](platform::forms::Form&) { drive(*accounts::AccountChartWindow::Active()); });

  ASSERT_NO_FATAL_FAILURE(Start());
  app::MainWindow& window = *main;
  ASSERT_EQ(core::SignIn().operatorName, "yyy");

  // A failed ASSERT inside this lambda returns from the lambda only; the test body carries on
  // after TriggerMenu.
  drive = [&](accounts::AccountChartWindow& chart) {
    ASSERT_NE(chart.Editor(), nullptr);
    platform::forms::Form& editor = *chart.Editor()->Form();
    // On a screen with room for both (as the 1440 x 900 X server) the editor covers nothing of the chart.
    const QRect chartFrame = chart.Form().Window()->frameGeometry();
    const QRect editorFrame = editor.Window()->frameGeometry();
    // The overlap is checked only where both frames fit side by side with 8 pixels to spare:
    // frames 900 and 400 wide need 1308. On a narrower screen the check is skipped.
    if (chart.Form().Window()->screen()->availableGeometry().width() >= chartFrame.width() + editorFrame.width() + 8) {
      EXPECT_FALSE(chartFrame.intersects(editorFrame));
    }
    editor.SetText("编号框", "9919");
    editor.SetText("快捷框", "cszh");
    editor.SetText("名称框", "测试账户");
    editor.SetChecked("单选框1", true);
    editor.Click("单选框1");
    editor.Click("按钮1");
    const int row = RowOf(chart.Grid(), "测试账户");
    ASSERT_GT(row, 0);
    // The general account's row is selected before the detail name is entered, since the detail
    // list read on the second opening belongs to the selected row.
    chart.SelectRow(row);
    chart.Form().SetText("编辑框8", "甲银行");
    chart.Form().Click("按钮10");
  };
  window.Form()->TriggerMenu("科目设置");
  // The streamed `front()` is evaluated only when the expectation fails, so it is never called on
  // an empty vector.
  EXPECT_TRUE(messages.empty()) << messages.front();
  bool listed = false;
  for (const auto& row : core::SignIn().accountList) listed = listed || row[0] == "测试账户";
  EXPECT_TRUE(listed) << "the account list is read again when the chart closes";

  drive = [&](accounts::AccountChartWindow& chart) {
    const int row = RowOf(chart.Grid(), "测试账户");
    ASSERT_GT(row, 0);
    EXPECT_EQ(chart.Grid().text(row, 1), "cszh");
    EXPECT_EQ(chart.Grid().text(row, 2), "资产类");
    EXPECT_EQ(chart.Grid().text(row, 4), "2");
    chart.SelectRow(row);
    // This must be an ASSERT, because the next line reads item 0.
    ASSERT_EQ(chart.Form().ListCount("三栏框"), 1);
    EXPECT_EQ(chart.Form().ListItemText("三栏框", 0), "甲银行");
    chart.Grid().setCurrent(row, 0);
    platform::forms::GrabWindow(chart.Form().Window(),
                                testsupport::OutputFolder("e2e") + "/account_chart_reopened.png");
  };
  window.Form()->TriggerMenu("科目设置");
  EXPECT_TRUE(messages.empty()) << messages.front();

  // 导入 opens 会计设置导入 over the chart, listing the units; closing it
  // without importing leaves the chart as it was.
  drive = [&](accounts::AccountChartWindow& chart) {
    // The count is taken before the click so that a row added or lost through the import window
    // shows up.
    const int rows = chart.Grid().rowCount();
    chart.Form().Click("按钮22");
    EXPECT_EQ(chart.Grid().rowCount(), rows);
    EXPECT_GT(RowOf(chart.Grid(), "测试账户"), 0);
  };
  window.Form()->TriggerMenu("科目设置");
  // Stopping here on a mismatch keeps the index below in range; a size of 0 would also reveal that
  // the third drive never reached its click.
  ASSERT_EQ(importWindows.size(), 1u) << "the import window opened once";
  EXPECT_EQ(importWindows[0], 1) << "the demo unit is listed";
  platform::forms::CloseForm(window.Form());
  platform::forms::ProcessEvents();
}

}  // namespace
