// Apportioning an allocation line from the voucher grid: the allocation
// window by a scheme and by typed amounts, the scheme editor, and the
// apportioning moved into the account's ledger when the voucher is saved.
#include "vouchers/allocation_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>

#include "core/busy_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "support/key_typing.h"
#include "voucher_fixture.h"
#include "vouchers/allocation_markers.h"
#include "vouchers/allocation_schemes.h"
#include "vouchers/allocation_tables.h"
#include "vouchers/typed_amount.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// Drives the real windows without a user. A test stores a driver under a form's name, and the
// modal handler runs it when that form starts its modal wait. Drivers nest: one for the allocation
// window runs while the voucher window's driver is still waiting further up the stack. place is
// built from folder, so their order of declaration matters.
class AllocationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<platform::FieldDef> fields{
        {"年", platform::FieldType::Integer},      {"月", platform::FieldType::Integer},
        {"日", platform::FieldType::Integer},      {"号", platform::FieldType::Integer},
        {"摘要", platform::FieldType::Text, 200},  {"借方金额", platform::FieldType::Double},
        {"贷方金额", platform::FieldType::Double}, {"余额", platform::FieldType::Double},
        {"行次", platform::FieldType::Integer},    {"方向", platform::FieldType::Text, 2},
        {"办公费", platform::FieldType::Double},   {"差旅费", platform::FieldType::Double},
        {"水电费", platform::FieldType::Double}};
    // Both tables need the same layout of ten fixed fields followed by the account's three
    // columns.
    for (const char* table : {"fzpzmb.edb", "fzpz.edb"})
      ASSERT_TRUE(platform::TableCreate(place.Folder() + "/管理费用" + table, fields, voucherfixture::kTablePassword));
    ASSERT_TRUE(platform::TableCreate(place.AllocationSchemes(), vouchers::AllocationSchemeTableDef().fields,
                                      voucherfixture::kTablePassword));
  }
  void TearDown() override { platform::TableCloseAll(); }

  // Every modal wait: message texts kept, forms handed to the driver of that name.
  void WithHandler(const std::function<void()>& run) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox)
        messages.push_back(request.text);
      // The count check matters because operator[] would insert an empty function for an unknown
      // name, and calling that throws. A form without a driver is simply answered.
      if (request.kind == ModalKind::Form && request.form && drivers.count(request.form->Name()))
        drivers[request.form->Name()](*request.form);
      return ModalAnswer{};
    });
    run();
  }

  // Row 0 holds the headings and row 1 the single row being apportioned. The fixed fields are
  // skipped, so an account with three columns gives three texts.
  static std::vector<std::string> Cells(Form& form) {
    const auto& grid = form.Grid(vouchers::kAllocationGrid)->model();
    std::vector<std::string> cells;
    for (int c = vouchers::kAllocationRowFixedFields; c < grid.columnCount(); ++c) cells.push_back(grid.text(1, c));
    return cells;
  }

  // A line appended, its account picked by `shortcut` and `amount` typed into `column`.
  static void TypeLine(Form& form, const std::string& shortcut, int column, const char* amount) {
    auto* grid = form.Grid(vouchers::kVoucherGrid);
    form.Click("插入行");
    // Read after the insertion, so it is the index of the new last row.
    const int row = grid->model().rowCount() - 1;
    grid->model().setCurrent(row, vouchers::kAccountColumn);
    // Enter on the account cell brings up the follow box, Enter there hands over to the account
    // list, and Enter in the list picks. The amount comes last, once the account is set.
    testsupport::SendKey(grid, Qt::Key_Return);
    testsupport::TypeLetters(form.Control(vouchers::kFollowBox), shortcut);
    testsupport::SendKey(form.Control(vouchers::kFollowBox), Qt::Key_Return);
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
    testsupport::TypeIntoGridCell(grid, row, column, amount);
  }

  // A new voucher with line 1 on the multi-column account 管理费用 and a debit of `amount`.
  static void TypeAllocationLine(Form& form, const char* amount) {
    // The tests find this first line at grid row 2 and the next one at row 3, as two rows stand
    // above the lines.
    form.Click("新建");
    TypeLine(form, "glfy", vouchers::kDebitColumn, amount);
  }

  // A double click of the mouse on the voucher grid's viewport at `point`.
  static void DoubleClickGrid(Form& form, QPoint point) {
    QWidget* viewport = form.Grid(vouchers::kVoucherGrid)->viewport();
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(point), viewport->mapToGlobal(QPointF(point)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so any window the click opens has been driven and closed before
    // this returns.
    QCoreApplication::sendEvent(viewport, &click);
  }

  void OpenVoucherWindow(const std::function<void(Form&)>& drive) {
    drivers[vouchers::kVoucherWindowName] = drive;
    WithHandler([&] {
      // Each account is given with its side, its shortcut and its attribute. Attribute 3 makes
      // 管理费用 an allocation account, while 银行存款 with 4 stays an ordinary line. The date 2026/3/15
      // is what the ledger row must carry later.
      vouchers::VoucherWindowContext context{
          place, voucherfixture::kOperator, {{"管理费用", "真", "glfy", "3"}, {"银行存款", "真", "yhck", "4"}}, 2026, 3,
          15};
      vouchers::OpenVoucherWindow(context);
    });
  }

  testsupport::ScopedProgramFolder folder;
  core::UnitBooks place = voucherfixture::MakeUnit(folder);
  std::vector<std::string> messages;
  std::map<std::string, std::function<void(Form&)>> drivers;
};

