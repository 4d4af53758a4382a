/*
 * Keeps a unit's voucher summaries in their own table and judges them against the voucher lines.
 * Reading gives either a whole answer or a refusal with its reason, never a partial result.
 * Saving, modifying and deleting all go through ChangePostings, which makes the table if needed,
 * opens a transaction and commits only when the change reports success. A summary is found by its
 * year, month and number, and it may span several rows.
 */
#include "vouchers/summary_tables.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/typed_period.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"
#include "vouchers/voucher_print_rows.h"

namespace vouchers {

using platform::FieldType;

namespace {

std::vector<std::string> PostingFieldNames() {
  std::vector<std::string> names;
  for (const platform::FieldDef& field : core::SummaryTableDef().fields) names.push_back(field.name);
  return names;
}

// All three numbers must agree, since a number alone does not tell one month's summary from
// another's.
bool SameKey(const platform::Record& r, int year, int month, int number) {
  return core::ReadWholeNumber(r, "年") == year && core::ReadWholeNumber(r, "月") == month &&
         core::ReadWholeNumber(r, "号") == number;
}

// The values carry no names, so their order must match the fields of the posting table. A field
// added to the table needs its value at the same place here.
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

}  // namespace

// A file that already exists is accepted without a look at its fields. A new one takes its
// structure from the voucher lines, limited to the posting fields, so it cannot be made while the
// voucher table cannot be opened.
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
  // Applies to the entry pushed just before, the year copy. An entry inserted between the two
  // lines would take the mark instead.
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
    // `books` works on the real folder below `dataFolder`, while `place` is the same table's path
    // starting at the units folder, used as the entry's name and in the message.
    const core::UnitBooks books(core::DataSubfolder(dataFolder, core::kUnitsFolder) + "/" + code, {}, code, password,
                                dataFolder);
    const std::string place = core::UnitBooks(unit, {}, code, {}, {}).Summaries();
    // Both are captured by value, because the function is stored and can run after this loop has
    // ended.
    tables.push_back({place, [books, place](std::string* error) {
                        if (EnsurePostingTable(books)) return true;
                        if (error) *error = platform::QuotedName(place) + "不能建立：" + platform::TableLastReason();
                        return false;
                      }});
  }
  return tables;
}

core::Reading<int> HighestVoucherNumber(const core::UnitBooks& place, int year, int month) {
  const core::ScopedTable table = place.Open(place.VoucherLines());
  if (!table) return core::Reading<int>::Refused(platform::TableLastError());
  // The field's position is looked up once for the whole walk; 0 means that the table has no such
  // field.
  const int numberAt = platform::TableFieldPosition(*table, "号");
  if (numberAt == 0) return core::Reading<int>::Refused(platform::TableLastError());
  int highest = 0;
  // The walk is limited to the year and month, with the number left open. Starting from 0 makes an
  // empty month give 0.
  const core::Reading<std::size_t> walk = core::WalkTable(
      *table, [&](const platform::Record& r) { highest = std::max(highest, core::WholeNumber(r.NumAt(numberAt))); },
      {year, month, std::nullopt});
  // A walk that breaks off refuses, as the highest number seen so far could be too low.
  if (!walk) return core::Reading<int>::Refused(walk.Refusal());
  return highest;
}

// The highest number stands for the count: vouchers numbered 1, 2 and 5 are reported as 5.
// Unreadable period boxes give a count of 0, not a refusal.
core::Reading<std::string> MonthCountLine(const core::UnitBooks& place, const std::string& yearText,
                                          const std::string& monthText) {
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(yearText, monthText);
  if (!period) return SummaryCountText(yearText, monthText, 0);
  const core::Reading<int> highest = HighestVoucherNumber(place, period->Year(), period->Month());
  if (!highest) return core::Reading<std::string>::Refused("无法读取凭证表：" + highest.Refusal());
  return SummaryCountText(yearText, monthText, *highest);
}

core::Reading<std::vector<SummaryPosting>> ReadSummary(const core::UnitBooks& place, const SummaryKey& key) {
  std::vector<SummaryPosting> postings;
  std::string why;
  // The key narrows the walk, and the callback tests each row again before keeping it. A walk that
  // fails discards the postings gathered so far.
  if (!place.WalkIfPresent(place.Summaries(),
                           [&](const platform::Record& r) {
                             if (SameKey(r, key.year, key.month, key.number))
                               postings.push_back(ledgers::PostingFromRecord(r));
                           },
                           &why, {key.year, key.month, key.number}))
    return core::Reading<std::vector<SummaryPosting>>::Refused(why);
  return postings;
}

