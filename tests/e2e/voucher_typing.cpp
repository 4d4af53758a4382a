#include "voucher_typing.h"

#include "platform/forms/form.h"
#include "support/key_typing.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace e2e {

void PickAccountByShortcut(platform::forms::Form& form, int row, const std::string& shortcut) {
  platform::grid::GridControl* grid = form.Grid(vouchers::kVoucherGrid);
  grid->model().setCurrent(row, vouchers::kAccountColumn);
  testsupport::SendKey(grid, Qt::Key_Return);
  testsupport::TypeLetters(form.Control(vouchers::kFollowBox), shortcut);
  testsupport::SendKey(form.Control(vouchers::kFollowBox), Qt::Key_Return);
  testsupport::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
}

}  // namespace e2e
