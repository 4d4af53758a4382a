#pragma once
// Voucher summaries: the voucher lines of a number range of one month totalled
// per general account into postings, the summary's 摘要 and the texts of the
// summary window (its list entries and its month line). Plain functions.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "core/typed_reading.h"
#include "ledgers/summary_judgement.h"

namespace vouchers {

// The types and the judgement of the summaries are the ledgers' (they read
// the summaries too); the summary window speaks of them by these names.
using ledgers::IsBlankPosting;
using ledgers::KeyOf;
using ledgers::OutdatedSummaries;
using ledgers::SummaryHoldsVoucher;
using ledgers::SummaryKey;
using ledgers::SummaryLine;
using ledgers::SummaryLines;
using ledgers::SummaryPosting;
using ledgers::SummaryStillAgrees;

// The boxes of the summary window as typed.
struct SummaryBoxes {
  std::string year, month;             // 年度, 月份
  std::string first, last;             // 从第 .. 号 到第 .. 号
  std::string summaryNumber;           // 汇总号
  std::array<std::string, 4> signers;  // 会计主管, 出纳, 审核, 制单
};

// The summary the boxes name, or why they name none: the period's message
// (core::ReadPeriodBoxes), or "汇总号..." for a number box that holds no whole
// number. A blank number box is summary 0, which nothing stores.
core::Reading<SummaryKey> ReadSummaryKey(const SummaryBoxes& boxes);

// What 汇总 summarises, read from the boxes once: made only by Read, so the
// summary is never computed from a box that holds no number.
class SummaryRequest {
 public:
  // The request the boxes give, or why not, in this order: "年月起始号码不能空"
  // (a year, month, first or last box blank), the period's message, "凭证号序列错误"
  // (a first or last number that is no whole number from 1, or a first after
  // the last), the summary number's (ReadSummaryKey). A refusal names the box
  // to mend in `refusedBox` when given (0 year, 1 month, 2 first, 3 last
  // number; -1 the summary number box).
  static core::Reading<SummaryRequest> Read(const SummaryBoxes& boxes, int* refusedBox = nullptr);

  const SummaryKey& Key() const { return key_; }
  int First() const { return first_; }
  int Last() const { return last_; }
  // The memo keeps the range as the operator typed it ("01" stays "01").
  const std::string& FirstTyped() const { return firstTyped_; }
  const std::string& LastTyped() const { return lastTyped_; }
  const std::array<std::string, 4>& Signers() const { return signers_; }

 private:
  SummaryRequest(SummaryKey key, int first, int last, const SummaryBoxes& boxes)
      : key_(key),
        first_(first),
        last_(last),
        firstTyped_(boxes.first),
        lastTyped_(boxes.last),
        signers_(boxes.signers) {}

  SummaryKey key_;
  int first_;
  int last_;
  std::string firstTyped_, lastTyped_;
  std::array<std::string, 4> signers_;
};

struct SummaryResult {
  std::string message;                   // the refusal; empty when summarised or nothing to do
  int refusedBox = -1;                   // the box it names: 0 year, 1 month, 2 first, 3 last number
  std::vector<SummaryPosting> postings;  // in the order of each account's first line
  std::string firstDay, lastDay;         // lowest day; highest day followed by a blank
};

// Eight parts joined by "&": first and last number as typed, first day, last
// day (with its trailing blank), the four signers.
std::string SummaryMemo(const std::string& first, const std::string& last, const std::string& firstDay,
                        const std::string& lastDay, const std::array<std::string, 4>& signers);

// Totals the lines of the request's year, month and number range per general
// account; lines without a 总账科目 never count, accounts whose debit and
// credit totals are both zero get no posting. `today` is the day of the month
// the postings carry. "凭证尾号超出范围，请修改" when the last number is above
// the highest of the range.
SummaryResult SummariseVouchers(const SummaryRequest& request, const SummaryLines& lines, int today);

// The boxes read (SummaryRequest::Read) and summarised; a refusal of the boxes
// is the result's message.
SummaryResult SummariseVouchers(const SummaryBoxes& boxes, const SummaryLines& lines, int today);

// "汇3号  1-12号  3-28 日" from a number text and the memo's first four parts
// (missing parts empty).
std::string SummaryListEntry(std::string_view numberText, std::string_view memo);

// The summary number a list entry names ("汇3号  ..." gives 3); 0 when the
// entry is no summary.
int SummaryNumberOfEntry(std::string_view entry);

// The list entries of a month's stored postings: one per summary number, from
// its first posting, in table order; number 0 gets none. The entry of a
// summary among `outdated` ends in kOutdatedEntryMark.
inline constexpr const char* kOutdatedEntryMark = "  与凭证不符";
std::vector<std::string> SummaryListEntries(const std::vector<SummaryPosting>& postings,
                                            const std::vector<int>& outdated = {});

// The boxes a stored summary fills from its first posting: year, month and
// number, the memo's first and last voucher number (parts 1 and 2) and the
// four signers (parts 5 to 8); missing parts are empty.
SummaryBoxes BoxesOfSummary(const SummaryPosting& first);

// The summary list after entry `deleted` (-1: none chosen) was removed and
// `left` entries remain, the first two of them the hint and the blank line:
// kNoSummaryLeft when only those two remain, else the entry now at the
// deleted place, or the one before it when the last was deleted (-1 chooses
// nothing).
inline constexpr int kNoSummaryLeft = -2;
int EntryAfterDelete(int deleted, int left);

// What the summary window says above stored summary `number` whose vouchers
// no longer give its figures.
std::string OutdatedSummaryNotice(int number);

// What a correction of stored vouchers says after its own message when it
// left the summaries `outdated` no longer given by their vouchers:
// "该凭证已在汇3号中汇总，请重新汇总" (several: "汇1号、汇3号"; of several
// months each with its month: "2024年5月汇1号、2024年6月汇1号"); empty for none.
std::string SummariseAgainNotice(const std::vector<SummaryKey>& outdated);

// "2024年5月共有凭证12张".
std::string SummaryCountText(const std::string& year, const std::string& month, int lastNumber);

}  // namespace vouchers
