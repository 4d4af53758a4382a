#pragma once
// Reading the voucher lines and the stored summaries of a month for the
// summaries' judgement (summary_judgement.h): what the summary window marks,
// what a correction of vouchers says and what the ledgers and statements read
// from the summaries say beside their figures all come from here.
#include <string>
#include <vector>

#include "core/typed_reading.h"
#include "core/unit_books.h"
#include "ledgers/summary_judgement.h"
#include "platform/table/record.h"

namespace ledgers {

// The unmarked lines of "pz.edb" of a year and month, opening lines aside
// (core/opening_line.h: no summary holds them), in table order, with the
// fields a summary reads (SummaryLineReader); refused naming the file when the
// table cannot be opened or read whole, lacks one of those fields or holds an
// amount that is no valid money.
core::Reading<SummaryLines> ReadMonthLines(const core::UnitBooks& place, int year, int month);

// A record of "zzk.edb" as a posting.
SummaryPosting PostingFromRecord(const platform::Record& r);

// The stored postings of a year and month, in table order; none when
// "zzk.edb" is not there yet; refused naming the file when it cannot be read.
core::Reading<std::vector<SummaryPosting>> ReadPostings(const core::UnitBooks& place, int year, int month);

// A month's stored postings and how they stand against its vouchers
// (JudgeMonth), the postings and the month's lines each read once; refused
// naming the table that cannot be read.
core::Reading<MonthSummaries> ReadMonthSummaries(const core::UnitBooks& place, int year, int month);

// The months 1 to `lastMonth` of `year` whose summaries are not the books
// (MonthSummaries::AreTheBooks false), in order: what a ledger or statement
// computed from the summaries over those months does not hold. Refused naming
// the table that cannot be read: then nobody can tell.
core::Reading<std::vector<MonthSummaries>> MonthsNotInSummaries(const core::UnitBooks& place, int year, int lastMonth);

// What a ledger or statement computed from the summaries of months 1 to
// `lastMonth` says beside its figures: empty when those summaries are the
// books (MonthsNotInSummaries), else "凭证汇总不是现在的凭证：<the months,
// MonthsNotSummarisedAsBooked>。取自汇总的数与凭证不符，" and `advice`; when
// a table cannot be read, that nobody can tell, naming it.
inline constexpr const char* kSummariseAgainAdvice = "请重新汇总";
// Before the reason when a table cannot be read: nobody can tell.
inline constexpr const char* kCannotJudgeSummaries = "无法核对凭证汇总是否与凭证相符：";
std::string SummariesNotice(const core::UnitBooks& place, int year, int lastMonth,
                            const std::string& advice = kSummariseAgainAdvice);

}  // namespace ledgers
