// Figures typed into a grid by real keys (XTEST) land where they are typed: Tab and Return
// store the cell and go on to the next one that takes a figure, Shift+Tab back, past names,
// computed balances and totals. The pay sheet's totals follow every figure stored so. A text
// that is no amount is named on the screen and comes back in its editor; a grouped figure
// ("1,234") is read. Runs on
// a bare X server and under a window manager; screenshots go into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/multi_column_accounts.h"
#include "app/main_window.h"
#include "core/form_lists.h"
#include "core/money.h"
#include "core/sign_in_state.h"
#include "documents/travel_claim.h"
#include "documents/travel_claim_store.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/opening_balances.h"
#include "ledgers/opening_balances_window.h"
#include "payroll/commission_fill_window.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_session.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "personnel/column_designer_window.h"
#include "personnel/roster_window.h"
#include "personnel/staff_columns.h"
#include "personnel/staff_editor_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/grid/grid_types.h"
#include "platform/text/date_time.h"
#include "platform/win/keyboard_place.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "tab_walk.h"
#include "typed_work_steps.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "vouchers/allocation_schemes.h"
#include "vouchers/allocation_window.h"
#include "vouchers/voucher_kit_surface.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_tables.h"
#include "vouchers/voucher_window.h"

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

  void ClickOnMainWindow(const uikit::DuiControl& drawn) { e2e::ClickDrawnByHand(x, MainWidget(), drawn); }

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

  // The window of that name a hand's click (`click`) opens, modal or not: `work` runs in it
  // once it has the keyboard, and the window is closed after.
  void DriveOpenedBy(const std::string& name, const std::function<void()>& click,
                     const std::function<void(Form&)>& work) {
    bool driven = false;
    driver.DriveForm(name, [&](Form& form) {
      driven = true;
      ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); })) << name << " has no keyboard";
      work(form);
    });
    click();
    EXPECT_TRUE(BecomesTrue([&] { return driven; })) << name << " did not open";
    driver.DriveForm(name, nullptr);
  }

  // 上年初始化, opened from 科目设置's menu on the main window.
  void DriveOpeningBalances(const std::function<void(Form&)>& work) {
    const platform::forms::ScopedModalHandler pick([this](const ModalRequest& r) {
      if (r.kind != ModalKind::PopupMenu) return driver.Answer(r);
      ModalAnswer a;
      a.text = "余额初始化";
      return a;
    });
    DriveOpenedBy(
        ledgers::kOpeningBalancesWindowName, [this] { ClickOnMainWindow(main->Link(7)); }, work);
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

  // The window's drawn button (an image button, or a plain one) with that caption; null when
  // it has none.
  template <typename Button = uikit::DuiImageButton>
  static Button* DrawnButton(const Form& form, const std::string& caption) {
    return e2e::DrawnButtonOf<Button>(form, caption);
  }

  void ClickDrawn(const Form& form, const uikit::DuiControl& drawn) { e2e::ClickDrawnByHand(x, form.Window(), drawn); }

  // Where the label left of the card's current field is not wholly inside the card's view:
  // its text and drawn place; "" when it is.
  static std::string LabelOutOfSight(const GridControl& grid) {
    const auto [row, column] = Current(grid);
    const platform::grid::CellRange field = grid.model().spanAt(row, column);
    if (field.left <= 0) return "";
    const platform::grid::CellRange label = grid.model().spanAt(row, field.left - 1);
    const QRect drawn = grid.cellRect(label.top, label.left);
    if (grid.viewport()->rect().contains(drawn)) return "";
    return grid.model().text(label.top, label.left) + " of " + std::to_string(row) + ", " + std::to_string(column) +
           " drawn at x " + std::to_string(drawn.x()) + ".." + std::to_string(drawn.right()) + " in a view " +
           std::to_string(grid.viewport()->width()) + " wide";
  }

  static std::pair<int, int> Current(const GridControl& grid) {
    return {platform::GridCurrentRow(grid), platform::GridCurrentColumn(grid)};
  }
};

// The demo sheet: 基本工资, 岗位津贴, 奖金 earned, 养老保险, 个人所得税 deducted, then 合计.
// 张明's row typed as "3000 Tab 500 Tab 200 Tab 240 Return" fills four cells and his 合计 and
// the 累计 row follow; Shift+Tab goes back over them; Tab from the last deduction passes
// his 合计 and the next name to the next 基本工资.
TEST_F(TypedGrids, APayRowTypedWithTabAndReturnFillsItsCellsAndItsTotals) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
  ClickOnMainWindow(main->Tile(5));
  ASSERT_TRUE(BecomesTrue([] { return payroll::OpenPayrollForm() != nullptr; })) << "工资管理 did not open";
  Form* form = payroll::OpenPayrollForm();
  GridControl& grid = *form->Grid(payroll::kPayGrid);
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()) && platform::GridRowCount(grid) > 3; }));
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
  SaveScreen("typed_pay_row");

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
  SaveScreen("typed_pay_row_corrected");

  // "12a" is no amount: named on the screen, then back in its editor; mended to a grouped
  // "1,234" it is read as 1234 and Tab goes on.
  ASSERT_EQ(Current(grid), std::pair(row + 1, 2));
  const std::string item = platform::GridGetCell(grid, 1, 2);
  std::vector<std::string> asked;
  const platform::forms::ScopedModalHandler answers(
      BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
  TypeInTurn({{"12a", XK_Tab}});
  ASSERT_TRUE(BecomesTrue([&] { return grid.isEditing(); })) << "the refused text did not come back";
  EXPECT_EQ(asked, std::vector<std::string>{nextName + "的“" + item + "”不是金额：12a"});
  EXPECT_EQ(grid.editorText()->text, "12a");
  EXPECT_EQ(Current(grid), std::pair(row + 1, 2));
  EXPECT_EQ(platform::GridGetCell(grid, row + 1, total), "") << "no 合计 while the figure is refused";
  EXPECT_TRUE(BecomesTrue([&] { return grid.editor()->hasFocus() && e2e::KeyboardIn(x, form->Window()); }));
  SaveScreen("typed_pay_refused");
  TypeInTurn({{"", XK_BackSpace}, {"", XK_BackSpace}, {"", XK_BackSpace}, {"1,234", XK_Tab}});
  EXPECT_EQ(platform::GridGetCell(grid, row + 1, 2), "1234");
  EXPECT_EQ(Current(grid), std::pair(row + 1, 3));
  EXPECT_FALSE(grid.isEditing());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_NE(platform::GridGetCell(grid, row + 1, total), "");
  SaveScreen("typed_pay_grouped");
}

