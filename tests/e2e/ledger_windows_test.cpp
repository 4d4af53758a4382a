// The ledger windows reached from the main window's menu as the default
// operator on the demo unit: the general ledger and the three-column ledger
// open, run an account (nothing summarised yet: the carried line alone) and
// close.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/password_hash_cost.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/report/report_viewer.h"
#include "program_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"

namespace {

using LedgerWindowsFromTheMainWindow = e2e::ProgramTest;

TEST_F(LedgerWindowsFromTheMainWindow, GeneralAndThreeColumnLedgersOpenAndShowAnAccount) {
  driver.drive = [](platform::forms::Form& form) {
    EXPECT_GT(form.ListCount(ledgers::kAccountListBox), 0);
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    EXPECT_TRUE(viewer && viewer->IsRunning());
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/" + form.Name() + ".png");
  };

  ASSERT_NO_FATAL_FAILURE(Start());
  app::MainWindow& window = *main;
  ASSERT_FALSE(core::SignIn().accountList.empty());

  window.Form()->TriggerMenu("一级科目分类账");
  window.Form()->TriggerMenu("三栏科目分类账");
  EXPECT_EQ(driver.driven, (std::vector<std::string>{"总分类账", "三栏明细账"}));
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  platform::forms::CloseForm(window.Form());
  platform::forms::ProcessEvents();
}

}  // namespace
