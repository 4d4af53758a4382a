// Voucher entry end to end: the real main window, signed in as a user would,
// opens 会计凭证; a voucher is typed through key events, saved, the window
// closed and opened again, and the voucher found; an unbalanced one refused.
// The drawn surface clicked with the mouse (header edits, month and number
// lists), resized, and the 功能键 shortcuts pressed as keys; a voucher typed
// from the keys alone; a box over the window keeps its clicks; the boxes of 保存 and 删除
// answered from the real keyboard; a month typed into the 月 box is where the voucher goes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cstddef>

#include "app/main_window.h"
#include "app/module_entries.h"
#include "core/form_lists.h"
#include "core/money.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/grid/grid_painter.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"
#include "voucher_typing.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_kit_surface.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_tables.h"
#include "vouchers/voucher_window.h"

// After Qt's headers: the key symbols the real keyboard sends.
#include <X11/keysym.h>

namespace {

using platform::forms::Form;

class VoucherEntry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::StartKitsOnce(); }

  void SetUp() override {
    ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
    // The test's own vouchers are the unit's only ones.
    ASSERT_TRUE(e2e::LeaveOutDemoBooks(folder)) << platform::TableLastError();
  }

  void TearDown() override {
    if (window && window->IsOpen()) e2e::CloseMainWindow(*window);
    platform::forms::ProcessEvents();
  }

  void Start() {
    window = e2e::LoadMainWindow(folder, settings);
    ASSERT_TRUE(window);
  }

  // The 会计凭证 tile, clicked by a hand; `work` drives the window, which closes after it.
  void OpenVouchers(e2e::FormDriver::Work work) {
    driver.DriveForm(vouchers::kVoucherWindowName, std::move(work));
    const std::size_t before = driver.driven.size();
    ASSERT_TRUE(e2e::ClickDrawnAsAHand(*window->Form(), window->Tile(1)));
    EXPECT_TRUE(e2e::BecomesTrue([&] {
      return driver.driven.size() > before && !platform::forms::FindForm(vouchers::kVoucherWindowName);
    })) << "the voucher window was not opened and closed";
    driver.DriveForm(vouchers::kVoucherWindowName, nullptr);
  }

  static platform::grid::GridControl* Grid(Form& form) { return form.Grid(vouchers::kVoucherGrid); }
  static const platform::grid::GridModel& Grid(Form& form, const char* name) { return form.Grid(name)->model(); }

  // Drawn image button `number` (from 1), clicked with the mouse.
  static void ClickDrawnImageButton(Form& form, int number) {
    const uikit::DuiImageButton* button = vouchers::OpenVoucherSurface()->ImageButton(number);
    ASSERT_NE(button, nullptr) << number;
    ASSERT_TRUE(e2e::ClickDrawnTakenIn(form, *button));
  }

  static void TypeVoucher(Form& form, const char* creditAmount) { e2e::TypeNewVoucher(form, creditAmount); }

  static void ClickDrawn(Form& form, const std::string& name) {
    const uikit::DuiControl* drawn = vouchers::OpenVoucherSurface()->Drawn(name);
    ASSERT_NE(drawn, nullptr) << name;
    ASSERT_TRUE(e2e::ClickDrawnTakenIn(form, *drawn));
  }

  static std::string DrawnEditText(const std::string& name) { return vouchers::OpenVoucherSurface()->EditText(name); }

  static void WindowKey(Form& form, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
    e2e::KeyOnWindow(form, key, text, modifiers);
  }

  // Lower-case letters and digits typed on the window.
  static void WindowType(Form& form, const std::string& keys) {
    for (char c : keys)
      WindowKey(form, c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : Qt::Key_A + (c - 'a'), QString(QChar(c)));
  }

  static QRect DrawnPlace(const std::string& name) {
    const uikit::DuiControl* drawn = vouchers::OpenVoucherSurface()->Drawn(name);
    if (!drawn) return {};
    const uikit::KitRect r = drawn->GetRect();
    return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
  }

  testsupport::ScopedProgramFolder folder;
  const core::InstallationSettings settings = e2e::CheapSettings();
  // Message boxes confirmed and their texts kept; the login answered as a user would.
  e2e::FormDriver driver{settings.defaultOperatorPassword};
  std::vector<std::string>& messages = driver.messages;
  std::unique_ptr<app::MainWindow> window;
};

TEST_F(VoucherEntry, ATypedVoucherIsSavedAndFoundAfterReopening) {
  Start();
  bool opened = false;
  OpenVouchers([&](Form& form) {
    opened = true;
    TypeVoucher(form, "100");
    const auto& grid = Grid(form)->model();
    EXPECT_EQ(grid.text(2, vouchers::kAccountColumn), "库存现金");
    EXPECT_EQ(grid.text(3, vouchers::kAccountColumn), "应交税费");
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "应交增值税");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // the drawn 保存
    EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
    EXPECT_EQ(form.ListItemText(vouchers::kNumberList, form.ListCount(vouchers::kNumberList) - 1), "1");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_voucher_saved.png");
  });
  ASSERT_TRUE(opened);
  messages.clear();
  OpenVouchers([&](Form& form) {
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    EXPECT_EQ(Grid(form)->model().rowCount(), 2);
    form.SetText(vouchers::kFindBox, "1");
    ASSERT_TRUE(vouchers::ClickVoucherButton("凭证号查询"));
    const auto& grid = Grid(form)->model();
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(2, vouchers::kNarrationColumn), "提现");
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "应交增值税");
    EXPECT_EQ(grid.text(3, vouchers::kCreditColumn), "100");
    EXPECT_EQ(form.Text(vouchers::kSignerBoxes[3]), "yyy");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_voucher_found.png");
  });
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// The 合计 row reads as money and follows a cell as it is edited, before any 合计 or 保存. An
// amount below the fen is refused by its line and column, stays in its cell as typed and out of
// the 合计, and the voucher is not saved until it is mended.
TEST_F(VoucherEntry, TheTotalsFollowTheTypingAndAnAmountBelowTheFenIsRefused) {
  Start();
  OpenVouchers([&](Form& form) {
    TypeVoucher(form, "860");
    const auto& totals = Grid(form, vouchers::kTotalsGrid);
    EXPECT_EQ(totals.text(0, 1), "100.00");
    EXPECT_EQ(totals.text(0, 2), "860.00");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "860");
    EXPECT_EQ(totals.text(0, 1), "860.00");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_totals_follow.png");

    messages.clear();
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "0.001");
    const std::string refusal = "第1行借方金额“0.001”不是有效的金额（最多两位小数），请改正";
    EXPECT_EQ(messages, std::vector<std::string>{refusal});
    ASSERT_TRUE(Grid(form)->isEditing());  // opened again for the correction
    Grid(form)->cancelEdit();
    EXPECT_EQ(Grid(form)->model().shownText(2, vouchers::kDebitColumn), "0.001");
    EXPECT_EQ(totals.text(0, 1), "0.00");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_amount_refused.png");
    messages.clear();
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // the drawn 保存
    EXPECT_EQ(messages, std::vector<std::string>{refusal});
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);

    messages.clear();
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "860.00");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));
    EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 1);
  });
}

