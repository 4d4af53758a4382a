// Figures typed into a grid by real keys (XTEST) land where they are typed: Tab and Return
// store the cell and go on to the next one that takes a figure, Shift+Tab back, past names,
// computed balances and totals. The pay sheet's totals follow every figure stored so. Runs on
// a bare X server and under a window manager; screenshots go into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "core/money.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/opening_balances.h"
#include "ledgers/opening_balances_window.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/keyboard_place.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::grid::GridControl;

class TypedGrids : public e2e::ScreenProgramTest {
 protected:
  void StartOnTheMainWindow() {
    ASSERT_NO_FATAL_FAILURE(Start());
    platform::win::TakeKeyboard(MainWidget());
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, MainWidget()); }));
  }

  void ClickOnMainWindow(const uikit::DuiControl& drawn) {
    const uikit::KitRect r = drawn.GetRect();
    const QPoint at = MainWidget()->mapToGlobal(QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)));
    x.Click(at.x(), at.y());
  }

  // A real click in the middle of a cell; true once it is the grid's current cell with the keyboard.
  bool ClickCell(GridControl& grid, int row, int column) {
    grid.scrollToCell(row, column);
    platform::forms::ProcessEvents();
    const QPoint at = grid.viewport()->mapToGlobal(grid.cellRect(row, column).center());
    x.Click(at.x(), at.y());
    return BecomesTrue([&] {
      return platform::GridCurrentRow(grid) == row && platform::GridCurrentColumn(grid) == column && grid.hasFocus();
    });
  }

  void ClickControl(Form& form, const std::string& name) {
    QWidget* control = form.Control(name);
    ASSERT_NE(control, nullptr) << name;
    const QPoint at = control->mapToGlobal(control->rect().center());
    x.Click(at.x(), at.y());
  }

  // Each figure typed and followed by its key (Tab, Shift+Tab or Return).
  struct Typed {
    std::string figure;
    unsigned long key;
    bool shift = false;
  };
  void TypeInTurn(const std::vector<Typed>& typed) {
    for (const Typed& t : typed) {
      x.Type(t.figure);
      x.Key(t.key, t.shift);
    }
    platform::forms::Delay(150);
  }

  static std::pair<int, int> Current(const GridControl& grid) {
    return {platform::GridCurrentRow(grid), platform::GridCurrentColumn(grid)};
  }

  void ScreenShot(const std::string& name) const {
    x.Screenshot(testsupport::OutputFolder("e2e") + "/" + name + (x.WindowManagerRuns() ? "_desktop" : "_bare") +
                 ".png");
  }
};

// The demo sheet: 基本工资, 岗位津贴, 奖金 earned, 养老保险, 个人所得税 deducted, then 合计.
// 张明's row typed as "3000 Tab 500 Tab 200 Tab 240 Return" fills four cells and his 合计 and
// the 累计 row follow; Shift+Tab goes back over them; Tab from the last deduction passes
// his 合计 and the next name to the next 基本工资.
TEST_F(TypedGrids, APayRowTypedWithTabAndReturnFillsItsCellsAndItsTotals) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
  ClickOnMainWindow(main->Tile(5));
  ASSERT_TRUE(BecomesTrue([] { return payroll::OpenPayrollForm() != nullptr; }, 10000)) << "工资管理 did not open";
  Form* form = payroll::OpenPayrollForm();
  GridControl& grid = *form->Grid(payroll::kPayGrid);
  ASSERT_TRUE(
      BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()) && platform::GridRowCount(grid) > 3; }, 10000));
  const auto [row, column] = e2e::BasePayCell(grid);
  ASSERT_GT(row, 1);
  ASSERT_EQ(column, 1);
  const int total = platform::GridColumnCount(grid) - 1, sums = platform::GridRowCount(grid) - 1;
  ASSERT_EQ(total, 6) << "three earnings, two deductions";
  const std::string tax = platform::GridGetCell(grid, row, 5);
  ASSERT_TRUE(ClickCell(grid, row, column));

  TypeInTurn({{"3000", XK_Tab}, {"500", XK_Tab}, {"200", XK_Tab}, {"240", XK_Return}});
  std::vector<std::string> landed;
  for (int c = 1; c <= 5; ++c) landed.push_back(platform::GridGetCell(grid, row, c));
  EXPECT_EQ(landed, (std::vector<std::string>{"3000", "500", "200", "240", tax}));
  EXPECT_EQ(Current(grid), std::pair(row, 5)) << "Return went on to 个人所得税";
  const core::Money taxAmount = core::Money::Parse(tax).value_or(core::Money{});
  const auto net = [&](long long earned) {
    return core::CentsText(core::Money::Yuan(earned) - core::Money::Yuan(240) - taxAmount);
  };
  EXPECT_EQ(platform::GridGetCell(grid, row, total), net(3700));
  ScreenShot("typed_pay_row");

  TypeInTurn({{"", XK_Tab, true}, {"", XK_Tab, true}, {"300", XK_Return}});
  EXPECT_EQ(platform::GridGetCell(grid, row, 3), "300");
  EXPECT_EQ(Current(grid), std::pair(row, 4));
  EXPECT_EQ(platform::GridGetCell(grid, row, total), net(3800));
  core::Money bonuses;
  for (int r = payroll::kHeaderRows; r < sums; ++r)
    bonuses += core::Money::Parse(platform::GridGetCell(grid, r, 3)).value_or(core::Money{});
  EXPECT_EQ(platform::GridGetCell(grid, sums, 3), core::CentsText(bonuses)) << "the 累计 of 奖金 follows";

  const std::string nextName = platform::GridGetCell(grid, row + 1, 0);
  TypeInTurn({{"", XK_Tab}, {"90", XK_Tab}});
  EXPECT_EQ(platform::GridGetCell(grid, row, 5), "90");
  EXPECT_EQ(Current(grid), std::pair(row + 1, 1)) << "past 合计 and the next name";
  TypeInTurn({{"3100", XK_Return}});
  EXPECT_EQ(platform::GridGetCell(grid, row + 1, 1), "3100");
  EXPECT_EQ(platform::GridGetCell(grid, row + 1, 0), nextName);
  ScreenShot("typed_pay_row_corrected");
}

