// From a cash receipt in the documents window to the cash ledgers and the
// balance sheet, end to end on the demo unit as the default operator: 收货款
// paid in cash is drawn up and saved (制作凭证); its cash line is on the
// unit's cash account 库存现金, which the month's summary, the general ledger,
// the three-column ledger and the balance sheet's 货币资金 all show.
// Screenshots go to build/test-output/e2e.
#include <gtest/gtest.h>

#include <ctime>

#include "app/main_window.h"
#include "cash_ledgers.h"
#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "support/test_support.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_tables.h"

namespace {

using core::Money;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;

TEST(DocumentsToCashLedgers, ACashReceiptReachesTheCashLedgersAndTheBalanceSheet) {
  e2e::StartKitsOnce();
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
  ASSERT_TRUE(e2e::LeaveOutDemoBooks(folder)) << platform::TableLastError();
  ASSERT_TRUE(platform::CopyFolderTree(TAVRIN_BIN_DIR "/grf", folder / "grf"));  // the statements' layouts
  const core::InstallationSettings settings = e2e::CheapSettings();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int year = today.tm_year + 1900, month = today.tm_mon + 1;
  const std::string out = testsupport::OutputFolder("e2e");

  Texts messages;
  std::function<void(Form&)> drive;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    ModalAnswer answer;
    if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) {
      messages.push_back(r.text);
      answer.button = uikit::MbConfirm;
      return answer;
    }
    if (r.kind != ModalKind::Form || !r.form) return answer;
    if (r.form->Name() == operators::kLoginWindowName) {
      e2e::SignInFirstOperator(settings.defaultOperatorPassword);
      return answer;
    }
    platform::forms::ProcessEvents();
    if (drive) drive(*r.form);
    platform::forms::CloseForm(r.form);
    return answer;
  });
  std::unique_ptr<app::MainWindow> main = e2e::LoadMainWindow(folder, settings);
  ASSERT_TRUE(main);
  const core::UnitBooks& books = core::SignIn().books;
  const Money cashBefore = e2e::BalanceSheetCash(books, year, month);
  const Money amount = Money::Cents(168032);

  // 收货款 of 1680.32 from 安达公司, paid in cash.
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), documents::kDocumentsWindowName);
    form.SetListIndex("单据类型选择框", 0);  // 收货款
    form.SetText("实际发生金额", "1680.32");
    form.SetText("单位名称框", "安达公司");
    form.SetText("用途框", "三月货款");
    form.SetListIndex("组合框6", 0);  // 现金
    form.Click("按钮2");              // 开单
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), out + "/documents_cash_receipt.png");
    form.Click("按钮4");  // 制作凭证
  };
  const uikit::KitRect tile = main->Tile(6).GetRect();
  e2e::ClickWindowAt(*main->Form(), int(tile.x + tile.width / 2), int(tile.y + tile.height / 2));
  ASSERT_EQ(messages, Texts{"保存完成"});
  messages.clear();

  const vouchers::VoucherLines lines = vouchers::ReadVoucherFrom(books, books.VoucherLines(), {year, month, 1});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].account + "|" + lines[0].bookedAccount + "|" + lines[0].debit.ToText(),
            "库存现金|库存现金|1680.32");

  drive = [&](Form& form) { e2e::DriveSummaryOfMonth(form, 1); };
  main->Form()->TriggerMenu("凭证汇总");
  EXPECT_EQ(messages, Texts{"保存成功"});
  messages.clear();

  e2e::LedgerLineShown general, threeColumn;
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kGeneralLedgerWindowName);
    general = e2e::DriveLedgerOfAccount(form, "kcxj", "从1-1号凭证", "documents_cash_general_ledger.png");
  };
  main->Form()->TriggerMenu("一级科目分类账");
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kThreeColumnLedgerWindowName);
    threeColumn = e2e::DriveLedgerOfAccount(form, "kcxj", "三月货款", "documents_cash_three_column_ledger.png");
  };
  main->Form()->TriggerMenu("三栏科目分类账");
  drive = nullptr;
  EXPECT_EQ(messages, Texts{});

  for (const auto& [name, shown] : {std::pair{"general", general}, std::pair{"three-column", threeColumn}}) {
    ASSERT_TRUE(shown.found) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.debit), amount) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.credit), Money{}) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.balance) - e2e::ShownAmount(shown.balanceAbove), amount) << name;
  }
  EXPECT_EQ(e2e::BalanceSheetCash(books, year, month) - cashBefore, amount);

  platform::forms::ScopedModalHandler closing([](const ModalRequest&) {
    ModalAnswer yes;
    yes.button = uikit::MbYes;
    return yes;
  });
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
