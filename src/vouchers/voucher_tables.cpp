#include "voucher_tables.h"

#include <algorithm>
#include <unordered_set>

#include "core/table_walk.h"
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

// The note of "pz.edb", given a fresh one when it has none so that the month
// table made from it can be kept in step by the writers that follow; none
// when it cannot be read or written.
std::optional<std::string> NotedLines(const core::UnitBooks& place) {
  core::ScopedTable lines = place.Open(place.VoucherLines());
  if (!lines) return std::nullopt;
  std::string note = platform::TableNote(*lines);
  if (note.empty()) {
    note = core::NewVoucherLinesNote();
    if (!platform::TableSetNote(*lines, note) || !lines.Close()) return std::nullopt;
  }
  return note;
}

// Sorts the month's lines of "pz.edb" into a new month table carrying `note`
// and gives the month's distinct numbers in ascending order.
std::optional<std::vector<int>> CopyMonth(const core::UnitBooks& place, int year, int month, const std::string& note) {
  const core::ScopedTable lines = place.Open(place.VoucherLines());
  if (!lines) return std::nullopt;
  const platform::RecordKey key{year, month, std::nullopt};
  std::vector<std::size_t> recnos;
  std::vector<int> numbers;
  const core::Reading<std::size_t> found = core::WalkTable(
      *lines,
      [&](const platform::Record& r) {
        recnos.push_back(r.Number());
        numbers.push_back(core::ReadWholeNumber(r, "号"));
      },
      key);
  if (!found) return std::nullopt;
  // Lines written in number order (the usual case) are the sorted table as
  // they stand: a keyed copy takes them with the note in one write, without
  // reading their numbers again.
  if (std::is_sorted(numbers.begin(), numbers.end())) {
    if (!platform::TableCopyKeyed(*lines, place.VoucherMonthTable(), key, note)) return std::nullopt;
  } else {
    if (!platform::TableSortInto(*lines, place.VoucherMonthTable(), "号", recnos)) return std::nullopt;
    if (!note.empty() && !SetNote(place, place.VoucherMonthTable(), note)) return std::nullopt;
    std::sort(numbers.begin(), numbers.end());
  }
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace

std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int year, int month) {
  const std::optional<std::string> linesNote = NotedLines(place);
  if (!linesNote) return std::nullopt;
  const std::string monthNote = core::VoucherMonthNote(year, month, *linesNote);
  if (NoteOf(place, place.VoucherMonthTable()) != monthNote) return CopyMonth(place, year, month, monthNote);
  // Kept: the writers of "pz.edb" append the vouchers they change, so the
  // table need not be in number order any more.
  const core::ScopedTable monthTable = place.Open(place.VoucherMonthTable());
  if (!monthTable) return std::nullopt;
  std::vector<int> numbers;
  std::unordered_set<int> seen;
  const core::Reading<std::size_t> walk = core::WalkTable(*monthTable, [&](const platform::Record& r) {
    const int number = core::ReadWholeNumber(r, "号");
    if (seen.insert(number).second) numbers.push_back(number);
  });
  if (!walk) return std::nullopt;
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

core::Reading<VoucherLines> ReadKeyedLines(const core::UnitBooks& place, const std::string& path,
                                           const platform::RecordKey& key) {
  // Each failure is taken with its reason where it happens, before another table call.
  const auto refused = [] { return core::Reading<VoucherLines>::Refused(platform::TableLastError()); };
  const core::ScopedTable table = place.Open(path);
  if (!table) return refused();
  std::vector<std::size_t> recnos;
  if (!platform::TableFindKeyed(*table, key, recnos)) return refused();
  VoucherLines lines;
  lines.reserve(recnos.size());
  for (std::size_t r : recnos) {
    if (!platform::TableGoTo(*table, r)) return refused();
    const std::optional<platform::Record> record = platform::TableCurrentRecord(*table);
    if (!record) return refused();
    lines.push_back(LineFromRecord(*record));
  }
  return lines;
}

namespace {

core::Reading<VoucherLines> ReadVoucherLinesOf(const core::UnitBooks& place, const std::string& path,
                                               const VoucherId& id) {
  core::Reading<VoucherLines> read = ReadKeyedLines(place, path, {id.year, id.month, id.number});
  if (!read) return read;
  VoucherLines lines = *read;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const VoucherLine& a, const VoucherLine& b) { return a.lineNo < b.lineNo; });
  return lines;
}

}  // namespace

VoucherLines ReadVoucherFrom(const core::UnitBooks& place, const std::string& path, const VoucherId& id) {
  core::Reading<VoucherLines> lines = ReadVoucherLinesOf(place, path, id);
  return lines ? *lines : VoucherLines{};
}

core::Reading<VoucherLines> ReadStoredVoucher(const core::UnitBooks& place, const VoucherId& id) {
  return ReadVoucherLinesOf(place, place.VoucherLines(), id);
}

}  // namespace vouchers