// A leg of the travel claim typed by real keys: "1,200" Tab is read as 1200 and counted in its
// 小计; "abc" Tab is named on the screen, stays in its cell, and the next cell takes the keys
// typed after it; 保存 clicked on the screen names the cell until it is mended.
TEST_F(TypedGrids, ATravelLegKeepsAFigureItCannotReadNamesItAndGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
  ClickOnMainWindow(main->Link(9));
  ASSERT_TRUE(BecomesTrue([] { return platform::forms::FindForm(documents::kTravelWindowName) != nullptr; }))
      << "差旅专管 did not open";
  Form* form = platform::forms::FindForm(documents::kTravelWindowName);
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
  GridControl& grid = *form->Grid(documents::kClaimGrid);
  uikit::DuiButton* insert = DrawnButton<uikit::DuiButton>(*form, "插入行");
  uikit::DuiButton* save = DrawnButton<uikit::DuiButton>(*form, "保存");
  ASSERT_NE(insert, nullptr);
  ASSERT_NE(save, nullptr);
  ClickDrawn(*form, *insert);
  ASSERT_TRUE(BecomesTrue([&] { return platform::GridRowCount(grid) == 3; })) << "插入行 added no leg";
  ASSERT_TRUE(ClickCell(grid, 2, documents::kClaimFares));

  TypeInTurn({{"1,200", XK_Tab}});
  EXPECT_TRUE(BecomesTrue([&] { return platform::GridGetCell(grid, 2, documents::kClaimFares) == "1200"; }));
  EXPECT_EQ(platform::GridGetCell(grid, 2, documents::kClaimRowTotal), "1200");
  EXPECT_EQ(Current(grid), std::pair(2, int{documents::kClaimLodging}));

  std::vector<std::string> asked;
  const platform::forms::ScopedModalHandler answers(
      BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
  const std::string refusal = "第1行的“住宿费”不是金额：abc";
  TypeInTurn({{"abc", XK_Tab}});
  ASSERT_TRUE(BecomesTrue([&] { return !asked.empty(); })) << "nothing named the cell";
  EXPECT_EQ(asked, std::vector<std::string>{refusal});
  EXPECT_TRUE(BecomesTrue([&] { return Current(grid) == std::pair(2, int{documents::kClaimSundries}); }))
      << "Tab did not go on";
  EXPECT_EQ(platform::GridGetCell(grid, 2, documents::kClaimLodging), "abc") << "kept to be mended";
  EXPECT_EQ(platform::GridGetCell(grid, 2, documents::kClaimRowTotal), "") << "no 小计 from a figure that is none";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()) && grid.hasFocus(); }));
  TypeInTurn({{"35", XK_Tab}});
  EXPECT_TRUE(BecomesTrue([&] { return platform::GridGetCell(grid, 2, documents::kClaimSundries) == "35"; }))
      << "the keys after the refusal went elsewhere";
  EXPECT_EQ(platform::GridGetCell(grid, 2, documents::kClaimLodging), "abc");
  EXPECT_EQ(asked.size(), 1u);
  SaveScreen("typed_travel_leg_refused");

  ClickControl(*form, documents::kClaimNumberBox);
  ASSERT_TRUE(BecomesTrue([&] { return form->Control(documents::kClaimNumberBox)->hasFocus(); }));
  x.Type("21");
  ASSERT_TRUE(BecomesTrue([&] { return form->Text(documents::kClaimNumberBox) == "21"; }));
  ClickDrawn(*form, *save);
  ASSERT_TRUE(BecomesTrue([&] { return asked.size() == 2; })) << "保存 said nothing";
  EXPECT_EQ(asked.back(), refusal);

  // Mended, the leg counts every figure and the claim is saved.
  ASSERT_TRUE(ClickCell(grid, 2, documents::kClaimLodging));
  TypeInTurn({{"80", XK_Tab}});
  EXPECT_TRUE(BecomesTrue([&] { return platform::GridGetCell(grid, 2, documents::kClaimRowTotal) == "1315"; }));
  ClickDrawn(*form, *save);
  ASSERT_TRUE(BecomesTrue([&] { return asked.size() == 3; })) << "保存 said nothing";
  EXPECT_EQ(asked.back(), "保存成功");
  SaveScreen("typed_travel_leg_saved");
}

