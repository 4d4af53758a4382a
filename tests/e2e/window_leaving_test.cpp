// Without a window manager (as scripts/run.sh starts the program under a bare
// X server) no window may trap the user: each window reached from the main
// window is left with Esc, and again with the close button of its caption.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

#include "app/main_window.h"
#include "core/module_table.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/carry_forward_window.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/opening_balances_window.h"
#include "operators/group_editor_window.h"
#include "operators/permission_window.h"
#include "operators/unit_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "screen_checks.h"
#include "statements/auxiliary_reports_window.h"
#include "statements/statement_window.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/dui_button.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_print_window.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;

enum class Way { Escape, CloseButton };

class LeavingWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::StartKitsOnce(); }

  // Leaves the window the way under test and notes whether it went.
  void Leave(Form& form) {
    platform::forms::ProcessEvents();
    const std::string caption = form.Caption();
    const QPointer<QWidget> window = form.Window();
    if (way == Way::CloseButton) {
      platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/leaving_" + caption + ".png");
      EXPECT_TRUE(testsupport::ClickCloseButton(form.Window())) << caption << " shows no close button";
    } else {
      testsupport::PressEscape(form.Window());
    }
    // Some windows' forms go with their window once it has closed: only the window is looked at.
    const bool left = e2e::LeavesScreen(window);
    outcomes[caption] = left;
    if (!left) platform::forms::CloseForm(&form);  // a trapped window must not trap the test
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = e2e::CheapSettings();
  Way way = Way::Escape;
  std::map<std::string, bool> outcomes;  // caption: whether the window was left
};

TEST_F(LeavingWindows, EscAndTheCloseButtonLeaveEveryWindow) {
  ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
  e2e::FormDriver driver(settings.defaultOperatorPassword);
  driver.drive = [this](Form& form) { Leave(form); };
  driver.DriveForm(operators::kPermissionWindowName, [this](Form& form) {
    operators::PermissionWindow* permissions = operators::PermissionWindow::Active();
    permissions->Press("增减分组");      // 登录权限分组
    permissions->Press("核算单位设置");  // 设置核算单位
    Leave(form);
  });
  driver.DriveForm(vouchers::kSummaryWindowName, [this](Form& form) {
    form.Click("年末结转");  // 年末余额结转
    Leave(form);
  });
  // 凭证打印, as 连打 opens it over the voucher window.
  driver.DriveForm(vouchers::kVoucherWindowName,
                   [](Form& form) { vouchers::OpenVoucherBatchPrint(core::SignIn().books, form); });
  std::unique_ptr<app::MainWindow> main = e2e::LoadMainWindow(folder, settings);
  ASSERT_TRUE(main);
  const std::map<std::string, bool> everyWindowLeft = {
      {"登录权限分组", true}, {"操作员权限设置", true}, {"设置核算单位", true}, {"上年初始化", true},
      {"科目汇总表", true},   {"总分类账", true},       {"辅助报表", true},     {"报表管理", true},
      {"凭证打印", true},     {"年末余额结转", true},   {"报表编辑", true},     {"科目设置", true},
  };
  for (const Way tried : {Way::Escape, Way::CloseButton}) {
    SCOPED_TRACE(tried == Way::Escape ? "Esc" : "close button");
    way = tried;
    outcomes.clear();
    ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Link(10)));  // 单位权限
    for (const char* item :
         {"余额初始化", "凭证汇总", "一级科目分类账", "辅助报表", "综合报表", "报表设计", "凭证制作", "科目设置"})
      main->Form()->TriggerMenu(item);
    EXPECT_EQ(outcomes, everyWindowLeft);
  }
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
