#pragma once
// Saving, modifying and deleting a voucher of a unit. Each command checks
// first and writes nothing when a check fails; the writes (voucher table,
// month table and the multi-column ledgers of allocation lines)
// happen in one transaction, so a failure leaves every table as it was.
#include <optional>
#include <string>
#include <vector>

#include "vouchers/voucher_checks.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

struct VoucherCommandResult {
  bool done = false;                  // something was written
  std::vector<std::string> messages;  // to show in this order
  bool error = false;                 // the last message is shown with the error icon
  VoucherId written;                  // the voucher as written, when done
  // The header box a refusal is about (VoucherHeaderBoxes::Box), where the keyboard goes to mend it.
  int refusedBox = VoucherHeaderBoxes::kNoHeaderBox;
};

// Saves the lines (rows with a 方向) as a new voucher with the header's year,
// month and number, the header boxes read once (VoucherHeader::Read); the
// maker is the signed-in operator. Lines are stamped with the voucher's date
// and number; an allocation line painted as an account line becomes one.
VoucherCommandResult SaveVoucher(const core::UnitBooks& place, const VoucherHeaderBoxes& header, VoucherLines& lines,
                                 const std::string& signedInOperator);

// Replaces the voucher `shown` (the one on display, as stored) by the lines
// and header. Only its maker may, and not on a generated voucher; its year and
// month stay (a header naming another is refused, both months named).
VoucherCommandResult ModifyVoucher(const core::UnitBooks& place, const VoucherHeaderBoxes& header, VoucherLines& lines,
                                   const VoucherId& shown, const std::string& signedInOperator);

// Deletes the voucher `shown` with its apportionings; the caller has asked
// for confirmation. Only its maker may, and not on a generated voucher.
VoucherCommandResult DeleteVoucher(const core::UnitBooks& place, const VoucherId& shown,
                                   const std::string& signedInOperator);

// Empties the allocation work folder (a new voucher, a successful write).
bool ClearAllocationWork(const core::UnitBooks& place);

}  // namespace vouchers
