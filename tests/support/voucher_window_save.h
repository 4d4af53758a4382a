#pragma once
// For tests of vouchers the system makes: the voucher window's own verdict on
// the same lines, typed into its grid as a hand picks them (the account from
// the general list, the detail from the detail list on the same line), then
// saved by its save command.
#include <string>

#include "core/unit_books.h"
#include "vouchers/account_pick.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_line.h"

namespace testsupport {

inline vouchers::VoucherCommandResult VoucherWindowSave(const core::UnitBooks& books,
                                                        const vouchers::VoucherLines& posted,
                                                        const vouchers::VoucherHeaderBoxes& header,
                                                        const std::string& operatorName) {
  vouchers::VoucherLines grid(posted.size());
  for (std::size_t i = 0; i < posted.size(); ++i) {
    const vouchers::VoucherLine& p = posted[i];
    vouchers::PickGeneralAccount(grid, i, p.account, p.direction, vouchers::AccountAttribute(books, p.account));
    if (!p.detailAccount.empty()) vouchers::PickDetailAccount(grid, i, p.detailAccount);
    grid[i].narration = p.narration;
    grid[i].debit = p.debit;
    grid[i].credit = p.credit;
  }
  return vouchers::SaveVoucher(books, header, grid, operatorName);
}

}  // namespace testsupport
