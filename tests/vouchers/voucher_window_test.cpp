// The voucher window used as an accountant would: lines typed into the grid
// through key events, accounts picked by shortcut and from the lists, saved,
// found again after reopening; an unbalanced voucher refused.
#include "vouchers/voucher_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <filesystem>

#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/key_typing.h"
#include "support/whole_reading.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"
#include "vouchers/typed_amount.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_layout.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

class VoucherWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::TableCloseAll(); }

  // Opens the window; `drive` acts once it shows. Message boxes are answered
  // with their first button and their texts kept.
  void Run(const std::function<void(Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox)
        messages.push_back(request.text);
      if (request.kind == ModalKind::Form && request.form) drive(*request.form);
      ModalAnswer answer;
      answer.button = boxAnswer;
      return answer;
    });
    vouchers::VoucherWindowContext context;
    context.books = place;
    context.operatorName = voucherfixture::kOperator;
    context.accounts = {{"库存现金", "真", "kcxj", "1"},
                        {"应收账款", "真", "yszk", "2"},
                        {"管理费用", "真", "glfy", "3"},
                        {"银行存款", "真", "yhck", "4"}};
    context.year = 2026;
    context.month = 3;
    context.day = 15;
    vouchers::OpenVoucherWindow(context);
  }

  static platform::grid::GridControl* Grid(Form& form) { return form.Grid(vouchers::kVoucherGrid); }

  // Enter on the 总账科目 cell, the shortcut typed into the follow box, Enter
  // twice: the first matching account is picked.
  static void PickByShortcut(Form& form, int row, const std::string& shortcut) {
    auto* grid = Grid(form);
    grid->model().setCurrent(row, vouchers::kAccountColumn);
    testsupport::SendKey(grid, Qt::Key_Return);
    ASSERT_TRUE(form.Visible(vouchers::kFollowBox));
    testsupport::TypeLetters(form.Control(vouchers::kFollowBox), shortcut);
    ASSERT_TRUE(form.Visible(vouchers::kAccountListBox));
    testsupport::SendKey(form.Control(vouchers::kFollowBox), Qt::Key_Return);
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
  }

  // Two lines typed into a new voucher: 库存现金 with a debit, 银行存款 with a credit.
  static void TypeCashAgainstBank(Form& form, const char* debit, const char* credit) {
    form.Click("插入行");
    PickByShortcut(form, 2, "kc");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, debit);
    form.Click("插入行");
    PickByShortcut(form, 3, "yh");
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kCreditColumn, credit);
  }

  // An amount typed into a cell; an editor opened again over a refused text is closed.
  static void TypeAmount(Form& form, int row, int column, const std::string& text) {
    testsupport::TypeIntoGridCell(Grid(form), row, column, text);
    if (Grid(form)->isEditing()) Grid(form)->cancelEdit();
  }

  static void PickDetail(Form& form, int row, int entry) {
    auto* grid = Grid(form);
    grid->model().setCurrent(row, vouchers::kDetailColumn);
    testsupport::SendKey(grid, Qt::Key_Return);
    ASSERT_TRUE(form.Visible(vouchers::kAccountListBox));
    form.SetListIndex(vouchers::kAccountListBox, entry);
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
  }

  // A left press as the mouse gives it.
  static void PressOn(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(widget, &event);
    }
  }

  // A key as the keyboard gives it: to the window, which hands it to its focus widget.
  static void PressKey(Form& form, int key, const QString& text = {}) {
    QWindow* window = form.Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, Qt::NoModifier, text);
      QCoreApplication::sendEvent(window, &event);
    }
    platform::forms::ProcessEvents();
  }

  // A click as the mouse gives it: on the window, at the middle of a cell of the grid.
  static void ClickCell(Form& form, int row, int column) {
    QWindow* window = form.Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto* grid = Grid(form);
    const QPoint local = grid->viewport()->mapTo(form.Window(), grid->cellRect(row, column).center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(local), QPointF(window->mapToGlobal(local)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window, &event);
    }
    platform::forms::ProcessEvents();
  }

  static std::string EditorText(Form& form) {
    auto* editor = qobject_cast<QLineEdit*>(Grid(form)->editor());
    return editor ? editor->text().toStdString() : "<no editor>";
  }

  // Two vouchers of March 2026 stored before the window opens.
  void StoreTwoVouchers() {
    for (const char* number : {"1", "2"}) {
      vouchers::VoucherLines lines{voucherfixture::Line("库存现金", 100, 0), voucherfixture::Line("银行存款", 0, 100)};
      const vouchers::VoucherHeaderBoxes header{"2026", "3", "1", number, "", "", "", "", voucherfixture::kOperator};
      ASSERT_TRUE(vouchers::SaveVoucher(place, header, lines, voucherfixture::kOperator).done);
    }
  }

  testsupport::ScopedProgramFolder folder;
  core::UnitBooks place = voucherfixture::MakeUnit(folder);
  std::vector<std::string> messages;
  int boxAnswer = platform::forms::kResultOk;
};

