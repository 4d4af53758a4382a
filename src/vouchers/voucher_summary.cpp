/*
 * Totals a range of vouchers per account and translates summaries to and from the texts a window
 * shows. Typed boxes pass through SummaryRequest::Read, and SummariseVouchers then selects the
 * lines, finds their days, builds the memo and has the ledgers total them. The memo links the two
 * directions: SummaryMemo writes eight parts joined by "&", and SummaryListEntry and
 * BoxesOfSummary pick them out by position, so a change of order must be made in all three. The
 * functions keep no state.
 */
#include "vouchers/voucher_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "core/typed_period.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace vouchers {

namespace {

// Only spaces count as blank, so a tab does not; an empty text does.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A number as an entry or a memo gives it (whole numbers; a fraction is cut).
int EntryNumber(const std::string& text) {
  const double value = platform::ToNumber(text);
  // Converting a double outside the range of int is undefined, so such values, infinities and NaN
  // become 0 first. The bound of 1e9 lies within a 32-bit int.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return 0;
  return static_cast<int>(value);
}

constexpr int kLargestNumber = std::numeric_limits<int>::max();

}  // namespace

core::Reading<SummaryKey> ReadSummaryKey(const SummaryBoxes& boxes) {
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(boxes.year, boxes.month);
  if (!period) return core::Reading<SummaryKey>::Refused(period.Refusal());
  int number = 0;
  // A blank box leaves the number at 0, the same key that a typed "0" gives.
  if (!Blank(boxes.summaryNumber)) {
    const std::optional<int> typed = core::ReadTypedWholeNumber(boxes.summaryNumber, 0, kLargestNumber);
    if (!typed)
      return core::Reading<SummaryKey>::Refused(
          core::WholeNumberRefusal("汇总号", boxes.summaryNumber, 0, kLargestNumber));
    number = *typed;
  }
  return SummaryKey{period->Year(), period->Month(), number};
}

core::Reading<SummaryRequest> SummaryRequest::Read(const SummaryBoxes& boxes, int* refusedBox) {
  // The box is written only on a refusal; on success the caller's value stays as it was.
  const auto refuse = [refusedBox](std::string why, int box) {
    if (refusedBox) *refusedBox = box;
    return core::Reading<SummaryRequest>::Refused(std::move(why));
  };
  // The order is the numbering of refusedBox, so the loop index can be reported as the box: a
  // blank first number gives 2.
  const std::string* const typed[] = {&boxes.year, &boxes.month, &boxes.first, &boxes.last};
  for (int box = 0; box < 4; ++box)
    if (Blank(*typed[box])) return refuse("年月起始号码不能空", box);
  // A period or a number that is none would summarise no vouchers as if there were none.
  if (const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(boxes.year, boxes.month); !period)
    return refuse(period.Refusal(), core::ReadTypedYear(boxes.year) ? 1 : 0);
  const std::optional<int> first = core::ReadTypedWholeNumber(boxes.first, 1, kLargestNumber);
  if (!first) return refuse("凭证号序列错误", 2);
  const std::optional<int> last = core::ReadTypedWholeNumber(boxes.last, 1, kLargestNumber);
  if (!last) return refuse("凭证号序列错误", 3);
  // A reversed range is blamed on the first number: 12 to 5 reports box 2, while 5 to 5 is
  // accepted.
  if (*first > *last) return refuse("凭证号序列错误", 2);
  const core::Reading<SummaryKey> key = ReadSummaryKey(boxes);
  // The period was accepted above, so what can still fail here is the summary number, reported as
  // -1.
  if (!key) return refuse(key.Refusal(), -1);
  return SummaryRequest(*key, *first, *last, boxes);
}

std::string SummaryMemo(const std::string& first, const std::string& last, const std::string& firstDay,
                        const std::string& lastDay, const std::array<std::string, 4>& signers) {
  // An empty signer still gets its "&", which keeps later parts in place. For example "1", "12",
  // "3", "28 " and signers A, B, C, D give "1&12&3&28 &A&B&C&D".
  std::string memo = first + "&" + last + "&" + firstDay + "&" + lastDay;
  for (const std::string& signer : signers) memo += "&" + signer;
  return memo;
}

SummaryResult SummariseVouchers(const SummaryBoxes& boxes, const SummaryLines& lines, int today) {
  SummaryResult refused;
  const core::Reading<SummaryRequest> request = SummaryRequest::Read(boxes, &refused.refusedBox);
  if (!request) {
    refused.message = request.Refusal();
    return refused;
  }
  return SummariseVouchers(*request, lines, today);
}

