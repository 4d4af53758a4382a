/*
 * Reads, prepares, overwrites and deletes opening figures in the unit's tables, where the kind of
 * figure chooses both the table and the search key. Reads walk the records of one period and hand
 * the matching ones to a visitor that sorts them by account. Writes pass through one helper that
 * opens the table inside a transaction, runs the change and turns the result into a StoreOutcome.
 * Loading the detail tab can itself write: it stores zero records when the account has none, and
 * later saves overwrite them.
 */
#include "ledgers/opening_store.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/voucher_lines_write.h"
#include "core/whole_number.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "platform/fs/file_io.h"
#include "platform/table/record.h"
#include "platform/table/table.h"

namespace ledgers {

namespace {

using platform::FieldValue;
using platform::Record;
using platform::TableHandle;

// These are prefixes: the reason for the failure is appended after the colon.
constexpr const char* kSaveFailed = "保存失败，余额没有改动：";
constexpr const char* kResetFailed = "重新设置失败，余额没有改动：";
constexpr const char* kPrepareFailed = "无法准备明细科目余额：";

bool InPeriod(const Record& r, const OpeningPeriod& period) {
  return core::ReadWholeNumber(r, "年") == period.year && core::ReadWholeNumber(r, "月") == period.month;
}

// The figures a tab reads in a table of its kind: every row of the balance
// tables, only the opening lines of "pz.edb".
bool IsOpeningRecord(const Record& r, OpeningKind kind) {
  // Balance rows pass without being looked at. The kind None would pass too, so callers turn it
  // away before they read.
  return kind != OpeningKind::YearToDate || core::IsOpeningLine(r);
}

// The braces fill by position, so this order must follow the members of OpeningAmounts. The
// balance is taken as stored, not worked out from debit and credit.
OpeningAmounts AmountsOf(const Record& r) {
  return {core::Money::FromDouble(r.Num("借方金额")), core::Money::FromDouble(r.Num("贷方金额")),
          core::Money::FromDouble(r.Num("余额"))};
}

// Reads a unit table record by record; one not there yet reads as empty.
bool ReadTable(const core::UnitBooks& books, const std::string& path, const std::function<void(const Record&)>& visit,
               std::string* error) {
  return books.WalkIfPresent(path, visit, error);
}

// The period's records in a table of its kind, found by 年 and 月 (and 号 0 in
// "pz.edb"), so that the year's voucher lines are not read for its few opening lines.
platform::RecordKey PeriodKey(const OpeningPeriod& period) {
  if (period.kind == OpeningKind::YearToDate) return OpeningLinesKey(period.year, period.month);
  return {period.year, period.month, std::nullopt};
}

// Reads the period's figures of a table of its kind; one not there yet reads as empty.
bool ReadPeriodFigures(const core::UnitBooks& books, const std::string& path, const OpeningPeriod& period,
                       const std::function<void(const Record&)>& visit, std::string* error) {
  return books.WalkIfPresent(
      path,
      [&](const Record& r) {
        // The key only narrows the walk; this test decides. Visitors can therefore rely on the
        // period and kind and check just the account and detail account.
        if (InPeriod(r, period) && IsOpeningRecord(r, period.kind)) visit(r);
      },
      error, PeriodKey(period));
}

// Makes the period's first record that `same` takes the current one: true, or
// false when there is none; none when the table cannot be read.
std::optional<bool> FindPeriodFigure(TableHandle h, const OpeningPeriod& period,
                                     const std::function<bool(const Record&)>& same) {
  // The three results must stay apart: true leaves the table standing on the match, false allows
  // an append, and none has to stop the change.
  std::vector<std::size_t> found;
  if (!platform::TableFindKeyed(h, PeriodKey(period), found)) return std::nullopt;
  for (const std::size_t recno : found) {
    if (!platform::TableGoTo(h, recno)) return std::nullopt;
    const std::optional<Record> r = platform::TableCurrentRecord(h);
    if (!r) return std::nullopt;
    if (InPeriod(*r, period) && IsOpeningRecord(*r, period.kind) && same(*r)) return true;
  }
  return false;
}

// Runs `change` of the period's figures on the open table in one
// transaction; nothing is changed unless it succeeds and the commit writes
// it. The opening lines of "pz.edb" go through the door of the voucher lines.
StoreOutcome ChangeOneTable(const core::UnitBooks& books, const std::string& path, const std::string& failure,
                            const std::function<bool(TableHandle)>& change) {
  // The table is opened and released within this call, so it is no longer held when Rollback or
  // Commit runs. A table that does not open counts as a failed change.
  const auto changeTable = [&] {
    const core::ScopedTable table = books.Open(path);
    return table && change(*table);
  };
  if (path == books.VoucherLines()) {
    const core::VoucherLinesWritten written =
        core::WriteVoucherLines(books, [&](std::string&) { return changeTable(); });
    if (written.written) return {};
    return {false, failure + written.why};
  }
  core::TableTransaction save;
  // Commit is asked in every case, even when the transaction did not begin or was rolled back, and
  // its answer alone decides between success and the message from Error.
  if (save.Began() && !changeTable()) save.Rollback();
  if (save.Commit()) return {};
  return {false, failure + save.Error()};
}

// The fields an entry writes by name; the others keep what they hold (a new
// record has them blank).
std::vector<std::pair<std::string, FieldValue>> EntryFields(const OpeningEntry& entry) {
  std::vector<std::pair<std::string, FieldValue>> fields{{"年", platform::Value(entry.period.year)},
                                                         {"月", platform::Value(entry.period.month)},
                                                         {"总账科目", platform::Value(entry.account)},
                                                         {"借方金额", platform::Value(entry.debit.ToDouble())},
                                                         {"贷方金额", platform::Value(entry.credit.ToDouble())},
                                                         {"余额", platform::Value(entry.balance.ToDouble())},
                                                         {"方向", platform::Value(entry.side)}};
  const bool line = entry.period.kind == OpeningKind::YearToDate;
  // An opening line names 明细科目 even when it is empty, because general and detail lines share one
  // table and the empty field tells them apart. A balance row names it only for a detail account.
  if (line || !entry.detail.empty()) fields.emplace_back("明细科目", platform::Value(entry.detail));
  // These fields mark the record as an opening line among the vouchers; reads and later saves
  // depend on them to find it again.
  if (line) {
    fields.emplace_back("号", platform::Value(0));
    fields.emplace_back("颜色", platform::Value(kCreditSide));
    fields.emplace_back("摘要", platform::Value(kOpeningLineSummary));
    fields.emplace_back("核算科目", platform::Value(entry.account));
  }
  return fields;
}

// Appends one record of the entry's fields.
bool AppendEntry(TableHandle h, const OpeningEntry& entry) {
  return platform::TableAppendBlank(h) && platform::TableSetFields(h, EntryFields(entry));
}

std::vector<std::string> ChartDetailsOf(const core::UnitBooks& books, const std::string& account, std::string* error) {
  std::vector<std::string> details;
  for (const std::string& chart : {books.DetailAccounts(), books.MultiColumnAccounts()}) {
    const bool read = ReadTable(
        books, chart,
        [&](const Record& r) {
          if (r.Text("总账科目") == account && !r.Text("明细科目").empty()) details.push_back(r.Text("明细科目"));
        },
        error);
    // The second chart is read only if the first was readable and named no detail account for this
    // account, so the two lists are never merged.
    if (!read || !details.empty()) break;
  }
  return details;
}

}  // namespace

// An empty path means that no figures were chosen, and each caller tests for it. For the year to
// date detailTab makes no difference, so callers must separate general from detail lines by 明细科目.
std::string OpeningTablePath(const core::UnitBooks& books, OpeningKind kind, bool detailTab) {
  switch (kind) {
    case OpeningKind::LastYearClosing: return detailTab ? books.DetailBalances() : books.AccountBalances();
    case OpeningKind::YearToDate: return books.VoucherLines();
    case OpeningKind::None: break;
  }
  return {};
}

std::vector<DetailOwner> ListDetailOwners(const core::UnitBooks& books, std::string* error) {
  std::vector<DetailOwner> owners;
  std::set<std::string> listed;
  for (const std::string& chart : {books.DetailAccounts(), books.MultiColumnAccounts()}) {
    const bool read = ReadTable(
        books, chart,
        [&](const Record& r) {
          std::string account = r.Text("总账科目");
          // The set keeps its own copy of the name, which leaves the string free to be moved
          // below. An account in both charts keeps the 方向 of its first record.
          if (account.empty() || !listed.insert(account).second) return;
          owners.push_back({std::move(account), r.Text("方向")});
        },
        error);
    // Owners gathered before a failed read are dropped, so a partial list is not mistaken for the
    // whole one.
    if (!read) return {};
  }
  return owners;
}

DetailOpenings OpenDetailOpenings(const core::UnitBooks& books, const OpeningPeriod& period, const std::string& account,
                                  const std::string& side) {
  DetailOpenings result;
  const std::string path = OpeningTablePath(books, period.kind, true);
  if (path.empty()) return result;
  const bool read = ReadPeriodFigures(
      books, path, period,
      [&](const Record& r) {
        if (r.Text("总账科目") != account || r.Text("明细科目").empty()) return;
        result.rows.push_back({r.Text("明细科目"), AmountsOf(r)});
      },
      &result.error);
  if (!read) return result;
  // One stored row is enough to skip the preparation; otherwise a second opening would add zero
  // records beside figures already entered.
  if (!result.rows.empty()) {
    result.stored = true;
    return result;
  }
  // The first opening: a zero record per detail account, for the saves to find.
  const std::vector<std::string> details = ChartDetailsOf(books, account, &result.error);
  if (details.empty()) return result;
  const StoreOutcome prepared = ChangeOneTable(books, path, kPrepareFailed, [&](TableHandle h) {
    for (const std::string& detail : details) {
      OpeningEntry zero;
      zero.period = period;
      zero.account = account;
      zero.detail = detail;
      zero.side = side;
      // One failed append fails the whole preparation: if the third of five fails, the first two
      // are not kept either.
      if (!AppendEntry(h, zero)) return false;
    }
    return true;
  });
  if (!prepared.ok) {
    result.error = prepared.message;
    return result;
  }
  // The rows come from the chart list just written, without reading the table again, and `stored`
  // stays false to show that they are new.
  for (const std::string& detail : details) result.rows.push_back({detail, {}});
  return result;
}

// The longer half sets the height: 5 assets and 3 liabilities give 5 + 2 = 7 rows, and an empty
// grid still has 2.
int GeneralOpenings::RowCount() const { return static_cast<int>(std::max(assets.size(), liabilities.size())) + 2; }

GeneralOpenings OpenGeneralOpenings(const core::UnitBooks& books, const OpeningPeriod& period) {
  GeneralOpenings grid;
  if (period.kind == OpeningKind::None) return grid;
  // For the year to date, the accounts with detail accounts are left out.
  std::set<std::string> owners;
  if (period.kind == OpeningKind::YearToDate)
    for (const DetailOwner& owner : ListDetailOwners(books, &grid.error)) owners.insert(owner.account);
  // The error text is the only sign of a failed read here, since an empty owner list is also what
  // a unit without detail accounts gives.
  if (!grid.error.empty()) return grid;
  const bool charted = ReadTable(
      books, books.Accounts(),
      [&](const Record& r) {
        std::string account = r.Text("总账科目");
        // Any 方向 other than the debit side, a blank one included, puts the account on the right.
        if (account.empty() || owners.count(account)) return;
        (r.Text("方向") == kDebitSide ? grid.assets : grid.liabilities).push_back({std::move(account), {}});
      },
      &grid.error);
  if (!charted) return grid;

  // The first stored record of each account counts.
  std::map<std::string, OpeningAmounts> stored;
  const bool read = ReadPeriodFigures(
      books, OpeningTablePath(books, period.kind, false), period,
      [&](const Record& r) {
        // emplace ignores a key it already holds, so of two records with debits 100 and 50 the 100
        // stays.
        if (r.Text("明细科目").empty()) stored.emplace(r.Text("总账科目"), AmountsOf(r));
      },
      &grid.error);
  if (!read) return grid;
  // An account without a stored record keeps its amounts unset, which differs from a stored zero.
  // Totals cover only accounts on the grid: debits of 100 and 250 beside an unset account give
  // 350, and a stored account missing from the grid adds nothing.
  auto fill = [&](std::vector<GeneralGridEntry>& half, OpeningAmounts& totals) {
    for (GeneralGridEntry& entry : half) {
      const auto found = stored.find(entry.account);
      if (found == stored.end()) continue;
      entry.amounts = found->second;
      totals.debit += found->second.debit;
      totals.credit += found->second.credit;
      totals.balance += found->second.balance;
    }
  };
  fill(grid.assets, grid.assetTotals);
  fill(grid.liabilities, grid.liabilityTotals);
  return grid;
}

StoreOutcome SaveOpening(const core::UnitBooks& books, const OpeningEntry& entry) {
  const bool detail = !entry.detail.empty();
  const std::string path = OpeningTablePath(books, entry.period.kind, detail);
  if (path.empty()) return {false, kSaveFailed + std::string("没有选择会计时间")};
  // Only a general entry is refused here for a missing table; for a detail entry the outcome
  // depends on opening it.
  if (!detail && !platform::FileExists(path)) return {false, kMissingTableMessage};
  return ChangeOneTable(books, path, kSaveFailed, [&](TableHandle h) {
    const auto sameKey = [&](const Record& r) {
      // For a general entry the detail is empty, so the account's detail lines in the same table
      // do not match and are not overwritten.
      return r.Text("总账科目") == entry.account && r.Text("明细科目") == entry.detail;
    };
    const std::optional<bool> stored = FindPeriodFigure(h, entry.period, sameKey);
    // A failed search must not fall through to the append, which could leave two records of one
    // key, and the general grid reads only the first.
    if (!stored) return false;
    return *stored ? platform::TableSetFields(h, EntryFields(entry)) : AppendEntry(h, entry);
  });
}

StoreOutcome ResetGeneralOpenings(const core::UnitBooks& books, const OpeningPeriod& period) {
  const std::string path = OpeningTablePath(books, period.kind, false);
  if (path.empty()) return {false, kChooseResetPeriodMessage};
  // Without a table there is nothing to delete, which counts as success.
  if (!platform::FileExists(path)) return {};
  return ChangeOneTable(books, path, kResetFailed, [&](TableHandle h) {
    std::vector<std::size_t> found;
    if (!platform::TableFindKeyed(h, PeriodKey(period), found)) return false;
    for (const std::size_t recno : found) {
      if (!platform::TableGoTo(h, recno)) return false;
      const std::optional<Record> r = platform::TableCurrentRecord(h);
      if (!r) return false;
      // In the balance table every row of the period goes; the test for an empty detail account
      // matters only for voucher lines, where detail figures share the table and must stay.
      const bool generalFigure = InPeriod(*r, period) && IsOpeningRecord(*r, period.kind) &&
                                 (period.kind != OpeningKind::YearToDate || r->Text("明细科目").empty());
      if (generalFigure && !platform::TableDeleteCurrent(h)) return false;
    }
    // The purge waits until the loop is done because `found` holds record numbers, which removing
    // records midway could shift. If it fails, the whole reset fails.
    return platform::TablePurge(h);
  });
}

}  // namespace ledgers
