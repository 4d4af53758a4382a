#pragma once
// The checks a voucher passes before it is written: totals and balance, and
// the header (date, number, maker).
#include <string>

#include "accounts/posting_accounts.h"
#include "core/money.h"
#include "core/typed_reading.h"
#include "vouchers/voucher_line.h"

namespace vouchers {

struct VoucherTotalsResult {
  core::Money debit;
  core::Money credit;
  bool balanced = true;
  std::string message;    // "借贷相差<difference>,已复制到剪贴板" when not balanced
  std::string clipboard;  // the difference as text when not balanced
};

// Sums the lines whose amount cells do not carry the account-line colour and
// recomputes every account line ("真") that has detail lines as the sum of the
// detail lines (empty 总账科目) that follow it up to the next account line; an
// account line without any keeps its amounts. Balanced only when the two
// totals are exactly equal.
VoucherTotalsResult VoucherTotals(VoucherLines& lines);

// Whether the account line `index` has a detail line (no 总账科目 but a
// 明细科目 or the 方向 a picked detail takes) before the next account line.
bool HasDetailLines(const VoucherLines& lines, std::size_t index);

// The header boxes of the voucher window as the operator filled them.
struct VoucherHeaderBoxes {
  // The boxes a refusal names, in the window's order; kNoHeaderBox: none of them.
  enum Box { kYear, kMonth, kDay, kNumber, kAttachments, kNoHeaderBox = -1 };

  std::string year;
  std::string month;
  std::string day;
  std::string number;
  std::string attachments;
  std::string chief;
  std::string cashier;
  std::string reviewer;
  std::string maker;
};

// A voucher's header as it is written: made only by Read, so a voucher is
// never filed under a date or a number that was text ("abc") or none.
class VoucherHeader {
 public:
  // The boxes read, or why not, in this order: "请填写时间" (year or month
  // empty), the year's, the month's and the day's message (core/typed_period.h;
  // a blank day is no day), "请填写凭证号码" (no whole number from 1), the
  // attachments' (a whole number 0..9999, blank is 0), "不能修改他人制作的凭证"
  // (the maker shown is not the signed-in operator). `refusedBox`, when given, is set to the
  // box a refusal is about (kNoHeaderBox when read).
  static core::Reading<VoucherHeader> Read(const VoucherHeaderBoxes& boxes, const std::string& signedInOperator,
                                           int* refusedBox = nullptr);

  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }  // 0: no day typed
  int Number() const { return number_; }
  int Attachments() const { return attachments_; }
  const std::string& Chief() const { return chief_; }
  const std::string& Cashier() const { return cashier_; }
  const std::string& Reviewer() const { return reviewer_; }
  const std::string& Maker() const { return maker_; }

 private:
  VoucherHeader(int year, int month, int day, int number, int attachments, const VoucherHeaderBoxes& boxes)
      : year_(year),
        month_(month),
        day_(day),
        number_(number),
        attachments_(attachments),
        chief_(boxes.chief),
        cashier_(boxes.cashier),
        reviewer_(boxes.reviewer),
        maker_(boxes.maker) {}

  int year_, month_, day_, number_, attachments_;
  std::string chief_, cashier_, reviewer_, maker_;
};

// Empty when every line can be written as the grid shows it, otherwise why
// not, naming the line: an amount cell holding a text that is no amount
// (named with its column), a line with an amount but no account (it has no 方向,
// so the write would drop it and the stored voucher would not balance), an
// account line ("真") whose account has detail accounts but none chosen (its
// amount would count nowhere), or a 摘要 or signer longer than its field.
std::string CheckVoucherLines(const VoucherLines& lines, const VoucherHeader& header);

// Empty when every line's 明细科目 fits its account by the unit's chart
// (accounts::PostingChart::FitOfDetail), otherwise why not, naming the line: a
// detail line is judged against the account it books to, an allocation line
// as apportioned (whether it was is CheckApportioningPrepared's), and an
// account line by its detail lines.
std::string CheckLineDetails(const VoucherLines& lines, const accounts::PostingChart& chart);

// Empty when the lines' amounts, account lines summed (VoucherTotals), can be
// stored: each within what a table keeps exactly (core::FitsStoredAmount), and
// not every one of them 0 ("金额为零，不能保存": a voucher of zeros is no entry).
std::string CheckStoredAmounts(const VoucherLines& lines);

// The whole number a header box holds (its number value, truncated); 0 when
// it holds no number or one out of range.
int HeaderNumber(const std::string& text);

}  // namespace vouchers