// 上年初始化 on last year's closing balances: 库存现金's debit and credit typed with Tab land in
// its row, are stored as 添加 stores them and the balance and 资产合计 follow; Shift+Tab goes
// back to the credit; the totals row takes nothing typed.
TEST_F(TypedGrids, OpeningBalancesTypedIntoTheGridLandWhereTyped) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
  bool driven = false;
  driver.DriveForm(ledgers::kOpeningBalancesWindowName, [&](Form& form) {
    driven = true;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }, 10000));
    ClickControl(form, "上总单选框");
    ASSERT_TRUE(BecomesTrue([&] { return form.Checked("上总单选框"); }));
    ClickControl(form, "按钮9");  // 打开
    GridControl& grid = *form.Grid(ledgers::kOpeningGrid);
    ASSERT_TRUE(BecomesTrue([&] { return grid.model().rowCount() > 2; })) << "打开 showed no accounts";
    const int totals = grid.model().rowCount() - 1;
    int row = -1;
    for (int r = 1; r < totals; ++r)
      if (grid.model().text(r, 0) == "库存现金") row = r;
    ASSERT_GT(row, 0);
    const auto money = [](long long yuan) { return ledgers::AmountText(core::Money::Yuan(yuan)); };
    const std::string debitSum = grid.model().text(totals, 1);

    ASSERT_TRUE(ClickCell(grid, row, 1));
    TypeInTurn({{"5000", XK_Tab}, {"2000", XK_Tab}});
    EXPECT_EQ(grid.model().text(row, 1), money(5000));
    EXPECT_EQ(grid.model().text(row, 2), money(2000));
    EXPECT_EQ(grid.model().text(row, 3), money(3000)) << "the balance follows";
    const bool liabilityBeside = !grid.model().text(row, 5).empty();
    EXPECT_EQ(Current(grid), liabilityBeside ? std::pair(row, 6) : std::pair(row + 1, 1))
        << "past the balance and the liability's name";
    EXPECT_NE(grid.model().text(totals, 1), debitSum) << "资产合计 follows";
    ScreenShot("typed_opening_balances");

    TypeInTurn({{"", XK_Tab, true}, {"1500", XK_Return}});
    EXPECT_EQ(grid.model().text(row, 2), money(1500));
    EXPECT_EQ(grid.model().text(row, 3), money(3500));

    const std::string totalDebit = grid.model().text(totals, 1);
    ASSERT_TRUE(ClickCell(grid, totals, 1));
    TypeInTurn({{"9", XK_Return}});
    EXPECT_EQ(grid.model().text(totals, 1), totalDebit) << "the totals row takes nothing typed";
    EXPECT_FALSE(grid.isEditing());
    ScreenShot("typed_opening_balances_corrected");
  });
  const platform::forms::ScopedModalHandler pick([this](const ModalRequest& r) {
    if (r.kind != ModalKind::PopupMenu) return driver.Answer(r);
    ModalAnswer a;
    a.text = "余额初始化";
    return a;
  });
  const std::size_t messagesBefore = driver.messages.size();
  ClickOnMainWindow(main->Link(7));  // 科目设置
  EXPECT_TRUE(BecomesTrue([&] { return driven; }, 10000)) << "上年初始化 did not open";
  EXPECT_EQ(driver.messages.size(), messagesBefore) << "said: " << driver.messages.back();
}

}  // namespace
