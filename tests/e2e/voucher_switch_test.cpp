// A move inside the voucher window that would replace a voucher being typed asks
// the window's own question "是否保存当前凭证？", from the main window on as a user
// works: a number of the number list, another month, 新建 and its Ctrl+N. 取消
// keeps the typed lines and shows the list's old choice again; 否 switches and the
// typed voucher is gone; 是 saves it, the amount still in its cell's editor
// included, and switches. Nothing typed: no question.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/sign_in_state.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"
#include "voucher_typing.h"
#include "vouchers/voucher_kit_surface.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_tables.h"
#include "vouchers/voucher_window.h"

namespace {

using e2e::kVoucherQuestion;

using platform::forms::Form;

enum class VoucherMove { NumberList, MonthList, NewButton, NewShortcut };

std::string SwitchName(VoucherMove s) {
  switch (s) {
    case VoucherMove::NumberList: return "NumberList";
    case VoucherMove::MonthList: return "MonthList";
    case VoucherMove::NewButton: return "NewButton";
    case VoucherMove::NewShortcut: return "NewShortcut";
  }
  return {};
}

std::string AnswerName(int answer) {
  return answer == uikit::MbCancel ? "Cancel" : answer == uikit::MbNo ? "No" : "Yes";
}

class VoucherSwitchBase : public e2e::ProgramTest {
 protected:
  // The question answered with `answer` and kept; every other box as the driver answers it.
  platform::forms::ScopedModalHandler AnswerQuestion(int answer) {
    return e2e::AnswerSaveQuestions(driver, questions, answer);
  }

  // The voucher window from its tile; `work` drives it.
  void OpenVouchers(e2e::FormDriver::Work work) {
    driver.DriveForm(vouchers::kVoucherWindowName, std::move(work));
    ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Tile(1)));
    driver.DriveForm(vouchers::kVoucherWindowName, nullptr);
  }

  static vouchers::VoucherLines Stored(int number) {
    const core::SignInState& signIn = core::SignIn();
    const e2e::Date today = e2e::Today();
    return vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {today.year, today.month, number});
  }

  // The month list row the lists go to for "another month".
  static int OtherMonthRow() { return e2e::Today().month == 1 ? 1 : 0; }

  static platform::grid::GridControl* Grid(Form& form) { return form.Grid(vouchers::kVoucherGrid); }

  // The credit of line 2 as typed: in its open editor, or in its cell once entered.
  static std::string TypedCredit(Form& form) { return e2e::TextInCell(*Grid(form), 3, vouchers::kCreditColumn); }

  static int DrawnChoice(const char* list) {
    return vouchers::OpenVoucherSurface()->DrawnList(list)->SelectedRow() - 1;
  }

  std::vector<std::string> questions;
};

class VoucherSwitch : public VoucherSwitchBase, public testing::WithParamInterface<std::tuple<VoucherMove, int>> {};

INSTANTIATE_TEST_SUITE_P(Switches, VoucherSwitch,
                         testing::Combine(testing::Values(VoucherMove::NumberList, VoucherMove::MonthList,
                                                          VoucherMove::NewButton, VoucherMove::NewShortcut),
                                          testing::Values(uikit::MbCancel, uikit::MbNo, uikit::MbYes)),
                         [](const testing::TestParamInfo<std::tuple<VoucherMove, int>>& info) {
                           return SwitchName(std::get<0>(info.param)) + AnswerName(std::get<1>(info.param));
                         });

