#pragma once
// A number typed to be kept in a table's double field: yuan to the fen
// (ParseFenAmount) and no larger than the field keeps exactly
// (kLargestStoredAmount), or why it cannot be, for a message that names the
// box, cell or field it was typed into.
//
//   core::Money amount;
//   switch (core::ReadStoredAmount(text, amount)) {
//     case core::StoredAmountFault::kBeyondLargest: return field + core::BeyondLargestStoredAmount();
//     ...
//   }
#include <optional>
#include <string>
#include <string_view>

#include "core/money.h"

namespace core {

enum class StoredAmountFault {
  kNone,             // `amount` holds it (blank is 0)
  kNoNumber,         // letters, units, nothing a number is read from ("12元")
  kTooManyDecimals,  // a digit other than 0 below the fen ("12.345")
  kBeyondLargest,    // larger than kLargestStoredAmount either way ("99999999999999.99")
};

// `amount` is set only when the fault is kNone.
StoredAmountFault ReadStoredAmount(std::string_view text, Money& amount);

// The amount `text` holds when it can be kept (blank is 0); none whatever the fault.
std::optional<Money> StoredAmountOf(std::string_view text);

// Why `text` typed into what `what` names cannot be kept: "" when it can (blank
// is 0), else "<what>不是金额：<text>", "<what>最多两位小数：<text>" or
// "<what>超出金额范围（…）". "1,234.50" is read as 1234.5.
std::string StoredAmountRefusal(std::string_view what, std::string_view text);

// "超出金额范围（最大9,999,999,999,999.99）", after the name of what was typed.
std::string BeyondLargestStoredAmount();

// What a number with kTooManyDecimals is told.
inline constexpr const char* kAtMostTwoDecimals = "最多两位小数";

}  // namespace core