TEST_F(AllocationWindowTest, ByASchemeFromTheVoucherGridIntoTheLedger) {
  ASSERT_EQ(vouchers::SaveScheme(place, "管理费用", "甲", {{"办公费", 33}, {"差旅费", 33}, {"水电费", 34}}), "");
  std::vector<std::string> shared;
  drivers[vouchers::kAllocationWindowName] = [&](Form& form) {
    EXPECT_EQ(form.Text(vouchers::kAllocationAmountBox), "0.1");
    // The driver picks the scheme, applies it with 按钮1, reads the cells and only then saves with
    // 按钮2. 0.10 yuan is 10 fen, and 33/33/34 gives 3 fen each with the odd one added to the first:
    // 0.04, 0.03, 0.03.
    form.SetText(vouchers::kSchemeCombo, "甲");
    form.Click("按钮1");
    shared = Cells(form);
    form.Click("按钮2");
  };
  OpenVoucherWindow([&](Form& form) {
    auto* grid = form.Grid(vouchers::kVoucherGrid);
    TypeAllocationLine(form, "0.10");
    EXPECT_EQ(grid->model().text(2, 5), "真假");
    EXPECT_EQ(grid->model().picture(2, vouchers::kAllocationColumn), vouchers::PendingAllocationMarker());
    // The credit balances the debit, so the missing apportioning is what holds up the save. The
    // shortcut is only the beginning of yhck, which is enough to find the account.
    TypeLine(form, "yh", vouchers::kCreditColumn, "0.10");

    form.Click("保存");  // not yet apportioned
    EXPECT_EQ(messages, std::vector<std::string>{"发现多栏科目没有分摊，请分摊以后再保存1"});
    // Cleared so that the check after the window closes sees only the message of the second save.
    messages.clear();
    grid->model().setCurrent(3, vouchers::kAllocationColumn);  // an ordinary line: nothing
    testsupport::SendKey(grid, Qt::Key_Return);
    EXPECT_TRUE(shared.empty());
    grid->model().setCurrent(2, vouchers::kAllocationColumn);
    // Runs the allocation window's driver to its end, so the shares are in the work table before
    // the next save.
    testsupport::SendKey(grid, Qt::Key_Return);
    form.Click("保存");
    // Dropping the selection first makes the next line a fresh choice of the voucher, so the
    // markers come from what was stored and not from what the grid still showed.
    form.SetListIndex(vouchers::kNumberList, -1);
    form.SetListIndex(vouchers::kNumberList, 0);  // shown again from the tables
    EXPECT_EQ(grid->model().picture(2, vouchers::kAllocationColumn), vouchers::StoredAllocationMarker());
    EXPECT_TRUE(grid->model().picture(3, vouchers::kAllocationColumn).empty());
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/voucher_allocated.png");
  });
  EXPECT_EQ(shared, (std::vector<std::string>{"0.04", "0.03", "0.03"}));
  EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
  const auto ledger = voucherfixture::Rows(place.AllocationLedger("管理费用"));
  ASSERT_EQ(ledger.size(), 1u);
  // The row joins the voucher's date, number 1, the empty summary and the debit with line number
  // 1, the side and the three shares. The credit line leaves no row here.
  EXPECT_EQ(ledger[0], "2026|3|15|1||0.1|0|0|1|真|0.04|0.03|0.03|");
}

