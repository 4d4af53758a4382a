#include "vouchers/voucher_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/typed_period.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace vouchers {

namespace {

constexpr double kTolerance = 1e-7;

bool Equal(double a, double b) { return std::fabs(a - b) <= kTolerance; }
bool Greater(double a, double b) { return a - b > kTolerance; }

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A number as an entry or a memo gives it (whole numbers; a fraction is cut).
int EntryNumber(const std::string& text) {
  const double value = platform::ToNumber(text);
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return 0;
  return static_cast<int>(value);
}

}  // namespace

SummaryKey KeyOf(const SummaryPosting& posting) { return {posting.year, posting.month, posting.number}; }

namespace {

constexpr int kLargestNumber = std::numeric_limits<int>::max();

}  // namespace

core::Reading<SummaryKey> ReadSummaryKey(const SummaryBoxes& boxes) {
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(boxes.year, boxes.month);
  if (!period) return core::Reading<SummaryKey>::Refused(period.Refusal());
  int number = 0;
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
  const auto refuse = [refusedBox](std::string why, int box) {
    if (refusedBox) *refusedBox = box;
    return core::Reading<SummaryRequest>::Refused(std::move(why));
  };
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
  if (*first > *last) return refuse("凭证号序列错误", 2);
  const core::Reading<SummaryKey> key = ReadSummaryKey(boxes);
  if (!key) return refuse(key.Refusal(), -1);
  return SummaryRequest(*key, *first, *last, boxes);
}

bool IsBlankPosting(const SummaryPosting& posting) { return posting.account.empty(); }

std::string SummaryMemo(const std::string& first, const std::string& last, const std::string& firstDay,
                        const std::string& lastDay, const std::array<std::string, 4>& signers) {
  std::string memo = first + "&" + last + "&" + firstDay + "&" + lastDay;
  for (const std::string& signer : signers) memo += "&" + signer;
  return memo;
}

namespace {

// The lines of a year and month whose number lies in [first, last] and that
// name a 总账科目, in table order.
std::vector<const SummaryLine*> LinesInRange(const SummaryLines& lines, double year, double month, double first,
                                             double last) {
  std::vector<const SummaryLine*> range;
  for (const SummaryLine& line : lines)
    if (Equal(line.year, year) && Equal(line.month, month) && !Greater(first, line.number) &&
        !Greater(line.number, last) && !line.account.empty())
      range.push_back(&line);
  return range;
}

// One posting per account, in the order the accounts first appear, with the
// direction of that first line; accounts whose totals are both zero get none.
// One pass over the lines (a month of a busy unit has tens of thousands).
std::vector<SummaryPosting> TotalPerAccount(const std::vector<const SummaryLine*>& range, const SummaryKey& key,
                                            int today, const std::string& memo) {
  std::vector<SummaryPosting> postings;
  std::unordered_map<std::string_view, std::size_t> byAccount;
  for (const SummaryLine* line : range) {
    const auto [at, added] = byAccount.try_emplace(line->account, postings.size());
    if (added)
      postings.push_back({key.year, key.month, today, key.number, memo, line->account, {}, {}, line->direction});
    SummaryPosting& posting = postings[at->second];
    posting.debit += line->debit;
    posting.credit += line->credit;
  }
  std::erase_if(postings,
                [](const SummaryPosting& p) { return p.debit == core::Money{} && p.credit == core::Money{}; });
  return postings;
}

// Debit and credit per account: what the ledgers read of a summary.
using AccountFigures = std::map<std::string, std::pair<core::Money, core::Money>>;

AccountFigures FiguresOf(const std::vector<SummaryPosting>& postings) {
  AccountFigures figures;
  for (const SummaryPosting& p : postings) {
    if (IsBlankPosting(p)) continue;
    auto& [debit, credit] = figures[p.account];
    debit += p.debit;
    credit += p.credit;
  }
  return figures;
}

}  // namespace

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
  const std::vector<const SummaryLine*> range =
      LinesInRange(lines, key.year, key.month, request.First(), request.Last());

  int top = 0;
  for (const SummaryLine* line : range) top = std::max(top, line->number);
  if (request.Last() > top) {
    result.message = "凭证尾号超出范围，请修改";
    result.refusedBox = 3;
    return result;
  }
  if (range.empty()) return result;

  int firstDay = range.front()->day, lastDay = range.front()->day;
  for (const SummaryLine* line : range) {
    firstDay = std::min(firstDay, line->day);
    lastDay = std::max(lastDay, line->day);
  }
  result.firstDay = platform::ToText(firstDay);
  result.lastDay = platform::ToText(lastDay) + " ";
  const std::string memo =
      SummaryMemo(request.FirstTyped(), request.LastTyped(), result.firstDay, result.lastDay, request.Signers());
  result.postings = TotalPerAccount(range, key, today, memo);
  return result;
}

