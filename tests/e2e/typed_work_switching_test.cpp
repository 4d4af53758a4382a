// A move inside a window that would replace typed work asks the window's own
// question first: 取消 keeps the work and shows the old choice again, 否 makes the
// move and the work is gone, 是 saves and then makes it. In 工资管理 the typed
// figure is still in its cell's editor: the set list and month list are clicked on
// their drawn rows (the click takes the focus, which stores it in the cell),
// 工资导入 imports the sheet's own month, and 工资项目设计 saves a set and closes,
// which reads the sets again. 财务单据's type box moves by the keyboard over a
// payment drawn up and not saved: to the next type, or up to a separator, which is
// no choice and asks nothing. Screenshots go to build/test-output/e2e.
#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "payroll/payroll_import_window.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "payroll/set_design_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "program_fixture.h"
#include "screen_checks.h"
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

constexpr const char* kTypeBox = "单据类型选择框";
constexpr const char* kAmountBox = "实际发生金额";
constexpr const char* kTitleLabel = "标签40";
constexpr int kGoodsPayment = 4;  // 付货款 in the type box; a separator above it, 职工借款 below
constexpr int kSeparatorRow = 3;

enum class Move { PaySet, PayMonth, PayImport, PaySetDesign, DocumentType, DocumentSeparator };

std::string MoveName(Move move) {
  switch (move) {
    case Move::PaySet: return "PayrollSetList";
    case Move::PayMonth: return "PayrollMonthList";
    case Move::PayImport: return "PayrollImport";
    case Move::PaySetDesign: return "PayrollSetDesign";
    case Move::DocumentType: return "DocumentTypeBox";
    case Move::DocumentSeparator: return "DocumentSeparator";
  }
  return {};
}

class TypedWorkAtASwitch : public e2e::ProgramTest, public testing::WithParamInterface<std::tuple<Move, int>> {
 protected:
  Move What() const { return std::get<0>(GetParam()); }
  int Answer() const { return std::get<1>(GetParam()); }
  // A separator is no move: the work stays, whatever the answer would have been.
  bool Kept() const { return Answer() == uikit::MbCancel || What() == Move::DocumentSeparator; }
  bool ListMove() const { return What() == Move::PaySet || What() == Move::PayMonth; }
  std::string ShotName(const std::string& what) const {
    const char* answer = Answer() == uikit::MbCancel ? "cancel" : Answer() == uikit::MbNo ? "no" : "yes";
    return testsupport::OutputFolder("e2e") + "/typed_work_switch_" + MoveName(What()) + "_" + answer + "_" + what +
           ".png";
  }

