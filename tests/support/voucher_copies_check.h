#pragma once
// Whether the voucher window's copies of "pz.edb" (the year store and the
// month table) hold what "pz.edb" holds where their notes say they are in
// step with it. For the tests of every module that writes voucher lines; used
// by test programs that link the voucher module.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "core/voucher_copies.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace testsupport {

struct VoucherCopyRow {
  int year = 0, month = 0, number = 0;
  std::string text;  // every field
};

// The unmarked records of a table of voucher lines, in table order.
inline std::vector<VoucherCopyRow> VoucherCopyRows(const std::string& path, const std::string& password,
                                                   std::string* note = nullptr) {
  std::vector<VoucherCopyRow> rows;
  if (!platform::FileExists(path)) return rows;
  platform::TableHandle h = platform::TableOpen(path, password);
  if (!h) return {{-1, -1, -1, "<unreadable>"}};
  if (note) *note = platform::TableNote(h);
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
    VoucherCopyRow row{core::WholeNumber(platform::TableReadNumber(h, "年")),
                       core::WholeNumber(platform::TableReadNumber(h, "月")),
                       core::WholeNumber(platform::TableReadNumber(h, "号")),
                       {}};
    for (int f = 1; f <= platform::TableFieldCount(h); ++f) row.text += platform::TableReadText(h, f) + "|";
    rows.push_back(std::move(row));
  }
  platform::TableClose(h);
  return rows;
}

inline std::vector<std::string> SortedTexts(const std::vector<VoucherCopyRow>& rows, int year, int month = 0) {
  std::vector<std::string> texts;
  for (const VoucherCopyRow& r : rows)
    if (r.year == year && (month == 0 || r.month == month)) texts.push_back(r.text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Makes both copies in step with "pz.edb" as the voucher window makes them,
// for tests of modules below the voucher module.
inline bool MakeVoucherCopies(const core::UnitBooks& books, const std::string& password, int year, int month) {
  const std::string linesNote = core::NewVoucherLinesNote();
  platform::TableHandle lines = platform::TableOpen(books.VoucherLines(), password);
  if (!lines || !platform::TableSetNote(lines, linesNote) || !platform::TableClose(lines)) return false;
  lines = platform::TableOpen(books.VoucherLines(), password);
  const auto of = [](int y, int m) {
    return [y, m](const platform::Record& r) {
      return core::ReadWholeNumber(r, "年") == y && (m == 0 || core::ReadWholeNumber(r, "月") == m);
    };
  };
  const bool copied = lines && platform::TableCopyRecords(lines, books.VoucherYearStore(), of(year, 0)) &&
                      platform::TableCopyRecords(lines, books.VoucherMonthTable(), of(year, month));
  platform::TableClose(lines);
  const std::string storeNote = core::VoucherStoreNote(year, linesNote);
  for (const auto& [path, note] : {std::pair{books.VoucherYearStore(), storeNote},
                                   std::pair{books.VoucherMonthTable(), core::VoucherMonthNote(storeNote, month)}}) {
    platform::TableHandle h = copied ? platform::TableOpen(path, password) : 0;
    if (!h || !platform::TableSetNote(h, note) || !platform::TableClose(h)) return false;
  }
  return true;
}

// What the copies are: whether their notes say they are in step with "pz.edb"
// (the store with `year`, the month table with `month` of it) and whether
// their records agree with it. A copy whose note does not say so is made anew
// by the voucher window and may hold anything.
struct VoucherCopiesState {
  bool storeInStep = false, monthInStep = false;
  bool storeAgrees = false, monthAgrees = false;
};

inline VoucherCopiesState ReadVoucherCopies(const core::UnitBooks& books, const std::string& password, int year,
                                            int month) {
  std::string linesNote, storeNote, monthNote;
  const std::vector<VoucherCopyRow> lines = VoucherCopyRows(books.VoucherLines(), password, &linesNote);
  const std::vector<VoucherCopyRow> store = VoucherCopyRows(books.VoucherYearStore(), password, &storeNote);
  const std::vector<VoucherCopyRow> monthTable = VoucherCopyRows(books.VoucherMonthTable(), password, &monthNote);
  VoucherCopiesState s;
  s.storeInStep = !linesNote.empty() && storeNote == core::VoucherStoreNote(year, linesNote);
  s.monthInStep = s.storeInStep && monthNote == core::VoucherMonthNote(storeNote, month);
  s.storeAgrees =
      store.size() == SortedTexts(store, year).size() && SortedTexts(store, year) == SortedTexts(lines, year);
  s.monthAgrees = monthTable.size() == SortedTexts(monthTable, year, month).size() &&
                  SortedTexts(monthTable, year, month) == SortedTexts(lines, year, month);
  return s;
}

// Passes when both copies are in step and hold what "pz.edb" holds.
inline ::testing::AssertionResult VoucherCopiesInStep(const core::UnitBooks& books, const std::string& password,
                                                      int year, int month) {
  const VoucherCopiesState s = ReadVoucherCopies(books, password, year, month);
  if (s.storeInStep && s.monthInStep && s.storeAgrees && s.monthAgrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "store in step " << s.storeInStep << ", agrees " << s.storeAgrees
                                       << "; month table in step " << s.monthInStep << ", agrees " << s.monthAgrees;
}

// Passes when no copy's note claims a state its records do not hold.
inline ::testing::AssertionResult VoucherCopiesTruthful(const core::UnitBooks& books, const std::string& password,
                                                        int year, int month) {
  const VoucherCopiesState s = ReadVoucherCopies(books, password, year, month);
  if ((!s.storeInStep || s.storeAgrees) && (!s.monthInStep || s.monthAgrees)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a note claims lines its copy does not hold: store agrees " << s.storeAgrees
                                       << ", month table agrees " << s.monthAgrees;
}

}  // namespace testsupport
