// Voucher entry end to end: the real main window, signed in as a user would,
// opens 会计凭证; a voucher is typed through key events, saved, the window
// closed and opened again, and the voucher found; an unbalanced one refused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "app/main_window.h"
#include "app/module_entries.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "support/key_typing.h"
#include "e2e_program.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

void CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(file, target);
  }
}

class VoucherEntry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    e2e::StartKitOnce();
  }

  void SetUp() override {
    CopyTree(TAVRIN_BIN_DIR "/ys", QString::fromStdString(folder / "ys"));
    CopyTree(TAVRIN_BIN_DIR "/skin", QString::fromStdString(folder / "skin"));
    settings.hashCost = core::PasswordHashCost::Minimum();
  }

  void TearDown() override {
    if (window && window->IsOpen()) {
      platform::forms::ScopedModalHandler handler([](const ModalRequest&) {
        ModalAnswer yes;
        yes.button = uikit::MbYes;  // the close question
        return yes;
      });
      platform::forms::CloseForm(window->Form());
    }
    platform::forms::ProcessEvents();
  }

  // Every modal wait: the login answered as a user would (group 管理员,
  // operator "yyy", the first unit, the default password); the voucher window
  // driven by `drive`; message boxes confirmed and their texts kept.
  ModalAnswer Answer(const ModalRequest& request) {
    if (request.kind == ModalKind::KitMessageBox || request.kind == ModalKind::MessageBox) {
      messages.push_back(request.text);
      ModalAnswer confirm;
      confirm.button = uikit::MbConfirm;
      return confirm;
    }
    if (request.kind != ModalKind::Form || !request.form) return {};
    if (request.form->Name() == operators::kLoginWindowName) {
      e2e::SignInFirstOperator(settings.defaultOperatorPassword);
    } else if (request.form->Name() == std::string(vouchers::kVoucherWindowName) && drive) {
      drive(*request.form);
    }
    return {};
  }

  void Start() {
    platform::forms::ScopedModalHandler handler([this](const ModalRequest& r) { return Answer(r); });
    app::MainWindowSetup setup;
    setup.programFolder = folder.path();
    setup.settings = settings;
    window = std::make_unique<app::MainWindow>(std::move(setup));
    ASSERT_TRUE(window->Load());
    platform::forms::ProcessEvents();
  }

  // The 会计凭证 tile, clicked as the kit reports it; `drive` works the window.
  void OpenVouchers(std::function<void(Form&)> work) {
    drive = std::move(work);
    platform::forms::ScopedModalHandler handler([this](const ModalRequest& r) { return Answer(r); });
    window->NavClick(window->Tile(1).GetId(), uikit::KindImageButton);
    drive = nullptr;
  }

  static platform::grid::GridControl* Grid(Form& form) { return form.Grid(vouchers::kVoucherGrid); }

  static void PickByShortcut(Form& form, int row, const std::string& shortcut) {
    Grid(form)->model().setCurrent(row, vouchers::kAccountColumn);
    testsupport::SendKey(Grid(form), Qt::Key_Return);
    testsupport::TypeLetters(form.Control(vouchers::kFollowBox), shortcut);
    testsupport::SendKey(form.Control(vouchers::kFollowBox), Qt::Key_Return);
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
  }

  static void TypeVoucher(Form& form, const char* creditAmount) {
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kNarrationColumn, "提现");
    PickByShortcut(form, 2, "kcxj");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "100");
    form.TriggerMenu("&插入");  // the 功能键 menu's line insert
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kNarrationColumn, "缴税");
    PickByShortcut(form, 3, "yjsf");
    Grid(form)->model().setCurrent(3, vouchers::kDetailColumn);
    testsupport::SendKey(Grid(form), Qt::Key_Return);  // the detail accounts of 应交税费; Enter takes the first
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kCreditColumn, creditAmount);
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = core::DefaultInstallationSettings();
  std::unique_ptr<app::MainWindow> window;
  std::function<void(Form&)> drive;
  std::vector<std::string> messages;
};

TEST_F(VoucherEntry, ATypedVoucherIsSavedAndFoundAfterReopening) {
  Start();
  bool opened = false;
  OpenVouchers([&](Form& form) {
    opened = true;
    TypeVoucher(form, "100");
    const auto& grid = Grid(form)->model();
    EXPECT_EQ(grid.text(2, vouchers::kAccountColumn), "库存现金");
    EXPECT_EQ(grid.text(3, vouchers::kAccountColumn), "应交税费");
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "应交增值税");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // the drawn 保存
    EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
    EXPECT_EQ(form.ListItemText(vouchers::kNumberList, form.ListCount(vouchers::kNumberList) - 1), "1");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_voucher_saved.png");
  });
  ASSERT_TRUE(opened);
  messages.clear();
  OpenVouchers([&](Form& form) {
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    EXPECT_EQ(Grid(form)->model().rowCount(), 2);
    form.SetText(vouchers::kFindBox, "1");
    ASSERT_TRUE(vouchers::ClickVoucherButton("凭证号查询"));
    const auto& grid = Grid(form)->model();
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(2, vouchers::kNarrationColumn), "提现");
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "应交增值税");
    EXPECT_EQ(grid.text(3, vouchers::kCreditColumn), "100");
    EXPECT_EQ(form.Text(vouchers::kSignerBoxes[3]), "yyy");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_voucher_found.png");
  });
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(VoucherEntry, AnUnbalancedVoucherIsRefusedAndNotStored) {
  Start();
  OpenVouchers([&](Form& form) {
    TypeVoucher(form, "90");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // the drawn 保存
    EXPECT_EQ(messages, (std::vector<std::string>{"借贷相差10,已复制到剪贴板", "借贷不相等，请修改,有明细科目时必须符合规则"}));
    EXPECT_EQ(platform::forms::ClipboardText(), "10");
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
  });
  messages.clear();
  OpenVouchers([&](Form& form) { EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0); });
}

// The caption's skin button keeps the picture's full path for the window; the next opening
// reads it and leaves it as it is.
TEST_F(VoucherEntry, TheSkinSwitchIsKeptForTheNextOpening) {
  Start();
  const std::string ini = folder / "dycc.ini";
  std::string chosen;
  OpenVouchers([&](Form&) {
    ASSERT_TRUE(vouchers::ClickVoucherSkinButton());
    chosen = platform::IniRead(ini, "皮肤", vouchers::kVoucherCaption, "");
  });
  ASSERT_GE(chosen.size(), 10u);
  EXPECT_EQ(chosen.front(), '/');
  EXPECT_EQ(chosen.substr(0, chosen.size() - 5), platform::InstalledPath(folder.path(), "skin/bk/"));
  EXPECT_EQ(chosen.substr(chosen.size() - 4), ".jpg");
  OpenVouchers([](Form&) {});
  EXPECT_EQ(platform::IniRead(ini, "皮肤", vouchers::kVoucherCaption, ""), chosen);
}

}  // namespace
