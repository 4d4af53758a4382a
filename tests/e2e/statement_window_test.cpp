// The statement window reached from the main window's menu as the default
// operator on the demo unit: the unit's statement list is created with the
// four statements, the balance sheet loads from the shipped layout (nothing
// entered yet: its headings and no amounts), and a second opening finds the
// same list.
#include "statements/statement_window.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "support/test_support.h"

namespace {

using StatementWindowFromTheMainWindow = e2e::ProgramTest;

TEST_F(StatementWindowFromTheMainWindow, ListsTheFourStatementsAndLoadsTheBalanceSheet) {
  std::vector<std::vector<std::string>> lists;
  driver.DriveForm(statements::kStatementWindowName, [&](platform::forms::Form& form) {
    std::vector<std::string> names;
    for (int i = 0; i < form.ListCount(statements::kStatementList); ++i)
      names.push_back(form.ListItemText(statements::kStatementList, i));
    lists.push_back(names);
    form.SetListIndex(statements::kStatementList, 0);
    form.Click(statements::kStatementList);
    const platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
    EXPECT_EQ(grid.text(28, 1), "资产总计");
    EXPECT_EQ(grid.text(28, 3), "");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/statement_window.png");
  });

  // A unit without figures: the demo books are left out.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  main->Form()->TriggerMenu("综合报表");
  main->Form()->TriggerMenu("综合报表");
  const std::vector<std::string> four{"资产负债表", "现金流量表", "利润表", "利润分配表"};
  EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{four, four}));
  EXPECT_TRUE(platform::FileExists(core::SignIn().unitFolder + "/bbzt.edb"));
  // Nothing was summarised or entered: no message.
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
