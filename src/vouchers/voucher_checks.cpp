/*
 * Judges a voucher before it is written and works out its totals. VoucherHeader::Read turns the
 * header boxes into a typed header, which CheckVoucherLines then needs for the signers' widths.
 * The line checks answer with the first objection they meet, or an empty string when there is
 * none. VoucherTotals changes the lines: it puts the sums of detail rows into their account lines,
 * and CheckStoredAmounts has to run after it to measure those sums.
 */
#include "voucher_checks.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "accounts/account_tables.h"
#include "core/field_width.h"
#include "core/stored_amount.h"
#include "core/typed_period.h"
#include "platform/text/number_text.h"
#include "vouchers/typed_amount.h"

namespace vouchers {

// Looks below the line as far as the next account line or the end. A row with an account of its
// own is passed over without ending the search, and a row with neither account, detail nor
// direction does not count.
bool HasDetailLines(const VoucherLines& lines, std::size_t index) {
  for (std::size_t i = index + 1; i < lines.size() && lines[i].kind != kAccountLine; ++i)
    if (lines[i].account.empty() && (lines[i].IsLine() || !lines[i].detailAccount.empty())) return true;
  return false;
}

// Two passes: the totals go by the colour of the amounts, the recomputation by the kind of line.
// With a coloured account line over debit details of 30 and 70, and a credit line of 100 with its
// own account, the totals are 100 and 100; the account line's debit becomes 100 without being
// counted twice.
VoucherTotalsResult VoucherTotals(VoucherLines& lines) {
  VoucherTotalsResult result;
  for (const VoucherLine& line : lines) {
    if (line.amountColour == kAccountLineColour) continue;
    result.debit += line.debit;
    result.credit += line.credit;
  }
  VoucherLine* accountLine = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    VoucherLine& line = lines[i];
    if (line.kind == kAccountLine) {
      // Without detail lines the typed amount stays for the operator to see; the check names the line.
      accountLine = HasDetailLines(lines, i) ? &line : nullptr;
      if (!accountLine) continue;
      // Cleared before the details are added, so totalling the same lines again gives the same sum
      // instead of doubling it.
      line.debit = core::Money{};
      line.credit = core::Money{};
    } else if (accountLine && line.account.empty()) {
      // A row with its own account does not reach this point, nor does it end the group: detail
      // rows after it still add to the account line above.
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

namespace {

constexpr const char* kDebitColumnName = "借方金额";
constexpr const char* kCreditColumnName = "贷方金额";
constexpr const char* kDetailColumnName = "明细科目";

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string CheckVoucherLines(const VoucherLines& lines, const VoucherHeader& header) {
  const platform::TableDef& voucherTable = accounts::VoucherTableDef();
  const int narrationWidth = core::TextFieldWidth(voucherTable, "摘要");
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const auto& [refused, column] :
         {std::pair{&lines[i].refusedDebit, kDebitColumnName}, std::pair{&lines[i].refusedCredit, kCreditColumnName}})
      if (!refused->empty()) return RefusedCellMessage(static_cast<int>(i) + 1, column, *refused);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const VoucherLine& line = lines[i];
    const std::string row = "第" + std::to_string(i + 1) + "行";
    if (!line.IsLine() && (line.debit != core::Money{} || line.credit != core::Money{}))
      return row + "有金额但没有会计科目，请选择科目或删除该行";
    if (line.IsLine() && line.kind == kAccountLine && !HasDetailLines(lines, i))
      return row + "的" +
             accounts::DetailFitMessage(accounts::DetailFit::DetailWanted, line.account, "", kDetailColumnName);
    // Rows that are no line are not written, so the width of their narration does not matter.
    if (!line.IsLine()) continue;
    if (std::string why = core::WidthRefusal(row + "的摘要", line.narration, narrationWidth); !why.empty()) return why;
  }
  // Each label serves twice: it names the field in the message and is the column whose width is
  // looked up.
  const std::pair<const char*, const std::string*> signers[] = {{"会计主管", &header.Chief()},
                                                                {"出纳", &header.Cashier()},
                                                                {"审核", &header.Reviewer()},
                                                                {"制单", &header.Maker()}};
  for (const auto& [field, text] : signers)
    if (std::string why = core::WidthRefusal(field, *text, core::TextFieldWidth(voucherTable, field)); !why.empty())
      return why;
  return {};
}

std::string CheckLineDetails(const VoucherLines& lines, const accounts::PostingChart& chart) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const VoucherLine& line = lines[i];
    // A line over detail lines (an account line, or an allocation line painted as one) counts as
    // their sum: the details are judged on their own lines.
    if (!line.IsLine() || line.kind == kAccountLine || line.amountColour == kAccountLineColour) continue;
    const std::string& account = line.account.empty() ? line.bookedAccount : line.account;
    const accounts::DetailFit fit = chart.FitOfDetail(account, line.detailAccount, line.kind == kAllocationLine);
    if (fit != accounts::DetailFit::Fits)
      return "第" + std::to_string(i + 1) + "行的" +
             accounts::DetailFitMessage(fit, account, line.detailAccount, kDetailColumnName);
  }
  return {};
}

