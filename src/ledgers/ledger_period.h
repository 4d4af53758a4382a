#pragma once
// A ledger's period (year, from-month, to-month) as values that were read.
// Made only from the period boxes through the shared readers or from whole
// numbers in range, so nothing past the window can be handed a year or a
// month that is text ("abc") or none (13, 0).
#include <optional>
#include <string_view>

namespace ledgers {

class LedgerPeriod {
 public:
  // The boxes read with core::ReadTypedYear / ReadTypedMonth; none when any is refused.
  static std::optional<LedgerPeriod> Read(std::string_view year, std::string_view fromMonth, std::string_view toMonth);
  // A year 1..9999 and months 1..12; none otherwise. A from-month after the
  // to-month is a period without months (only the carried line).
  static std::optional<LedgerPeriod> Of(int year, int fromMonth, int toMonth);

  int Year() const { return year_; }
  int FromMonth() const { return fromMonth_; }
  int ToMonth() const { return toMonth_; }
  bool Holds(int year, int month) const { return year == year_ && month >= fromMonth_ && month <= toMonth_; }
  // The carried line's label: the year's start carries last year's closing balances.
  const char* CarriedLabel() const { return fromMonth_ == 1 ? "上年结转" : "上月结转"; }

 private:
  LedgerPeriod(int year, int fromMonth, int toMonth) : year_(year), fromMonth_(fromMonth), toMonth_(toMonth) {}

  int year_;
  int fromMonth_;
  int toMonth_;
};

}  // namespace ledgers
