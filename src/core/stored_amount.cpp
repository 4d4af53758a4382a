#include "core/stored_amount.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace core {

StoredAmountFault ReadStoredAmount(std::string_view text, Money& amount) {
  const std::optional<Money> fen = ParseFenAmount(text);
  if (fen && FitsStoredAmount(*fen)) {
    amount = *fen;
    return StoredAmountFault::kNone;
  }
  // Told apart by size first: a number too large for money itself is still a
  // number, and its decimals do not matter once it is too large. An exponent
  // ("1e2", "1e15") is no amount a bookkeeper types, whatever its size.
  const std::string trimmed = platform::Trim(text);
  const bool plainDecimal = trimmed.find_first_of("eE") == std::string::npos;
  double value = 0;
  if (fen || (plainDecimal && platform::ParseDecimal(trimmed, -1e300, 1e300, value) &&
              std::fabs(value) > kLargestStoredAmount.ToDouble()))
    return StoredAmountFault::kBeyondLargest;
  return Money::Parse(text) ? StoredAmountFault::kTooManyDecimals : StoredAmountFault::kNoNumber;
}

std::optional<Money> StoredAmountOf(std::string_view text) {
  Money amount;
  if (ReadStoredAmount(text, amount) != StoredAmountFault::kNone) return std::nullopt;
  return amount;
}

std::string StoredAmountRefusal(std::string_view what, std::string_view text) {
  Money amount;
  const std::string named(what);
  switch (ReadStoredAmount(text, amount)) {
    case StoredAmountFault::kNone: return {};
    case StoredAmountFault::kTooManyDecimals: return named + kAtMostTwoDecimals + "：" + std::string(text);
    case StoredAmountFault::kBeyondLargest: return named + BeyondLargestStoredAmount();
    case StoredAmountFault::kNoNumber: break;
  }
  return named + "不是金额：" + std::string(text);
}

std::string BeyondLargestStoredAmount() { return "超出金额范围（最大" + GroupedCentsText(kLargestStoredAmount) + "）"; }

}  // namespace core