// A double click on the 分摊 cell acts as Enter. While its allocation window is open the busy
// mark is set and the busy popup shows, and a second double click starts nothing; afterwards
// the mark is clear. A double click below the last line only hides the follow box.
TEST_F(AllocationWindowTest, ADoubleClickOnTheGridIsMarkedBusyWhileItRuns) {
  Form* voucher = nullptr;
  int opened = 0;
  // Runs while the first double click is still being handled. If the nested click were not
  // ignored, it would open another window and run this driver again, which the count would show.
  drivers[vouchers::kAllocationWindowName] = [&](Form&) {
    ++opened;
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->TimerInterval(vouchers::kBusyTimer), 500);
    EXPECT_TRUE(platform::forms::FormIsLoaded(core::kBusyWindowName));
    DoubleClickGrid(*voucher, voucher->Grid(vouchers::kVoucherGrid)->cellRect(2, vouchers::kAllocationColumn).center());
  };
  OpenVoucherWindow([&](Form& form) {
    // Set before the first click, because the allocation driver needs the voucher form, which
    // stays open all the while.
    voucher = &form;
    auto* grid = form.Grid(vouchers::kVoucherGrid);
    TypeAllocationLine(form, "10");
    // An interval of 0 is the clear state, against 500 while a double click is being handled.
    EXPECT_EQ(form.TimerInterval(vouchers::kBusyTimer), 0);
    grid->model().setCurrent(2, vouchers::kAllocationColumn);
    DoubleClickGrid(form, grid->cellRect(2, vouchers::kAllocationColumn).center());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form.TimerInterval(vouchers::kBusyTimer), 0);

    grid->model().setCurrent(2, vouchers::kAccountColumn);
    testsupport::SendKey(grid, Qt::Key_Return);
    ASSERT_TRUE(form.Visible(vouchers::kFollowBox));
    DoubleClickGrid(form, grid->cellRect(2, vouchers::kAccountColumn).bottomLeft() + QPoint(5, 40));
    EXPECT_FALSE(form.Visible(vouchers::kFollowBox));
    EXPECT_EQ(opened, 1);
  });
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(AllocationWindowTest, TypedAmountsAreBroughtToTheAmountOnSave) {
  const vouchers::AllocationShared shared{"管理费用", {}, core::Money::Yuan(100), "假", 2026, 3, 15, 2, 1, "电费"};
  // An existing work table would be used as it is, so it is cleared before the new one is
  // prepared.
  ASSERT_TRUE(vouchers::ClearAllocationWork(place));
  ASSERT_TRUE(vouchers::PrepareAllocationWork(place, shared));
  drivers[vouchers::kAllocationWindowName] = [&](Form& form) {
    // A credit on a 假 account is on its own side, so it shows as a positive 100.
    EXPECT_EQ(form.Text(vouchers::kAllocationAmountBox), "100");
    auto* grid = form.Grid(vouchers::kAllocationGrid);
    // 30 and 50 leave 20 of the 100 open. Saving says so once and adds the 20 to the first column,
    // which makes 50, 50 and 0 in the stored row.
    testsupport::TypeIntoGridCell(grid, 1, 10, "30");
    testsupport::TypeIntoGridCell(grid, 1, 11, "50");
    form.Click("按钮2");
  };
  WithHandler([&] { vouchers::OpenAllocationWindow(place, shared); });
  EXPECT_EQ(messages, std::vector<std::string>{"金额不相等,系统将为你修改"});
  const auto work = voucherfixture::Rows(vouchers::AllocationWorkPath(place, "管理费用"));
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0], "2026|3|15|2|电费|0|100|0|1|假|50|50|0|");
}

