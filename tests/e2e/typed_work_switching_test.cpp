// A choice inside a window that would replace typed work asks the window's own
// question first: 取消 keeps the work and shows the old choice again, 否 makes the
// choice and the work is gone, 是 saves and then makes it. 工资管理's set list and
// month list are clicked on their drawn rows while the typed figure is still in
// its cell's editor (the click takes the focus, which stores it in the cell);
// 财务单据's type box moves to the next type by the keyboard over a payment drawn
// up and not saved. Screenshots go to build/test-output/e2e.
#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/win.h"
#include "program_fixture.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_tables.h"

namespace {

using e2e::kDocumentQuestion;
using e2e::kPaySheetQuestion;
using e2e::kTypedPay;

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

constexpr const char* kTypeBox = "单据类型选择框";
constexpr const char* kAmountBox = "实际发生金额";
constexpr const char* kTitleLabel = "标签40";
constexpr int kGoodsPayment = 4;  // 付货款 in the type box; 职工借款 follows

enum class ListSwitch { PaySet, PayMonth, DocumentType };

class TypedWorkAtASwitch : public e2e::ProgramTest, public testing::WithParamInterface<std::tuple<ListSwitch, int>> {
 protected:
  ListSwitch What() const { return std::get<0>(GetParam()); }
  int Answer() const { return std::get<1>(GetParam()); }
  bool Kept() const { return Answer() == uikit::MbCancel; }
  std::string ShotName(const std::string& what) const {
    const char* answer = Kept() ? "cancel" : Answer() == uikit::MbNo ? "no" : "yes";
    const char* where = What() == ListSwitch::PaySet     ? "pay_set"
                        : What() == ListSwitch::PayMonth ? "pay_month"
                                                         : "document_type";
    return testsupport::OutputFolder("e2e") + "/typed_work_switch_" + where + "_" + answer + "_" + what + ".png";
  }

  // The questions "是否保存…" answered with `answer`, `asked` run as each comes (the
  // first one's box grabbed); every other box and window as the driver answers it.
  platform::forms::ScopedModalHandler AnswerQuestions(int answer, std::function<void()> asked = {}) {
    return platform::forms::ScopedModalHandler([this, answer, asked](const ModalRequest& r) {
      const bool box = r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox;
      if (!box || r.text.rfind("是否保存", 0) != 0) return driver.Answer(r);
      if (questions.empty()) GrabActiveBox();
      questions.push_back(r.text);
      if (asked) asked();
      ModalAnswer a;
      a.button = answer;
      return a;
    });
  }

  void GrabActiveBox() const {
    for (core::KitGroup group : {core::KitGroup::Payroll, core::KitGroup::Documents})
      if (platform::win::HWND box = uikit::ActiveMessageBox(core::Kit(group))) {
        platform::forms::GrabWindow(box, ShotName("question"));
        return;
      }
  }

  // A second payroll set beside the demo's, so that the set list has a row to move to.
  static void AddSalesSet() {
    const core::UnitBooks& books = core::SignIn().books;
    const payroll::PayrollPlace place{books, books.ProgramFolder() + "/gzk"};
    const payroll::PayrollSet sales{"销售人员",
                                    "陈晨!周敏",
                                    "基本工资!提成",
                                    "个人所得税",
                                    "",
                                    payroll::kDefaultAccount,
                                    payroll::kDefaultDetailAccount};
    std::string error;
    ASSERT_TRUE(payroll::SavePayrollSet(place, sales, &error)) << error;
  }

  // What the cell holds for the operator: the open editor's text, else the stored one.
  static std::string TypedText(const platform::grid::GridControl& grid, int row, int column) {
    if (const std::optional<platform::grid::EditorText> open = grid.editorText())
      if (open->row == row && open->column == column) return open->text;
    return platform::GridGetCell(grid, row, column);
  }

  void PaySheetSwitch();
  void DocumentTypeSwitch();

  std::vector<std::string> questions;
};

void TypedWorkAtASwitch::PaySheetSwitch() {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddSalesSet());
  platform::grid::GridControl* grid = e2e::OpenDemoPaySheet(*main);
  ASSERT_NE(grid, nullptr);
  Form& form = *payroll::OpenPayrollForm();
  const std::pair<int, int> cell = e2e::BasePayCell(*grid);
  const int row = cell.first, column = cell.second;  // named copies: the lambda below captures them
  ASSERT_GE(row, 0);
  ASSERT_GE(column, 0);
  const std::string before = platform::GridGetCell(*grid, row, column);
  ASSERT_NE(before, kTypedPay);
  // Typed into the cell's editor and left there: nothing is stored in the cell yet.
  grid->model().setCurrent(row, column);
  testsupport::SendKey(grid, 0, kTypedPay);
  ASSERT_TRUE(grid->isEditing());
  ASSERT_EQ(platform::GridGetCell(*grid, row, column), before);

  const std::string list = What() == ListSwitch::PaySet ? payroll::kPayrollSetList : payroll::kPayrollMonthList;
  uikit::DuiList* drawn = payroll::PayrollDrawnList(list);
  ASSERT_NE(drawn, nullptr);
  const int oldRow = form.ListIndex(list);
  ASSERT_GE(oldRow, 0);
  const int newRow = What() == ListSwitch::PaySet ? 1 : (oldRow + 1) % 12;
  const std::string title = payroll::PayrollInfoTexts().at(2);
  std::string typedWhenAsked;
  {
    const auto answers = AnswerQuestions(Answer(), [&] { typedWhenAsked = TypedText(*grid, row, column); });
    e2e::ClickDrawnRow(form, *drawn, newRow);
  }
  EXPECT_EQ(questions, std::vector<std::string>{kPaySheetQuestion});
  EXPECT_EQ(typedWhenAsked, kTypedPay);
  platform::forms::ProcessEvents();
  platform::forms::GrabWindow(form.Window(), ShotName("after"));