SummaryResult SummariseVouchers(const SummaryRequest& request, const SummaryLines& lines, int today) {
  SummaryResult result;
  const SummaryKey& key = request.Key();
  // These are pointers into the caller's lines, which must stay unchanged while the range is in
  // use.
  const std::vector<const SummaryLine*> range =
      ledgers::LinesInRange(lines, key.year, key.month, request.First(), request.Last());

  // With 12 as the highest number found, a last number of 15 is refused and 12 passes. An empty
  // range leaves 0, which is below any last number a request can hold.
  int top = 0;
  for (const SummaryLine* line : range) top = std::max(top, line->number);
  if (request.Last() > top) {
    result.message = "凭证尾号超出范围，请修改";
    result.refusedBox = 3;
    return result;
  }
  if (range.empty()) return result;

  // Days need not rise with the voucher numbers, so every line is compared: number 1 on day 5 and
  // number 2 on day 3 give 3 and 5.
  int firstDay = range.front()->day, lastDay = range.front()->day;
  for (const SummaryLine* line : range) {
    firstDay = std::min(firstDay, line->day);
    lastDay = std::max(lastDay, line->day);
  }
  result.firstDay = platform::ToText(firstDay);
  result.lastDay = platform::ToText(lastDay) + " ";
  const std::string memo =
      SummaryMemo(request.FirstTyped(), request.LastTyped(), result.firstDay, result.lastDay, request.Signers());
  result.postings = ledgers::TotalPerAccount(range, key, today, memo);
  return result;
}

std::string SummaryListEntry(std::string_view numberText, std::string_view memo) {
  std::vector<std::string> parts = platform::SplitText(memo, "&");
  // Only ever grows the list, so the four indexes below exist even for a short memo: number 3 with
  // "1&12" gives "汇3号  1-12号  -日".
  parts.resize(std::max<std::size_t>(parts.size(), 4));
  std::string entry = "汇";
  entry.append(numberText).append("号  ");
  entry.append(parts[0]).append("-").append(parts[1]).append("号  ");
  entry.append(parts[2]).append("-").append(parts[3]).append("日");
  return entry;
}

int SummaryNumberOfEntry(std::string_view entry) {
  // The double blank written by SummaryListEntry ends the number's part, so a later outdated mark
  // does no harm. Without one, the whole entry is examined.
  const std::string_view head = entry.substr(0, entry.find("  "));  // "汇<n>号"
  constexpr std::string_view kPrefix = "汇", kSuffix = "号";
  // The sizes are bytes, not characters. Testing the length first keeps the subtraction below from
  // wrapping round.
  if (head.size() < kPrefix.size() + kSuffix.size() || !head.starts_with(kPrefix) || !head.ends_with(kSuffix)) return 0;
  return EntryNumber(std::string(head.substr(kPrefix.size(), head.size() - kPrefix.size() - kSuffix.size())));
}

std::vector<std::string> SummaryListEntries(const std::vector<SummaryPosting>& postings,
                                            const std::vector<int>& outdated) {
  std::vector<std::string> entries;
  std::vector<int> seen;
  for (const SummaryPosting& posting : postings) {
    // Earlier numbers are searched in full, so postings of one summary need not stand together;
    // its first posting supplies the memo.
    if (posting.number == 0 || std::find(seen.begin(), seen.end(), posting.number) != seen.end()) continue;
    seen.push_back(posting.number);
    std::string entry = SummaryListEntry(platform::ToText(posting.number), posting.memo);
    if (std::find(outdated.begin(), outdated.end(), posting.number) != outdated.end()) entry += kOutdatedEntryMark;
    entries.push_back(std::move(entry));
  }
  return entries;
}

SummaryBoxes BoxesOfSummary(const SummaryPosting& first) {
  std::vector<std::string> parts = platform::SplitText(first.memo, "&");
  parts.resize(std::max<std::size_t>(parts.size(), 8));
  SummaryBoxes boxes;
  boxes.year = platform::ToText(first.year);
  boxes.month = platform::ToText(first.month);
  boxes.first = std::string(parts[0]);
  boxes.last = std::string(parts[1]);
  boxes.summaryNumber = platform::ToText(first.number);
  // Signers start at index 4. Indexes 2 and 3 hold the days, for which there is no box.
  for (std::size_t i = 0; i < boxes.signers.size(); ++i) boxes.signers[i] = std::string(parts[4 + i]);
  return boxes;
}

int EntryAfterDelete(int deleted, int left) {
  if (left == 2) return kNoSummaryLeft;
  // Past the end of the list: the entry before.
  return deleted > left - 1 ? deleted - 1 : deleted;
}

std::string OutdatedSummaryNotice(int number) {
  return "汇" + platform::ToText(number) + "号汇总后其中的凭证已有更改，本汇总与凭证不符，请重新汇总后修改";
}

std::string SummariseAgainNotice(const std::vector<SummaryKey>& outdated) {
  if (outdated.empty()) return {};
  // Year and month must both match the first key, so May of two different years still gets its
  // dates written out.
  const bool oneMonth = std::all_of(outdated.begin(), outdated.end(), [&](const SummaryKey& k) {
    return k.year == outdated.front().year && k.month == outdated.front().month;
  });
  std::string names;
  for (const SummaryKey& k : outdated) {
    if (!names.empty()) names += "、";
    if (!oneMonth) names += platform::ToText(k.year) + "年" + platform::ToText(k.month) + "月";
    names += "汇" + platform::ToText(k.number) + "号";
  }
  return "该凭证已在" + names + "中汇总，请重新汇总";
}

// The last number stands as the count, which fits numbers running from 1 without gaps.
std::string SummaryCountText(const std::string& year, const std::string& month, int lastNumber) {
  return year + "年" + month + "月共有凭证" + platform::ToText(lastNumber) + "张";
}

}  // namespace vouchers
