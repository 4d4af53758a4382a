/*
 * Works out signed amounts and splits them over columns, in Money rather than double so that sums
 * can be compared exactly.
 */
#include "allocation_shares.h"

namespace vouchers {

core::Money AllocationAmount(core::Money debit, core::Money credit, const std::string& direction) {
  const bool debitSide = direction == "真";
  // A credit of 30 on a "真" account gives -30; when both sides hold an amount, the debit alone
  // counts.
  if (credit != core::Money{} && debit == core::Money{}) return debitSide ? -credit : credit;
  return debitSide ? debit : -debit;
}

std::vector<core::Money> SharesByRatios(core::Money amount, const std::vector<double>& ratios) {
  return core::Allocate(amount, ratios, core::Money::Cents(1), 100);
}

bool RatiosAddUpTo100(const std::vector<double>& ratios) {
  std::vector<core::Money> exact;
  // Each ratio is converted on its own: three times 33.3333 makes 99.9999 and is refused.
  for (double ratio : ratios) exact.push_back(core::Money::FromDouble(ratio));
  return core::Sum(exact) == core::Money::Yuan(100);
}

bool BringColumnsToAmount(std::vector<core::Money>& columns, core::Money amount) {
  if (columns.empty() || core::Sum(columns) == amount) return false;
  core::AdjustAllocationDifference(columns, amount);
  return true;
}

}  // namespace vouchers