  if (Kept()) {
    EXPECT_EQ(form.ListIndex(list), oldRow);
    EXPECT_EQ(drawn->SelectedRow(), oldRow + 1) << "the drawn list shows the sheet's own row again";
    EXPECT_EQ(payroll::PayrollInfoTexts().at(2), title);
    EXPECT_EQ(TypedText(*grid, row, column), kTypedPay);
    return;
  }
  EXPECT_EQ(form.ListIndex(list), newRow);
  EXPECT_EQ(drawn->SelectedRow(), newRow + 1);
  EXPECT_FALSE(grid->isEditing()) << "no editor of the old sheet over the new one";
  if (What() == ListSwitch::PaySet) {
    EXPECT_EQ(platform::GridGetCell(*grid, 2, 0), "陈晨");
  } else {
    EXPECT_NE(payroll::PayrollInfoTexts().at(2), title);
  }
  // Back on the first sheet, without a question: it holds the figure only when 是 saved it.
  questions.clear();
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    e2e::ClickDrawnRow(form, *drawn, oldRow);
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(payroll::PayrollInfoTexts().at(2), title);
  EXPECT_EQ(platform::GridGetCell(*grid, row, column), Answer() == uikit::MbYes ? kTypedPay : before);
}

void TypedWorkAtASwitch::DocumentTypeSwitch() {
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  std::string number;
  const auto work = [&](Form& form) {
    form.SetListIndex(kTypeBox, kGoodsPayment);  // nothing typed yet: no question
    ASSERT_TRUE(questions.empty());
    const std::string paymentTitle = form.Text(kTitleLabel);
    form.SetText(kAmountBox, "1680.32");
    form.SetText("单位名称框", "安达公司");
    form.SetText("用途框", "三月货款");
    form.SetListIndex("组合框6", 0);  // 现金
    form.Click("按钮2");              // 开单
    number = form.Text("单据编号框");
    ASSERT_FALSE(number.empty());
    auto* types = qobject_cast<QComboBox*>(form.Control(kTypeBox));
    ASSERT_NE(types, nullptr);
    {
      const auto answers = AnswerQuestions(Answer());
      types->setFocus();
      testsupport::SendKey(types, Qt::Key_Down);  // on to 职工借款
    }
    EXPECT_EQ(questions, std::vector<std::string>{kDocumentQuestion});
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), ShotName("after"));
    if (Kept()) {
      EXPECT_EQ(form.ListIndex(kTypeBox), kGoodsPayment);
      EXPECT_EQ(form.Text(kTitleLabel), paymentTitle);
      EXPECT_EQ(form.Text(kAmountBox), "1680.32");
      EXPECT_EQ(form.Text("单据编号框"), number);
      // Left without saving, as the operator may still do.
      const auto answers = AnswerQuestions(uikit::MbNo);
      platform::forms::CloseForm(&form);
      return;
    }
    EXPECT_EQ(form.ListIndex(kTypeBox), kGoodsPayment + 1);
    EXPECT_NE(form.Text(kTitleLabel), paymentTitle);
    EXPECT_EQ(form.Text(kAmountBox), "");
    EXPECT_EQ(form.Text("单据编号框"), "");
  };
  // The window opens modal or modeless: driven where it opens, or once it is open.
  bool driven = false;
  driver.DriveForm(documents::kDocumentsWindowName, [&](Form& form) {
    driven = true;
    work(form);
  });
  e2e::ClickDrawn(*main->Form(), main->Tile(6));
  if (!driven) {
    ASSERT_TRUE(e2e::DriveOpenWindow(documents::kDocumentsWindowName, work));
  }
  driver.DriveForm(documents::kDocumentsWindowName, nullptr);

  const e2e::Date today = e2e::Today();
  const core::SignInState& signIn = core::SignIn();
  const vouchers::VoucherLines lines =
      vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {today.year, today.month, 1});
  if (Answer() != uikit::MbYes) {
    EXPECT_TRUE(lines.empty());
    return;
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].documentNumber, number);
  EXPECT_EQ(lines[0].debit.ToText(), "1680.32");
}

TEST_P(TypedWorkAtASwitch, AsksBeforeTheWorkIsReplaced) {
  if (What() == ListSwitch::DocumentType)
    DocumentTypeSwitch();
  else
    PaySheetSwitch();
}

std::string CaseName(const testing::TestParamInfo<std::tuple<ListSwitch, int>>& info) {
  const ListSwitch what = std::get<0>(info.param);
  const int answer = std::get<1>(info.param);
  return std::string(what == ListSwitch::PaySet     ? "PayrollSetList"
                     : what == ListSwitch::PayMonth ? "PayrollMonthList"
                                                    : "DocumentTypeBox") +
         (answer == uikit::MbCancel ? "Cancel"
          : answer == uikit::MbNo   ? "No"
                                    : "Yes");
}

INSTANTIATE_TEST_SUITE_P(Switches, TypedWorkAtASwitch,
                         testing::Combine(testing::Values(ListSwitch::PaySet, ListSwitch::PayMonth,
                                                          ListSwitch::DocumentType),
                                          testing::Values(uikit::MbCancel, uikit::MbNo, uikit::MbYes)),
                         CaseName);

}  // namespace
