/*
 * Checks stored voucher summaries against the voucher lines they were made from. JudgeMonth runs
 * two checks over one month: OutdatedSummaries totals each summary's range again and compares the
 * figures, and UnsummarisedVouchers looks for voucher numbers outside every summary's range. Both
 * take the range from the memo of a summary's first posting that is not blank, so that memo
 * decides what a summary covers. MonthsNotSummarisedAsBooked then puts the findings of several
 * months into one text.
 */
#include "ledgers/summary_judgement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace ledgers {

namespace {

// Used for years, months and voucher numbers, which are compared as doubles because a memo's range
// is parsed from text. Amounts are compared as core::Money, without a tolerance.
constexpr double kTolerance = 1e-7;

bool Equal(double a, double b) { return std::fabs(a - b) <= kTolerance; }
bool Greater(double a, double b) { return a - b > kTolerance; }

// The first and last voucher number a summary's memo keeps (its parts 1 and
// 2), as numbers; a missing part reads as 0.
std::pair<double, double> MemoRange(const SummaryPosting& posting) {
  std::vector<std::string> parts = platform::SplitText(posting.memo, "&");
  // Padded to two parts so that both reads below stay in bounds; "3&17&1&10" gives 3 and 17.
  parts.resize(std::max<std::size_t>(parts.size(), 2));
  return {platform::ToNumber(parts[0]), platform::ToNumber(parts[1])};
}

// Debit and credit per account: what the ledgers read of a summary.
using AccountFigures = std::map<std::string, std::pair<core::Money, core::Money>>;

AccountFigures FiguresOf(const std::vector<SummaryPosting>& postings) {
  AccountFigures figures;
  for (const SummaryPosting& p : postings) {
    if (IsBlankPosting(p)) continue;
    // A new account starts at zero, and repeated rows of one account add up, so neither the order
    // of the postings nor a split account affects the comparison.
    auto& [debit, credit] = figures[p.account];
    debit += p.debit;
    credit += p.credit;
  }
  return figures;
}

// "12号、15-17号": ascending numbers with their runs joined.
std::string NumberRuns(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    // For 12, 15, 16, 17 the first run ends where it starts and gives "12号"; the second runs from
    // 15 to 17 and gives "15-17号". The input must be ascending without duplicates, since a
    // repeated number would break a run.
    std::size_t end = i;
    while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
    if (!text.empty()) text += "、";
    text += platform::ToText(numbers[i]);
    if (end > i) text += "-" + platform::ToText(numbers[end]);
    text += "号";
    i = end + 1;
  }
  return text;
}

}  // namespace

SummaryKey KeyOf(const SummaryPosting& posting) { return {posting.year, posting.month, posting.number}; }

bool IsBlankPosting(const SummaryPosting& posting) { return posting.account.empty(); }

// Both ends belong to the range, and a first number above the last gives no lines. The result
// points into `lines`, which must outlive it.
std::vector<const SummaryLine*> LinesInRange(const SummaryLines& lines, double year, double month, double first,
                                             double last) {
  std::vector<const SummaryLine*> range;
  for (const SummaryLine& line : lines)
    if (Equal(line.year, year) && Equal(line.month, month) && !Greater(first, line.number) &&
        !Greater(line.number, last) && !line.account.empty())
      range.push_back(&line);
  return range;
}

std::vector<SummaryPosting> TotalPerAccount(const std::vector<const SummaryLine*>& range, const SummaryKey& key,
                                            int day, const std::string& memo) {
  // One pass over the lines: a month of a busy unit has tens of thousands.
  std::vector<SummaryPosting> postings;
  // The keys view the account text of the lines, not of the postings, whose strings may move when
  // the vector grows.
  std::unordered_map<std::string_view, std::size_t> byAccount;
  for (const SummaryLine* line : range) {
    // The size is the index a new posting is about to get: accounts A, B, A give 0, 1 and then 0
    // again, as an account already there keeps its index.
    const auto [at, added] = byAccount.try_emplace(line->account, postings.size());
    if (added) postings.push_back({key.year, key.month, day, key.number, memo, line->account, {}, {}, line->direction});
    // Taken after the push, which may move the postings and leave an earlier reference dangling.
    SummaryPosting& posting = postings[at->second];
    posting.debit += line->debit;
    posting.credit += line->credit;
  }
  // Left until the totals are complete, because an account can pass through zero on the way and
  // removing one would shift the stored indexes. Debit 50 with credit 50 stays; debits of 50 and
  // -50 alone go.
  std::erase_if(postings,
                [](const SummaryPosting& p) { return p.debit == core::Money{} && p.credit == core::Money{}; });
  return postings;
}

