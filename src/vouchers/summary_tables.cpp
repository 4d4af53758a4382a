#include "vouchers/summary_tables.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/data_folders.h"
#include "core/opening_line.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/typed_period.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"
#include "vouchers/voucher_line_reader.h"
#include "vouchers/voucher_print_rows.h"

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
  return {platform::Value(p.year),
          platform::Value(p.month),
          platform::Value(p.day),
          platform::Value(p.number),
          platform::FieldValue{p.memo},
          platform::FieldValue{p.account},
          platform::Value(p.debit.ToDouble()),
          platform::Value(p.credit.ToDouble()),
          platform::FieldValue{p.direction}};
}

// Every record of the books' table at `path` (with a key, those that hold
// it); false when it cannot be opened or read whole.
bool ForEachRecord(const core::UnitBooks& place, const std::string& path, const core::RecordVisit& visit,
                   const platform::RecordKey& key = {}) {
  const core::ScopedTable table = place.Open(path);
  return table && core::WalkTable(*table, visit, key);
}

}  // namespace

bool EnsurePostingTable(const core::UnitBooks& place) {
  if (platform::FileExists(place.Summaries())) return true;
  const core::ScopedTable lines = place.Open(place.VoucherLines());
  return lines && platform::TableCopyStructure(*lines, place.Summaries(), PostingFieldNames());
}

core::BookFiles VoucherBookFiles() {
  core::BookFiles files;
  // The month copy holds what "pz.edb" holds of a month and is made again from
  // it whenever its note is stale, so its fields are the lines' to say.
  files.push_back(core::BookOtherFile(core::kEachUnitFolder, core::kVoucherMonthTableFile, core::BookFileKind::Table));
  files.push_back(core::BookOtherFile(core::kEachUnitFolder, core::kVoucherYearStoreFile, core::BookFileKind::Table));
  files.back().kept = false;
  files.push_back(core::BookOtherFile(core::kEachUnitFolder, kVoucherPrintSettings, core::BookFileKind::Settings));
  return files;
}

core::TablesMadeOnDemand SummaryTablesMadeOnDemand(const std::string& dataFolder,
                                                   const core::ModuleTablePassword& password,
                                                   const std::vector<std::string>& units) {
  core::TablesMadeOnDemand tables;
  for (const std::string& code : units) {
    const std::string unit = std::string(core::kUnitsFolder) + "/" + code;
    const core::UnitBooks books(core::DataSubfolder(dataFolder, core::kUnitsFolder) + "/" + code, {}, code, password,
                                dataFolder);
    const std::string place = core::UnitBooks(unit, {}, code, {}, {}).Summaries();
    tables.push_back({place, [books, place](std::string* error) {
                        if (EnsurePostingTable(books)) return true;
                        if (error) *error = platform::QuotedName(place) + "不能建立：" + platform::TableLastReason();
                        return false;
                      }});
  }
  return tables;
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
  const core::Reading<std::size_t> read =
      core::SearchTable(*table,
                        [&](const platform::Record& r) {
                          // Opening lines are no vouchers: what reads the summaries takes them from the voucher lines.
                          return core::IsOpeningLine(r) || reader.Read(r, lines.emplace_back(), reason);
                        },
                        {year, month, std::nullopt});
  if (!read) return refused(read.Refusal());
  if (!reason.empty()) return refused(reason);
  return lines;
}

core::Reading<int> HighestVoucherNumber(const core::UnitBooks& place, int year, int month) {
  const core::ScopedTable table = place.Open(place.VoucherLines());
  if (!table) return core::Reading<int>::Refused(platform::TableLastError());
  const int numberAt = platform::TableFieldPosition(*table, "号");
  if (numberAt == 0) return core::Reading<int>::Refused(platform::TableLastError());
  int highest = 0;
  const core::Reading<std::size_t> walk = core::WalkTable(
      *table, [&](const platform::Record& r) { highest = std::max(highest, core::WholeNumber(r.NumAt(numberAt))); },
      {year, month, std::nullopt});
  if (!walk) return core::Reading<int>::Refused(walk.Refusal());
  return highest;
}

core::Reading<std::string> MonthCountLine(const core::UnitBooks& place, const std::string& yearText,
                                          const std::string& monthText) {
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(yearText, monthText);
  if (!period) return SummaryCountText(yearText, monthText, 0);
  const core::Reading<int> highest = HighestVoucherNumber(place, period->Year(), period->Month());
  if (!highest) return core::Reading<std::string>::Refused("无法读取凭证表：" + highest.Refusal());
  return SummaryCountText(yearText, monthText, *highest);
}

std::optional<std::vector<SummaryPosting>> ReadPostings(const core::UnitBooks& place, int year, int month) {
  std::vector<SummaryPosting> postings;
  InMonth inMonth(year, month);
  const bool read = ForEachRecord(place, place.Summaries(),
                                  [&](const platform::Record& r) {
                                    if (inMonth(r)) postings.push_back(PostingFromRecord(r));
                                  },
                                  {year, month, std::nullopt});
  if (!read) return std::nullopt;
  return postings;
}

std::optional<std::vector<SummaryPosting>> ReadSummary(const core::UnitBooks& place, const SummaryKey& key) {
  std::vector<SummaryPosting> postings;
  if (!platform::FileExists(place.Summaries())) return postings;
  const bool read = ForEachRecord(place, place.Summaries(),
                                  [&](const platform::Record& r) {
                                    if (SameKey(r, key.year, key.month, key.number))
                                      postings.push_back(PostingFromRecord(r));
                                  },
                                  {key.year, key.month, key.number});
  if (!read) return std::nullopt;
  return postings;
}

std::optional<MonthSummaries> ReadMonthSummaries(const core::UnitBooks& place, int year, int month) {
  if (!platform::FileExists(place.Summaries())) return MonthSummaries{};
  std::optional<std::vector<SummaryPosting>> postings = ReadPostings(place, year, month);
  if (!postings) return std::nullopt;
  MonthSummaries summaries{std::move(*postings), {}};
  // A month without summaries spares reading its lines.
  if (std::all_of(summaries.postings.begin(), summaries.postings.end(), IsBlankPosting)) return summaries;
  const std::optional<SummaryLines> lines = ReadMonthLines(place, year, month);
  if (!lines) return std::nullopt;
  summaries.outdated = OutdatedSummaries(summaries.postings, *lines);
  return summaries;
}

std::string SummariseAgainNotice(const core::UnitBooks& place, const std::vector<VoucherId>& changed) {
  std::vector<std::pair<int, int>> months;
  for (const VoucherId& id : changed)
    if (std::find(months.begin(), months.end(), std::pair{id.year, id.month}) == months.end())
      months.emplace_back(id.year, id.month);
  std::vector<SummaryKey> named;
  for (const auto& [year, month] : months) {
    const std::optional<MonthSummaries> summaries = ReadMonthSummaries(place, year, month);
    if (!summaries) continue;
    for (const int number : summaries->outdated) {
      const bool holds =
          std::any_of(summaries->postings.begin(), summaries->postings.end(), [&](const SummaryPosting& p) {
            return p.number == number && std::any_of(changed.begin(), changed.end(), [&](const VoucherId& id) {
                     return SummaryHoldsVoucher(p, id.year, id.month, id.number);
                   });
          });
      if (holds) named.push_back({year, month, number});
    }
  }
  return SummariseAgainNotice(named);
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
  return platform::TableDeleteWhere(
             h, [&](const platform::Record& r) { return SameKey(r, key.year, key.month, key.number); }) &&
         platform::TablePurge(h);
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