bool SummaryStillAgrees(const std::vector<SummaryPosting>& stored, const SummaryLines& lines) {
  const auto first = std::find_if_not(stored.begin(), stored.end(), IsBlankPosting);
  if (first == stored.end()) return true;
  // The range as the memo keeps it; a vanished last number is no refusal here,
  // it is one of the changes to find.
  const SummaryBoxes boxes = BoxesOfSummary(*first);
  const std::vector<const SummaryLine*> range =
      LinesInRange(lines, first->year, first->month, platform::ToNumber(boxes.first), platform::ToNumber(boxes.last));
  return FiguresOf(TotalPerAccount(range, KeyOf(*first), first->day, first->memo)) == FiguresOf(stored);
}

std::vector<int> OutdatedSummaries(const std::vector<SummaryPosting>& postings, const SummaryLines& lines) {
  // The postings parted by summary number, in table order.
  std::vector<std::vector<SummaryPosting>> summaries;
  for (const SummaryPosting& p : postings) {
    if (IsBlankPosting(p)) continue;
    const auto at = std::find_if(summaries.begin(), summaries.end(),
                                 [&](const std::vector<SummaryPosting>& s) { return s.front().number == p.number; });
    if (at == summaries.end())
      summaries.push_back({p});
    else
      at->push_back(p);
  }
  std::vector<int> numbers;
  for (const std::vector<SummaryPosting>& summary : summaries)
    if (!SummaryStillAgrees(summary, lines)) numbers.push_back(summary.front().number);
  return numbers;
}

bool SummaryHoldsVoucher(const SummaryPosting& posting, int year, int month, int number) {
  if (IsBlankPosting(posting) || posting.year != year || posting.month != month) return false;
  const SummaryBoxes boxes = BoxesOfSummary(posting);
  return !Greater(platform::ToNumber(boxes.first), number) && !Greater(number, platform::ToNumber(boxes.last));
}

std::string SummaryListEntry(std::string_view numberText, std::string_view memo) {
  std::vector<std::string> parts = platform::SplitText(memo, "&");
  parts.resize(std::max<std::size_t>(parts.size(), 4));
  std::string entry = "汇";
  entry.append(numberText).append("号  ");
  entry.append(parts[0]).append("-").append(parts[1]).append("号  ");
  entry.append(parts[2]).append("-").append(parts[3]).append("日");
  return entry;
}

int SummaryNumberOfEntry(std::string_view entry) {
  const std::string_view head = entry.substr(0, entry.find("  "));  // "汇<n>号"
  constexpr std::string_view kPrefix = "汇", kSuffix = "号";
  if (head.size() < kPrefix.size() + kSuffix.size() || !head.starts_with(kPrefix) || !head.ends_with(kSuffix)) return 0;
  return EntryNumber(std::string(head.substr(kPrefix.size(), head.size() - kPrefix.size() - kSuffix.size())));
}

std::vector<std::string> SummaryListEntries(const std::vector<SummaryPosting>& postings,
                                            const std::vector<int>& outdated) {
  std::vector<std::string> entries;
  std::vector<int> seen;
  for (const SummaryPosting& posting : postings) {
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

std::string SummaryCountText(const std::string& year, const std::string& month, int lastNumber) {
  return year + "年" + month + "月共有凭证" + platform::ToText(lastNumber) + "张";
}

}  // namespace vouchers