TEST_F(VoucherWindowTest, TypeSaveReopenAndFindAVoucher) {
  Run([&](Form& form) {
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[0]), "2026");
    EXPECT_EQ(form.ListIndex(vouchers::kMonthList), 2);
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
    form.Click("新建");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    EXPECT_EQ(form.Text(vouchers::kSignerBoxes[3]), voucherfixture::kOperator);
    form.Click("插入行");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kNarrationColumn, "提现");
    PickByShortcut(form, 2, "kc");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "100");
    form.Click("插入行");
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kNarrationColumn, "收回货款");
    PickByShortcut(form, 3, "yszk");
    PickDetail(form, 3, 1);
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kCreditColumn, "100");
    const auto& grid = Grid(form)->model();
    EXPECT_EQ(grid.text(2, vouchers::kAccountColumn), "库存现金");
    EXPECT_EQ(grid.text(3, vouchers::kAccountColumn), "应收账款");
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "乙公司");
    EXPECT_EQ(grid.text(3, 5), "假");
    EXPECT_EQ(grid.text(2, vouchers::kLineNoColumn), "1");
    EXPECT_EQ(grid.text(3, vouchers::kLineNoColumn), "2");
    form.Click("保存");
    EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 1);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/voucher_saved.png");
  });
  messages.clear();
  Run([&](Form& form) {
    ASSERT_EQ(form.ListCount(vouchers::kNumberList), 1);
    form.Click("新建");
    form.SetText(vouchers::kFindBox, "1");
    form.Click("凭证号查询");
    const auto& grid = Grid(form)->model();
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(2, 6), "提现");
    EXPECT_EQ(grid.text(2, vouchers::kDebitColumn), "100");
    for (int column : {vouchers::kDebitColumn, vouchers::kCreditColumn})  // amounts show with two decimals
      EXPECT_EQ(platform::grid::DisplayText(grid.columnFormat(column), "100"), "100.00");
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "乙公司");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    EXPECT_EQ(form.Grid(vouchers::kTotalsGrid)->model().text(0, 1), "100.00");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/voucher_reopened.png");
  });
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// The form's own list and button switch as the drawn ones do: over text still in a cell's
// editor, 凭证号查询 and a number chosen ask "是否保存当前凭证？"; 取消 keeps the text and the
// list's choice, 否 shows the voucher asked for and the editor's text is given up.
TEST_F(VoucherWindowTest, TheFindAndTheNumberListAskOverTypedWork) {
  StoreTwoVouchers();
  const std::vector<std::string> asked{"是否保存当前凭证？"};
  Run([&](Form& form) {
    ASSERT_EQ(form.ListIndex(vouchers::kNumberList), 1);  // voucher 2 shown
    const std::string narration = Grid(form)->model().text(2, vouchers::kNarrationColumn);
    Grid(form)->model().setCurrent(2, vouchers::kNarrationColumn);
    testsupport::SendKey(Grid(form), 0, "改");
    ASSERT_EQ(EditorText(form), "改");
    form.SetText(vouchers::kFindBox, "1");

    boxAnswer = platform::forms::kResultCancel;
    form.Click("凭证号查询");
    EXPECT_EQ(messages, asked);
    form.SetListIndex(vouchers::kNumberList, 0);
    EXPECT_EQ(messages, std::vector<std::string>(2, asked[0]));
    EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 1);
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "2");
    EXPECT_EQ(EditorText(form), "改");

    messages.clear();
    boxAnswer = platform::forms::kResultNo;
    form.Click("凭证号查询");
    EXPECT_EQ(messages, asked);
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 0);
    EXPECT_FALSE(Grid(form)->isEditing());
    EXPECT_EQ(Grid(form)->model().text(2, vouchers::kNarrationColumn), narration);
  });
  EXPECT_EQ(vouchers::ReadVoucher(place, {2026, 3, 2}).front().narration,
            vouchers::ReadVoucher(place, {2026, 3, 1}).front().narration);
}