TEST_F(VoucherEntry, AnUnbalancedVoucherIsRefusedAndNotStored) {
  Start();
  OpenVouchers([&](Form& form) {
    TypeVoucher(form, "90");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // the drawn 保存
    EXPECT_EQ(messages,
              (std::vector<std::string>{"借贷相差10,已复制到剪贴板", "借贷不相等，请修改,有明细科目时必须符合规则"}));
    EXPECT_EQ(platform::forms::ClipboardText(), "10");
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
  });
  messages.clear();
  OpenVouchers([&](Form& form) { EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0); });
}

// The caption's skin button keeps the picture's full path for the window; the next opening
// reads it and leaves it as it is.
TEST_F(VoucherEntry, TheSkinSwitchIsKeptForTheNextOpening) {
  Start();
  const std::string ini = folder / "dycc.ini";
  std::string chosen;
  OpenVouchers([&](Form&) {
    ASSERT_TRUE(vouchers::ClickVoucherSkinButton());
    chosen = platform::IniRead(ini, "皮肤", vouchers::kVoucherCaption, "");
  });
  ASSERT_GE(chosen.size(), 10u);
  EXPECT_EQ(chosen.front(), '/');
  EXPECT_EQ(chosen.substr(0, chosen.size() - 5), platform::InstalledPath(folder.path(), "skin/bk/"));
  EXPECT_EQ(chosen.substr(chosen.size() - 4), ".jpg");
  OpenVouchers([](Form&) {});
  EXPECT_EQ(platform::IniRead(ini, "皮肤", vouchers::kVoucherCaption, ""), chosen);
}

// The header edits and the two lists are drawn: a click on a drawn edit lays the editor over
// it, the wheel there counts the number into the drawn edit; a click on a drawn month row
// lists that month's numbers, a click on a number shows the voucher.
TEST_F(VoucherEntry, TheDrawnHeaderEditsAndListsWork) {
  Start();
  OpenVouchers([&](Form& form) {
    ASSERT_NE(vouchers::OpenVoucherSurface(), nullptr);
    TypeVoucher(form, "100");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));
    ASSERT_EQ(messages, std::vector<std::string>{"保存成功"});
    for (const char* box : vouchers::kHeaderBoxes) {
      EXPECT_FALSE(form.Visible(box));
      EXPECT_EQ(DrawnEditText(box), form.Text(box)) << box;
    }
    EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[3]), "1");
    uikit::DuiList* months = vouchers::OpenVoucherSurface()->DrawnList(vouchers::kMonthList);
    uikit::DuiList* numbers = vouchers::OpenVoucherSurface()->DrawnList(vouchers::kNumberList);
    ASSERT_TRUE(months && numbers);
    EXPECT_EQ(months->ColumnTitle(1), "月份");
    EXPECT_EQ(numbers->ColumnTitle(1), " 凭证号 ");
    ASSERT_EQ(months->RowCount(), 12);
    const int month = form.ListIndex(vouchers::kMonthList);
    EXPECT_EQ(months->SelectedRow(), month + 1);
    ASSERT_EQ(numbers->RowCount(), 1);
    EXPECT_EQ(numbers->CellText(1, 1), "1");
    EXPECT_EQ(numbers->SelectedRow(), 1);

    // The 日 edit: typed into through the editor, which has the keyboard; the wheel stops at
    // 31. The 年 edit: no upper limit.
    ClickDrawn(form, vouchers::kHeaderBoxes[2]);
    ASSERT_TRUE(form.Visible(vouchers::kHeaderEditor));
    EXPECT_EQ(form.Geometry(vouchers::kHeaderEditor), DrawnPlace(vouchers::kHeaderBoxes[2]));
    QWidget* typing = QApplication::focusWidget();
    ASSERT_EQ(typing, form.Control(vouchers::kHeaderEditor));
    for (int i = 0; i < 2; ++i) testsupport::SendKey(typing, Qt::Key_Backspace);
    testsupport::SendKey(typing, Qt::Key_7, "7");
    EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[2]), "7");
    e2e::TurnWheel(form.Control(vouchers::kHeaderEditor), 40);
    EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[2]), "31");
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[2]), "31");
    const std::string year = form.Text(vouchers::kHeaderBoxes[0]);
    ClickDrawn(form, vouchers::kHeaderBoxes[0]);
    EXPECT_EQ(form.Geometry(vouchers::kHeaderEditor), DrawnPlace(vouchers::kHeaderBoxes[0]));
    EXPECT_EQ(form.Text(vouchers::kHeaderEditor), year);
    e2e::TurnWheel(form.Control(vouchers::kHeaderEditor), 40);
    EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[0]), std::to_string(std::stoi(year) + 40));
    e2e::TurnWheel(form.Control(vouchers::kHeaderEditor), -40);
    EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[0]), year);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_header_editor.png");

    // Another month (否 to the question over the 日 edit changed): no numbers, the editor gone,
    // the 月 edit shows the month.
    const int other = month == 0 ? 1 : 0;
    messages.clear();
    driver.messageAnswer = uikit::MbNo;
    e2e::ClickDrawnListRow(form, vouchers::kMonthList, other);
    driver.messageAnswer = uikit::MbConfirm;
    EXPECT_EQ(messages, std::vector<std::string>{"是否保存当前凭证？"});
    EXPECT_FALSE(form.Visible(vouchers::kHeaderEditor));
    EXPECT_EQ(form.ListIndex(vouchers::kMonthList), other);
    EXPECT_EQ(months->SelectedRow(), other + 1);
    EXPECT_EQ(numbers->RowCount(), 0);
    EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[1]), std::to_string(other + 1));

    // Back to the voucher's month: its number listed, nothing shown until it is clicked.
    e2e::ClickDrawnListRow(form, vouchers::kMonthList, month);
    ASSERT_EQ(numbers->RowCount(), 1);
    EXPECT_EQ(Grid(form)->model().rowCount(), 2);
    e2e::ClickDrawnListRow(form, vouchers::kNumberList, 0);
    EXPECT_EQ(Grid(form)->model().rowCount(), 4);
    EXPECT_EQ(Grid(form)->model().text(2, vouchers::kNarrationColumn), "提现");
    EXPECT_EQ(numbers->SelectedRow(), 1);
    EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 0);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_drawn_lists.png");
  });
}