// A typed amount that is no number is said at once and kept for correction; 保存 stores nothing
// until it is corrected.
TEST_F(AllocationWindowTest, AnAmountThatIsNoNumberIsSaidAndNotSaved) {
  const vouchers::AllocationShared shared{"管理费用", {}, core::Money::Yuan(100), "假", 2026, 3, 15, 2, 1, "电费"};
  ASSERT_TRUE(vouchers::ClearAllocationWork(place));
  ASSERT_TRUE(vouchers::PrepareAllocationWork(place, shared));
  drivers[vouchers::kAllocationWindowName] = [&](Form& form) {
    auto* grid = form.Grid(vouchers::kAllocationGrid);
    // The whole amount goes into the first column, so the second must end as 0 and no correction
    // is due on saving.
    testsupport::TypeIntoGridCell(grid, 1, 10, "100");
    // Below the fen is no share either: never taken for 0.
    testsupport::TypeIntoGridCell(grid, 1, 11, "0.00001");
    // The message starts with the column's heading, taken from grid row 0, so the user can tell
    // which cell is meant.
    EXPECT_EQ(messages, std::vector<std::string>{grid->model().text(0, 11) + "：" +
                                                 vouchers::UnreadableAmountMessage("0.00001") + "（最多两位小数）"});
    // A refused amount leaves the editor open with its text, so it has to be cancelled before
    // something else is typed.
    grid->cancelEdit();
    messages.clear();
    testsupport::TypeIntoGridCell(grid, 1, 11, "abc");
    const std::string refusal =
        grid->model().text(0, 11) + "：" + vouchers::UnreadableAmountMessage("abc") + "（最多两位小数）";
    EXPECT_EQ(messages, std::vector<std::string>{refusal});
    // An assertion and not an expectation, as the editor is dereferenced just below and must
    // exist.
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->model().currentColumn(), 11);
    EXPECT_EQ(qobject_cast<QLineEdit*>(grid->editor())->text().toStdString(), "abc");
    grid->cancelEdit();
    messages.clear();
    form.Click("按钮2");  // 保存 with the cell still wrong
    // Saving repeats the same refusal and leaves the window open, so nothing typed is lost.
    EXPECT_EQ(messages, std::vector<std::string>{refusal});
    EXPECT_TRUE(form.IsOpen());
    grid->cancelEdit();
    testsupport::TypeIntoGridCell(grid, 1, 11, "0");
    // From here the list must stay empty: the corrected amounts add up to 100 and the save has
    // nothing to say.
    messages.clear();
    form.Click("按钮2");
  };
  WithHandler([&] { vouchers::OpenAllocationWindow(place, shared); });
  EXPECT_TRUE(messages.empty()) << messages.front();
  const auto work = voucherfixture::Rows(vouchers::AllocationWorkPath(place, "管理费用"));
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0], "2026|3|15|2|电费|0|100|0|1|假|100|0|0|");
}

// The editor lists the schemes by name, whatever order they were saved in.
TEST_F(AllocationWindowTest, TheSchemeEditorListsTheSchemesByName) {
  // The names are chosen to tell sort orders apart. By GBK bytes 甲 comes before 乙, by UTF-8 bytes
  // after it, and the Latin letters come before the Chinese characters in both.
  for (const char* name : {"b方案", "a方案", "丙", "乙", "甲"})
    ASSERT_EQ(vouchers::SaveScheme(place, "管理费用", name, {{"办公费", 100}, {"差旅费", 0}, {"水电费", 0}}), "");
  drivers[vouchers::kSchemeEditorName] = [&](Form& form) {
    std::vector<std::string> listed;
    for (int i = 0; i < form.ListCount(vouchers::kSchemeList); ++i)
      listed.push_back(form.ListItemText(vouchers::kSchemeList, i));
    // As the table database sorts texts: by their GBK bytes (丙 bing, 甲 jia, 乙 yi).
    EXPECT_EQ(listed, (std::vector<std::string>{"a方案", "b方案", "丙", "甲", "乙"}));
  };
  WithHandler([&] { vouchers::OpenSchemeEditor(place, "管理费用"); });
}

// A scheme name one byte wider than 方案名称 is refused by that width; one that fills it is saved.
TEST_F(AllocationWindowTest, SchemeNamesAreHeldToTheirFieldWidth) {
  const vouchers::SchemeRows rows{{"办公费", 100}, {"差旅费", 0}, {"水电费", 0}};
  EXPECT_EQ(vouchers::SaveScheme(place, "管理费用", std::string(41, 'f'), rows),
            "方案名称太长：最多40个字节（20个汉字）");
  // The refused name must not have left any row behind, or it would be listed here.
  EXPECT_TRUE(vouchers::SchemeNames(place, "管理费用").empty());
  ASSERT_EQ(vouchers::SaveScheme(place, "管理费用", std::string(40, 'f'), rows), "");
  EXPECT_EQ(vouchers::SchemeNames(place, "管理费用"), std::vector<std::string>{std::string(40, 'f')});
}