TEST_F(VoucherWindowTest, ArrowsLeaveTheFollowBoxButNotPastTheFirstOrLastLine) {
  Run([&](Form& form) {
    form.Click("新建");
    form.Click("插入行");
    form.Click("插入行");
    auto* grid = Grid(form);
    struct Case {
      int row, key, expectedRow, expectedColumn;
      bool boxStays;
    };
    for (const Case& c :
         {Case{2, Qt::Key_Up, 2, 7, true}, Case{3, Qt::Key_Down, 3, 7, true}, Case{2, Qt::Key_Down, 3, 7, false},
          Case{3, Qt::Key_Up, 2, 7, false}, Case{2, Qt::Key_Left, 2, 6, false}, Case{2, Qt::Key_Right, 2, 9, false}}) {
      SCOPED_TRACE(std::to_string(c.row) + " key " + std::to_string(c.key));
      grid->model().setCurrent(c.row, vouchers::kAccountColumn);
      testsupport::SendKey(grid, Qt::Key_Return);
      testsupport::TypeLetters(form.Control(vouchers::kFollowBox), "zz");
      testsupport::SendKey(form.Control(vouchers::kFollowBox), c.key);
      EXPECT_EQ(grid->model().currentRow(), c.expectedRow);
      EXPECT_EQ(grid->model().currentColumn(), c.expectedColumn);
      EXPECT_EQ(form.Visible(vouchers::kFollowBox), c.boxStays);
      EXPECT_EQ(form.Text(vouchers::kFollowBox), c.boxStays ? "zz" : "");
      form.SetVisible(vouchers::kFollowBox, false);
    }
  });
}

// A double click on the follow box offers the whole account list, but not under an empty line.
TEST_F(VoucherWindowTest, DoubleClickOnTheFollowBoxListsAllAccounts) {
  Run([&](Form& form) {
    form.Click("新建");
    form.Click("插入行");
    form.Click("插入行");
    auto* grid = Grid(form);
    QWidget* box = form.Control(vouchers::kFollowBox);
    for (int row : {3, 2}) {
      SCOPED_TRACE(row);
      grid->model().setCurrent(row, vouchers::kAccountColumn);
      testsupport::SendKey(grid, Qt::Key_Return);
      ASSERT_TRUE(form.Visible(vouchers::kFollowBox));
      QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &press);
      const bool underEmptyLine = row == 3;
      EXPECT_EQ(form.Visible(vouchers::kAccountListBox), !underEmptyLine);
      EXPECT_EQ(form.ListCount(vouchers::kAccountListBox), underEmptyLine ? 0 : 4);
    }
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
    EXPECT_EQ(grid->model().text(2, vouchers::kAccountColumn), "库存现金");
  });
}