// A wider window: the banner spans it, the image buttons follow its right edge, and every
// other drawn control stays where the layout puts it beside the grid.
TEST_F(VoucherEntry, TheDrawnControlsFollowAResize) {
  Start();
  OpenVouchers([&](Form& form) {
    vouchers::VoucherKitSurface* surface = vouchers::OpenVoucherSurface();
    ASSERT_NE(surface, nullptr);
    form.Window()->resize(1200, vouchers::kVoucherWindowHeight);
    platform::forms::ProcessEvents();
    const int width = form.Window()->width();
    ASSERT_EQ(width, 1200);
    const vouchers::VoucherWindowLayout l = vouchers::LayoutVoucherWindow(width);
    for (int i = 1; i <= vouchers::kVoucherImageButtons; ++i)
      EXPECT_EQ(int(surface->ImageButton(i)->GetRect().x), 1200 - 390 + 62 * (i - 1)) << i;
    auto at = [](const vouchers::LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    const std::vector<std::pair<std::string, QRect>> expected{{vouchers::kHeaderBoxes[0], at(l.dateRow[0])},
                                                              {"标签年", at(l.dateRow[1])},
                                                              {vouchers::kHeaderBoxes[2], at(l.dateRow[4])},
                                                              {vouchers::kHeaderBoxes[3], at(l.numberEdit)},
                                                              {"标签号", at(l.numberLabel)},
                                                              {vouchers::kHeaderBoxes[4], at(l.attachmentsEdit)},
                                                              {"标签附件", at(l.attachmentsLabel)},
                                                              {vouchers::kMonthList, at(l.monthList)},
                                                              {vouchers::kNumberList, at(l.numberList)},
                                                              {"凭证号查询", at(l.findButton)},
                                                              {"合计", QRect(l.buttonX[3], 149, 80, 25)},
                                                              {"标签审核：", QRect(477 - 70, 616, 70, 22)}};
    for (const auto& [name, place] : expected) EXPECT_EQ(DrawnPlace(name), place) << name;
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_resized.png");
  });
}

// The 功能键 items answer their Ctrl keys, pressed on the focused grid as a user presses them:
// new voucher, insert and delete a line; 保存 reaches its item (a voucher without a line to
// write saves nothing); 修改 and 打印 say that the new voucher is not stored yet.
TEST_F(VoucherEntry, TheFunctionKeysAnswerTheirShortcuts) {
  Start();
  OpenVouchers([&](Form& form) {
    form.Window()->activateWindow();
    platform::forms::ProcessEvents();
    std::map<std::string, int> triggered;
    for (QAction* item : form.Window()->findChildren<QAction*>())
      if (!item->shortcut().isEmpty())
        QObject::connect(item, &QAction::triggered, form.Window(),
                         [&triggered, text = item->text().toStdString()] { ++triggered[text]; });
    auto* grid = Grid(form);
    auto press = [&](Qt::Key key) {
      // A shortcut answers in the active window; the window system may still be handing it back.
      ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Window()->isActiveWindow(); })) << "the window lost the keyboard";
      form.Focus(vouchers::kVoucherGrid);
      QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier);
      QCoreApplication::sendEvent(grid, &down);
      QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier);
      QCoreApplication::sendEvent(grid, &up);
      platform::forms::ProcessEvents();
    };
    press(Qt::Key_N);
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    press(Qt::Key_I);
    press(Qt::Key_I);
    EXPECT_EQ(grid->model().rowCount(), 4);
    EXPECT_EQ(grid->model().currentRow(), 3);
    press(Qt::Key_D);
    EXPECT_EQ(grid->model().rowCount(), 3);
    press(Qt::Key_S);
    press(Qt::Key_M);
    press(Qt::Key_P);
    EXPECT_EQ(triggered, (std::map<std::string, int>{
                             {"&新建", 1}, {"&插入", 2}, {"&删除", 1}, {"&保存", 1}, {"&修改", 1}, {"&打印", 1}}));
    // 修改 and 打印 of a voucher never saved; after each box the keys still reach the window.
    EXPECT_EQ(messages, (std::vector<std::string>{"凭证号不存在，请先保存", "凭证号不存在，请先保存"}));
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);  // no line: 保存 saved nothing
  });
}

