#include "vouchers/summary_tables.h"

#include <algorithm>
#include <utility>

#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "vouchers/voucher_line_reader.h"

namespace vouchers {

using platform::FieldType;


namespace {

std::vector<std::string> PostingFieldNames() {
  std::vector<std::string> names;
  for (const platform::FieldDef& field : core::SummaryTableDef().fields) names.push_back(field.name);
  return names;
}

bool SameKey(const platform::Record& r, int year, int month, int number) {
  return core::ReadWholeNumber(r, "年") == year && core::ReadWholeNumber(r, "月") == month &&
         core::ReadWholeNumber(r, "号") == number;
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

std::vector<platform::FieldValue> PostingValues(const SummaryPosting& p) {
  return {platform::Value(p.year),   platform::Value(p.month),       platform::Value(p.day),
          platform::Value(p.number), platform::FieldValue{p.memo},   platform::FieldValue{p.account},
          platform::Value(p.debit.ToDouble()), platform::Value(p.credit.ToDouble()),
          platform::FieldValue{p.direction}};
}

template <typename Visit>
bool ForEachRecord(const core::UnitBooks& place, const std::string& path, Visit visit) {
  const core::ScopedTable table = place.Open(path);
  if (!table) return false;
  platform::TableForEachRecord(*table, visit);
  return true;
}

}  // namespace

bool EnsurePostingTable(const core::UnitBooks& place) {
  if (platform::FileExists(place.Summaries())) return true;
  const core::ScopedTable lines = place.Open(place.VoucherLines());
  return lines && platform::TableCopyStructure(*lines, place.Summaries(), PostingFieldNames());
}

namespace {

// Whether a record lies in one month; the two fields are found once per table,
// since a name lookup on every row of a year of lines costs more than the test.
class InMonth {
 public:
  InMonth(int year, int month) : year_(year), month_(month) {}
  bool operator()(const platform::Record& r) {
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

}  // namespace

std::optional<SummaryLines> ReadMonthLines(const core::UnitBooks& place, int year, int month, std::string* why) {
  std::string reason;
  const auto refused = [&](std::string text) -> std::optional<SummaryLines> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  const core::ScopedTable table = place.Open(place.VoucherLines());
  if (!table) return refused(platform::TableLastError());
  const SummaryLineReader reader(*table);
  if (!reader.Ready()) return refused(platform::TableLastError());
  SummaryLines lines;
  const bool read = platform::TableForEachKeyed(*table, {year, month, std::nullopt}, [&](const platform::Record& r) {
    return reader.Read(r, lines.emplace_back(), reason);
  });
  if (!read) return refused(platform::TableLastError());
  if (!reason.empty()) return refused(reason);
  return lines;
}

std::optional<int> HighestVoucherNumber(const core::UnitBooks& place, int year, int month) {
  const core::ScopedTable table = place.Open(place.VoucherLines());
  if (!table) return std::nullopt;
  const int numberAt = platform::TableFieldPosition(*table, "号");
  if (numberAt == 0) return std::nullopt;
  int highest = 0;
  const bool read = platform::TableForEachKeyed(*table, {year, month, std::nullopt}, [&](const platform::Record& r) {
    highest = std::max(highest, core::WholeNumber(r.NumAt(numberAt)));
    return true;
  });
  if (!read) return std::nullopt;
  return highest;
}

std::optional<std::vector<SummaryPosting>> ReadPostings(const core::UnitBooks& place, int year, int month) {
  std::vector<SummaryPosting> postings;
  InMonth inMonth(year, month);
  const bool read = ForEachRecord(place, place.Summaries(), [&](const platform::Record& r) {
    if (inMonth(r)) postings.push_back(PostingFromRecord(r));
  });
  if (!read) return std::nullopt;
  return postings;
}

std::optional<std::vector<SummaryPosting>> ReadSummary(const core::UnitBooks& place, const SummaryKey& key) {
  std::vector<SummaryPosting> postings;
  if (!platform::FileExists(place.Summaries())) return postings;
  const bool read = ForEachRecord(place, place.Summaries(), [&](const platform::Record& r) {
    if (SameKey(r, key.year, key.month, key.number)) postings.push_back(PostingFromRecord(r));
  });
  if (!read) return std::nullopt;
  return postings;
}

namespace {

// The stored postings of a month parted by summary number, in table order.
std::vector<std::vector<SummaryPosting>> SummariesOf(std::vector<SummaryPosting> postings) {
  std::vector<std::vector<SummaryPosting>> summaries;
  for (SummaryPosting& p : postings) {
    if (IsBlankPosting(p)) continue;
    const auto at = std::find_if(summaries.begin(), summaries.end(),
                                 [&](const std::vector<SummaryPosting>& s) { return s.front().number == p.number; });
    if (at == summaries.end())
      summaries.push_back({std::move(p)});
    else
      at->push_back(std::move(p));
  }
  return summaries;
}

}  // namespace

std::optional<std::vector<int>> DisagreeingSummaries(const core::UnitBooks& place, int year, int month) {
  if (!platform::FileExists(place.Summaries())) return std::vector<int>{};
  std::optional<std::vector<SummaryPosting>> postings = ReadPostings(place, year, month);
  if (!postings) return std::nullopt;
  const std::vector<std::vector<SummaryPosting>> summaries = SummariesOf(std::move(*postings));
  if (summaries.empty()) return std::vector<int>{};
  const std::optional<SummaryLines> lines = ReadMonthLines(place, year, month);
  if (!lines) return std::nullopt;
  std::vector<int> numbers;
  for (const std::vector<SummaryPosting>& summary : summaries)
    if (!SummaryStillAgrees(summary, *lines)) numbers.push_back(summary.front().number);
  return numbers;
}

std::string SummariseAgainNotice(const core::UnitBooks& place, const std::vector<VoucherId>& changed) {
  std::vector<std::pair<int, int>> months;
  for (const VoucherId& id : changed)
    if (std::find(months.begin(), months.end(), std::pair{id.year, id.month}) == months.end())
      months.emplace_back(id.year, id.month);
  std::vector<SummaryKey> named;
  for (const auto& [year, month] : months) {
    const std::optional<std::vector<int>> disagreeing = DisagreeingSummaries(place, year, month);
    if (!disagreeing || disagreeing->empty()) continue;
    const std::optional<std::vector<SummaryPosting>> postings = ReadPostings(place, year, month);
    if (!postings) continue;
    for (const int number : *disagreeing) {
      const bool holds = std::any_of(postings->begin(), postings->end(), [&](const SummaryPosting& p) {
        return p.number == number && std::any_of(changed.begin(), changed.end(), [&](const VoucherId& id) {
                 return SummaryHoldsVoucher(p, id.year, id.month, id.number);
               });
      });
      if (holds) named.push_back({year, month, number});
    }
  }
  if (named.empty()) return {};
  // Summaries of several months (a clean-up over a span) carry their month.
  const bool oneMonth = std::all_of(named.begin(), named.end(), [&](const SummaryKey& k) {
    return k.year == named.front().year && k.month == named.front().month;
  });
  std::string names;
  for (const SummaryKey& k : named) {
    if (!names.empty()) names += "、";
    if (!oneMonth) names += std::to_string(k.year) + "年" + std::to_string(k.month) + "月";
    names += "汇" + std::to_string(k.number) + "号";
  }
  return "该凭证已在" + names + "中汇总，请重新汇总";
}

namespace {

std::vector<const SummaryPosting*> NonBlank(const std::vector<SummaryPosting>& postings) {
  std::vector<const SummaryPosting*> kept;
  for (const SummaryPosting& p : postings)
    if (!IsBlankPosting(p)) kept.push_back(&p);
  return kept;
}

bool AppendPostings(platform::TableHandle h, const std::vector<const SummaryPosting*>& postings) {
  for (const SummaryPosting* p : postings)
    if (!platform::TableAppendRecord(h, PostingValues(*p))) return false;
  return true;
}

// Whether the table holds the summary; none when it cannot be read.
std::optional<bool> Stored(platform::TableHandle h, const SummaryKey& key) {
  std::size_t n = 0;
  if (!platform::TableCount(h, n,
                            [&](const platform::Record& r) { return SameKey(r, key.year, key.month, key.number); }))
    return std::nullopt;
  return n > 0;
}

bool RemoveStored(platform::TableHandle h, const SummaryKey& key) {
  return platform::TableDeleteWhere(h, [&](const platform::Record& r) {
           return SameKey(r, key.year, key.month, key.number);
         }) && platform::TablePurge(h);
}

// Runs `change` over the open posting table in one table transaction, kept
// only when it gives `done`; any other outcome leaves the table as it was.
template <typename Outcome, typename Change>
Outcome ChangePostings(const core::UnitBooks& place, Outcome done, Outcome failed, Change change) {
  if (!EnsurePostingTable(place)) return failed;
  core::TableTransaction save;
  if (!save.Began()) return failed;
  Outcome outcome = failed;
  {
    const core::ScopedTable table = place.Open(place.Summaries());
    if (table) outcome = change(*table);
  }
  if (outcome == done && save.Commit()) return done;
  return outcome == done ? failed : outcome;
}

}  // namespace

SummarySave SaveSummary(const core::UnitBooks& place, const std::vector<SummaryPosting>& postings) {
  const std::vector<const SummaryPosting*> kept = NonBlank(postings);
  if (kept.empty()) return SummarySave::Failed;
  const SummaryKey key = KeyOf(*kept.front());
  return ChangePostings(place, SummarySave::Saved, SummarySave::Failed, [&](platform::TableHandle h) {
    const std::optional<bool> stored = Stored(h, key);
    if (!stored) return SummarySave::Failed;
    if (*stored) return SummarySave::Duplicate;
    return AppendPostings(h, kept) ? SummarySave::Saved : SummarySave::Failed;
  });
}

SummaryChange ModifySummary(const core::UnitBooks& place, const SummaryKey& key,
                            const std::vector<SummaryPosting>& postings) {
  const std::vector<const SummaryPosting*> kept = NonBlank(postings);
  const bool ofKey =
      !kept.empty() && std::all_of(kept.begin(), kept.end(), [&](const SummaryPosting* p) { return KeyOf(*p) == key; });
  return ChangePostings(place, SummaryChange::Done, SummaryChange::Failed, [&](platform::TableHandle h) {
    const std::optional<bool> stored = Stored(h, key);
    if (!stored) return SummaryChange::Failed;
    if (!*stored) return SummaryChange::Missing;
    if (!ofKey) return SummaryChange::Mismatch;
    return RemoveStored(h, key) && AppendPostings(h, kept) ? SummaryChange::Done : SummaryChange::Failed;
  });
}

SummaryChange DeleteSummary(const core::UnitBooks& place, const SummaryKey& key) {
  return ChangePostings(place, SummaryChange::Done, SummaryChange::Failed, [&](platform::TableHandle h) {
    const std::optional<bool> stored = Stored(h, key);
    if (!stored) return SummaryChange::Failed;
    if (!*stored) return SummaryChange::Missing;
    return RemoveStored(h, key) ? SummaryChange::Done : SummaryChange::Failed;
  });
}

}  // namespace vouchers
