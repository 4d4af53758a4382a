#pragma once
// The voucher window's own steps that need no widgets: the header of a new
// voucher, the refusal of line commands on generated vouchers, finding a
// number in the month's list.
#include <string>
#include <vector>

#include "vouchers/voucher_checks.h"

namespace vouchers {

// The header a new voucher starts with: year and month kept, the day kept or
// today's, the next number of the month, no attachments, the signed-in
// operator as maker and, when the unit's "dycc.ini" [记帐凭证] 固定 is "是",
// the three fixed signers of that section.
VoucherHeaderBoxes NewVoucherHeader(const VoucherHeaderBoxes& shown, const std::vector<int>& monthNumbers,
                                    const std::string& unitFolder, const std::string& signedInOperator, int today);

// "该凭证为系统自动生成，不能修改" when line 1 was made by another subsystem
// (lines may then be neither inserted nor deleted); empty otherwise.
std::string LineCommandRefusal(const VoucherLines& lines);

// The position of the first row of the number list that is the query byte for
// byte; -1 when none (or the query is empty).
int FindNumberRow(const std::vector<std::string>& rows, const std::string& query);

}  // namespace vouchers
