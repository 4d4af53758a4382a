#include "voucher_tables.h"

#include <algorithm>
#include <unordered_set>

#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace vouchers {

bool SameVoucher(const platform::Record& r, const VoucherId& id) {
  return core::ReadWholeNumber(r, "年") == id.year && core::ReadWholeNumber(r, "月") == id.month &&
         core::ReadWholeNumber(r, "号") == id.number;
}

namespace {

// The note of a table, empty when it is missing or cannot be opened.
std::string NoteOf(const core::UnitBooks& place, const std::string& path) {
  if (!platform::FileExists(path)) return {};
  const core::ScopedTable table = place.Open(path);
  return table ? platform::TableNote(*table) : std::string();
}

bool SetNote(const core::UnitBooks& place, const std::string& path, const std::string& note) {
  core::ScopedTable table = place.Open(path);
  return table && platform::TableSetNote(*table, note) && table.Close();
}

int NumberOf(platform::TableHandle h) { return core::WholeNumber(platform::TableReadNumber(h, "号")); }

}  // namespace

bool BuildVoucherStore(const core::UnitBooks& place, int year) {
  core::ScopedTable lines = place.Open(place.VoucherLines());
  if (!lines) return false;
  std::string linesNote = platform::TableNote(*lines);
  if (!linesNote.empty() && NoteOf(place, place.VoucherYearStore()) == core::VoucherStoreNote(year, linesNote))
    return true;
  // Made anew: "pz.edb" was changed by a command that does not keep the
  // copies (a restore, a repair, a file from outside), or the year is another.
  if (linesNote.empty()) {
    linesNote = core::NewVoucherLinesNote();
    if (!platform::TableSetNote(*lines, linesNote) || !lines.Close()) return false;
    lines = place.Open(place.VoucherLines());
    if (!lines) return false;
  }
  // The store's note goes into the new file with its lines: a store in place
  // never claims a state of "pz.edb" it does not hold, even after a crash.
  return platform::TableCopyKeyed(*lines, place.VoucherYearStore(), {year, std::nullopt, std::nullopt},
                                  core::VoucherStoreNote(year, linesNote));
}

std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int month) {
  {
    const core::ScopedTable store = place.Open(place.VoucherYearStore());
    if (!store) return std::nullopt;
    const std::string monthNote = core::VoucherMonthNote(platform::TableNote(*store), month);
    if (monthNote.empty() || NoteOf(place, place.VoucherMonthTable()) != monthNote) {
      std::vector<std::size_t> recnos;
      if (!platform::TableFindKeyed(*store, {std::nullopt, month, std::nullopt}, recnos)) return std::nullopt;
      // The month table is sorted by 号: its distinct numbers are the month's
      // numbers in ascending order, read here from the store's records (still
      // in memory from the lookup) rather than from the new file.
      std::vector<int> numbers;
      numbers.reserve(recnos.size());
      for (std::size_t r : recnos) {
        if (!platform::TableGoTo(*store, r)) return std::nullopt;
        numbers.push_back(NumberOf(*store));
      }
      if (!platform::TableSortInto(*store, place.VoucherMonthTable(), "号", recnos)) return std::nullopt;
      if (!monthNote.empty() && !SetNote(place, place.VoucherMonthTable(), monthNote)) return std::nullopt;
      std::sort(numbers.begin(), numbers.end());
      numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
      return numbers;
    }
  }
  // Kept: the writers of "pz.edb" append the vouchers they change, so the
  // table need not be in number order any more.
  const core::ScopedTable monthTable = place.Open(place.VoucherMonthTable());
  if (!monthTable) return std::nullopt;
  const platform::TableHandle h = *monthTable;
  std::vector<int> numbers;
  std::unordered_set<int> seen;
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
    const int number = NumberOf(h);
    if (seen.insert(number).second) numbers.push_back(number);
  }
  if (platform::TableRecordNumber(h) == 0) return std::nullopt;  // a block could not be read
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

int NextVoucherNumber(const std::vector<int>& numbers) {
  if (numbers.empty() || numbers.back() < 0 || numbers.back() >= 2147483647) return 1;
  return numbers.back() + 1;
}

VoucherLines ReadVoucher(const core::UnitBooks& place, const VoucherId& id) {
  return ReadVoucherFrom(place, place.VoucherMonthTable(), id);
}

std::optional<VoucherLines> ReadKeyedLines(const core::UnitBooks& place, const std::string& path,
                                           const platform::RecordKey& key) {
  const core::ScopedTable table = place.Open(path);
  if (!table) return std::nullopt;
  std::vector<std::size_t> recnos;
  if (!platform::TableFindKeyed(*table, key, recnos)) return std::nullopt;
  VoucherLines lines;
  lines.reserve(recnos.size());
  for (std::size_t r : recnos) {
    if (!platform::TableGoTo(*table, r)) return std::nullopt;
    const std::optional<platform::Record> record = platform::TableCurrentRecord(*table);
    if (!record) return std::nullopt;
    lines.push_back(LineFromRecord(*record));
  }
  return lines;
}

VoucherLines ReadVoucherFrom(const core::UnitBooks& place, const std::string& path, const VoucherId& id) {
  VoucherLines lines = ReadKeyedLines(place, path, {id.year, id.month, id.number}).value_or(VoucherLines{});
  std::stable_sort(lines.begin(), lines.end(),
                   [](const VoucherLine& a, const VoucherLine& b) { return a.lineNo < b.lineNo; });
  return lines;
}

}  // namespace vouchers