// The keyboard on the drawn window: a click on an amount cell and keys sent to the window (which
// hands them to its focus widget, as the keyboard does) type the amount; Tab and Enter go on.
TEST_F(VoucherEntry, AnAmountIsTypedIntoAClickedCell) {
  Start();
  OpenVouchers([&](Form& form) {
    QWindow* window = form.Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto key = [&](int k, const QString& text = {}) {
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &event);
      }
      platform::forms::ProcessEvents();
    };
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    e2e::PickAccountByShortcut(form, 2, "kcxj");
    auto* grid = Grid(form);
    const QPoint local = grid->viewport()->mapTo(form.Window(), grid->cellRect(2, vouchers::kDebitColumn).center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(local), QPointF(window->mapToGlobal(local)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window, &event);
    }
    platform::forms::ProcessEvents();
    ASSERT_EQ(grid->model().currentColumn(), vouchers::kDebitColumn);
    key(Qt::Key_4, "4");
    key(Qt::Key_2, "2");
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->model().text(2, vouchers::kDebitColumn), "42");
    EXPECT_EQ(grid->model().currentColumn(), vouchers::kCreditColumn);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_voucher_keys.png");
  });
}

// A voucher typed from the keys alone, as a user without the mouse types it: Ctrl+N, Enter
// for the first line, the 摘要, Tab, the account's shortcut typed into the 总账科目 cell,
// Down into the offered accounts and Enter, Tab on to the amount, Tab past the line's end for
// the next line; the detail account chosen with Enter. Saved with Ctrl+S while the last amount
// is still in its editor, and changed and saved (修改) the same way.
TEST_F(VoucherEntry, AVoucherIsTypedWithTheKeysAlone) {
  Start();
  OpenVouchers([&](Form& form) {
    form.Window()->activateWindow();
    platform::forms::ProcessEvents();
    const auto& grid = Grid(form)->model();
    WindowKey(form, Qt::Key_N, {}, Qt::ControlModifier);
    ASSERT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    WindowKey(form, Qt::Key_Return);  // the first line
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.currentColumn(), vouchers::kNarrationColumn);
    WindowKey(form, 0, "提现");
    WindowKey(form, Qt::Key_Tab);
    ASSERT_EQ(grid.currentColumn(), vouchers::kAccountColumn);
    WindowType(form, "kcxj");  // typed into the cell: the follow box takes it
    EXPECT_EQ(form.Text(vouchers::kFollowBox), "kcxj");
    ASSERT_TRUE(form.Visible(vouchers::kAccountListBox));
    WindowKey(form, Qt::Key_Down);
    EXPECT_EQ(form.ListIndex(vouchers::kAccountListBox), 0);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_keys_account_list.png");
    WindowKey(form, Qt::Key_Return);
    EXPECT_FALSE(form.Visible(vouchers::kAccountListBox));
    EXPECT_EQ(grid.text(2, vouchers::kAccountColumn), "库存现金");
    WindowKey(form, Qt::Key_Tab);
    WindowKey(form, Qt::Key_Tab);
    ASSERT_EQ(grid.currentColumn(), vouchers::kDebitColumn);
    WindowType(form, "100");
    WindowKey(form, Qt::Key_Tab);
    EXPECT_EQ(grid.text(2, vouchers::kDebitColumn), "100");
    WindowKey(form, Qt::Key_Tab);
    ASSERT_EQ(grid.currentColumn(), vouchers::kAllocationColumn);
    WindowKey(form, Qt::Key_Tab);  // past the last line's end: the next line
    ASSERT_EQ(grid.rowCount(), 4);
    ASSERT_EQ(grid.currentRow(), 3);
    ASSERT_EQ(grid.currentColumn(), vouchers::kNarrationColumn);
    WindowKey(form, 0, "缴税");
    WindowKey(form, Qt::Key_Tab);
    WindowType(form, "yjsf");
    WindowKey(form, Qt::Key_Down);
    WindowKey(form, Qt::Key_Return);
    EXPECT_EQ(grid.text(3, vouchers::kAccountColumn), "应交税费");
    WindowKey(form, Qt::Key_Tab);
    ASSERT_EQ(grid.currentColumn(), vouchers::kDetailColumn);
    WindowKey(form, Qt::Key_Return);  // the detail accounts, the first selected
    ASSERT_TRUE(form.Visible(vouchers::kAccountListBox));
    WindowKey(form, Qt::Key_Return);
    EXPECT_EQ(grid.text(3, vouchers::kDetailColumn), "应交增值税");
    WindowKey(form, Qt::Key_Tab);
    WindowKey(form, Qt::Key_Tab);
    ASSERT_EQ(grid.currentColumn(), vouchers::kCreditColumn);
    WindowType(form, "100");
    ASSERT_TRUE(Grid(form)->isEditing());
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_keys_typed.png");
    // Ctrl+S with the amount still in its editor: the editor's text is taken, and saved.
    WindowKey(form, Qt::Key_S, {}, Qt::ControlModifier);
    EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
    EXPECT_EQ(grid.text(3, vouchers::kCreditColumn), "100");
    EXPECT_EQ(Grid(form, vouchers::kTotalsGrid).text(0, 2), "100.00");
    // The voucher stored: Ctrl+S is its 修改, again with the text in the editor taken.
    messages.clear();
    Grid(form)->model().setCurrent(2, vouchers::kNarrationColumn);
    WindowKey(form, 0, "取现");
    ASSERT_TRUE(Grid(form)->isEditing());
    WindowKey(form, Qt::Key_S, {}, Qt::ControlModifier);
    EXPECT_EQ(messages, std::vector<std::string>{"修改成功"});
  });
  const core::SignInState& signIn = core::SignIn();
  const e2e::Date today = e2e::Today();
  const vouchers::VoucherLines stored =
      vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {today.year, today.month, 1});
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].narration + stored[0].account + stored[0].debit.ToText(), "取现库存现金100");
  EXPECT_EQ(stored[1].narration + stored[1].account + stored[1].detailAccount + stored[1].credit.ToText(),
            "缴税应交税费应交增值税100");
}

