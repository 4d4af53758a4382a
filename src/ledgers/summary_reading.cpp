/*
 * Reads one month's voucher lines and stored summary postings and hands both to JudgeMonth, which
 * decides whether the summaries still match the vouchers. ReadMonthSummaries joins the two reads
 * for a month, MonthsNotInSummaries repeats it over the months of a year, and SummariesNotice
 * turns the result into text to stand beside figures. A read that fails travels up as a refusal
 * with its reason, so a caller can tell "cannot be judged" from "nothing is wrong".
 */
#include "ledgers/summary_reading.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/opening_line.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/whole_number.h"
#include "ledgers/summary_line_reader.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace ledgers {

namespace {

// Whether a record lies in one month; the two fields are found once per table,
// since a name lookup on every row of a year of lines costs more than the test.
class InMonth {
 public:
  InMonth(int year, int month) : year_(year), month_(month) {}
  bool operator()(const platform::Record& r) {
    // -1 marks both positions as not yet looked up. They are set together on the first record, so
    // monthAt_ needs no marker of its own, and one InMonth must serve one table only.
    if (yearAt_ < 0) {
      yearAt_ = r.FieldPosition("年");
      monthAt_ = r.FieldPosition("月");
    }
    return core::WholeNumber(r.NumAt(yearAt_)) == year_ && core::WholeNumber(r.NumAt(monthAt_)) == month_;
  }

 private:
  int year_, month_;
  int yearAt_ = -1, monthAt_ = 0;
};

template <class T>
core::Reading<T> Refused(std::string why) {
  return core::Reading<T>::Refused(std::move(why));
}

}  // namespace

core::Reading<SummaryLines> ReadMonthLines(const core::UnitBooks& place, int year, int month) {
  const core::ScopedTable table = place.Open(place.VoucherLines());
  if (!table) return Refused<SummaryLines>(platform::TableLastError());
  const SummaryLineReader reader(*table);
  if (!reader.Ready()) return Refused<SummaryLines>(platform::TableLastError());
  SummaryLines lines;
  std::string reason;
  // An opening line returns true before emplace_back runs, so it leaves no blank entry in `lines`.
  // Any other record adds its entry first and is then filled in place.
  const core::Reading<std::size_t> read =
      core::SearchTable(*table,
                        [&](const platform::Record& r) {
                          // Opening lines are no vouchers: what reads the summaries takes them from the voucher lines.
                          return core::IsOpeningLine(r) || reader.Read(r, lines.emplace_back(), reason);
                        },
                        {year, month, std::nullopt});
  if (!read) return Refused<SummaryLines>(read.Refusal());
  // A bad amount is reported through `reason`, apart from the failures of the search itself. The
  // entry being filled at that moment is already in `lines`, so the whole list is given up here.
  if (!reason.empty()) return Refused<SummaryLines>(reason);
  return lines;
}

SummaryPosting PostingFromRecord(const platform::Record& r) {
  SummaryPosting p;
  p.year = core::ReadWholeNumber(r, "年");
  p.month = core::ReadWholeNumber(r, "月");
  p.day = core::ReadWholeNumber(r, "日");
  p.number = core::ReadWholeNumber(r, "号");
  p.memo = r.Text("摘要");
  p.account = r.Text("总账科目");
  p.debit = core::Money::FromDouble(r.Num("借方金额"));
  p.credit = core::Money::FromDouble(r.Num("贷方金额"));
  p.direction = r.Text("方向");
  return p;
}

core::Reading<std::vector<SummaryPosting>> ReadPostings(const core::UnitBooks& place, int year, int month) {
  std::vector<SummaryPosting> postings;
  InMonth inMonth(year, month);
  std::string why;
  // `inMonth` is captured by reference, so the positions it finds on the first record last for the
  // whole walk.
  if (!place.WalkIfPresent(place.Summaries(),
                           [&](const platform::Record& r) {
                             if (inMonth(r)) postings.push_back(PostingFromRecord(r));
                           },
                           &why, {year, month, std::nullopt}))
    return Refused<std::vector<SummaryPosting>>(why);
  return postings;
}

core::Reading<MonthSummaries> ReadMonthSummaries(const core::UnitBooks& place, int year, int month) {
  core::Reading<std::vector<SummaryPosting>> postings = ReadPostings(place, year, month);
  if (!postings) return Refused<MonthSummaries>(postings.Refusal());
  // Books without voucher lines yet have no voucher to find in a summary or outside one.
  if (!platform::FileExists(place.VoucherLines())) return JudgeMonth(year, month, *postings, {});
  // A voucher table that exists but cannot be read is refused, unlike an absent one, which is
  // judged as a month with no lines.
  const core::Reading<SummaryLines> lines = ReadMonthLines(place, year, month);
  if (!lines) return Refused<MonthSummaries>(lines.Refusal());
  return JudgeMonth(year, month, *postings, *lines);
}

core::Reading<std::vector<MonthSummaries>> MonthsNotInSummaries(const core::UnitBooks& place, int year, int lastMonth) {
  std::vector<MonthSummaries> months;
  // A `lastMonth` of 13 reads months 1 to 12, and one of 0 reads nothing and gives an empty list.
  for (int month = 1; month <= std::min(lastMonth, 12); ++month) {
    const core::Reading<MonthSummaries> judged = ReadMonthSummaries(place, year, month);
    // One unreadable month refuses the whole answer, and the months collected before it are
    // dropped: a partial list would pass for a complete one.
    if (!judged) return Refused<std::vector<MonthSummaries>>(judged.Refusal());
    if (!judged->AreTheBooks()) months.push_back(*judged);
  }
  return months;
}

std::string SummariesNotice(const core::UnitBooks& place, int year, int lastMonth, const std::string& advice) {
  const core::Reading<std::vector<MonthSummaries>> months = MonthsNotInSummaries(place, year, lastMonth);
  // Failure gives a text of its own because an empty string already means that the summaries are
  // the books.
  if (!months) return kCannotJudgeSummaries + months.Refusal();
  if (months->empty()) return {};
  return "凭证汇总不是现在的凭证：" + MonthsNotSummarisedAsBooked(*months) + "。取自汇总的数与凭证不符，" + advice;
}

}  // namespace ledgers