// 上年初始化 on last year's closing balances: 库存现金's debit and credit typed with Tab land in
// its row, are stored as 添加 stores them and the balance and 资产合计 follow; Shift+Tab goes
// back to the credit; the totals row takes nothing typed.
TEST_F(TypedGrids, OpeningBalancesTypedIntoTheGridLandWhereTyped) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
  const std::size_t messagesBefore = driver.messages.size();
  DriveOpeningBalances([&](Form& form) {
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
    SaveScreen("typed_opening_balances");

    TypeInTurn({{"", XK_Tab, true}, {"1500", XK_Return}});
    EXPECT_EQ(grid.model().text(row, 2), money(1500));
    EXPECT_EQ(grid.model().text(row, 3), money(3500));

    const std::string totalDebit = grid.model().text(totals, 1);
    ASSERT_TRUE(ClickCell(grid, totals, 1));
    TypeInTurn({{"9", XK_Return}});
    EXPECT_EQ(grid.model().text(totals, 1), totalDebit) << "the totals row takes nothing typed";
    EXPECT_FALSE(grid.isEditing());
    SaveScreen("typed_opening_balances_corrected");

    // "abc" is no amount: named on the screen, the cell and its sums keep 5,000.00, the text
    // comes back in its editor; mended to a grouped "2,345" it is saved as 2345.
    std::vector<std::string> asked;
    const platform::forms::ScopedModalHandler answers(
        BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
    ASSERT_TRUE(ClickCell(grid, row, 1));
    TypeInTurn({{"abc", XK_Tab}});
    ASSERT_TRUE(BecomesTrue([&] { return grid.isEditing(); })) << "the refused text did not come back";
    EXPECT_EQ(asked, std::vector<std::string>{"库存现金的借方不是金额：abc"});
    EXPECT_EQ(grid.editorText()->text, "abc");
    EXPECT_EQ(grid.model().text(row, 1), money(5000));
    EXPECT_EQ(Current(grid), std::pair(row, 1));
    EXPECT_TRUE(BecomesTrue([&] { return grid.editor()->hasFocus() && e2e::KeyboardIn(x, form.Window()); }));
    SaveScreen("typed_opening_refused");
    TypeInTurn({{"", XK_BackSpace}, {"", XK_BackSpace}, {"", XK_BackSpace}, {"2,345", XK_Tab}});
    EXPECT_EQ(grid.model().text(row, 1), money(2345));
    EXPECT_EQ(grid.model().text(row, 3), money(845)) << "the balance follows";
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(asked.size(), 1u);
    SaveScreen("typed_opening_grouped");
  });
  EXPECT_EQ(driver.messages.size(), messagesBefore) << "said: " << driver.messages.back();
}

// A new staff card filled field after field: each value typed into the editor its cell opens
// and Tab, Shift+Tab or Return stores it and goes on to the next field, past the labels
// between them, the photo and the end of a row. Cells of the default card, from 0.
TEST_F(TypedGrids, AStaffCardIsFilledFieldAfterFieldWithTabAndReturn) {
  struct Run {
    const char* what;
    std::pair<int, int> start;
    std::vector<Typed> typed;
    std::vector<std::pair<std::pair<int, int>, std::string>> landed;
    std::pair<int, int> last;  // the current cell after the run
  };
  const std::vector<Run> runs = {
      {"档案编号, 姓名, 性别, past the photo to 民族",
       {1, 1},
       {{"a7", XK_Tab}, {"li", XK_Tab}, {"f", XK_Tab}},
       {{{1, 1}, "a7"}, {{1, 3}, "li"}, {{1, 5}, "f"}},
       {2, 1}},
      {"银行帐号, 养老保险帐号, 医疗保险帐号 by Tab and Return",
       {8, 1},
       {{"6222", XK_Tab}, {"1188", XK_Tab}, {"2299", XK_Return}},
       {{{8, 1}, "6222"}, {{8, 4}, "1188"}, {{9, 1}, "2299"}},
       {9, 4}},
      {"Shift+Tab back over 医疗保险帐号 to 养老保险帐号, corrected there",
       {9, 4},
       {{"", XK_Tab, true}, {"", XK_Tab, true}, {"1199", XK_Return}},
       {{{8, 4}, "1199"}, {{9, 1}, "2299"}},
       {9, 1}},
  };
  ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
  ClickOnMainWindow(main->Tile(4));
  ASSERT_TRUE(BecomesTrue([] { return personnel::OpenRosterForm() != nullptr; })) << "人事档案 did not open";
  Form& roster = *personnel::OpenRosterForm();
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, roster.Window()); }));
  const uikit::DuiImageButton* newCard = DrawnButton(roster, "新建");
  ASSERT_NE(newCard, nullptr);
  ClickDrawn(roster, *newCard);
  ASSERT_TRUE(BecomesTrue([] { return platform::forms::FindForm(personnel::editing::kStaffEditorName); }))
      << "新建 opened no card";
  Form& card = *platform::forms::FindForm(personnel::editing::kStaffEditorName);
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, card.Window()); }));
  GridControl& grid = *card.Grid(personnel::editing::kStaffCardGrid);
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    ASSERT_TRUE(ClickCell(grid, run.start.first, run.start.second));
    TypeInTurn(run.typed);
    for (const auto& [cell, text] : run.landed)
      EXPECT_EQ(grid.model().text(cell.first, cell.second), text) << cell.first << ", " << cell.second;
    EXPECT_EQ(Current(grid), run.last);
    EXPECT_TRUE(grid.hasFocus()) << "the card keeps the keyboard, no editor open";
  }
  EXPECT_EQ(grid.model().text(1, 2), "姓名") << "a label takes nothing typed";

  // Return walks every field to the last; each time the label left of the field stays in sight.
  ASSERT_TRUE(ClickCell(grid, 1, 1));
  std::pair<int, int> before;
  int returns = 0;
  do {
    before = Current(grid);
    x.Key(XK_Return);
    testsupport::AfterARoundTrip();  // the Return handled: the walk ends when it moves nothing
    EXPECT_EQ(LabelOutOfSight(grid), "") << "after Return " << returns + 1;
  } while (Current(grid) != before && ++returns < 300);
  ASSERT_GT(returns, 10) << "Return did not walk the card";
  SaveScreen("typed_staff_card");

  // From the last field Tab leaves the card for the window's next control, from the field's
  // editor and from the cell alike; Shift+Tab comes back to the field.
  const std::pair<int, int> last = Current(grid);
  const std::vector<Typed> leaving = {{"9", XK_Tab}, {"", XK_Tab}};
  for (const Typed& t : leaving) {
    SCOPED_TRACE(t.figure.empty() ? "Tab on the cell" : "Tab in the editor");
    TypeInTurn({t});
    const e2e::TabStop reached = e2e::KeyboardStop(x, card.Window());
    EXPECT_FALSE(reached.widget == &grid || reached.name.empty()) << "Tab stayed in the card: " << reached.name;
    EXPECT_TRUE(reached.focusShown) << reached.name << " shows no focus";
    x.Key(XK_Tab, true);
    EXPECT_TRUE(BecomesTrue([&] { return grid.hasFocus(); })) << "Shift+Tab did not come back to the card";
    EXPECT_EQ(Current(grid), last);
  }
}

}  // namespace

