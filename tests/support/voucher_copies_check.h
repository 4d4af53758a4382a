#pragma once
// Whether the voucher window's copy of "pz.edb" (the month table) holds what
// "pz.edb" holds where its note says it is in step with it. For the tests of every module that writes voucher lines;
// used by test programs that link the voucher module.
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

// Makes the month table in step with "pz.edb" as the voucher window makes
// it, for tests of modules below the voucher module.
inline bool MakeVoucherCopies(const core::UnitBooks& books, const std::string& password, int year, int month) {
  const std::string linesNote = core::NewVoucherLinesNote();
  platform::TableHandle lines = platform::TableOpen(books.VoucherLines(), password);
  if (!lines || !platform::TableSetNote(lines, linesNote) || !platform::TableClose(lines)) return false;
  lines = platform::TableOpen(books.VoucherLines(), password);
  const auto ofMonth = [year, month](const platform::Record& r) {
    return core::ReadWholeNumber(r, "年") == year && core::ReadWholeNumber(r, "月") == month;
  };
  const bool copied = lines && platform::TableCopyRecords(lines, books.VoucherMonthTable(), ofMonth);
  platform::TableClose(lines);
  platform::TableHandle h = copied ? platform::TableOpen(books.VoucherMonthTable(), password) : 0;
  return h && platform::TableSetNote(h, core::VoucherMonthNote(year, month, linesNote)) && platform::TableClose(h);
}

// What the month table is: whether its note says it is in step with "pz.edb"
// (with that year and month of it) and whether its records agree with it. A
// month table whose note does not say so is made anew by the voucher window
// and may hold anything.
struct VoucherCopiesState {
  bool monthInStep = false, monthAgrees = false;
};

inline VoucherCopiesState ReadVoucherCopies(const core::UnitBooks& books, const std::string& password, int year,
                                            int month) {
  std::string linesNote, monthNote;
  const std::vector<VoucherCopyRow> lines = VoucherCopyRows(books.VoucherLines(), password, &linesNote);
  const std::vector<VoucherCopyRow> monthTable = VoucherCopyRows(books.VoucherMonthTable(), password, &monthNote);
  VoucherCopiesState s;
  s.monthInStep = !linesNote.empty() && monthNote == core::VoucherMonthNote(year, month, linesNote);
  s.monthAgrees = monthTable.size() == SortedTexts(monthTable, year, month).size() &&
                  SortedTexts(monthTable, year, month) == SortedTexts(lines, year, month);
  return s;
}

// Passes when the month table is in step and holds what "pz.edb" holds.
inline ::testing::AssertionResult VoucherCopiesInStep(const core::UnitBooks& books, const std::string& password,
                                                      int year, int month) {
  const VoucherCopiesState s = ReadVoucherCopies(books, password, year, month);
  if (s.monthInStep && s.monthAgrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "month table in step " << s.monthInStep << ", agrees " << s.monthAgrees;
}

// Passes when the month table's note claims no state its records do not hold.
inline ::testing::AssertionResult VoucherCopiesTruthful(const core::UnitBooks& books, const std::string& password,
                                                        int year, int month) {
  const VoucherCopiesState s = ReadVoucherCopies(books, password, year, month);
  if (!s.monthInStep || s.monthAgrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the note claims lines the month table does not hold";
}

}  // namespace testsupport