// Run it on lines already summed by VoucherTotals: two details may each fit while their sum in the
// account line does not. Lines without any entry also come out as all zero.
std::string CheckStoredAmounts(const VoucherLines& lines) {
  bool allZero = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const VoucherLine& line = lines[i];
    if (!line.IsLine()) continue;
    for (const auto& [amount, column] :
         {std::pair{line.debit, kDebitColumnName}, std::pair{line.credit, kCreditColumnName}}) {
      if (!core::FitsStoredAmount(amount))
        return "第" + std::to_string(i + 1) + "行" + column + core::BeyondLargestStoredAmount();
      allZero = allZero && amount == core::Money{};
    }
  }
  return allZero ? "金额为零，不能保存" : std::string();
}

int HeaderNumber(const std::string& text) {
  const double v = platform::ToNumber(text);
  // Tested before the cast, since converting a double outside the range of int is undefined in
  // C++. A NaN passes both comparisons, so it needs the finiteness test.
  if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0) return 0;
  return static_cast<int>(v);
}

constexpr int kMostAttachments = 9999;

core::Reading<VoucherHeader> VoucherHeader::Read(const VoucherHeaderBoxes& boxes, const std::string& signedInOperator,
                                                 int* refusedBox) {
  int ignored = 0;
  int& box = refusedBox ? *refusedBox : ignored;
  const auto refused = [&box](int named, std::string why) {
    box = named;
    return core::Reading<VoucherHeader>::Refused(std::move(why));
  };
  box = VoucherHeaderBoxes::kNoHeaderBox;
  if (boxes.year.empty() || boxes.month.empty())
    return refused(boxes.year.empty() ? VoucherHeaderBoxes::kYear : VoucherHeaderBoxes::kMonth, "请填写时间");
  // A date that is none would file the voucher under a month nobody typed.
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(boxes.year, boxes.month);
  // The period is refused as a whole; reading the year alone again shows which box to name. If the
  // year reads, the month is at fault.
  if (!period)
    return refused(core::ReadTypedYear(boxes.year) ? VoucherHeaderBoxes::kMonth : VoucherHeaderBoxes::kYear,
                   period.Refusal());
  int day = 0;
  if (!Blank(boxes.day)) {
    // The day is read against the year and month just accepted, so the period has to be settled
    // first.
    const std::optional<int> typed = core::ReadTypedDay(boxes.day, period->Year(), period->Month());
    if (!typed) return refused(VoucherHeaderBoxes::kDay, core::kWrongDayMessage);
    day = *typed;
  }
  const std::optional<int> number = core::ReadTypedWholeNumber(boxes.number, 1, std::numeric_limits<int>::max());
  if (!number) return refused(VoucherHeaderBoxes::kNumber, "请填写凭证号码");
  int attachments = 0;
  if (!Blank(boxes.attachments)) {
    const std::optional<int> typed = core::ReadTypedWholeNumber(boxes.attachments, 0, kMostAttachments);
    if (!typed)
      return refused(VoucherHeaderBoxes::kAttachments,
                     core::WholeNumberRefusal("附件张数", boxes.attachments, 0, kMostAttachments));
    attachments = *typed;
  }
  if (boxes.maker != signedInOperator) return refused(VoucherHeaderBoxes::kNoHeaderBox, "不能修改他人制作的凭证");
  return VoucherHeader(period->Year(), period->Month(), day, *number, attachments, boxes);
}

}  // namespace vouchers