// A press on a header box lays the editor over it; what is typed or wheeled there goes into
// the box. The wheel: the year has no upper limit, the other numbers stop at 31 (the month
// too), and nothing goes below 0.
TEST_F(VoucherWindowTest, TheHeaderEditorWritesIntoTheBoxItLiesOver) {
  Run([&](Form& form) {
    struct Case {
      int box;
      const char* text;
      int notches;
      const char* expected;
    };
    for (const Case& c : {Case{0, "2026", 3, "2029"}, Case{1, "30", 3, "31"}, Case{2, "31", 1, "31"},
                          Case{3, "1", -1, "0"}, Case{4, "0", -1, "0"}, Case{2, "", 1, "2"}}) {
      SCOPED_TRACE(std::string(vouchers::kHeaderBoxes[c.box]) + " " + c.text);
      form.SetText(vouchers::kHeaderBoxes[c.box], c.text);
      PressOn(form.Control(vouchers::kHeaderBoxes[c.box]));
      ASSERT_TRUE(form.Visible(vouchers::kHeaderEditor));
      EXPECT_EQ(form.Geometry(vouchers::kHeaderEditor), form.Geometry(vouchers::kHeaderBoxes[c.box]));
      EXPECT_EQ(form.Text(vouchers::kHeaderEditor), c.text);
      QWidget* editor = form.Control(vouchers::kHeaderEditor);
      for (int n = 0; n < std::abs(c.notches); ++n) {
        QWheelEvent wheel(QPointF(5, 5), editor->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, c.notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(editor, &wheel);
      }
      EXPECT_EQ(form.Text(vouchers::kHeaderEditor), c.expected);
      EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[c.box]), c.expected);
    }

    // Typed into the editor over the 日 box; the boxes themselves take no typing.
    PressOn(form.Control(vouchers::kHeaderBoxes[2]));
    form.SetText(vouchers::kHeaderEditor, "");
    testsupport::SendKey(form.Control(vouchers::kHeaderEditor), Qt::Key_2, "2");
    testsupport::SendKey(form.Control(vouchers::kHeaderEditor), Qt::Key_8, "8");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[2]), "28");
    testsupport::SendKey(form.Control(vouchers::kHeaderBoxes[3]), Qt::Key_5, "5");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "0");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[2]), "28");

    // A box written by the window while the editor lies over it: the editor shows it too.
    form.SetText(vouchers::kHeaderBoxes[2], "9");
    EXPECT_EQ(form.Text(vouchers::kHeaderEditor), "9");

    // Choosing a month (否 to the question over the boxes typed into) takes the editor away; a
    // later wheel or typing changes no box.
    boxAnswer = platform::forms::kResultNo;
    form.SetListIndex(vouchers::kMonthList, 4);
    EXPECT_FALSE(form.Visible(vouchers::kHeaderEditor));
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[1]), "5");
    form.SetText(vouchers::kHeaderEditor, "77");
    for (int box = 0; box < 5; ++box) EXPECT_NE(form.Text(vouchers::kHeaderBoxes[box]), "77");
  });
}

