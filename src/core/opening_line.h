#pragma once
// An opening line of the voucher lines ("pz.edb"): this year's figures from
// January to last month, entered as opening balances instead of vouchers
// (号 0, 摘要 "\并入手工帐数据"). Whatever reads the voucher lines counts them
// as they are; the voucher summaries never hold them, so a book read from the
// summaries takes them from the voucher lines.
#include <string_view>

#include "core/whole_number.h"
#include "platform/table/record.h"

namespace core {

inline constexpr const char* kOpeningLineSummary = "\\并入手工帐数据";

inline bool IsOpeningLine(int number, std::string_view summary) {
  return number == 0 && summary == kOpeningLineSummary;
}

inline bool IsOpeningLine(const platform::Record& r) {
  return ReadWholeNumber(r, "号") == 0 && IsOpeningLine(0, r.Text("摘要"));
}

}  // namespace core
