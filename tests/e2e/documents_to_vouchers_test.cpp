// From the documents window to the voucher window, end to end on the demo unit
// as the default operator: the documents tile opens 财务单据, a payment for
// goods is drawn up (开单 numbers it and shows its form) and posted
// (制作凭证); its two lines are in the unit's voucher table and the voucher
// window lists the voucher of the month. Screenshots and the form's PDF go to
// build/test-output/e2e.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "app/main_window.h"
#include "core/module_table.h"
#include "core/sign_in_state.h"
#include "documents/document_print.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_tables.h"
#include "vouchers/voucher_window.h"

// After Qt's headers: the key symbols the real keyboard sends.
#include <X11/keysym.h>

namespace {

using platform::forms::Form;
using Texts = std::vector<std::string>;

using DocumentsToVouchers = e2e::ProgramTest;

TEST_F(DocumentsToVouchers, APaymentDrawnUpAndPostedReachesTheVoucherWindow) {
  const e2e::Date today = e2e::Today();
  const int year = today.year, month = today.month;
  const std::string out = testsupport::OutputFolder("e2e");

  Texts& messages = driver.messages;
  e2e::FormDriver::Work& drive = driver.drive;
  // The test's own vouchers are the unit's only figures.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));

  std::string number;
  const auto drawUp = [&](Form& form) {
    form.SetListIndex("单据类型选择框", 4);  // 付货款
    form.SetText("实际发生金额", "1680.32");
    form.SetText("单位名称框", "安达公司");
    form.SetText("用途框", "三月货款");
    form.SetText("会计框", "李主管");
    form.SetListIndex("组合框6", 0);  // 现金
    form.Click("按钮2");              // 开单
    number = form.Text("单据编号框");
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), out + "/documents_window.png");
    form.Click("按钮4");  // 制作凭证
    // The form as printed.
    documents::DocumentEntry printed;
    printed.typeText = "付货款";
    printed.yearText = std::to_string(year);
    printed.monthText = std::to_string(month);
    printed.dayText = std::to_string(today.day);
    printed.number = number;
    printed.party = "安达公司";
    printed.purpose = "三月货款";
    printed.amountText = "1680.32";
    printed.accountant = "李主管";
    std::string error;
    EXPECT_TRUE(documents::DocumentPrintToPdf(printed, core::SignIn().registeredUnitName,
                                              out + "/documents_payment_voucher.pdf", &error))
        << error;
  };
  e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName);
  ASSERT_TRUE(e2e::DriveOpenWindow(documents::kDocumentsWindowName, drawUp));
  EXPECT_EQ(messages, Texts{"保存完成"});
  EXPECT_EQ(number.substr(0, 2), "FH");
  messages.clear();

  const core::SignInState& signIn = core::SignIn();
  const vouchers::VoucherLines lines =
      vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {year, month, 1});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].account + lines[0].detailAccount + lines[0].debit.ToText(), "应付账款安达公司1680.32");
  EXPECT_EQ(lines[1].account + lines[1].credit.ToText(), "库存现金1680.32");
  EXPECT_EQ(lines[0].documentNumber, number);
  EXPECT_TRUE(lines[0].generated);

  int listed = -1;
  drive = [&](Form& form) {
    ASSERT_EQ(form.Name(), vouchers::kVoucherWindowName);
    listed = form.ListCount(vouchers::kNumberList);
    platform::forms::GrabWindow(form.Window(), out + "/documents_voucher_window.png");
  };
  main->Form()->TriggerMenu("凭证制作");
  EXPECT_EQ(listed, 1);
  drive = nullptr;
}

// 制作凭证 reads the month box as 开单 does: a document drawn up, its month box
// then typed over with letters on the real keyboard, is refused at 制作凭证 and
// nothing reaches the voucher table; the month typed back posts it.
TEST_F(DocumentsToVouchers, AMonthBoxTypedOverWithLettersPostsNothing) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  const e2e::Date today = e2e::Today();
  Texts& messages = driver.messages;
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const core::SignInState& signIn = core::SignIn();
  // Voucher 1 of a month of this year: the first a document posts there.
  const auto stored = [&](int month) {
    return vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {today.year, month, 1});
  };

  const auto work = [&](Form& form) {
    form.SetListIndex("单据类型选择框", 4);  // 付货款
    form.SetText("实际发生金额", "75");
    form.SetText("单位名称框", "安达公司");
    form.SetListIndex("组合框6", 0);  // 现金
    form.Click("按钮2");              // 开单
    ASSERT_TRUE(messages.empty()) << messages.front();
    QWidget* monthBox = form.Control("月编辑框");
    ASSERT_NE(monthBox, nullptr);
    const auto clickMiddle = [&](QWidget* w) {
      const QPoint at = w->mapToGlobal(w->rect().center());
      x.Click(at.x(), at.y());
    };
    const auto typeMonth = [&](const std::string& text) {
      clickMiddle(monthBox);
      ASSERT_TRUE(e2e::BecomesTrue([&] { return monthBox->hasFocus(); })) << "the month box never had the keyboard";
      x.Key(XK_a, false, true);  // Ctrl+A: the box's text chosen, to be typed over
      x.Type(text);
      ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Text("月编辑框") == text; })) << form.Text("月编辑框");
    };
    ASSERT_NO_FATAL_FAILURE(typeMonth("1x"));
    messages.clear();
    clickMiddle(form.Control("按钮4"));  // 制作凭证
    ASSERT_TRUE(e2e::BecomesTrue([&] { return !messages.empty(); })) << "制作凭证 said nothing";
    EXPECT_EQ(messages, Texts{"请填写正确的日期"});
    EXPECT_TRUE(stored(1).empty()) << "posted in January";
    EXPECT_TRUE(stored(today.month).empty()) << "posted";
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/documents_month_letters.png");

    ASSERT_NO_FATAL_FAILURE(typeMonth(std::to_string(today.month)));
    messages.clear();
    clickMiddle(form.Control("按钮4"));
    ASSERT_TRUE(e2e::BecomesTrue([&] { return !messages.empty(); })) << "制作凭证 said nothing";
    EXPECT_EQ(messages, Texts{"保存完成"});
  };
  ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Tile(6)));
  ASSERT_TRUE(e2e::DriveOpenWindow(documents::kDocumentsWindowName, work));
  const vouchers::VoucherLines lines = stored(today.month);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].month, today.month);
}

}  // namespace