// A scheme saved while the window is open is offered the next time the list drops down.
TEST_F(AllocationWindowTest, TheSchemeListIsRefilledWhenItDropsDown) {
  const vouchers::AllocationShared shared{"管理费用", core::Money::Yuan(100), {}, "真", 2026, 3, 15, 2, 1, "电费"};
  ASSERT_TRUE(vouchers::ClearAllocationWork(place));
  ASSERT_TRUE(vouchers::PrepareAllocationWork(place, shared));
  drivers[vouchers::kAllocationWindowName] = [&](Form& form) {
    // No scheme has been saved yet, so the entry found later can only come from the refill.
    EXPECT_EQ(form.ListCount(vouchers::kSchemeCombo), 0);
    ASSERT_EQ(vouchers::SaveScheme(place, "管理费用", "丙", {{"办公费", 50}, {"差旅费", 50}, {"水电费", 0}}), "");
    auto* combo = qobject_cast<QComboBox*>(form.Control(vouchers::kSchemeCombo));
    ASSERT_NE(combo, nullptr);
    // Opening the popup is what triggers the refill; it is closed again at once, as nothing is to
    // be chosen.
    combo->showPopup();
    combo->hidePopup();
    ASSERT_EQ(form.ListCount(vouchers::kSchemeCombo), 1);
    EXPECT_EQ(form.ListItemText(vouchers::kSchemeCombo, 0), "丙");
  };
  WithHandler([&] { vouchers::OpenAllocationWindow(place, shared); });
}

// Three clicks on 方案编辑 go through the checks in order: no name, then 0.5 and 100 adding up to
// 100.5, then 60 and 40, which is saved. The expected messages follow the same order, so a check
// moved ahead of another would show.
TEST_F(AllocationWindowTest, TheSchemeEditorChecksTheRatiosAndListsTheSavedScheme) {
  drivers[vouchers::kSchemeEditorName] = [&](Form& form) {
    const auto& grid = form.Grid(vouchers::kSchemeGrid)->model();
    // One heading row and one row for each of the account's three columns.
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(1, 0), "办公费");
    form.Click("方案编辑");
    auto* control = form.Grid(vouchers::kSchemeGrid);
    testsupport::TypeIntoGridCell(control, 1, 1, "0.5");
    testsupport::TypeIntoGridCell(control, 2, 1, "100");
    form.SetText(vouchers::kSchemeNameBox, "乙");
    form.Click("方案编辑");
    testsupport::TypeIntoGridCell(control, 1, 1, "60");
    testsupport::TypeIntoGridCell(control, 2, 1, "40");
    form.Click("方案编辑");
    EXPECT_EQ(form.ListCount(vouchers::kSchemeList), 1);
    form.SetListIndex(vouchers::kSchemeList, 0);  // opened: its name in the box, until the box is entered
    EXPECT_EQ(form.Text(vouchers::kSchemeNameBox), "乙");
    // The event is sent straight to the box, so the test does not depend on the window being
    // active on the desktop.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(form.Control(vouchers::kSchemeNameBox), &focus);
    EXPECT_EQ(form.Text(vouchers::kSchemeNameBox), "");
  };
  WithHandler([&] { vouchers::OpenSchemeEditor(place, "管理费用"); });
  EXPECT_EQ(messages, (std::vector<std::string>{"请填写一个便于识别的方案名称", "分配比例相加要等于100", "完成"}));
  // 水电费 was never typed, yet it is saved with ratio 0, so the scheme has a row for each column.
  EXPECT_EQ(vouchers::ReadScheme(place, "管理费用", "乙"),
            (vouchers::SchemeRows{{"办公费", 60}, {"差旅费", 40}, {"水电费", 0}}));
  messages.clear();
  // The driver is still registered, so an editor that opened here would add its own messages. The
  // single refusal shows that it did not.
  WithHandler([&] { vouchers::OpenSchemeEditor(place, "没有的科目"); });
  EXPECT_EQ(messages, std::vector<std::string>{"尚未创建多栏账户明细科目或该科目不是多栏科目"});
}

}  // namespace
