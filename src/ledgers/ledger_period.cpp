/*
 * Makes a period from three typed texts or three whole numbers, or none as soon as one part is
 * unusable.
 */
#include "ledgers/ledger_period.h"

#include "core/typed_period.h"

namespace ledgers {

std::optional<LedgerPeriod> LedgerPeriod::Read(std::string_view year, std::string_view fromMonth,
                                               std::string_view toMonth) {
  const std::optional<int> y = core::ReadTypedYear(year);
  const std::optional<int> from = core::ReadTypedMonth(fromMonth);
  const std::optional<int> to = core::ReadTypedMonth(toMonth);
  // The order of the months is not tested: from 5 to 3 gives a period for which Holds is false in
  // every month.
  if (!y || !from || !to) return std::nullopt;
  return LedgerPeriod(*y, *from, *to);
}

std::optional<LedgerPeriod> LedgerPeriod::Of(int year, int fromMonth, int toMonth) {
  const auto month = [](int m) { return m >= 1 && m <= 12; };
  if (year < 1 || year > 9999 || !month(fromMonth) || !month(toMonth)) return std::nullopt;
  return LedgerPeriod(year, fromMonth, toMonth);
}

}  // namespace ledgers