// An account with detail accounts picked and none chosen: the save names the line and keeps
// its amount. The 合计 row follows the grid after a line is deleted. A click on 保存 while a
// box is showing reaches nothing: the box is modal to the window.
TEST_F(VoucherEntry, AnOpenAccountLineIsNamedAndTheBoxesAreModal) {
  Start();
  OpenVouchers([&](Form& form) {
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    e2e::PickAccountByShortcut(form, 2, "yjsf");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "100");
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    e2e::PickAccountByShortcut(form, 3, "kcxj");
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kCreditColumn, "100");

    // Every box answered after a click on the drawn 保存 under it.
    int boxes = 0;
    int deepest = 0;
    int open = 0;
    platform::forms::ScopedModalHandler clicking([&](const platform::forms::ModalRequest& request) {
      ++boxes;
      deepest = std::max(deepest, ++open);
      if (boxes == 1) ClickDrawnImageButton(form, 1);
      --open;
      return driver.Answer(request);
    });
    ClickDrawnImageButton(form, 1);
    EXPECT_EQ(deepest, 1) << "a box opened over the box";
    EXPECT_EQ(messages, std::vector<std::string>{"第1行的“应交税费”有明细科目，请选择明细科目"});
    const auto& grid = Grid(form)->model();
    EXPECT_EQ(grid.text(2, vouchers::kDebitColumn), "100");
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);

    // The 合计 row after a line is deleted.
    messages.clear();
    ASSERT_TRUE(vouchers::ClickVoucherButton("合计"));
    EXPECT_EQ(Grid(form, vouchers::kTotalsGrid).text(0, 2), "100.00");
    Grid(form)->model().setCurrent(3, vouchers::kNarrationColumn);
    ASSERT_TRUE(vouchers::ClickVoucherButton("删除行"));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(Grid(form, vouchers::kTotalsGrid).text(0, 2), "0.00");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_open_account_line.png");
  });
}

// Gives the window the keyboard and waits until the X server and Qt both say it has it.
bool GiveKeyboard(const e2e::XSession& x, QWidget* window) {
  window->raise();
  window->activateWindow();
  return e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); });
}

// A box that opens takes the keyboard from the window under it, also on X without a window
// manager, where the program itself must hand the keyboard over, and also when a cell editor
// had it; keys pressed on the real keyboard (XTEST, sent to whatever window has the focus)
// answer it: Return the default button, Esc the cancelling one. When the box closes, the
// voucher window has the keyboard again: a Ctrl+N typed next starts a new voucher.
TEST_F(VoucherEntry, TheBoxesOfSaveAndDeleteAnswerTheKeyboard) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  Start();
  OpenVouchers([&](Form& form) {
    QWidget* window = form.Window();
    ASSERT_TRUE(GiveKeyboard(x, window)) << "the voucher window never had the keyboard";
    // Each box: whether it had the keyboard, then the key pressed and whether that closed it.
    struct Box {
      std::string text;
      std::vector<std::string> choices;
      bool hadKeyboard = false;
      bool closedByKey = false;
    };
    std::vector<Box> boxes;
    unsigned long nextKey = 0;
    platform::forms::ScopedModalHandler keyboard([&](const platform::forms::ModalRequest& request) {
      if (request.kind != platform::forms::ModalKind::KitMessageBox) return driver.Answer(request);
      Box box{request.text, request.choices};
      const platform::win::HWND handle = uikit::ActiveMessageBox(core::Kit(core::KitGroup::Ledger));
      QWidget* shown = platform::win::WidgetFromWindow(handle);
      box.hadKeyboard = e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, shown); });
      platform::forms::GrabWindow(
          shown, testsupport::OutputFolder("vouchers") + "/e2e_box_" + std::to_string(boxes.size()) + ".png");
      x.Key(nextKey);
      box.closedByKey = e2e::BecomesTrue([&] { return !platform::win::IsWindow(handle); });
      boxes.push_back(box);
      platform::forms::ModalAnswer none;
      none.button = -1;  // no button: a box still open closes as its close button closes it
      return none;
    });
    auto clickImageButton = [&](int number) {
      const uikit::DuiImageButton* button = vouchers::OpenVoucherSurface()->ImageButton(number);
      ASSERT_NE(button, nullptr);
      const uikit::KitRect r = button->GetRect();
      const QPoint at = platform::win::WidgetFromWindow(form.Handle())
                            ->mapToGlobal(QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)));
      x.Click(at.x(), at.y());
      platform::forms::Delay(100);
    };
    for (const bool editing : {false, true}) {
      SCOPED_TRACE(editing ? "a cell editor had the keyboard" : "the grid had the keyboard");
      boxes.clear();
      TypeVoucher(form, "100");
      if (editing) {
        Grid(form)->model().setCurrent(2, vouchers::kNarrationColumn);
        testsupport::SendKey(Grid(form), 0, "取");
        ASSERT_NE(Grid(form)->editor(), nullptr);
      }
      ASSERT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
      const std::string number = form.Text(vouchers::kHeaderBoxes[3]);
      nextKey = XK_Return;
      clickImageButton(1);  // 保存
      ASSERT_TRUE(e2e::BecomesTrue([&] { return !boxes.empty(); })) << "no box after 保存";
      EXPECT_EQ(boxes[0].text, "保存成功");
      EXPECT_TRUE(boxes[0].hadKeyboard) << "the box did not take the keyboard";
      EXPECT_TRUE(boxes[0].closedByKey) << "Return did not close the box";
      EXPECT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }))
          << "the window did not get the keyboard back";
      // The click on the drawn 保存 gave the window itself the focus (an editor open then
      // ended its edit there, the grid taking nothing back), and it has it again.
      EXPECT_EQ(QApplication::focusWidget(), window) << "the focus was not given back";
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), editing ? 2 : 1);

      nextKey = XK_Escape;
      clickImageButton(3);  // 删除
      ASSERT_EQ(boxes.size(), 2u) << "no box after 删除";
      EXPECT_EQ(boxes[1].text, "将要删除" + number + "号凭证，请确认。");
      EXPECT_TRUE(boxes[1].hadKeyboard) << "the question did not take the keyboard";
      EXPECT_TRUE(boxes[1].closedByKey) << "Esc did not close the question";
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), editing ? 2 : 1) << "Esc deleted the voucher";
      EXPECT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }))
          << "the window did not get the keyboard back";

      // The question offers 取消 beside 确认, and Return by habit answers it 取消.
      nextKey = XK_Return;
      clickImageButton(3);  // 删除
      ASSERT_EQ(boxes.size(), 3u) << "no box after the second 删除";
      EXPECT_EQ(boxes[2].choices, (std::vector<std::string>{"取消", "确认"}));
      EXPECT_TRUE(boxes[2].closedByKey) << "Return did not close the question";
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), editing ? 2 : 1) << "Return deleted the voucher";
      EXPECT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }))
          << "the window did not get the keyboard back";

      x.Key(XK_n, false, true);  // Ctrl+N on the real keyboard: a new voucher
      const std::string next = std::to_string(std::stoi(number) + 1);
      EXPECT_TRUE(e2e::BecomesTrue([&] { return form.Text(vouchers::kHeaderBoxes[3]) == next; }))
          << "Ctrl+N did not reach the voucher window";
    }
  });
}

