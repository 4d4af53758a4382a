#pragma once
// Spreading a voucher line's amount over the columns of its multi-column
// account: the amount with its sign, shares by a scheme's ratios, and bringing
// typed column amounts to the amount.
#include <string>
#include <vector>

#include "core/money.h"

namespace vouchers {

// The amount to apportion, signed so that the account's own side counts
// positive: a debit on a debit-side account ("真") is positive, a credit on
// it negative, and the other way round on a credit-side account.
core::Money AllocationAmount(core::Money debit, core::Money credit, const std::string& direction);

// One share per ratio (percentages), each to the cent, adding up to the
// amount exactly; a negative amount gives negative shares by the same ratios.
std::vector<core::Money> SharesByRatios(core::Money amount, const std::vector<double>& ratios);

// A scheme's ratios add up to exactly 100 (to the ten-thousandth).
bool RatiosAddUpTo100(const std::vector<double>& ratios);

// Column amounts that do not add up to the amount are corrected in place
// (the difference comes off the first column that can take it); true when
// they had to be ("金额不相等,系统将为你修改").
bool BringColumnsToAmount(std::vector<core::Money>& columns, core::Money amount);

}  // namespace vouchers