// Vouchers 1 and 2 stored, voucher 3 typed with its last amount still in its cell's editor.
TEST_P(VoucherSwitch, AsksBeforeItReplacesATypedVoucher) {
  const auto [kind, answer] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const int month = e2e::Today().month - 1;
  bool driven = false;
  OpenVouchers([&, kind = kind, answer = answer](Form& form) {
    driven = true;
    const auto answers = AnswerQuestion(answer);
    for (int i = 0; i < 2; ++i) {
      ASSERT_NO_FATAL_FAILURE(e2e::TypeNewVoucher(form, "100"));
      ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));
    }
    ASSERT_EQ(driver.messages, std::vector<std::string>(2, "保存成功"));
    ASSERT_NO_FATAL_FAILURE(e2e::TypeNewVoucher(form, "100", true));
    ASSERT_TRUE(questions.empty()) << "新建 over a saved voucher asks nothing";
    ASSERT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "3");
    ASSERT_EQ(form.ListIndex(vouchers::kNumberList), 1);
    driver.messages.clear();

    switch (kind) {
      case VoucherMove::NumberList: e2e::ClickDrawnListRow(form, vouchers::kNumberList, 0); break;
      case VoucherMove::MonthList: e2e::ClickDrawnListRow(form, vouchers::kMonthList, OtherMonthRow()); break;
      case VoucherMove::NewButton: ASSERT_TRUE(vouchers::ClickVoucherButton("新建")); break;
      case VoucherMove::NewShortcut: e2e::KeyOnWindow(form, Qt::Key_N, {}, Qt::ControlModifier); break;
    }
    EXPECT_EQ(questions, std::vector<std::string>{kVoucherQuestion});
    const auto& grid = Grid(form)->model();
    if (answer == uikit::MbCancel) {
      EXPECT_EQ(grid.rowCount(), 4);
      EXPECT_EQ(grid.text(3, vouchers::kNarrationColumn), "缴税");
      EXPECT_EQ(TypedCredit(form), "100");
      EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "3");
      EXPECT_EQ(form.ListIndex(vouchers::kMonthList), month);
      EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 1);
      EXPECT_EQ(DrawnChoice(vouchers::kMonthList), month);
      EXPECT_EQ(DrawnChoice(vouchers::kNumberList), 1);
      EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
      platform::forms::GrabWindow(
          form.Window(), testsupport::OutputFolder("e2e") + "/voucher_switch_" + SwitchName(kind) + "_kept.png");
      return;
    }
    EXPECT_EQ(driver.messages,
              answer == uikit::MbYes ? std::vector<std::string>{"保存成功"} : std::vector<std::string>{});
    switch (kind) {
      case VoucherMove::NumberList:
        EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
        EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 0);
        EXPECT_EQ(DrawnChoice(vouchers::kNumberList), 0);
        EXPECT_EQ(grid.rowCount(), 4);
        break;
      case VoucherMove::MonthList:
        EXPECT_EQ(form.ListIndex(vouchers::kMonthList), OtherMonthRow());
        EXPECT_EQ(DrawnChoice(vouchers::kMonthList), OtherMonthRow());
        EXPECT_EQ(grid.rowCount(), 2);
        break;
      case VoucherMove::NewButton:
      case VoucherMove::NewShortcut:
        EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), answer == uikit::MbYes ? "4" : "3");
        EXPECT_EQ(grid.rowCount(), 2);
        break;
    }
    EXPECT_FALSE(Grid(form)->isEditing()) << "the typed amount's editor outlived the switch";
  });
  ASSERT_TRUE(driven);
  const vouchers::VoucherLines third = Stored(3);
  if (answer != uikit::MbYes) {
    EXPECT_TRUE(third.empty());
    return;
  }
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[1].narration + third[1].detailAccount + third[1].credit.ToText(), "缴税应交增值税100");
}

// Only the text in an open cell editor differs from the stored voucher on display: that is
// typed work too. 新建 asks, and 是 modifies the voucher with the editor's text.
TEST_F(VoucherSwitchBase, TextStillInACellEditorIsTypedWork) {
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  OpenVouchers([&](Form& form) {
    ASSERT_NO_FATAL_FAILURE(e2e::TypeNewVoucher(form, "100"));
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));
    ASSERT_EQ(driver.messages, std::vector<std::string>{"保存成功"});
    driver.messages.clear();
    Grid(form)->model().setCurrent(2, vouchers::kNarrationColumn);
    testsupport::SendKey(Grid(form), 0, "取现");
    ASSERT_TRUE(Grid(form)->isEditing());
    ASSERT_EQ(Grid(form)->model().text(2, vouchers::kNarrationColumn), "提现") << "the editor's text is not entered";
    {
      const auto cancel = AnswerQuestion(uikit::MbCancel);
      e2e::KeyOnWindow(form, Qt::Key_N, {}, Qt::ControlModifier);
    }
    EXPECT_EQ(questions, std::vector<std::string>{kVoucherQuestion});
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    const auto yes = AnswerQuestion(uikit::MbYes);
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    EXPECT_EQ(questions, std::vector<std::string>(2, kVoucherQuestion));
    EXPECT_EQ(driver.messages, std::vector<std::string>{"修改成功"});
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "2");
  });
  const vouchers::VoucherLines first = Stored(1);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].narration, "取现");
}

}  // namespace