// With the window wider than the form, every control goes where the layout puts it for that
// width (the image buttons follow the right edge), and the grid stays.
TEST_F(VoucherWindowTest, AResizeLaysTheControlsOutForTheNewWidth) {
  Run([&](Form& form) {
    const QRect grid = form.Geometry(vouchers::kVoucherGrid);
    form.Window()->resize(1200, vouchers::kVoucherWindowHeight);
    platform::forms::ProcessEvents();
    const int width = form.Window()->width();
    ASSERT_EQ(width, 1200);
    EXPECT_EQ(form.Geometry(vouchers::kVoucherGrid), grid);
    const vouchers::VoucherWindowLayout l = vouchers::LayoutVoucherWindow(width);
    auto at = [](const vouchers::LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    const std::vector<std::pair<std::string, QRect>> expected{{"保存", QRect(l.imageButtonX[0], 32, 62, 30)},
                                                              {"删除", QRect(l.imageButtonX[2], 32, 62, 30)},
                                                              {"合计", QRect(l.buttonX[3], 149, 80, 25)},
                                                              {vouchers::kHeaderBoxes[0], at(l.dateRow[0])},
                                                              {"标签日", at(l.dateRow[5])},
                                                              {vouchers::kHeaderBoxes[3], at(l.numberEdit)},
                                                              {"标签号", at(l.numberLabel)},
                                                              {vouchers::kHeaderBoxes[4], at(l.attachmentsEdit)},
                                                              {"标签张", at(l.sheetsLabel)},
                                                              {vouchers::kMonthList, at(l.monthList)},
                                                              {vouchers::kNumberList, at(l.numberList)},
                                                              {vouchers::kTotalsGrid, at(l.totalsGrid)},
                                                              {vouchers::kFindBox, at(l.findEdit)},
                                                              {"凭证号查询", at(l.findButton)},
                                                              {"标签制单：", QRect(630 - 70, 616, 70, 22)}};
    EXPECT_EQ(l.imageButtonX[0], 1200 - 390);
    for (const auto& [name, place] : expected) EXPECT_EQ(form.Geometry(name), place) << name;
  });
}

TEST_F(VoucherWindowTest, AnUnbalancedVoucherIsRefused) {
  Run([&](Form& form) {
    form.Click("新建");
    TypeCashAgainstBank(form, "100", "90");
    form.Click("保存");
    EXPECT_EQ(messages,
              (std::vector<std::string>{"借贷相差10,已复制到剪贴板", "借贷不相等，请修改,有明细科目时必须符合规则"}));
    EXPECT_EQ(platform::forms::ClipboardText(), "10");
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/voucher_unbalanced.png");
  });
  EXPECT_TRUE(vouchers::ReadVoucher(place, {2026, 3, 1}).empty());
}

TEST_F(VoucherWindowTest, DeleteAsksFirstAndActsOnTheVoucherShownOnlyForItsMaker) {
  for (auto [number, maker] :
       {std::pair{"1", voucherfixture::kOperator}, {"2", voucherfixture::kOperator}, {"3", "李四"}}) {
    vouchers::VoucherLines lines{voucherfixture::Line("库存现金", 100, 0), voucherfixture::Line("银行存款", 0, 100)};
    const vouchers::VoucherHeaderBoxes header{"2026", "3", "1", number, "", "", "", "", maker};
    ASSERT_TRUE(vouchers::SaveVoucher(place, header, lines, maker).done);
  }
  Run([&](Form& form) {
    ASSERT_EQ(form.ListCount(vouchers::kNumberList), 3);
    EXPECT_EQ(form.Text(vouchers::kSignerBoxes[3]), "李四");  // the month's last voucher is shown
    form.Click("删除");
    form.Click("修改");
    EXPECT_EQ(messages, (std::vector<std::string>{"凭证删除权属于填制人", "不能修改他人制作的凭证"}));
    messages.clear();

    form.SetListIndex(vouchers::kNumberList, 0);
    form.SetText(vouchers::kHeaderBoxes[0], "2025");  // typed into the year box since: not what is deleted
    boxAnswer = platform::forms::kResultCancel;       // the confirmation closed with Esc
    form.Click("删除");
    EXPECT_EQ(messages, std::vector<std::string>{"将要删除1号凭证，请确认。"});
    EXPECT_EQ(vouchers::ReadVoucher(place, {2026, 3, 1}).size(), 2u);
    messages.clear();
    boxAnswer = platform::forms::kResultOk;
    form.Click("删除");
    EXPECT_EQ(messages, (std::vector<std::string>{"将要删除1号凭证，请确认。", "删除成功！"}));
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 2);
    EXPECT_EQ(form.ListItemText(vouchers::kNumberList, form.ListIndex(vouchers::kNumberList)), "2");
  });
  EXPECT_TRUE(vouchers::ReadVoucherFrom(place, place.VoucherLines(), {2026, 3, 1}).empty());
  EXPECT_EQ(vouchers::ReadVoucherFrom(place, place.VoucherLines(), {2026, 3, 2}).size(), 2u);
}