// A figure typed into a cell and, without Tab or Return, a click on a box beside the grid: the
// box takes the keys typed next, the cell keeps its figure (and the totals that follow it), and
// what is saved is what the screen shows. Each window is reached by real clicks.
TEST_F(TypedGrids, AClickBesideTheGridGivesTheBoxTheKeysAndTheCellKeepsItsFigure) {
  struct Beside {
    const char* window;
    // Opens the window by hand and runs the work in it.
    std::function<void(const std::function<void(Form&)>&)> inWindow;
    const char* grid;
    std::function<std::pair<int, int>(Form&, GridControl&)> cell;  // readies the grid; the cell typed into
    std::string figure, shown;                                     // typed, then what the cell shows
    const char* box;                                               // the form control whose text the typing shows in
    const char* boxWindow;                                         // the form that holds the box; null: the grid's own
    // Clicks the box by hand; the widget that then takes the keys (the box, or the editor laid
    // over a drawn box).
    std::function<QWidget*(Form&)> clickBox;
    std::string typed;  // into the box after the click; the box then ends with it
    // Saves by hand and says where what is stored differs from the screen ("" when it does not).
    std::function<std::string(Form&, GridControl&, std::pair<int, int>)> storedAsShown;
  };
  const auto travel = [this](const std::function<void(Form&)>& work) {
    ClickOnMainWindow(main->Link(9));
    Form* form = FormOnScreen(documents::kTravelWindowName);
    ASSERT_NE(form, nullptr) << "差旅专管 did not open";
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
    work(*form);
  };
  const auto openingBalances = [this](const std::function<void(Form&)>& work) { DriveOpeningBalances(work); };
  const auto plainBox = [this](const char* name) {
    return [this, name](Form& form) -> QWidget* {
      ClickControl(form, name);
      return form.Control(name);
    };
  };
  const auto vouchersWindow = [this](const std::function<void(Form&)>& work) {
    DriveOpenedBy(
        vouchers::kVoucherWindowName, [this] { ClickOnMainWindow(main->Tile(1)); }, work);  // 会计凭证
  };
  // The first of the list the account's shortcut drops, taken by the keys into the row's 总账科目.
  const auto pickedByKeys = [this](Form& form, GridControl& grid, int row, const char* account) {
    EXPECT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kAccountListBox); })) << "no list for " << account;
    x.Key(XK_Down);
    x.Key(XK_Return);
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().text(row, vouchers::kAccountColumn) == account; }))
        << "picked " << grid.model().text(row, vouchers::kAccountColumn) << " for " << account;
  };
  // A new voucher started by Ctrl+N, its first line typed by hand up to its 借方 with that debit.
  const auto firstLineDebited = [this, pickedByKeys](Form& form, GridControl& grid, const char* narration,
                                                     const char* shortcut, const char* account, const char* debit) {
    const auto column = [&] { return platform::GridCurrentColumn(grid); };
    x.Key(XK_n, false, true);
    EXPECT_TRUE(BecomesTrue([&] { return grid.hasFocus() && platform::GridRowCount(grid) == 2; }))
        << "Ctrl+N started no voucher";
    x.Key(XK_Return);  // the first line
    EXPECT_TRUE(BecomesTrue([&] { return column() == vouchers::kNarrationColumn; }));
    x.Type(narration);
    x.Key(XK_Tab);
    x.Type(shortcut);
    pickedByKeys(form, grid, 2, account);
    x.Key(XK_Tab);
    x.Key(XK_Tab);
    EXPECT_TRUE(BecomesTrue([&] { return column() == vouchers::kDebitColumn; }));
    x.Type(debit);
  };
  // A new voucher typed by hand up to its second line's credit: 提现 from 库存现金 with a
  // debit of 100, 缴税 to 应交税费 › 应交增值税.
  const auto voucherUpToTheCredit = [this, pickedByKeys, firstLineDebited](Form& form, GridControl& grid) {
    const auto column = [&] { return platform::GridCurrentColumn(grid); };
    firstLineDebited(form, grid, "提现", "kcxj", "库存现金", "100");
    x.Key(XK_Tab);
    x.Key(XK_Tab);
    x.Key(XK_Tab);  // past the line's end: the next line
    EXPECT_TRUE(
        BecomesTrue([&] { return platform::GridCurrentRow(grid) == 3 && column() == vouchers::kNarrationColumn; }));
    x.Type("缴税");
    x.Key(XK_Tab);
    x.Type("yjsf");
    pickedByKeys(form, grid, 3, "应交税费");
    x.Key(XK_Tab);
    EXPECT_TRUE(BecomesTrue([&] { return column() == vouchers::kDetailColumn; }));
    x.Key(XK_Return);  // the detail accounts; Return takes the first
    EXPECT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kAccountListBox); }));
    x.Key(XK_Return);
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().text(3, vouchers::kDetailColumn) == "应交增值税"; }));
    return std::pair(3, int{vouchers::kCreditColumn});
  };
  // 保存 clicked on its drawn image button; where the stored voucher differs from the screen.
  const auto voucherStoredAsShown = [this](Form& form, GridControl& grid, std::pair<int, int> cell) -> std::string {
    const std::size_t said = driver.messages.size();
    const vouchers::VoucherKitSurface* surface = vouchers::OpenVoucherSurface();
    if (!surface || !surface->ImageButton(1)) return "no drawn 保存";
    ClickDrawn(form, *surface->ImageButton(1));
    if (!BecomesTrue([&] { return driver.messages.size() > said; })) return "保存 said nothing";
    if (driver.messages.back() != "保存成功") return "保存 said " + driver.messages.back();
    const auto number = [&](int box) { return std::atoi(form.Text(vouchers::kHeaderBoxes[box]).c_str()); };
    const core::SignInState& signIn = core::SignIn();
    const vouchers::VoucherLines stored =
        vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {number(0), number(1), number(3)});
    const int line = cell.first - 2;  // below the two heading rows
    if (line < 0 || line >= static_cast<int>(stored.size())) return "the line was not stored";
    const std::string shown = grid.model().text(cell.first, cell.second);
    if (stored[line].credit != core::Money::Parse(shown).value_or(core::Money{}))
      return "贷方 stored as " + stored[line].credit.ToText() + " for " + shown;
    if (stored[line].chief != form.Text(vouchers::kSignerBoxes[0])) return "会计主管 stored as " + stored[line].chief;
    if (stored[line].attachments != number(4)) return "附件 stored as " + std::to_string(stored[line].attachments);
    return "";
  };
  const auto paySheet = [this](const std::function<void(Form&)>& work) {
    ClickOnMainWindow(main->Tile(5));
    ASSERT_TRUE(BecomesTrue([] { return payroll::OpenPayrollForm() != nullptr; })) << "工资管理 did not open";
    Form* form = payroll::OpenPayrollForm();
    ASSERT_TRUE(BecomesTrue([&] {
      return e2e::KeyboardIn(x, form->Window()) && platform::GridRowCount(*form->Grid(payroll::kPayGrid)) > 3;
    }));
    work(*form);
  };
  // 自动填数 on 张明's 基本工资 opens 自动填列数据 beside the sheet; the cell typed into is a figure of
  // the sheet that window leaves in sight.
  const auto besideTheFillWindow = [this](Form& form, GridControl& grid) {
    const auto [row, column] = e2e::BasePayCell(grid);
    EXPECT_TRUE(ClickCell(grid, row, column));
    uikit::DuiButton* fill = DrawnButton<uikit::DuiButton>(form, payroll::kPayrollCommands[0]);
    if (!fill) return std::pair(-1, -1);
    ClickDrawn(form, *fill);
    Form* window = FormOnScreen(payroll::kCommissionFillName);
    if (!window) return std::pair(-1, -1);
    EXPECT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window->Window()); }));
    const QRect covered = window->Window()->frameGeometry().adjusted(-8, -8, 8, 8);
    for (int r = payroll::kHeaderRows; r + 1 < platform::GridRowCount(grid); ++r)
      for (int c = 1; c + 1 < platform::GridColumnCount(grid); ++c) {
        const QRect cell = grid.cellRect(r, c);
        const QRect onScreen(grid.viewport()->mapToGlobal(cell.topLeft()), cell.size());
        if (grid.viewport()->rect().contains(cell) && !covered.intersects(onScreen)) return std::pair(r, c);
      }
    return std::pair(-1, -1);
  };
  // 保存 clicked on the sheet and its question confirmed; where the stored month differs from
  // the sheet on the screen.
  const auto payStoredAsShown = [this](Form& form, GridControl& grid, std::pair<int, int>) -> std::string {
    uikit::DuiButton* save = DrawnButton<uikit::DuiButton>(form, payroll::kPayrollCommands[4]);
    if (!save) return "no 保存";
    const std::size_t said = driver.messages.size();
    ClickDrawn(form, *save);
    if (!BecomesTrue([&] {
          return std::find(driver.messages.begin() + static_cast<long>(said), driver.messages.end(), "保持成功") !=
                 driver.messages.end();
        }))
      return "保存 said " + testing::PrintToString(std::vector<std::string>(
                                driver.messages.begin() + static_cast<long>(said), driver.messages.end()));
    const payroll::PayrollSession* session = payroll::OpenPayrollSession();
    if (!session) return "the pay sheet has gone";
    const payroll::PayrollMonthKey key{session->YearText(), std::to_string(session->SelectedMonth()),
                                       session->SelectedSetName()};
    std::optional<payroll::PayrollMonth> stored;
    if (!payroll::FindPayrollMonth(session->State().place, key, stored) || !stored) return "no month stored";
    const payroll::PayrollMonth shown =
        payroll::MonthOfSheet(grid, key.set, key.year, session->SelectedMonth(), std::atoi(stored->split.c_str()));
    if (stored->data != shown.data) return "stored " + stored->data + " for the screen's " + shown.data;
    return "";
  };
  // 工资统计 opened from the pay sheet's drawn button.
  const auto statistics = [this, paySheet](const std::function<void(Form&)>& work) {
    paySheet([&](Form& sheet) {
      uikit::DuiImageButton* open = DrawnButton(sheet, payroll::kPayrollSetButtons[1]);
      ASSERT_NE(open, nullptr) << "no drawn 工资统计";
      ClickDrawn(sheet, *open);
      Form* form = FormOnScreen(payroll::kStatisticsName);
      ASSERT_NE(form, nullptr) << "工资统计 did not open";
      ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
      work(*form);
    });
  };
  // 总体累计 clicked on the tool bar; the first figure of the statistic.
  const auto aStatisticsFigure = [this](Form& form, GridControl& grid) {
    auto* bar = qobject_cast<QToolBar*>(form.Control(payroll::kStatisticsToolbar));
    QWidget* total = bar && !bar->actions().isEmpty() ? bar->widgetForAction(bar->actions().front()) : nullptr;
    if (!total) return std::pair(-1, -1);
    const QPoint at = total->mapToGlobal(total->rect().center());
    x.Click(at.x(), at.y());
    if (!BecomesTrue([&] { return platform::GridRowCount(grid) > platform::GridFixedRows(grid); }))
      return std::pair(-1, -1);
    return std::pair(platform::GridFixedRows(grid), platform::GridColumnCount(grid) - 1);
  };
  // 上年初始化 opened (打开) on last year's closing balances; 库存现金's debit cell.
  std::string openedYear;
  const auto cashDebit = [this, &openedYear](Form& form, GridControl& grid) {
    ClickControl(form, "上总单选框");
    EXPECT_TRUE(BecomesTrue([&] { return form.Checked("上总单选框"); }));
    openedYear = form.Text("编辑框4");
    ClickControl(form, "按钮9");  // 打开
    EXPECT_TRUE(BecomesTrue([&] { return grid.model().rowCount() > 2; })) << "打开 showed no accounts";
    for (int r = 1; r + 1 < grid.model().rowCount(); ++r)
      if (grid.model().text(r, 0) == "库存现金") return std::pair(r, 1);
    return std::pair(-1, -1);
  };
  // 人事栏目设计, opened by 花名册's drawn 设置栏目.
  const auto columnDesigner = [this](const std::function<void(Form&)>& work) {
    ClickOnMainWindow(main->Tile(4));
    ASSERT_TRUE(BecomesTrue([] { return personnel::OpenRosterForm() != nullptr; })) << "人事档案 did not open";
    Form& roster = *personnel::OpenRosterForm();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, roster.Window()); }));
    const uikit::DuiButton* design = DrawnButton<uikit::DuiButton>(roster, "设置栏目");
    ASSERT_NE(design, nullptr) << "no drawn 设置栏目";
    DriveOpenedBy(
        personnel::kColumnDesignerCaption, [&] { ClickDrawn(roster, *design); }, work);
  };
  // 编辑分配方案, reached from a voucher: 管理费用, a multi-column account, debited on a new
  // voucher's first line; Return on its 分摊 cell opens 多栏账簿费用分摊, whose 比例编辑 opens it.
  const auto schemeEditor = [this, vouchersWindow, firstLineDebited](const std::function<void(Form&)>& work) {
    ASSERT_TRUE(accounts::SaveMultiColumnStructure(core::SignIn().books, "管理费用", {"办公费", "差旅费"}, "真").ok);
    vouchersWindow([&](Form& voucher) {
      GridControl& grid = *voucher.Grid(vouchers::kVoucherGrid);
      firstLineDebited(voucher, grid, "办公", "glfy", "管理费用", "100");
      x.Key(XK_Tab);
      x.Key(XK_Tab);
      ASSERT_TRUE(BecomesTrue([&] { return platform::GridCurrentColumn(grid) == vouchers::kAllocationColumn; }));
      DriveOpenedBy(
          vouchers::kAllocationWindowName, [this] { x.Key(XK_Return); },
          [&](Form& allocation) {
            DriveOpenedBy(
                vouchers::kSchemeEditorName, [&] { ClickControl(allocation, "按钮3"); }, work);  // 比例编辑
          });
    });
  };
  // 保存 clicked; "" when it said `saved` and nothing else. The kit's message box is answered on
  // the screen, a plain one by the driver.
  const auto savedSaying = [this](Form& form, const char* save, const std::string& saved) -> std::string {
    std::vector<std::string> asked;
    const platform::forms::ScopedModalHandler answers(
        BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
    const std::size_t before = driver.messages.size();
    ClickControl(form, save);
    const auto said = [&] {
      std::vector<std::string> all = asked;
      all.insert(all.end(), driver.messages.begin() + static_cast<long>(before), driver.messages.end());
      return all;
    };
    if (!BecomesTrue([&] { return !said().empty(); })) return "保存 said nothing";
    if (said() != std::vector<std::string>{saved}) return "保存 said " + testing::PrintToString(said());
    return "";
  };
  const std::vector<Beside> cases = {
      {"差旅费专项管理: 杂费, then 单据张数", travel, documents::kClaimGrid,
       [this](Form& form, GridControl& grid) {
         uikit::DuiButton* insert = DrawnButton<uikit::DuiButton>(form, "插入行");
         if (insert) ClickDrawn(form, *insert);
         EXPECT_TRUE(BecomesTrue([&] { return platform::GridRowCount(grid) == 3; })) << "插入行 added no leg";
         return std::pair(2, int{documents::kClaimSundries});
       },
       "300", "300", documents::kAttachmentsBox, nullptr, plainBox(documents::kAttachmentsBox), "2",
       [this](Form& form, GridControl& grid, std::pair<int, int> cell) -> std::string {
         if (platform::GridGetCell(grid, cell.first, documents::kClaimRowTotal) != "300") return "小计 is not 300";
         ClickControl(form, documents::kClaimNumberBox);
         if (!BecomesTrue([&] { return form.Control(documents::kClaimNumberBox)->hasFocus(); }))
           return "the number box took no keyboard";
         x.Type("31");
         std::vector<std::string> asked;
         const platform::forms::ScopedModalHandler answers(
             BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
         uikit::DuiButton* save = DrawnButton<uikit::DuiButton>(form, "保存");
         if (!save) return "no 保存";
         ClickDrawn(form, *save);
         if (!BecomesTrue([&] { return !asked.empty(); })) return "保存 said nothing";
         if (asked != std::vector<std::string>{"保存成功"}) return "保存 said " + asked.front();
         const platform::DateTime date = form.DateValue(documents::kClaimDateBox);
         documents::TravelClaim claim;
         if (!documents::LoadTravelClaim(core::SignIn().books, 31, platform::YearOf(date), platform::MonthOf(date),
                                         claim))
           return "claim 31 was not stored";
         // The stored legs are the rows below the grid's title rows.
         const int leg = cell.first - documents::kClaimTitleRows;
         if (leg < 0 || leg >= static_cast<int>(claim.legs.size())) return "the leg was not stored";
         const std::string stored = documents::ClaimLegCells(claim.legs[leg])[cell.second];
         if (stored != platform::GridGetCell(grid, cell.first, cell.second)) return "杂费 stored as " + stored;
         if (claim.header.attachments != std::optional<int>(2) || form.Text(documents::kAttachmentsBox) != "2")
           return "单据张数 stored or shown otherwise than 2";
         return "";
       }},
      {"余额初始化: 库存现金's 借方, then the year box", openingBalances, ledgers::kOpeningGrid, cashDebit, "5000",
       ledgers::AmountText(core::Money::Yuan(5000)), "编辑框4", nullptr, plainBox("编辑框4"), "7",
       [this, &openedYear](Form& form, GridControl& grid, std::pair<int, int> cell) -> std::string {
         // The figure is stored as typed: 打开 reads it back, under the year it was opened
         // with (the digit typed into the year box erased again).
         const std::string shown = grid.model().text(cell.first, cell.second), year = openedYear;
         x.Key(XK_BackSpace);
         if (!BecomesTrue([&] { return form.Text("编辑框4") == year; }))
           return "the year box shows " + form.Text("编辑框4");
         ClickControl(form, "按钮9");  // 打开
         platform::forms::Delay(300);
         if (!BecomesTrue([&] { return grid.model().text(cell.first, cell.second) == shown; }))
           return "打开 again shows " + grid.model().text(cell.first, cell.second) + " for " + shown;
         return "";
       }},
      {"凭证: 缴税's 贷方, then 会计主管", vouchersWindow, vouchers::kVoucherGrid, voucherUpToTheCredit, "100", "100",
       vouchers::kSignerBoxes[0], nullptr, plainBox(vouchers::kSignerBoxes[0]), "王", voucherStoredAsShown},
      {"凭证: 缴税's 贷方, then the drawn 附件", vouchersWindow, vouchers::kVoucherGrid, voucherUpToTheCredit, "100",
       "100", vouchers::kHeaderBoxes[4], nullptr,
       [this](Form& form) -> QWidget* {
         const vouchers::VoucherKitSurface* surface = vouchers::OpenVoucherSurface();
         const uikit::DuiControl* drawn = surface ? surface->Drawn(vouchers::kHeaderBoxes[4]) : nullptr;
         if (!drawn) return nullptr;
         ClickDrawn(form, *drawn);
         return form.Control(vouchers::kHeaderEditor);
       },
       "3", voucherStoredAsShown},
      {"工资管理: a figure of the sheet, then 自动填列数据's 金额", paySheet, payroll::kPayGrid, besideTheFillWindow,
       "2468", "2468", payroll::kFillAmountBox, payroll::kCommissionFillName, plainBox(payroll::kFillAmountBox), "50",
       payStoredAsShown},
      {"工资统计: a figure of 总体累计, then 开始时间", statistics, payroll::kStatisticsGrid, aStatisticsFigure, "300",
       "300", payroll::kStatisticsStart, nullptr, plainBox(payroll::kStatisticsStart), "7",
       [](Form&, GridControl&, std::pair<int, int>) { return std::string(); }},  // a statistic is not stored
      {"人事栏目设计: a 栏目长度, then the 条款式项目 box", columnDesigner, personnel::kColumnGrid,
       [](Form&, GridControl&) { return std::pair(1, 2); }, "16", "16", personnel::kClauseEdit, nullptr,
       plainBox(personnel::kClauseEdit), "ab",
       [this, savedSaying](Form& form, GridControl&, std::pair<int, int> cell) -> std::string {
         ClickControl(form, "添加");
         if (!BecomesTrue([&] {
               const std::vector<std::string> clauses = core::FormListItems(form, personnel::kClauseList);
               return !clauses.empty() && clauses.back() == "ab";
             }))
           return "添加 listed no clause ab";
         if (std::string why = savedSaying(form, "保存", "保存成功！"); !why.empty()) return why;
         const personnel::RosterView* roster = personnel::OpenRosterView();
         if (!roster) return "the roster has gone";
         const personnel::ColumnDesign stored = personnel::ReadColumnDesign(roster->files.Settings());
         const int column = cell.first - 1;  // below the title row
         if (column >= static_cast<int>(stored.columns.size())) return "the column was not stored";
         if (stored.columns[column].length != "16") return "栏目长度 stored as " + stored.columns[column].length;
         if (stored.clauses.empty() || stored.clauses.back() != "ab")
           return "the clauses stored are " + testing::PrintToString(stored.clauses);
         return "";
       }},
      {"编辑分配方案: 分配比例 40 and 60, then 方案名称", schemeEditor, vouchers::kSchemeGrid,
       [this](Form&, GridControl& grid) {
         EXPECT_TRUE(ClickCell(grid, 1, 1));
         TypeInTurn({{"40", XK_Return}});  // the ratios are typed down their column
         return std::pair(2, 1);
       },
       "60", "60", vouchers::kSchemeNameBox, nullptr, plainBox(vouchers::kSchemeNameBox), "ab",
       [savedSaying](Form& form, GridControl& grid, std::pair<int, int>) -> std::string {
         if (grid.model().text(1, 1) != "40") return "办公费 shows " + grid.model().text(1, 1);
         if (std::string why = savedSaying(form, "方案编辑", "完成"); !why.empty()) return why;
         const vouchers::SchemeRows stored = vouchers::ReadScheme(core::SignIn().books, "管理费用", "ab");
         if (stored != vouchers::SchemeRows{{"办公费", 40}, {"差旅费", 60}})
           return "scheme ab stored as " + testing::PrintToString(stored);
         return "";
       }},
  };
  for (const Beside& c : cases) {
    SCOPED_TRACE(c.window);
    // Each window on a program of its own: none covers the main window's links.
    ASSERT_NO_FATAL_FAILURE(StartOnTheMainWindow());
    bool checked = false;
    c.inWindow([&](Form& form) {
      GridControl& grid = *form.Grid(c.grid);
      const std::pair<int, int> cell = c.cell(form, grid);
      ASSERT_GE(cell.first, 0);
      ASSERT_TRUE(ClickCell(grid, cell.first, cell.second));
      x.Type(c.figure);
      ASSERT_TRUE(BecomesTrue([&] { return grid.isEditing() && grid.editorText()->text == c.figure; }))
          << "the figure did not reach the cell's editor";
      Form* boxForm = c.boxWindow ? platform::forms::FindForm(c.boxWindow) : &form;
      ASSERT_NE(boxForm, nullptr) << c.boxWindow;
      ASSERT_NE(boxForm->Control(c.box), nullptr) << c.box;
      QWidget* box = c.clickBox(*boxForm);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(BecomesTrue([&] {
        return box->hasFocus() && e2e::KeyboardIn(x, box->window()) && !grid.isEditing();
      })) << "the clicked box has no keyboard; it is at "
          << e2e::KeyboardPlaceOf(x);
      const std::string before = boxForm->Text(c.box);
      x.Type(c.typed);
      EXPECT_TRUE(BecomesTrue([&] {
        const std::string shown = boxForm->Text(c.box);
        return shown != before && shown.size() >= c.typed.size() &&
               shown.compare(shown.size() - c.typed.size(), c.typed.size(), c.typed) == 0;
      })) << "the box shows "
          << boxForm->Text(c.box);
      EXPECT_EQ(grid.model().text(cell.first, cell.second), c.shown) << "the cell lost its figure";
      EXPECT_FALSE(grid.isEditing());
      SaveScreen("beside_grid_" + std::to_string(&c - cases.data()));
      EXPECT_EQ(c.storedAsShown(form, grid, cell), "");
      checked = true;
    });
    EXPECT_TRUE(checked);
    EndProgram();
  }
}