  // The questions "是否保存…" answered with the case's answer (the first box grabbed),
  // `asked` run as each comes.
  platform::forms::ScopedModalHandler AnswerQuestions(int answer, std::function<void()> asked = {}) {
    return e2e::AnswerSaveQuestions(driver, questions, answer, ShotName("question"), std::move(asked));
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

  void PaySheetSwitch();
  // The move that replaces the sheet, other than a list's.
  void ImportOwnMonth();
  void SaveASetInTheDesign();
  void DocumentTypeSwitch();

  std::vector<std::string> questions;
  int imports = 0;  // times 工资导入 opened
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

  // The month list for its own move; the set list shows where the other moves leave the sheet.
  const std::string list = What() == Move::PayMonth ? payroll::kPayrollMonthList : payroll::kPayrollSetList;
  uikit::DuiList* drawn = payroll::PayrollDrawnList(list);
  ASSERT_NE(drawn, nullptr);
  const int oldRow = form.ListIndex(list);
  ASSERT_GE(oldRow, 0);
  const int newRow = What() == Move::PaySet ? 1 : (oldRow + 1) % 12;
  const std::string title = payroll::PayrollInfoTexts().at(2);
  std::string typedWhenAsked;
  {
    const auto answers = AnswerQuestions(Answer(), [&] { typedWhenAsked = e2e::TextInCell(*grid, row, column); });
    if (ListMove()) {
      e2e::ClickDrawnRowAsAHand(form, *drawn, newRow);
      e2e::BecomesTrue([&] { return !questions.empty(); });
    }
    if (What() == Move::PayImport) ImportOwnMonth();
    if (What() == Move::PaySetDesign) SaveASetInTheDesign();
  }
  EXPECT_EQ(questions, std::vector<std::string>{kPaySheetQuestion});
  EXPECT_EQ(typedWhenAsked, kTypedPay);
  platform::forms::ProcessEvents();
  platform::forms::GrabWindow(form.Window(), ShotName("after"));

  if (Kept()) {
    EXPECT_EQ(imports, 0) << "工资导入 does not open over the kept sheet";
    EXPECT_EQ(form.ListIndex(list), oldRow);
    EXPECT_EQ(drawn->SelectedRow(), oldRow + 1) << "the drawn list shows the sheet's own row again";
    EXPECT_EQ(payroll::PayrollInfoTexts().at(2), title);
    EXPECT_EQ(e2e::TextInCell(*grid, row, column), kTypedPay);
    return;
  }
  EXPECT_FALSE(grid->isEditing()) << "no editor of the old sheet over the new one";
  const std::string stored = Answer() == uikit::MbYes ? kTypedPay : before;
  switch (What()) {
    case Move::PaySet:
      EXPECT_EQ(form.ListIndex(list), newRow);
      EXPECT_EQ(drawn->SelectedRow(), newRow + 1);
      EXPECT_EQ(platform::GridGetCell(*grid, 2, 0), "陈晨");
      break;
    case Move::PayMonth:
      EXPECT_EQ(form.ListIndex(list), newRow);
      EXPECT_EQ(drawn->SelectedRow(), newRow + 1);
      EXPECT_NE(payroll::PayrollInfoTexts().at(2), title);
      break;
    case Move::PayImport:
      // The sheet's own month imported: what it stored, which holds the figure only after 是.
      EXPECT_EQ(imports, 1);
      EXPECT_EQ(platform::GridGetCell(*grid, row, column), stored);
      return;
    case Move::PaySetDesign:
      // The sets read again bring the chosen set's sheet back as it is stored.
      EXPECT_GT(platform::GridRowCount(*grid), 2) << "the chosen set's sheet shows its rows again";
      EXPECT_EQ(platform::GridGetCell(*grid, row, column), stored);
      EXPECT_EQ(payroll::OpenPayrollSession()->SetNames().size(), 3u);
      break;
    default: break;
  }
  // Back on the first sheet, without a question: it holds the figure only when 是 saved it.
  questions.clear();
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    if (ListMove()) {
      e2e::ClickDrawnRowAsAHand(form, *drawn, oldRow);
      e2e::BecomesTrue([&] { return form.ListIndex(list) == oldRow; });
    } else {
      ASSERT_TRUE(e2e::ClickPayrollRowByHand(form, payroll::kPayrollSetList, oldRow));
    }
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(payroll::PayrollInfoTexts().at(2), title);
  EXPECT_EQ(platform::GridGetCell(*grid, row, column), stored);
}

void TypedWorkAtASwitch::ImportOwnMonth() {
  const e2e::Date today = e2e::Today();
  driver.DriveForm(payroll::kImportWindowName, [&](Form& import) {
    ++imports;
    import.SetText("年框", std::to_string(today.year));
    import.SetText("月框", std::to_string(today.month));
    import.Click("按钮1");
    platform::forms::CloseForm(&import);
  });
  ASSERT_TRUE(e2e::ClickPayrollButtonByHand(*payroll::OpenPayrollForm(), payroll::kPayrollCommands[1]));
  driver.DriveForm(payroll::kImportWindowName, nullptr);
}

// 工资项目设计 (modeless) saves a third set and closes: the window reads its sets again.
void TypedWorkAtASwitch::SaveASetInTheDesign() {
  ASSERT_TRUE(e2e::ClickPayrollButtonByHand(*payroll::OpenPayrollForm(), payroll::kPayrollSetButtons[0]));
  Form* design = platform::forms::FindForm(payroll::kSetDesignWindowName);
  ASSERT_NE(design, nullptr);
  driver.inputs = {"后勤人员"};  // the new set's name
  design->Click("按钮8");        // 新建帐套
  design->SetText("应发框", "基本工资");
  design->Click("添加发");
  design->Click("按钮5");  // 保存帐套
  ASSERT_EQ(driver.messages.back(), "保存完成");
  platform::forms::CloseForm(design);
  platform::forms::ProcessEvents();
}

void TypedWorkAtASwitch::DocumentTypeSwitch() {
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  std::string number;
  const auto work = [&](Form& form) {
    form.SetListIndex(kTypeBox, kGoodsPayment);  // nothing typed yet: no question
    const std::string paymentTitle = form.Text(kTitleLabel);
    form.SetListIndex(kTypeBox, kSeparatorRow);  // no choice, with nothing typed too
    ASSERT_TRUE(questions.empty());
    EXPECT_EQ(form.ListIndex(kTypeBox), kGoodsPayment);
    EXPECT_EQ(form.Text(kTitleLabel), paymentTitle);
    form.SetText(kAmountBox, "1680.32");
    form.SetText("单位名称框", "安达公司");
    form.SetText("用途框", "三月货款");
    form.SetListIndex("组合框6", 0);  // 现金
    form.Click("按钮2");              // 开单
    number = form.Text("单据编号框");
    ASSERT_FALSE(number.empty());
    auto* types = qobject_cast<QComboBox*>(form.Control(kTypeBox));
    ASSERT_NE(types, nullptr);
    driver.messages.clear();
    {
      const auto answers = AnswerQuestions(Answer());
      types->setFocus();
      // Up to the separator, or down to 职工借款.
      testsupport::SendKey(types, What() == Move::DocumentSeparator ? Qt::Key_Up : Qt::Key_Down);
    }
    EXPECT_EQ(questions, What() == Move::DocumentSeparator ? std::vector<std::string>{}
                                                           : std::vector<std::string>{kDocumentQuestion});
    if (What() == Move::DocumentSeparator) {
      EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
    }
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
  e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName);
  ASSERT_TRUE(e2e::DriveOpenWindow(documents::kDocumentsWindowName, work));

  const e2e::Date today = e2e::Today();
  const core::SignInState& signIn = core::SignIn();
  const vouchers::VoucherLines lines =
      vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {today.year, today.month, 1});
  if (Kept() || Answer() == uikit::MbNo) {
    EXPECT_TRUE(lines.empty());
    return;
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].documentNumber, number);
  EXPECT_EQ(lines[0].debit.ToText(), "1680.32");
}

TEST_P(TypedWorkAtASwitch, AsksBeforeTheWorkIsReplaced) {
  if (What() == Move::DocumentType || What() == Move::DocumentSeparator)
    DocumentTypeSwitch();
  else
    PaySheetSwitch();
}

INSTANTIATE_TEST_SUITE_P(Moves, TypedWorkAtASwitch,
                         testing::Combine(testing::Values(Move::PaySet, Move::PayMonth, Move::PayImport,
                                                          Move::PaySetDesign, Move::DocumentType,
                                                          Move::DocumentSeparator),
                                          testing::Values(uikit::MbCancel, uikit::MbNo, uikit::MbYes)),
                         [](const testing::TestParamInfo<std::tuple<Move, int>>& info) {
                           const int answer = std::get<1>(info.param);
                           return MoveName(std::get<0>(info.param)) + (answer == uikit::MbCancel ? "Cancel"
                                                                       : answer == uikit::MbNo   ? "No"
                                                                                                 : "Yes");
                         });

}  // namespace
