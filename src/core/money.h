#pragma once
// Amounts of money held exactly: a whole number of ten-thousandths of a yuan in
// 64 bits. Tables keep amounts as doubles; convert once at that boundary
// (FromDouble / ToDouble) and sum, compare, carry and share amounts as Money.
//
// Range: every value whose magnitude fits in 63 bits (about ±9.2e14 yuan). A sum,
// difference or product that leaves that range gives the invalid value, and
// every later operation on it stays invalid: check IsValid() after a
// computation whose inputs came from outside. Nothing here is undefined
// behaviour, whatever the inputs.
//
// Ratios and products of amounts (a statement's "×" and "/") are not amounts:
// compute them on ToDouble() and convert back with FromDouble, or use
// MultiplyByRatio for an amount scaled by a plain number.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Money {
 public:
  static constexpr std::int64_t kUnitsPerYuan = 10000;

  constexpr Money() = default;
  static constexpr Money FromUnits(std::int64_t units) { return Money(units); }
  static constexpr Money Yuan(std::int64_t yuan) { return Money(yuan, Scale{kUnitsPerYuan}); }
  static constexpr Money Cents(std::int64_t cents) { return Money(cents, Scale{100}); }
  static constexpr Money Invalid() { return Money(kInvalidUnits); }

  // The amount a stored double stands for (its shortest decimal form, through 15
  // significant digits), to the nearest ten-thousandth, halves away from zero.
  // Not finite or out of range: invalid.
  static Money FromDouble(double yuan);
  // A typed amount: blanks around it, an optional sign, digits with optional
  // thousands separators in groups of three ("1,234.5"), an optional fraction.
  // Decimals beyond the fourth round half away from zero ("12.34567" is
  // 12.3457). No number, anything else in the text, or out of range: none.
  static std::optional<Money> Parse(std::string_view text);

  constexpr bool IsValid() const { return units_ != kInvalidUnits; }
  constexpr std::int64_t Units() const { return units_; }
  double ToDouble() const;  // NaN when invalid
  // The exact decimal without trailing zeros: "12.5", "-0.0001", "100", "0";
  // the empty text when invalid.
  std::string ToText() const;

  // To a whole multiple of `step` (a positive amount), halves away from zero.
  Money RoundTo(Money step) const;
  Money RoundToCents() const { return RoundTo(Cents(1)); }
  // This amount times a plain number, rounded once to `step`, halves away from
  // zero on the decimal value the product stands for.
  Money MultiplyByRatio(double ratio, Money step = FromUnits(1)) const;

  Money operator-() const;
  Money& operator+=(Money other);
  Money& operator-=(Money other);
  friend Money operator+(Money a, Money b) { return a += b; }
  friend Money operator-(Money a, Money b) { return a -= b; }
  // Exact comparisons; an invalid value compares below every valid one.
  friend constexpr bool operator==(Money a, Money b) = default;
  friend constexpr auto operator<=>(Money a, Money b) = default;

 private:
  struct Scale {
    std::int64_t factor;
  };
  static constexpr std::int64_t kInvalidUnits = INT64_MIN;
  constexpr explicit Money(std::int64_t units) : units_(units) {}
  constexpr Money(std::int64_t count, Scale scale)
      : units_(count > INT64_MAX / scale.factor || count < -(INT64_MAX / scale.factor) ? kInvalidUnits
                                                                                       : count * scale.factor) {}

  std::int64_t units_ = 0;
};

// Shares of `total` in proportion to `weights`, each rounded to `step`, that add
// up to `total` exactly. A weight counts out of `weightTotal` (100 for
// percentages); 0 takes the sum of the weights. The rounding difference goes
// where AdjustAllocationDifference puts it. No weights: no shares. An invalid
// total, step or share: every share invalid.
std::vector<Money> Allocate(Money total, const std::vector<double>& weights, Money step = Money::Cents(1),
                            double weightTotal = 0);

// Makes `shares` add up to `total`: the excess (their sum less the total, which
// is negative when too little was shared out) comes off the first share, from
// the left, that stays above zero after it. When no single share can take it, it
// comes off the shares from the left as far as each goes, and whatever is left
// lands on the first share. A negative total is handled as its mirror image.
// No shares, or an invalid amount among them: nothing changes.
void AdjustAllocationDifference(std::vector<Money>& shares, Money total);

// An amount typed in yuan and fen, as a form box or a grid cell takes it: a
// blank text is 0; otherwise as Money::Parse, and none when a digit other than
// 0 follows the second decimal ("0.00001" is refused, never taken for 0).
std::optional<Money> ParseFenAmount(std::string_view text);

// The sum of the amounts; invalid when it leaves the range.
Money Sum(const std::vector<Money>& amounts);

// The largest amount a table's double field keeps to the fen: every whole number
// of fen of up to 15 digits comes back exactly through ToDouble and FromDouble
// (which reads 15 significant digits); 10000000000000.01 already does not.
inline constexpr Money kLargestStoredAmount = Money::Cents(999'999'999'999'999);
// Whether the amount is valid and within ±kLargestStoredAmount.
bool FitsStoredAmount(Money amount);

// An amount as a window or a printout shows it: to the fen (halves away from
// zero), always two decimals ("1200.00", "-0.30"); the empty text when invalid.
// The grouped form has thousands separators ("1,000,000.00"). Stored texts keep
// the format they have (ToText).
std::string CentsText(Money amount);
std::string GroupedCentsText(Money amount);

}  // namespace core