// Ctrl+S on the real keyboard (XTEST, to whatever window has the focus) over an unbalanced
// voucher, with the grid and then a cell's editor holding the keyboard: the save's usual
// refusal each time, nothing stored, and the window keeps the keyboard.
TEST_F(VoucherEntry, CtrlSOnTheKeyboardRefusesAnUnbalancedVoucher) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  Start();
  OpenVouchers([&](Form& form) {
    QWidget* window = form.Window();
    ASSERT_TRUE(GiveKeyboard(x, window)) << "the voucher window never had the keyboard";
    TypeVoucher(form, "90");
    const std::vector<std::string> refusal{"借贷相差10,已复制到剪贴板", "借贷不相等，请修改,有明细科目时必须符合规则"};
    for (const bool editing : {false, true}) {
      SCOPED_TRACE(editing ? "a cell editor had the keyboard" : "the grid had the keyboard");
      messages.clear();
      Grid(form)->model().setCurrent(2, vouchers::kNarrationColumn);
      form.Focus(vouchers::kVoucherGrid);
      if (editing) {
        testsupport::SendKey(Grid(form), 0, "取");
        ASSERT_TRUE(Grid(form)->isEditing());
      }
      ASSERT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
      x.Key(XK_s, false, true);
      EXPECT_TRUE(e2e::BecomesTrue([&] { return messages.size() >= 2; })) << "Ctrl+S did not reach the voucher window";
      EXPECT_EQ(messages, refusal);
      EXPECT_EQ(form.ListCount(vouchers::kNumberList), 0);
      if (editing) {
        EXPECT_EQ(Grid(form)->model().text(2, vouchers::kNarrationColumn), "取");
      }
      EXPECT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }))
          << "the window did not get the keyboard back";
    }
  });
}

// The 合计 row follows a detail account picked: an amount typed on an account line (blue, not
// counted) counts once the line's own detail account makes it an ordinary line.
TEST_F(VoucherEntry, TheTotalsFollowADetailAccountPicked) {
  Start();
  OpenVouchers([&](Form& form) {
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    e2e::PickAccountByShortcut(form, 2, "kcxj");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, "100");
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    e2e::PickAccountByShortcut(form, 3, "yjsf");
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kCreditColumn, "100");
    const auto& totals = Grid(form, vouchers::kTotalsGrid);
    EXPECT_EQ(totals.text(0, 2), "0.00");  // an account line's own amount is not counted
    Grid(form)->model().setCurrent(3, vouchers::kDetailColumn);
    testsupport::SendKey(Grid(form), Qt::Key_Return);
    ASSERT_TRUE(form.Visible(vouchers::kAccountListBox));
    testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
    ASSERT_EQ(Grid(form)->model().text(3, vouchers::kDetailColumn), "应交增值税");
    EXPECT_EQ(totals.text(0, 1), "100.00");
    EXPECT_EQ(totals.text(0, 2), "100.00");
    EXPECT_TRUE(messages.empty()) << messages.front();
  });
}