TEST(TypedAmount, ReadsAmountsAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> cents;
  };
  for (const Case& c :
       {Case{"", 0}, Case{"  ", 0}, Case{"100", 10000}, Case{"12.34", 1234}, Case{"-5", -500}, Case{"1,234.5", 123450},
        Case{"abc", std::nullopt}, Case{"1e400", std::nullopt}, Case{"99999999999999999", std::nullopt},
        Case{"12abc", std::nullopt}, Case{"1 2", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    const auto amount = vouchers::TypedAmount(c.text);
    ASSERT_EQ(amount.has_value(), c.cents.has_value());
    if (amount) {
      EXPECT_EQ(*amount, core::Money::Cents(*c.cents));
    }
  }
}

// Text that is no amount is said by line and column, the cell keeps it as typed (the line its
// amount), the cell's editor opens again with the text to correct, and the voucher is not saved
// until it is.
TEST_F(VoucherWindowTest, AnAmountThatIsNoNumberIsSaidAndKeptForCorrection) {
  Run([&](Form& form) {
    form.Click("新建");
    TypeCashAgainstBank(form, "100", "100");
    auto* grid = Grid(form);
    for (const char* typed : {"abc", "1e400", "99999999999999999"}) {
      SCOPED_TRACE(typed);
      messages.clear();
      testsupport::TypeIntoGridCell(grid, 2, vouchers::kDebitColumn, typed);
      EXPECT_EQ(messages, std::vector<std::string>{vouchers::RefusedCellMessage(1, "借方金额", typed)});
      EXPECT_EQ(grid->model().shownText(2, vouchers::kDebitColumn), typed);
      ASSERT_TRUE(grid->isEditing());
      EXPECT_EQ(grid->model().currentRow(), 2);
      EXPECT_EQ(grid->model().currentColumn(), vouchers::kDebitColumn);
      EXPECT_EQ(EditorText(form), typed);
      grid->cancelEdit();
      EXPECT_EQ(grid->model().shownText(2, vouchers::kDebitColumn), typed);  // never the old amount again
      messages.clear();
      form.Click("保存");
      EXPECT_EQ(messages, std::vector<std::string>{vouchers::RefusedCellMessage(1, "借方金额", typed)});
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
    }
    // Corrected: taken, shown as money, and the 合计 row follows at once.
    messages.clear();
    testsupport::TypeIntoGridCell(grid, 2, vouchers::kDebitColumn, "250.5");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(grid->model().shownText(2, vouchers::kDebitColumn), "250.50");
    EXPECT_EQ(form.Grid(vouchers::kTotalsGrid)->model().text(0, 1), "250.50");
    form.Click("合计");
    EXPECT_EQ(form.Grid(vouchers::kTotalsGrid)->model().text(0, 1), "250.50");
  });
}

// An amount typed into the grid is stored exactly as typed, or refused by its line and column
// with "pz.edb" left as it was: never blanked, rounded to the fen or taken as 0. The largest
// amount is the largest a table's double keeps to the fen.
TEST_F(VoucherWindowTest, TypedAmountsAreSavedExactlyOrRefusedByLineAndColumn) {
  enum class Outcome { Saved, NoAmount, Beyond, AllZero };
  struct Case {
    const char* typed;
    Outcome outcome;
  };
  const std::vector<Case> cases{
      {"12.3", Outcome::Saved},
      {"860", Outcome::Saved},
      {"9999999999999.99", Outcome::Saved},
      {"0.001", Outcome::NoAmount},
      {"12.345", Outcome::NoAmount},
      {"99999999999999.99", Outcome::Beyond},
      {"1234567890123456", Outcome::Beyond},
      {"-0", Outcome::AllZero},
      {".", Outcome::NoAmount},
      {"１２３", Outcome::NoAmount},
      {"1e3", Outcome::NoAmount},
      {"-1,5", Outcome::NoAmount},
  };
  // What is said of the cell of a line and column.
  const auto refusal = [](const std::string& cell, const std::string& typed, Outcome outcome) {
    return cell + "“" + typed + "”" +
           (outcome == Outcome::Beyond ? "超出金额范围（最大9,999,999,999,999.99），请改正"
                                       : "不是有效的金额（最多两位小数），请改正");
  };
  Run([&](Form& form) {
    auto* grid = Grid(form);
    int savedCount = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const std::vector<std::string> before = voucherfixture::Rows(place.VoucherLines());
      form.Click("新建");
      messages.clear();
      form.Click("插入行");
      PickByShortcut(form, 2, "kc");
      TypeAmount(form, 2, vouchers::kDebitColumn, c.typed);
      form.Click("插入行");
      PickByShortcut(form, 3, "yh");
      TypeAmount(form, 3, vouchers::kCreditColumn, c.typed);
      const bool cellRefused = c.outcome == Outcome::NoAmount || c.outcome == Outcome::Beyond;
      if (cellRefused) {
        EXPECT_EQ(messages, (std::vector<std::string>{refusal("第1行借方金额", c.typed, c.outcome),
                                                      refusal("第2行贷方金额", c.typed, c.outcome)}));
        EXPECT_EQ(grid->model().shownText(2, vouchers::kDebitColumn), c.typed);  // as typed, never blanked
        EXPECT_EQ(grid->model().shownText(3, vouchers::kCreditColumn), c.typed);
      } else {
        EXPECT_TRUE(messages.empty()) << messages.front();
      }
      messages.clear();
      form.Click("保存");
      if (c.outcome == Outcome::Saved) {
        ++savedCount;
        EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
        const core::Money exact = *core::Money::Parse(c.typed);
        const vouchers::VoucherLines stored = vouchers::ReadVoucher(place, {2026, 3, savedCount});
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0].debit, exact);
        EXPECT_EQ(stored[1].credit, exact);
        EXPECT_EQ(form.Grid(vouchers::kTotalsGrid)->model().text(0, 1), core::CentsText(exact));
      } else {
        const std::string said =
            c.outcome == Outcome::AllZero ? "金额为零，不能保存" : refusal("第1行借方金额", c.typed, c.outcome);
        EXPECT_EQ(messages, std::vector<std::string>{said});
        EXPECT_EQ(voucherfixture::Rows(place.VoucherLines()), before);
      }
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), savedCount);
    }
  });
}

