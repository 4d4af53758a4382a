/*
 * Saves, lists and loads travel claims in the unit's claim table, one record per claim with its
 * header and legs held as the texts travel_claim makes. Saving first looks for the number, asks
 * before replacing, and only then opens a transaction that deletes the old record and appends the
 * new one. Listing and loading match on the date field, which saving fills from the header's claim
 * date. Output arguments are filled only on success.
 */
#include "documents/travel_claim_store.h"

#include <cmath>
#include <set>

#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "platform/table/table.h"

namespace documents {

namespace {

using platform::FieldType;

// The field is read as a floating number and rounded, so that claim numbers can be compared as
// exact integers.
std::int64_t NumberOf(const platform::Record& r) { return std::llround(r.Num("编号")); }

bool InMonth(const platform::Record& r, int year, int month) {
  const platform::DateTime date = r.Date("日期");
  return date.year == year && date.month == month;
}

}  // namespace

const platform::TableDef& TravelClaimTableDef() {
  // The field order is also the order of the values SaveTravelClaim appends; change both together.
  static const platform::TableDef def{"clbx.edb",
                                      {{"编号", FieldType::Integer},
                                       {"日期", FieldType::DateTime},
                                       {"表头", FieldType::Memo},
                                       {"内容", FieldType::Memo}}};
  return def;
}

std::string TravelClaimTable(const core::UnitBooks& books) { return books.Path(TravelClaimTableDef().file); }

bool EnsureTravelClaimTable(const core::UnitBooks& books, std::string* error) {
  if (books.CreateIfMissing(TravelClaimTable(books), TravelClaimTableDef())) return true;
  if (error) *error = platform::TableLastError();
  return false;
}

ClaimSaveResult SaveTravelClaim(const core::UnitBooks& books, const TravelClaim& claim,
                                const std::function<bool()>& confirmReplace) {
  const std::int64_t number = claim.number;
  // Used for both the search and the delete, so the record asked about and the records removed are
  // chosen by one rule.
  const platform::Condition sameNumber = [number](const platform::Record& r) { return NumberOf(r) == number; };
  const std::string path = TravelClaimTable(books);

  // The question is asked with no table open and no transaction running.
  bool stored = false;
  {
    // Lives only in this block, so the table is closed before the question is put. The search
    // visitor returns false at the first match, which ends the walk with `stored` set.
    const core::ScopedTable table = books.Open(path);
    if (!table) return {ClaimSaveOutcome::Failed, platform::TableLastError()};
    // A table that cannot be read up to the claim cannot tell whether it is replaced.
    const core::Reading<std::size_t> search =
        core::SearchTable(*table, [&](const platform::Record& r) { return !(stored = sameNumber(r)); });
    if (!search) return {ClaimSaveOutcome::Failed, search.Refusal()};
  }
  // A new number is saved without asking. Nothing has been written yet, so cancelling needs no
  // undoing.
  if (stored && !confirmReplace()) return {ClaimSaveOutcome::Cancelled, {}};

  core::TableTransaction save;
  if (!save.Began()) return {ClaimSaveOutcome::Failed, save.Error()};
  {
    // Opened afresh inside the transaction and closed at the end of the block, before Commit runs.
    const core::ScopedTable table = books.Open(path);
    // The && chain stops at the first step that fails, so the new record is not appended unless
    // the delete and the purge both worked.
    const bool written =
        table && platform::TableDeleteWhere(*table, sameNumber) && platform::TablePurge(*table) &&
        platform::TableAppendRecord(
            *table, {platform::Value(number), platform::Value(platform::DateOnly(claim.header.claimDate)),
                     platform::Value(TravelHeaderText(claim.header)), platform::Value(ClaimContentText(claim.legs))});
    if (!written) {
      // Taken before Rollback, whose own table work could replace the last error. If the
      // transaction reports an error of its own, that one is returned instead.
      const std::string reason = platform::TableLastError();
      save.Rollback();
      return {ClaimSaveOutcome::Failed, save.Error().empty() ? reason : save.Error()};
    }
  }
  if (!save.Commit()) return {ClaimSaveOutcome::Failed, save.Error()};
  return {ClaimSaveOutcome::Saved, {}};
}

ClaimSearch FindTravelClaimNumbers(const core::UnitBooks& books, int year, int month,
                                   std::vector<std::int32_t>& numbers, std::string* error) {
  std::vector<std::int32_t> found;
  std::set<std::int64_t> seen;
  const bool read = books.ReadWholeIfPresent(
      TravelClaimTable(books),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          if (!InMonth(r, year, month)) return;
          const std::int64_t n = NumberOf(r);
          // The set drops repeats while the vector keeps table order: records 7, 3, 7 give 7, 3.
          if (seen.insert(n).second) found.push_back(static_cast<std::int32_t>(n));
        });
        return walk;
      },
      error);
  if (!read) return ClaimSearch::Failed;
  if (found.empty()) return ClaimSearch::None;
  // Assigned only here, so after None or Failed the caller's list is unchanged.
  numbers = std::move(found);
  return ClaimSearch::Found;
}

bool LoadTravelClaim(const core::UnitBooks& books, std::int32_t number, int year, int month, TravelClaim& claim) {
  bool found = false, inMonth = false;
  TravelClaim loaded;
  // The claim of the month is the one wanted: once it is read, the rest of the table does not matter.
  const bool read = books.ReadWholeIfPresent(TravelClaimTable(books), [&](platform::TableHandle h) {
    const core::Reading<std::size_t> search = core::SearchTable(h, [&](const platform::Record& r) {
      if (NumberOf(r) != number) return true;
      const bool thisMonth = InMonth(r, year, month);
      // A claim from another month is kept as a fallback, and later ones outside the month are
      // passed over. Asked for March, with number 5 stored in January, February and March, the
      // walk reads January, skips February, then overwrites with March.
      if (found && !thisMonth) return true;
      found = true;
      inMonth = thisMonth;
      loaded.number = number;
      loaded.header = ParseTravelHeaderText(r.Text("表头"));
      loaded.legs = ParseClaimContentText(r.Text("内容"));
      // False stops the search once the wanted month is read; after a fallback it goes on looking.
      return !inMonth;
    });
    return search;
  });
  // A table that fails while being read gives false even if a fallback was already found, since a
  // better match might lie further on.
  if (!read || !found) return false;
  claim = std::move(loaded);
  return true;
}

}  // namespace documents
