#include "voucher_checks.h"

#include <cmath>

#include "platform/text/number_text.h"

namespace vouchers {

VoucherTotalsResult VoucherTotals(VoucherLines& lines) {
  VoucherTotalsResult result;
  for (const VoucherLine& line : lines) {
    if (line.amountColour == kAccountLineColour) continue;
    result.debit += line.debit;
    result.credit += line.credit;
  }
  VoucherLine* accountLine = nullptr;
  for (VoucherLine& line : lines) {
    if (line.kind == kAccountLine) {
      accountLine = &line;
      line.debit = core::Money{};
      line.credit = core::Money{};
    } else if (accountLine && line.account.empty()) {
      accountLine->debit += line.debit;
      accountLine->credit += line.credit;
    }
  }
  const core::Money difference = result.debit - result.credit;
  if (!difference.IsValid() || difference != core::Money{}) {
    result.balanced = false;
    result.clipboard = difference.ToText();
    result.message = "借贷相差" + result.clipboard + ",已复制到剪贴板";
  }
  return result;
}

int HeaderNumber(const std::string& text) {
  const double v = platform::ToNumber(text);
  if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0) return 0;
  return static_cast<int>(v);
}

std::string CheckVoucherHeader(const VoucherHeader& header, const std::string& signedInOperator) {
  if (header.year.empty() || header.month.empty()) return "请填写时间";
  if (platform::ToNumber(header.number) < 1 - 0.0000001 || HeaderNumber(header.number) < 1) return "请填写凭证号码";
  if (header.maker != signedInOperator) return "不能修改他人制作的凭证";
  return {};
}

}  // namespace vouchers