// The 合计 row shows money as the amount cells do, and follows a cell as it is edited.
TEST_F(VoucherWindowTest, TheTotalsRowFollowsTheEditsAsMoney) {
  Run([&](Form& form) {
    form.Click("新建");
    TypeCashAgainstBank(form, "860", "860");
    const auto& totals = form.Grid(vouchers::kTotalsGrid)->model();
    EXPECT_EQ(totals.text(0, 1), "860.00");
    EXPECT_EQ(totals.text(0, 2), "860.00");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "1200.5");
    EXPECT_EQ(totals.text(0, 1), "1200.50");
    EXPECT_EQ(totals.text(0, 2), "860.00");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/voucher_totals_follow.png");
    form.Click("保存");
    EXPECT_EQ(messages.front(), "借贷相差340.5,已复制到剪贴板");
  });
}

// Keys as the keyboard gives them: a click on an amount cell, then typing starts its edit with
// what is typed; Tab and Enter go on to the next visible cell.
TEST_F(VoucherWindowTest, TypingIntoAClickedCellEditsItAndEnterGoesOn) {
  Run([&](Form& form) {
    form.Click("新建");
    form.Click("插入行");
    form.Click("插入行");
    auto* grid = Grid(form);
    grid->model().setText(2, vouchers::kDebitColumn, "9");
    ClickCell(form, 2, vouchers::kDebitColumn);
    EXPECT_EQ(grid->model().currentColumn(), vouchers::kDebitColumn);
    PressKey(form, Qt::Key_5, "5");
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(EditorText(form), "5");  // the typing replaces what the cell held
    PressKey(form, Qt::Key_0, "0");
    PressKey(form, Qt::Key_Tab);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->model().text(2, vouchers::kDebitColumn), "50");
    EXPECT_EQ(grid->model().currentColumn(), vouchers::kCreditColumn);
    PressKey(form, Qt::Key_7, "7");
    PressKey(form, Qt::Key_Return);
    EXPECT_EQ(grid->model().text(2, vouchers::kCreditColumn), "7");
    EXPECT_EQ(grid->model().currentColumn(), vouchers::kAllocationColumn);  // hidden columns are passed over
    PressKey(form, Qt::Key_Tab);
    EXPECT_EQ(grid->model().currentRow(), 3);
    EXPECT_EQ(grid->model().currentColumn(), vouchers::kNarrationColumn);
    PressKey(form, Qt::Key_A, "a");
    PressKey(form, Qt::Key_Return);
    EXPECT_EQ(grid->model().text(3, vouchers::kNarrationColumn), "a");
    EXPECT_EQ(grid->model().currentColumn(), vouchers::kAccountColumn);
    // Enter on the account cell still opens the follow box.
    PressKey(form, Qt::Key_Return);
    EXPECT_TRUE(form.Visible(vouchers::kFollowBox));
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/voucher_typed_by_keys.png");
  });
}