// The largest amount a voucher takes, 13 integer digits, in both amount cells and in the 合计
// row: each figure is drawn whole (a smaller face), or as "#" with the figure on hover, never
// with digits missing.
TEST_F(VoucherEntry, AThirteenDigitAmountIsNeverShownCut) {
  Start();
  OpenVouchers([&](Form& form) {
    constexpr const char* kLargest = "9999999999999.99";
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kNarrationColumn, "提现");
    e2e::PickAccountByShortcut(form, 2, "kcxj");
    testsupport::TypeIntoGridCell(Grid(form), 2, vouchers::kDebitColumn, kLargest);
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    e2e::PickAccountByShortcut(form, 3, "kcxj");
    testsupport::TypeIntoGridCell(Grid(form), 3, vouchers::kCreditColumn, kLargest);
    ASSERT_TRUE(messages.empty()) << messages.front();
    Grid(form)->model().setCurrent(2, vouchers::kNarrationColumn);
    platform::forms::ProcessEvents();
    struct Shown {
      const char* grid;
      int row;
      int column;
    };
    for (const Shown& cell : {Shown{vouchers::kVoucherGrid, 2, vouchers::kDebitColumn},
                              Shown{vouchers::kVoucherGrid, 3, vouchers::kCreditColumn},
                              Shown{vouchers::kTotalsGrid, 0, 1}, Shown{vouchers::kTotalsGrid, 0, 2}}) {
      SCOPED_TRACE(std::string(cell.grid) + " " + std::to_string(cell.row) + "," + std::to_string(cell.column));
      platform::grid::GridControl* grid = form.Grid(cell.grid);
      const QRect rect = grid->cellRect(cell.row, cell.column);
      const platform::grid::DrawnText drawn =
          platform::grid::CellTextAsDrawn(grid->model(), cell.row, cell.column, rect);
      if (drawn.whole) {
        EXPECT_EQ(drawn.text.toStdString(), kLargest);
        EXPECT_LE(QFontMetrics(drawn.font).horizontalAdvance(drawn.text), rect.width());
      } else {
        EXPECT_EQ(drawn.text, QString(drawn.text.size(), QLatin1Char('#')));
      }
    }
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_thirteen_digits.png");
  });
}

// A month clicked on the drawn month list by a real hand, after a voucher was shown: the
// grid is empty and so is 第号, in the form's box and in its drawn twin. Its own month
// clicked again lists its vouchers and still shows none of them.
TEST_F(VoucherEntry, AMonthClickedShowsNoVoucherNumber) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  Start();
  OpenVouchers([&](Form& form) {
    ASSERT_TRUE(GiveKeyboard(x, form.Window()));
    TypeVoucher(form, "100");
    ASSERT_TRUE(vouchers::ClickVoucherImageButton(1));  // 保存
    ASSERT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "1");
    uikit::DuiList* months = vouchers::OpenVoucherSurface()->DrawnList(vouchers::kMonthList);
    ASSERT_NE(months, nullptr);
    const int month = form.ListIndex(vouchers::kMonthList);
    ASSERT_GE(month, 0);
    for (const int row : {month == 0 ? 1 : month - 1, month}) {
      SCOPED_TRACE("month " + std::to_string(row + 1));
      const QPoint at = form.Window()->mapToGlobal(e2e::DrawnRowPlace(*months, row));
      x.Click(at.x(), at.y());
      EXPECT_TRUE(e2e::BecomesTrue([&] { return form.ListIndex(vouchers::kMonthList) == row; }));
      platform::forms::Delay(100);
      EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[1]), std::to_string(row + 1));
      EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "");
      EXPECT_EQ(DrawnEditText(vouchers::kHeaderBoxes[3]), "");
      EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, vouchers::kNarrationColumn), "");
    }
    EXPECT_EQ(form.ListCount(vouchers::kNumberList), 1);
    EXPECT_EQ(form.ListIndex(vouchers::kNumberList), -1);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_month_clicked.png");
  });
}

// Vouchers stored beside the window: numbers 1 to `count` of the month, 库存现金 in and out.
void StoreVouchers(int year, int month, int count) {
  const core::SignInState& signIn = core::SignIn();
  for (int number = 1; number <= count; ++number) {
    vouchers::VoucherLines lines(2);
    for (int i = 0; i < 2; ++i) {
      lines[i].lineNo = i + 1;
      lines[i].kind = vouchers::kOrdinaryLine;
      lines[i].narration = "备用";
      lines[i].account = lines[i].bookedAccount = "库存现金";
      lines[i].direction = "借";
      (i == 0 ? lines[i].debit : lines[i].credit) = core::Money::Cents(5000);
    }
    const vouchers::VoucherHeaderBoxes header{
        std::to_string(year), std::to_string(month), "1", std::to_string(number), "", "", "", "", signIn.operatorName};
    ASSERT_TRUE(vouchers::SaveVoucher(signIn.books, header, lines, signIn.operatorName).done) << month << "/" << number;
  }
}

