#include "core/voucher_copies.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

#include "core/unit_tables.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace core {

std::string VoucherMonthNote(int year, int month, const std::string& linesNote) {
  return linesNote.empty() ? std::string() : std::to_string(month) + "|" + std::to_string(year) + "|" + linesNote;
}

std::string NewVoucherLinesNote() {
  std::random_device random;
  std::string note;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", random());
    note += part;
  }
  return note;
}

namespace {

constexpr std::size_t kMostVouchersFollowed = 64;

// Up to four digits as a number; none for any other text.
std::optional<int> ShortNumber(const std::string& digits) {
  if (digits.empty() || digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(digits);
}

// The year and month a month table's note "<month>|<year>|<rest>" names, when
// its rest is `linesNote` (the note of "pz.edb" it was made from); none otherwise.
std::optional<VoucherKey> NotedMonth(const std::string& note, const std::string& linesNote) {
  if (linesNote.empty() || note.size() <= linesNote.size() + 1 || !note.ends_with("|" + linesNote)) return std::nullopt;
  const std::string period = note.substr(0, note.size() - linesNote.size() - 1);
  const std::size_t bar = period.find('|');
  if (bar == std::string::npos) return std::nullopt;
  const std::optional<int> month = ShortNumber(period.substr(0, bar)), year = ShortNumber(period.substr(bar + 1));
  if (!month || !year) return std::nullopt;
  return VoucherKey{*year, *month, 0};
}

platform::RecordKey KeyOf(const VoucherKey& v) { return {v.year, v.month, v.number}; }

bool SameLayout(platform::TableHandle a, platform::TableHandle b) {
  const std::vector<platform::FieldDef> x = platform::TableFields(a), y = platform::TableFields(b);
  return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                    [](const platform::FieldDef& p, const platform::FieldDef& q) {
                      return p.name == q.name && p.type == q.type && p.width == q.width;
                    });
}

// The values of a record, field by field in table order; none when it cannot be read.
std::optional<std::vector<platform::FieldValue>> RecordValues(platform::TableHandle h, std::size_t recno) {
  if (!platform::TableGoTo(h, recno)) return std::nullopt;
  const std::optional<platform::Record> record = platform::TableCurrentRecord(h);
  if (!record) return std::nullopt;
  std::vector<platform::FieldValue> values;
  const int fields = platform::TableFieldCount(h);
  values.reserve(static_cast<std::size_t>(fields));
  for (int position = 1; position <= fields; ++position) values.push_back(record->Value(position));
  return values;
}

// Makes `copy` hold the lines `lines` holds of each voucher: its own removed,
// those of `lines` appended in their order.
bool Mirror(platform::TableHandle copy, platform::TableHandle lines, const std::vector<VoucherKey>& vouchers) {
  if (!SameLayout(copy, lines)) return false;
  bool removed = false;
  for (const VoucherKey& v : vouchers) {
    std::vector<std::size_t> found;
    if (!platform::TableFindKeyed(copy, KeyOf(v), found)) return false;
    for (std::size_t r : found)
      if (!platform::TableGoTo(copy, r) || !platform::TableDeleteCurrent(copy)) return false;
    removed = removed || !found.empty();
  }
  if (removed && !platform::TablePurge(copy)) return false;
  for (const VoucherKey& v : vouchers) {
    std::vector<std::size_t> found;
    if (!platform::TableFindKeyed(lines, KeyOf(v), found)) return false;
    for (std::size_t r : found) {
      const std::optional<std::vector<platform::FieldValue>> values = RecordValues(lines, r);
      if (!values || !platform::TableAppendRecord(copy, *values)) return false;
    }
  }
  return true;
}

// What "pz.edb" was before the change and what it is now.
struct CopiesState {
  std::string linesBefore, linesAfter;
};

// The new note of "pz.edb", its old one in `state`.
bool RenewLinesNote(const UnitBooks& books, CopiesState& state) {
  ScopedTable lines = books.Open(books.VoucherLines());
  if (!lines) return false;
  state.linesBefore = platform::TableNote(*lines);
  state.linesAfter = NewVoucherLinesNote();
  return platform::TableSetNote(*lines, state.linesAfter) && lines.Close();
}

// Runs `follow` on the month table when it was in step with "pz.edb" (with
// the year and month its note names) and sets its new note when `follow` succeeds.
template <typename Follow>
void FollowInMonthTable(const UnitBooks& books, const CopiesState& state, Follow follow) {
  if (state.linesBefore.empty() || !platform::FileExists(books.VoucherMonthTable())) return;
  ScopedTable month = books.Open(books.VoucherMonthTable());
  if (!month) return;
  const std::optional<VoucherKey> noted = NotedMonth(platform::TableNote(*month), state.linesBefore);
  if (!noted || !follow(*month, noted->year, noted->month)) return;
  platform::TableSetNote(*month, VoucherMonthNote(noted->year, noted->month, state.linesAfter)) && month.Close();
}

}  // namespace

bool FollowChangedVouchers(const UnitBooks& books, const std::vector<VoucherKey>& vouchers) {
  CopiesState state;
  if (!RenewLinesNote(books, state)) return false;
  // Each voucher is looked up in the month table: beyond some dozens a new
  // copy of the month costs less.
  if (vouchers.size() > kMostVouchersFollowed) return true;
  if (vouchers.empty()) {
    FollowInMonthTable(books, state, [](platform::TableHandle, int, int) { return true; });
    return true;
  }
  const ScopedTable lines = books.Open(books.VoucherLines());
  if (!lines) return true;  // the month table keeps its old note
  FollowInMonthTable(books, state, [&](platform::TableHandle copy, int year, int month) {
    std::vector<VoucherKey> mine;
    for (const VoucherKey& v : vouchers)
      if (v.year == year && v.month == month && std::find(mine.begin(), mine.end(), v) == mine.end()) mine.push_back(v);
    return Mirror(copy, *lines, mine);
  });
  return true;
}

bool FollowEmptiedVoucherLines(const UnitBooks& books) {
  CopiesState state;
  if (!RenewLinesNote(books, state)) return false;
  FollowInMonthTable(books, state, [](platform::TableHandle copy, int, int) { return platform::TableClear(copy); });
  return true;
}

bool IsVoucherCopyFile(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return name == kVoucherYearStoreFile || name == kVoucherMonthTableFile;
}

}  // namespace core
