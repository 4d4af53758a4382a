// From a cash receipt in the documents window to the cash ledgers and the
// balance sheet, end to end on the demo unit as the default operator: 收货款
// paid in cash is drawn up and saved (制作凭证); its cash line is on the
// unit's cash account 库存现金, which the month's summary, the general ledger,
// the three-column ledger and the balance sheet's 货币资金 all show.
// Screenshots go to build/test-output/e2e.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "cash_ledgers.h"
#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_tables.h"

namespace {

using core::Money;
using platform::forms::Form;
using Texts = std::vector<std::string>;

using DocumentsToCashLedgers = e2e::ProgramTest;

TEST_F(DocumentsToCashLedgers, ACashReceiptReachesTheCashLedgersAndTheBalanceSheet) {
  const e2e::Date today = e2e::Today();
  const int year = today.year, month = today.month;
  const std::string out = testsupport::OutputFolder("e2e");

  Texts& messages = driver.messages;
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const core::UnitBooks& books = core::SignIn().books;
  const Money cashBefore = e2e::BalanceSheetCash(books, year, month);
  const Money amount = Money::Cents(168032);

  // 收货款 of 1680.32 from 安达公司, paid in cash.
  const auto drawUp = [&](Form& form) {
    ASSERT_TRUE(e2e::DrawUpReceipt(form, "1680.32", "安达公司", "三月货款"));
    platform::forms::GrabWindow(form.Window(), out + "/documents_cash_receipt.png");
    form.Click("按钮4");  // 制作凭证
  };
  e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName);
  ASSERT_TRUE(e2e::DriveOpenWindow(documents::kDocumentsWindowName, drawUp));
  ASSERT_EQ(messages, Texts{"保存完成"});
  messages.clear();

  const vouchers::VoucherLines lines = vouchers::ReadVoucherFrom(books, books.VoucherLines(), {year, month, 1});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].account + "|" + lines[0].bookedAccount + "|" + lines[0].debit.ToText(),
            "库存现金|库存现金|1680.32");

  const e2e::CashLedgerLines cash = e2e::ReadCashLedgers(*main, driver, "三月货款", "documents");
  for (const auto& [name, shown] : {std::pair{"general", cash.general}, std::pair{"three-column", cash.threeColumn}}) {
    ASSERT_TRUE(shown.found) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.debit), amount) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.credit), Money{}) << name;
    EXPECT_EQ(e2e::ShownAmount(shown.balance) - e2e::ShownAmount(shown.balanceAbove), amount) << name;
  }
  EXPECT_EQ(e2e::BalanceSheetCash(books, year, month) - cashBefore, amount);

  e2e::CloseMainWindow(*main);
}

}  // namespace