std::string SummariseAgainNotice(const core::UnitBooks& place, const std::vector<VoucherId>& changed) {
  // Each month is listed once, so several changed vouchers of one month cost a single reading of
  // its tables.
  std::vector<std::pair<int, int>> months;
  for (const VoucherId& id : changed)
    if (std::find(months.begin(), months.end(), std::pair{id.year, id.month}) == months.end())
      months.emplace_back(id.year, id.month);
  std::vector<SummaryKey> named;
  for (const auto& [year, month] : months) {
    // Never nothing when a table cannot be read, which would read as "no summary holds the voucher".
    const core::Reading<std::vector<SummaryPosting>> postings = ReadPostings(place, year, month);
    // Returns at once, even when earlier months have already named summaries: the answer is then
    // only that it cannot be judged.
    if (!postings) return ledgers::kCannotJudgeSummaries + postings.Refusal();
    // A month without summaries has none to leave behind: its lines need no reading.
    if (std::all_of(postings->begin(), postings->end(), IsBlankPosting)) continue;
    const core::Reading<SummaryLines> lines = ReadMonthLines(place, year, month);
    if (!lines) return ledgers::kCannotJudgeSummaries + lines.Refusal();
    const MonthSummaries summaries = ledgers::JudgeMonth(year, month, *postings, *lines);
    for (const int number : summaries.outdated) {
      // An outdated summary is named only when one of its postings covers a changed voucher. One
      // that is outdated for another reason is passed over, as this correction did not cause it.
      const bool holds =
          std::any_of(summaries.postings.begin(), summaries.postings.end(), [&](const SummaryPosting& p) {
            return p.number == number && std::any_of(changed.begin(), changed.end(), [&](const VoucherId& id) {
                     return SummaryHoldsVoucher(p, id.year, id.month, id.number);
                   });
          });
      if (holds) named.push_back({year, month, number});
    }
  }
  // Calls the overload that takes summary keys, so this is no recursion.
  return SummariseAgainNotice(named);
}

namespace {

// The pointers refer to the caller's vector, which must outlive the result and stay unchanged.
std::vector<const SummaryPosting*> NonBlank(const std::vector<SummaryPosting>& postings) {
  std::vector<const SummaryPosting*> kept;
  for (const SummaryPosting& p : postings)
    if (!IsBlankPosting(p)) kept.push_back(&p);
  return kept;
}

// Stops at the first row that fails. Rows already appended are undone only by the caller's
// transaction, so call it inside one.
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
  // Both steps must succeed, and the purge is not tried when the deletion fails.
  return platform::TableDeleteWhere(
             h, [&](const platform::Record& r) { return SameKey(r, key.year, key.month, key.number); }) &&
         platform::TablePurge(h);
}

// Runs `change` over the open posting table in one table transaction, kept
// only when it gives `done`; any other outcome leaves the table as it was.
template <typename Outcome, typename Change>
Outcome ChangePostings(const core::UnitBooks& place, Outcome done, Outcome failed, Change change) {
  // Runs before the transaction begins, so a table made here is not part of what the transaction
  // covers.
  if (!EnsurePostingTable(place)) return failed;
  core::TableTransaction save;
  if (!save.Began()) return failed;
  // Starts as `failed`, so a table that cannot be opened needs no case of its own.
  Outcome outcome = failed;
  {
    // The inner block closes the table before the commit below.
    const core::ScopedTable table = place.Open(place.Summaries());
    if (table) outcome = change(*table);
  }
  if (outcome == done && save.Commit()) return done;
  // Reached with `done` only when the commit failed, which turns it into `failed`. Other outcomes,
  // such as a duplicate, pass through and the transaction ends uncommitted.
  return outcome == done ? failed : outcome;
}

}  // namespace

SummarySave SaveSummary(const core::UnitBooks& place, const std::vector<SummaryPosting>& postings) {
  const std::vector<const SummaryPosting*> kept = NonBlank(postings);
  // With no posting left there is no key to store under, so this fails before any table is
  // touched.
  if (kept.empty()) return SummarySave::Failed;
  const SummaryKey key = KeyOf(*kept.front());
  return ChangePostings(place, SummarySave::Saved, SummarySave::Failed, [&](platform::TableHandle h) {
    const std::optional<bool> stored = Stored(h, key);
    // No value means that the table could not be read, which must not be taken for "not stored".
    if (!stored) return SummarySave::Failed;
    if (*stored) return SummarySave::Duplicate;
    return AppendPostings(h, kept) ? SummarySave::Saved : SummarySave::Failed;
  });
}

SummaryChange ModifySummary(const core::UnitBooks& place, const SummaryKey& key,
                            const std::vector<SummaryPosting>& postings) {
  const std::vector<const SummaryPosting*> kept = NonBlank(postings);
  // The test for empty is needed because all_of is true of an empty list, which would let an empty
  // computation replace a stored summary.
  const bool ofKey =
      !kept.empty() && std::all_of(kept.begin(), kept.end(), [&](const SummaryPosting* p) { return KeyOf(*p) == key; });
  return ChangePostings(place, SummaryChange::Done, SummaryChange::Failed, [&](platform::TableHandle h) {
    const std::optional<bool> stored = Stored(h, key);
    if (!stored) return SummaryChange::Failed;
    // Tested before the mismatch, so postings of a wrong key for a summary that is not stored give
    // Missing.
    if (!*stored) return SummaryChange::Missing;
    if (!ofKey) return SummaryChange::Mismatch;
    // The old rows go first: removed afterwards, the new rows would go too, since they carry the
    // same key. If appending fails, the outcome is Failed and the removal is not committed.
    return RemoveStored(h, key) && AppendPostings(h, kept) ? SummaryChange::Done : SummaryChange::Failed;
  });
}

SummaryChange DeleteSummary(const core::UnitBooks& place, const SummaryKey& key) {
  return ChangePostings(place, SummaryChange::Done, SummaryChange::Failed, [&](platform::TableHandle h) {
    const std::optional<bool> stored = Stored(h, key);
    if (!stored) return SummaryChange::Failed;
    // Deleting a summary that is not stored is reported as Missing, so the caller can tell it from
    // a deletion that took place.
    if (!*stored) return SummaryChange::Missing;
    return RemoveStored(h, key) ? SummaryChange::Done : SummaryChange::Failed;
  });
}

}  // namespace vouchers
