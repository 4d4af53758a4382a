/*
 * Plays a user's keys and clicks into the open voucher window, so that input passes through the
 * program's own handlers. The typing helpers work on the grid's current cell and then on the
 * follow box and account list, so their steps depend on their order. A failed ASSERT leaves only
 * the helper it stands in; a caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "voucher_typing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "e2e_program.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "uikit/dui_list.h"
#include "vouchers/voucher_kit_surface.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace e2e {

void PickAccountByShortcut(platform::forms::Form& form, int row, const std::string& shortcut) {
  platform::grid::GridControl* grid = form.Grid(vouchers::kVoucherGrid);
  // Enter acts on the current cell, so the account cell is made current before the key is sent.
  grid->model().setCurrent(row, vouchers::kAccountColumn);
  testsupport::SendKey(grid, Qt::Key_Return);
  testsupport::TypeLetters(form.Control(vouchers::kFollowBox), shortcut);
  testsupport::SendKey(form.Control(vouchers::kFollowBox), Qt::Key_Return);
  testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
}

void TypeNewVoucher(platform::forms::Form& form, const std::string& credit, bool leaveInEditor) {
  platform::grid::GridControl* grid = form.Grid(vouchers::kVoucherGrid);
  ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
  // A new voucher's grid has 2 rows; this insert adds row 2 and the later one row 3, making 4.
  ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
  testsupport::TypeIntoGridCell(grid, 2, vouchers::kNarrationColumn, "提现");
  PickAccountByShortcut(form, 2, "kcxj");
  testsupport::TypeIntoGridCell(grid, 2, vouchers::kDebitColumn, "100");
  form.TriggerMenu("&插入");  // the 功能键 menu's line insert
  testsupport::TypeIntoGridCell(grid, 3, vouchers::kNarrationColumn, "缴税");
  PickAccountByShortcut(form, 3, "yjsf");
  grid->model().setCurrent(3, vouchers::kDetailColumn);
  testsupport::SendKey(grid, Qt::Key_Return);  // the detail accounts of 应交税费; Enter takes the first
  testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
  if (!leaveInEditor) {
    testsupport::TypeIntoGridCell(grid, 3, vouchers::kCreditColumn, credit);
    return;
  }
  grid->model().setCurrent(3, vouchers::kCreditColumn);
  // No Enter follows, so the credit is in the editor while the model's cell still lacks it.
  testsupport::SendKey(grid, 0, QString::fromStdString(credit));
  ASSERT_TRUE(grid->isEditing());
}

void KeyOnWindow(platform::forms::Form& form, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QWindow* window = form.Window()->windowHandle();
  ASSERT_NE(window, nullptr);
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    // sendEvent returns only after handling, so a modal question raised by the key is answered
    // before the release is sent.
    QCoreApplication::sendEvent(window, &event);
  }
  platform::forms::ProcessEvents();
}

void ClickDrawnListRow(platform::forms::Form& form, const std::string& name, int row) {
  uikit::DuiList* list = vouchers::OpenVoucherSurface()->DrawnList(name);
  ASSERT_NE(list, nullptr) << name;
  ASSERT_TRUE(ClickDrawnRowTakenIn(form, *list, row));
}

}  // namespace e2e
