#pragma once
// Whether the stored voucher summaries are the books: the summaries of a month
// computed again from its voucher lines and compared, and the vouchers no
// summary holds. The summary window marks its entries by this judgement, and
// every ledger and statement read from the summaries names the months it
// finds; no window judges on its own. Plain functions.
#include <string>
#include <vector>

#include "core/money.h"

namespace ledgers {

// What a summary reads of a stored voucher line (ReadMonthLines gives them):
// a year of lines is read month by month, so a line carries nothing else.
struct SummaryLine {
  int year = 0;
  int month = 0;
  int day = 0;
  int number = 0;
  std::string account;    // 总账科目; empty on a detail line
  std::string direction;  // 方向
  core::Money debit;
  core::Money credit;
  friend bool operator==(const SummaryLine&, const SummaryLine&) = default;
};
using SummaryLines = std::vector<SummaryLine>;

// One posting of a summary: a record of "zzk.edb".
struct SummaryPosting {
  int year = 0;
  int month = 0;
  int day = 0;          // day of the month the summary was computed on
  int number = 0;       // 汇总号
  std::string memo;     // 摘要: first&last number&first day&last day&four signers
  std::string account;  // 总账科目
  core::Money debit;
  core::Money credit;
  std::string direction;  // 方向 of the account's first line in the range
  friend bool operator==(const SummaryPosting&, const SummaryPosting&) = default;
};

// A summary's identity: its year, month and summary number (汇总号).
struct SummaryKey {
  int year = 0;
  int month = 0;
  int number = 0;
  friend bool operator==(const SummaryKey&, const SummaryKey&) = default;
};
SummaryKey KeyOf(const SummaryPosting& posting);

// A row that belongs to no summary (the blank rows that pad a printout).
bool IsBlankPosting(const SummaryPosting& posting);

// The lines of a year and month whose number lies in [first, last] and that
// name a 总账科目, in table order.
std::vector<const SummaryLine*> LinesInRange(const SummaryLines& lines, double year, double month, double first,
                                             double last);

// One posting per account of `range`, in the order the accounts first
// appear, with the direction of that first line, under `key`, `day` and
// `memo`; accounts whose debit and credit totals are both zero get none.
std::vector<SummaryPosting> TotalPerAccount(const std::vector<const SummaryLine*>& range, const SummaryKey& key,
                                            int day, const std::string& memo);

// Whether the vouchers still give a stored summary's figures: the summary of
// `stored` (its postings, blank rows aside) computed again from `lines` over
// the year, month and number range its memo keeps, and every account's debit
// and credit compared exactly. False once a voucher of the range was changed,
// deleted or added with other amounts; true for no postings at all.
bool SummaryStillAgrees(const std::vector<SummaryPosting>& stored, const SummaryLines& lines);

// The numbers of the summaries among a month's stored `postings` (blank rows
// aside) that `lines` of that month no longer give (SummaryStillAgrees), in
// table order.
std::vector<int> OutdatedSummaries(const std::vector<SummaryPosting>& postings, const SummaryLines& lines);

// Whether the summary of `posting` covers voucher `number` of that year and
// month: its memo's range holds it.
bool SummaryHoldsVoucher(const SummaryPosting& posting, int year, int month, int number);

// The numbers of the vouchers among a month's `lines` that no summary of its
// stored `postings` holds (SummaryHoldsVoucher), ascending, each once.
std::vector<int> UnsummarisedVouchers(const std::vector<SummaryPosting>& postings, const SummaryLines& lines);

// A month's stored postings, in table order, and how they stand against the
// month's vouchers.
struct MonthSummaries {
  int year = 0;
  int month = 0;
  std::vector<SummaryPosting> postings;
  std::vector<int> outdated;      // summaries the vouchers no longer give (OutdatedSummaries)
  std::vector<int> unsummarised;  // vouchers no summary holds (UnsummarisedVouchers)
  // Whether what the summaries give of the month is what its vouchers give.
  bool AreTheBooks() const { return outdated.empty() && unsummarised.empty(); }
};

// The judgement of one month: `postings` and `lines` are that month's.
MonthSummaries JudgeMonth(int year, int month, std::vector<SummaryPosting> postings, const SummaryLines& lines);

// The months of `months` whose summaries are not the books, each named with
// what is wrong, in order: "2024年5月汇1号、汇3号与凭证不符",
// "2024年6月有凭证未汇总（12号、15-17号）", joined by "；". Empty when
// every month's summaries are the books.
std::string MonthsNotSummarisedAsBooked(const std::vector<MonthSummaries>& months);

}  // namespace ledgers