// A folder where no table can be written: the month's list cannot be built and
// says why; 新建 still proposes a number after the stored ones, so that the
// save says the table cannot be written rather than "编号重复".
TEST_F(VoucherWindowTest, AFolderThatCannotBeWrittenIsSaidAtTheListAndAtTheSave) {
  StoreTwoVouchers();
  platform::TableCloseAll();
  std::filesystem::remove(place.VoucherMonthTable());  // the list must be built anew
  testsupport::WithFileWritesFailing([&] {
    Run([&](Form& form) {
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].starts_with("本月的凭证无法列出：")) << messages[0];
      messages.clear();
      form.Click("新建");
      EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "3");
      TypeCashAgainstBank(form, "100", "100");
      form.Click("保存");
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].starts_with("保存失败：")) << messages[0];
      EXPECT_NE(messages[0].find("写入数据表文件失败"), std::string::npos) << messages[0];
    });
  });
  EXPECT_EQ(testsupport::Whole(vouchers::HighestVoucherNumber(place, 2026, 3)), 2) << "nothing written";
}

TEST_F(VoucherWindowTest, ModifyOfAVoucherNotSavedSaysSo) {
  Run([&](Form& form) {
    form.Click("新建");
    form.Click("修改");
    form.TriggerMenu("&修改");
    EXPECT_EQ(messages, (std::vector<std::string>{"凭证号不存在，请先保存", "凭证号不存在，请先保存"}));
  });
}

// The 年 box typed into: the lists stay the year they were built for, a number clicked shows
// its voucher, a modify into the other year is refused, and a save there rebuilds the lists.
TEST_F(VoucherWindowTest, TheYearBoxTypedIntoLeavesTheListsTheirYear) {
  StoreTwoVouchers();
  Run([&](Form& form) {
    ASSERT_EQ(form.ListCount(vouchers::kNumberList), 2);
    form.SetText(vouchers::kHeaderBoxes[0], "2025");
    boxAnswer = platform::forms::kResultNo;  // to the question over the typed 年 box
    form.SetListIndex(vouchers::kNumberList, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"是否保存当前凭证？"});
    messages.clear();
    EXPECT_EQ(Grid(form)->model().rowCount(), 4);
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[0]), "2026");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");

    form.SetText(vouchers::kHeaderBoxes[0], "2025");
    form.Click("修改");
    EXPECT_EQ(messages, std::vector<std::string>{"修改不能改变凭证的年份"});
    EXPECT_EQ(vouchers::ReadVoucher(place, {2026, 3, 1}).size(), 2u);

    form.Click("新建");  // 否 to the question over the 年 box: the new voucher keeps it
    EXPECT_EQ(messages, (std::vector<std::string>{"修改不能改变凭证的年份", "是否保存当前凭证？"}));
    messages.clear();
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "3");
    TypeCashAgainstBank(form, "8", "8");
    form.Click("保存");
    EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
    EXPECT_EQ(vouchers::ReadVoucher(place, {2025, 3, 3}).size(), 2u);
    ASSERT_EQ(form.ListCount(vouchers::kNumberList), 1);  // the lists of 2025 now
    EXPECT_EQ(form.ListItemText(vouchers::kNumberList, 0), "3");
    EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 0);
    EXPECT_EQ(Grid(form)->model().text(2, vouchers::kDebitColumn), "8");
  });
}

}  // namespace