// A month typed into the 月 box by the keyboard, the month list still on today's: the
// voucher typed after it is saved in the typed month with that month's next number, and the
// window shows it there. A stored voucher on display is not moved by 修改 to a month typed
// over it, which names both months; a text that is no month is refused.
TEST_F(VoucherEntry, AVoucherIsStoredInTheMonthItsBoxShows) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  Start();
  const e2e::Date today = e2e::Today();
  const int typed = today.month == 10 ? 11 : 10;
  const int movedTo = typed == 11 ? 9 : 11;
  ASSERT_NO_FATAL_FAILURE(StoreVouchers(today.year, today.month, 1));
  ASSERT_NO_FATAL_FAILURE(StoreVouchers(today.year, typed, 2));
  const core::SignInState& signIn = core::SignIn();
  const auto stored = [&](int month, int number) {
    return vouchers::ReadVoucherFrom(signIn.books, signIn.books.VoucherLines(), {today.year, month, number});
  };
  OpenVouchers([&](Form& form) {
    ASSERT_TRUE(GiveKeyboard(x, form.Window()));
    platform::grid::GridControl& grid = *Grid(form);
    const auto column = [&] { return grid.model().currentColumn(); };
    const auto clickDrawn = [&](const uikit::DuiControl* drawn) {
      ASSERT_NE(drawn, nullptr);
      const QPoint at = e2e::ScreenMiddleOf(form.Window(), drawn->GetRect());
      x.Click(at.x(), at.y());
    };
    const auto typeIntoMonthBox = [&](const std::string& text) {
      clickDrawn(vouchers::OpenVoucherSurface()->Drawn(vouchers::kHeaderBoxes[1]));
      ASSERT_TRUE(e2e::BecomesTrue([&] {
        return form.Visible(vouchers::kHeaderEditor) && form.Control(vouchers::kHeaderEditor)->hasFocus();
      })) << "no editor over the 月 box";
      x.Key(XK_a, false, true);  // its text chosen whole, to be replaced
      x.Type(text);
      ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Text(vouchers::kHeaderBoxes[1]) == text; }))
          << "the 月 box holds " << form.Text(vouchers::kHeaderBoxes[1]);
    };
    const auto said = [&](const std::string& message) {
      return e2e::BecomesTrue([&] { return !messages.empty() && messages.back() == message; });
    };
    const auto pickFirstOffered = [&](int row, const char* account) {
      ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Visible(vouchers::kAccountListBox); })) << "no list";
      x.Key(XK_Down);
      x.Key(XK_Return);
      ASSERT_TRUE(e2e::BecomesTrue([&] { return grid.model().text(row, vouchers::kAccountColumn) == account; }));
    };

    // 新建 proposes the next number of today's month; the month typed over it moves both.
    x.Key(XK_n, false, true);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Text(vouchers::kHeaderBoxes[3]) == "2"; }));
    ASSERT_NO_FATAL_FAILURE(typeIntoMonthBox(std::to_string(typed)));
    EXPECT_EQ(form.ListIndex(vouchers::kMonthList), today.month - 1) << "chosen before the typing ended";
    // A click on the grid ends the typing: the month is chosen as a click on its list would.
    const QPoint inGrid = grid.viewport()->mapToGlobal(grid.viewport()->rect().center());
    x.Click(inGrid.x(), inGrid.y());
    ASSERT_TRUE(e2e::BecomesTrue([&] { return form.ListIndex(vouchers::kMonthList) == typed - 1 && grid.hasFocus(); }));
    EXPECT_EQ(core::FormListItems(form, vouchers::kNumberList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "3");

    // Two lines by the keys: 提现 from 库存现金, 缴税 to 应交税费 › 应交增值税.
    x.Key(XK_Return);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return column() == vouchers::kNarrationColumn; }));
    x.Type("提现");
    x.Key(XK_Tab);
    x.Type("kcxj");
    ASSERT_NO_FATAL_FAILURE(pickFirstOffered(2, "库存现金"));
    x.Key(XK_Tab);
    x.Key(XK_Tab);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return column() == vouchers::kDebitColumn; }));
    x.Type("100");
    x.Key(XK_Tab);
    x.Key(XK_Tab);
    x.Key(XK_Tab);  // past the line's end: the next line
    ASSERT_TRUE(e2e::BecomesTrue([&] { return grid.model().currentRow() == 3; }));
    x.Type("缴税");
    x.Key(XK_Tab);
    x.Type("yjsf");
    ASSERT_NO_FATAL_FAILURE(pickFirstOffered(3, "应交税费"));
    x.Key(XK_Tab);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return column() == vouchers::kDetailColumn; }));
    x.Key(XK_Return);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Visible(vouchers::kAccountListBox); }));
    x.Key(XK_Return);
    x.Key(XK_Tab);
    x.Key(XK_Tab);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return column() == vouchers::kCreditColumn; }));
    x.Type("100");

    clickDrawn(vouchers::OpenVoucherSurface()->ImageButton(1));  // 保存
    ASSERT_TRUE(said("保存成功")) << (messages.empty() ? "nothing said" : messages.back());
    const vouchers::VoucherLines saved = stored(typed, 3);
    ASSERT_EQ(saved.size(), 2u) << "not stored as " << typed << "/3";
    EXPECT_EQ(saved[1].detailAccount + saved[1].credit.ToText(), "应交增值税100");
    EXPECT_TRUE(stored(today.month, 2).empty()) << "stored in today's month too";
    EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[1]), std::to_string(typed));
    EXPECT_EQ(form.ListIndex(vouchers::kMonthList), typed - 1);
    EXPECT_EQ(core::FormListItems(form, vouchers::kNumberList), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(form.ListIndex(vouchers::kNumberList), 2);
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("vouchers") + "/e2e_typed_month_saved.png");

    // The stored voucher on display with another month typed and Return: 修改 does not move it.
    ASSERT_NO_FATAL_FAILURE(typeIntoMonthBox(std::to_string(movedTo)));
    x.Key(XK_Return);
    ASSERT_TRUE(e2e::BecomesTrue([&] { return grid.hasFocus(); })) << "Return left the keyboard in the 月 box";
    EXPECT_EQ(form.ListIndex(vouchers::kMonthList), typed - 1) << "the stored voucher's month was left";
    clickDrawn(vouchers::OpenVoucherSurface()->ImageButton(2));  // 修改
    const std::string refusal = "修改不能把" + std::to_string(typed) + "月的凭证改到" + std::to_string(movedTo) + "月";
    EXPECT_TRUE(said(refusal)) << (messages.empty() ? "nothing said" : messages.back());
    EXPECT_EQ(stored(typed, 3).size(), 2u);
    EXPECT_TRUE(stored(movedTo, 3).empty());

    // A text that is no month: Return says so and nothing is chosen; 保存 refuses it.
    ASSERT_NO_FATAL_FAILURE(typeIntoMonthBox("13"));
    x.Key(XK_Return);
    EXPECT_TRUE(said("会计月份填写错误")) << (messages.empty() ? "nothing said" : messages.back());
    EXPECT_EQ(form.ListIndex(vouchers::kMonthList), typed - 1);
    const std::size_t before = messages.size();
    clickDrawn(vouchers::OpenVoucherSurface()->ImageButton(1));  // 保存
    EXPECT_TRUE(e2e::BecomesTrue([&] { return messages.size() > before; }));
    EXPECT_EQ(messages.back(), "会计月份填写错误");
    driver.messageAnswer = uikit::MbNo;  // the close's question over the month typed: not saved
  });
  EXPECT_EQ(stored(typed, 3).size(), 2u);
}

}  // namespace