bool SummaryStillAgrees(const std::vector<SummaryPosting>& stored, const SummaryLines& lines) {
  const auto first = std::find_if_not(stored.begin(), stored.end(), IsBlankPosting);
  if (first == stored.end()) return true;
  // The range as the memo keeps it; a vanished last number is no refusal here,
  // it is one of the changes to find.
  const auto [from, to] = MemoRange(*first);
  const std::vector<const SummaryLine*> range = LinesInRange(lines, first->year, first->month, from, to);
  // Only accounts, debits and credits take part; day, memo and direction do not affect the answer.
  // If no voucher of the range is left, the new figures are empty and the summary disagrees.
  return FiguresOf(TotalPerAccount(range, KeyOf(*first), first->day, first->memo)) == FiguresOf(stored);
}

std::vector<int> OutdatedSummaries(const std::vector<SummaryPosting>& postings, const SummaryLines& lines) {
  // The postings parted by summary number, in table order.
  std::vector<std::vector<SummaryPosting>> summaries;
  for (const SummaryPosting& p : postings) {
    if (IsBlankPosting(p)) continue;
    // Grouped by number alone, so the postings must all come from one year and month. A group is
    // created with its first posting, so front() is there to read.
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
  // Only the range counts: a memo of 3 to 17 holds voucher 9 whether or not any line of it was
  // totalled.
  const auto [from, to] = MemoRange(posting);
  return !Greater(from, number) && !Greater(number, to);
}

std::vector<int> UnsummarisedVouchers(const std::vector<SummaryPosting>& postings, const SummaryLines& lines) {
  std::vector<int> numbers;
  for (const SummaryLine& line : lines) numbers.push_back(line.number);
  // std::unique removes only neighbouring repeats, so the sort has to come first: 7, 5, 7 becomes
  // 5, 7.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // A month holds few summaries: each voucher is asked of each of their first postings.
  std::vector<const SummaryPosting*> firsts;
  // Keeps one posting per summary, the first in table order, as a pointer into `postings`.
  for (const SummaryPosting& p : postings)
    if (!IsBlankPosting(p) &&
        std::none_of(firsts.begin(), firsts.end(), [&](const SummaryPosting* f) { return KeyOf(*f) == KeyOf(p); }))
      firsts.push_back(&p);
  std::erase_if(numbers, [&](int number) {
    // Each summary is asked with its own year and month, so only the number decides; the lines
    // must be of that same month.
    return std::any_of(firsts.begin(), firsts.end(),
                       [&](const SummaryPosting* f) { return SummaryHoldsVoucher(*f, f->year, f->month, number); });
  });
  return numbers;
}

MonthSummaries JudgeMonth(int year, int month, std::vector<SummaryPosting> postings, const SummaryLines& lines) {
  // The postings are moved in first, so the checks below have to read judged.postings and not the
  // emptied parameter.
  MonthSummaries judged{year, month, std::move(postings), {}, {}};
  judged.outdated = OutdatedSummaries(judged.postings, lines);
  judged.unsummarised = UnsummarisedVouchers(judged.postings, lines);
  return judged;
}

std::string MonthsNotSummarisedAsBooked(const std::vector<MonthSummaries>& months) {
  std::string text;
  for (const MonthSummaries& m : months) {
    if (m.AreTheBooks()) continue;
    if (!text.empty()) text += "；";
    const std::string month = platform::ToText(m.year) + "年" + platform::ToText(m.month) + "月";
    text += month;
    if (!m.outdated.empty()) {
      for (std::size_t i = 0; i < m.outdated.size(); ++i)
        text += (i == 0 ? "汇" : "、汇") + platform::ToText(m.outdated[i]) + "号";
      text += "与凭证不符";
    }
    // The comma appears only when outdated summaries were named before it, as in
    // "汇1号、汇3号与凭证不符，有凭证未汇总（12号、15-17号）".
    if (!m.unsummarised.empty())
      text += (m.outdated.empty() ? "" : "，") + std::string("有凭证未汇总（") + NumberRuns(m.unsummarised) + "）";
  }
  return text;
}

}  // namespace ledgers
