// A change of "pz.edb" made through the door of the voucher lines is followed
// into the voucher window's month table inside the writer's transaction, the
// door finding the changed vouchers itself: the month table holds what
// "pz.edb" holds and its note says so, or its note sends the window to make it
// anew from the month's lines of "pz.edb".
#include "core/voucher_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/table_transaction.h"
#include "core/voucher_lines_write.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/voucher_copies_check.h"
#include "voucher_fixture.h"

namespace {

using core::VoucherKey;
using voucherfixture::kTablePassword;
using vouchers::VoucherLine;
using vouchers::VoucherLines;

VoucherLine LineAt(int year, int month, int number, const std::string& account, std::int64_t cents) {
  VoucherLine line = voucherfixture::Line(account, cents, 0);
  line.year = year;
  line.month = month;
  line.number = number;
  return line;
}

// 2026: March 1, 2 and 5, April 1; 2025: March 7.
VoucherLines StoredLines() {
  return {LineAt(2026, 3, 1, "库存现金", 100), LineAt(2026, 3, 2, "银行存款", 200),
          LineAt(2026, 3, 2, "库存现金", 210), LineAt(2026, 4, 1, "库存现金", 300),
          LineAt(2026, 3, 5, "银行存款", 500), LineAt(2025, 3, 7, "库存现金", 700)};
}

// What a writer does to "pz.edb": the lines of these vouchers removed, these
// lines appended, then `edit` run on the table (fields written in place).
struct Change {
  std::vector<VoucherKey> removed;
  VoucherLines appended;
  std::function<bool(platform::TableHandle)> edit;
};

// Makes the change in "pz.edb" through the door, which is told nothing of the
// vouchers it changes.
bool Write(const core::UnitBooks& books, const Change& change) {
  const auto write = [&](std::string&) {
    core::ScopedTable lines = books.Open(books.VoucherLines());
    bool ok = static_cast<bool>(lines);
    for (const VoucherKey& v : change.removed) {
      std::vector<std::size_t> found;
      ok = ok && platform::TableFindKeyed(*lines, {v.year, v.month, v.number}, found);
      for (std::size_t r : found) ok = ok && platform::TableGoTo(*lines, r) && platform::TableDeleteCurrent(*lines);
    }
    ok = ok && platform::TablePurge(*lines);
    for (const VoucherLine& line : change.appended)
      ok = ok && platform::TableAppendRecord(*lines, vouchers::LineToValues(line));
    if (ok && change.edit) ok = change.edit(*lines);
    return ok && lines.Close();
  };
  return core::WriteVoucherLines(books, write).written;
}

// Writes 月 and 号 of the line of voucher `from` in place.
std::function<bool(platform::TableHandle)> Renumber(VoucherKey from, int month, int number) {
  return [=](platform::TableHandle h) {
    std::vector<std::size_t> found;
    return platform::TableFindKeyed(h, {from.year, from.month, from.number}, found) && found.size() == 1 &&
           platform::TableGoTo(h, found[0]) && platform::TableWriteField(h, "月", platform::Value(month)) &&
           platform::TableWriteField(h, "号", platform::Value(number));
  };
}

class VoucherCopies : public ::testing::Test {
 protected:
  void TearDown() override { platform::TableCloseAll(); }
  testsupport::ScopedProgramFolder folder_;
  core::UnitBooks books_ = voucherfixture::MakeUnit(folder_, StoredLines());  // month table March 2026
};

TEST_F(VoucherCopies, EachChangeOfAVoucherIsFollowedIntoTheMonthTable) {
  ASSERT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));
  struct Case {
    const char* what;
    Change change;
    std::vector<int> numbers;  // the month's numbers after it
  };
  // One after the other, on the same copies.
  const std::vector<Case> cases{
      {"a voucher appended to the month",
       {{}, {LineAt(2026, 3, 6, "库存现金", 1), LineAt(2026, 3, 6, "银行存款", 2)}},
       {1, 2, 5, 6}},
      {"a voucher of another month", {{}, {LineAt(2026, 4, 2, "库存现金", 3)}}, {1, 2, 5, 6}},
      {"a voucher of another year", {{}, {LineAt(2025, 3, 9, "库存现金", 4)}}, {1, 2, 5, 6}},
      {"a voucher replaced under its number", {{{2026, 3, 2}}, {LineAt(2026, 3, 2, "银行存款", 5)}}, {1, 2, 5, 6}},
      {"a voucher deleted", {{{2026, 3, 5}}, {}}, {1, 2, 6}},
      {"a voucher moved to another month", {{{2026, 3, 6}}, {LineAt(2026, 4, 6, "库存现金", 6)}}, {1, 2}},
      {"a voucher numbered below the month's first", {{}, {LineAt(2026, 3, 0, "库存现金", 7)}}, {0, 1, 2}},
      {"a voucher of April moved into March in place", {{}, {}, Renumber({2026, 4, 1}, 3, 9)}, {0, 1, 2, 9}},
      {"a line's amount written in place",
       {{},
        {},
        [](platform::TableHandle h) {
          std::vector<std::size_t> found;
          return platform::TableFindKeyed(h, {2026, 3, 9}, found) && !found.empty() &&
                 platform::TableGoTo(h, found[0]) && platform::TableWriteField(h, "借方金额", platform::Value(12.5));
        }},
       {0, 1, 2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Write(books_, c.change)) << platform::TableLastError();
    EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3)) << "no copy is made again";
    EXPECT_EQ(vouchers::BuildMonthTable(books_, 2026, 3), c.numbers);
  }
}

TEST_F(VoucherCopies, AMonthTableThatWasNotInStepStaysStaleUntilMadeAnew) {
  // A writer that knows nothing of the month table: "pz.edb" loses its note.
  platform::TableHandle lines = platform::TableOpen(books_.VoucherLines(), kTablePassword);
  ASSERT_TRUE(platform::TableAppendRecord(lines, vouchers::LineToValues(LineAt(2026, 3, 8, "库存现金", 8))));
  ASSERT_TRUE(platform::TableClose(lines));
  // A following writer cannot tell what the month table misses: it stays stale.
  ASSERT_TRUE(Write(books_, {{}, {LineAt(2026, 3, 9, "库存现金", 9)}}));
  EXPECT_FALSE(testsupport::ReadVoucherCopies(books_, kTablePassword, 2026, 3).monthInStep);
  EXPECT_EQ(vouchers::BuildMonthTable(books_, 2026, 3), (std::vector<int>{1, 2, 5, 8, 9}));
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));

  // A month table of another year follows only its own year's vouchers.
  ASSERT_EQ(vouchers::BuildMonthTable(books_, 2025, 3), std::vector<int>{7});
  ASSERT_TRUE(Write(books_, {{}, {LineAt(2025, 3, 10, "库存现金", 10), LineAt(2026, 3, 10, "库存现金", 10)}}));
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2025, 3));
  EXPECT_EQ(vouchers::BuildMonthTable(books_, 2025, 3), (std::vector<int>{7, 10}));
}

// The month table changes in the writer's transaction: a commit that fails
// leaves both tables and their notes as they were, never a note ahead of its copy.
TEST_F(VoucherCopies, AFailedCommitLeavesTheMonthTableAndNotesAsTheyWere) {
  bool written = true;
  testsupport::WithFileWritesFailing([&] {
    written = Write(books_, {{{2026, 3, 1}}, {LineAt(2026, 3, 6, "库存现金", 6)}});
  });
  EXPECT_FALSE(written);
  EXPECT_FALSE(platform::TableInTransaction());
  EXPECT_EQ(voucherfixture::Rows(books_.VoucherLines()).size(), StoredLines().size());
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));
}

// The lines of "pz.edb" of a year and month, in table order; the month's
// stably sorted by number, as the month table holds them.
std::vector<std::string> CopiesTestLines(const std::vector<testsupport::VoucherCopyRow>& rows, int year,
                                         int month = 0) {
  std::vector<testsupport::VoucherCopyRow> taken;
  for (const testsupport::VoucherCopyRow& r : rows)
    if (r.year == year && (month == 0 || r.month == month)) taken.push_back(r);
  if (month != 0)
    std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  std::vector<std::string> texts;
  for (const testsupport::VoucherCopyRow& r : taken) texts.push_back(r.text);
  return texts;
}

// A month table made anew after "pz.edb" changed outside the window: over
// lines of two years spread across several blocks (some wholly of one year,
// some mixed), it holds the month's lines by number, each once, in their
// order within a number; also after changes of a block that an earlier month
// table took lines from.
TEST_F(VoucherCopies, AMonthTableMadeAnewHoldsTheMonthsLinesOnceEach) {
  {
    platform::TableHandle lines = platform::TableOpen(books_.VoucherLines(), kTablePassword);
    for (int i = 0; i < 1200; ++i) {
      const int year = i >= 300 && i < 420 ? 2025 : 2026;
      ASSERT_TRUE(platform::TableAppendRecord(
          lines, vouchers::LineToValues(LineAt(year, i % 4 + 2, 100 - i / 12, i % 2 ? "库存现金" : "银行存款", i))));
    }
    ASSERT_TRUE(platform::TableClose(lines));
  }
  const auto changeOutside = [&](const std::function<bool(platform::TableHandle)>& change) {
    platform::TableHandle lines = platform::TableOpen(books_.VoucherLines(), kTablePassword);
    return lines && change(lines) && platform::TableClose(lines);
  };
  struct Case {
    const char* what;
    std::function<bool(platform::TableHandle)> change;
  };
  const std::vector<Case> cases{
      {"lines appended outside", [](platform::TableHandle) { return true; }},
      {"a line changed in a block of one year",
       [](platform::TableHandle h) {
         return platform::TableGoTo(h, 900) && platform::TableWriteField(h, "借方金额", platform::Value(1.5));
       }},
      {"a line moved to the other year",
       [](platform::TableHandle h) {
         return platform::TableGoTo(h, 1000) && platform::TableWriteField(h, "年", platform::Value(2025));
       }},
      {"lines deleted",
       [](platform::TableHandle h) {
         return platform::TableGoTo(h, 700) && platform::TableDeleteCurrent(h) && platform::TableGoTo(h, 701) &&
                platform::TableDeleteCurrent(h);
       }},
      {"lines deleted and purged", [](platform::TableHandle h) { return platform::TablePurge(h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(changeOutside(c.change)) << platform::TableLastError();
    EXPECT_FALSE(testsupport::ReadVoucherCopies(books_, kTablePassword, 2026, 3).monthInStep);
    const std::optional<std::vector<int>> numbers = vouchers::BuildMonthTable(books_, 2026, 3);
    ASSERT_TRUE(numbers.has_value()) << platform::TableLastError();
    const auto lines = testsupport::VoucherCopyRows(books_.VoucherLines(), kTablePassword);
    EXPECT_EQ(CopiesTestLines(testsupport::VoucherCopyRows(books_.VoucherMonthTable(), kTablePassword), 2026, 3),
              CopiesTestLines(lines, 2026, 3));
    EXPECT_EQ(numbers->front(), 1);
    EXPECT_TRUE(std::is_sorted(numbers->begin(), numbers->end()));
    EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));
  }
}

// A month table made anew whose writing fails part-way leaves the old one and
// its note, which sends the next listing to make it again; no note ever
// claims lines its month table does not hold.
TEST_F(VoucherCopies, AMonthTableThatCouldNotBeWrittenKeepsItsOldNote) {
  platform::TableHandle lines = platform::TableOpen(books_.VoucherLines(), kTablePassword);
  for (int i = 0; i < 600; ++i)
    ASSERT_TRUE(platform::TableAppendRecord(lines, vouchers::LineToValues(LineAt(2026, 3, 10 + i / 3, "库存现金", i))));
  ASSERT_TRUE(platform::TableClose(lines));
  // The month table of another year, made first, gives "pz.edb" its note:
  // the failing writes below meet the new month table alone.
  ASSERT_TRUE(vouchers::BuildMonthTable(books_, 2025, 3)) << platform::TableLastError();
  const std::vector<std::string> oldMonth = voucherfixture::Rows(books_.VoucherMonthTable());
  bool built = true;
  testsupport::WithFileWritesFailing([&] { built = vouchers::BuildMonthTable(books_, 2026, 3).has_value(); },
                                     24 * 1024);
  EXPECT_FALSE(built);
  EXPECT_EQ(voucherfixture::Rows(books_.VoucherMonthTable()), oldMonth);
  EXPECT_FALSE(testsupport::ReadVoucherCopies(books_, kTablePassword, 2026, 3).monthInStep);
  EXPECT_TRUE(testsupport::VoucherCopiesTruthful(books_, kTablePassword, 2026, 3));
  EXPECT_TRUE(vouchers::BuildMonthTable(books_, 2026, 3).has_value()) << platform::TableLastError();
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));
}

// The month's numbers and each voucher's lines as a pass over the whole of
// "pz.edb" finds them.
std::vector<int> NumbersInWholeTable(const core::UnitBooks& books, int year, int month) {
  std::vector<int> numbers;
  for (const testsupport::VoucherCopyRow& r : testsupport::VoucherCopyRows(books.VoucherLines(), kTablePassword))
    if (r.year == year && r.month == month) numbers.push_back(r.number);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<std::vector<platform::FieldValue>> Values(const VoucherLines& lines) {
  std::vector<std::vector<platform::FieldValue>> values;
  for (const VoucherLine& line : lines) values.push_back(vouchers::LineToValues(line));
  return values;
}

// Whatever state "pz.edb" is left in, and however it got there, the month
// list and every voucher shown from the month table are what a pass over the
// whole of "pz.edb" gives, for the month listed before the change and for
// others.
TEST_F(VoucherCopies, TheMonthListedIsWhatTheWholeTableHolds) {
  const auto outside = [&](const std::function<bool(platform::TableHandle)>& change) {
    platform::TableHandle lines = platform::TableOpen(books_.VoucherLines(), kTablePassword);
    return lines && change(lines) && platform::TableClose(lines);
  };
  // "pz.edb" put back from elsewhere: a file of its own, without a note.
  const auto restored = [&](const VoucherLines& held) {
    const std::string elsewhere = books_.VoucherLines() + ".restored";
    platform::TableHandle lines = platform::TableOpen(books_.VoucherLines(), kTablePassword);
    if (!lines || !platform::TableCopyStructure(lines, elsewhere) || !platform::TableClose(lines)) return false;
    platform::TableHandle copy = platform::TableOpen(elsewhere, kTablePassword);
    for (const VoucherLine& line : held)
      if (!copy || !platform::TableAppendRecord(copy, vouchers::LineToValues(line))) return false;
    if (!platform::TableClose(copy)) return false;
    platform::TableCloseAll();
    std::error_code failed;
    std::filesystem::rename(elsewhere, books_.VoucherLines(), failed);
    return !failed;
  };
  struct Case {
    const char* what;
    std::function<bool()> change;
  };
  const std::vector<Case> cases{
      {"a voucher edited, then one appended",
       [&] {
         return Write(books_,
                      {{{2026, 3, 2}}, {LineAt(2026, 3, 2, "银行存款", 11), LineAt(2026, 3, 2, "库存现金", 12)}}) &&
                Write(books_, {{}, {LineAt(2026, 3, 6, "库存现金", 13)}});
       }},
      {"a voucher deleted",
       [&] {
         return Write(books_, {{{2026, 3, 1}}, {}});
       }},
      {"vouchers of other years with the month's numbers",
       [&] {
         return Write(books_, {{}, {LineAt(2025, 3, 2, "库存现金", 14), LineAt(2027, 3, 5, "银行存款", 15)}});
       }},
      {"the last voucher of April deleted",
       [&] {
         return Write(books_, {{{2026, 4, 1}}, {}});
       }},
      {"lines appended outside the door",
       [&] {
         return outside([](platform::TableHandle h) {
           return platform::TableAppendRecord(h, vouchers::LineToValues(LineAt(2026, 3, 4, "库存现金", 16)));
         });
       }},
      {"a line moved to another month outside the door",
       [&] {
         return outside([](platform::TableHandle h) {
           std::vector<std::size_t> found;
           return platform::TableFindKeyed(h, {2026, 3, 4}, found) && found.size() == 1 &&
                  platform::TableGoTo(h, found[0]) && platform::TableWriteField(h, "月", platform::Value(4));
         });
       }},
      {"put back from a restore without a note",
       [&] {
         return restored({LineAt(2026, 3, 9, "库存现金", 17), LineAt(2026, 4, 3, "银行存款", 18),
                          LineAt(2026, 3, 8, "银行存款", 19), LineAt(2026, 3, 9, "银行存款", 20)});
       }},
      {"emptied by a restore", [&] { return restored({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(vouchers::BuildMonthTable(books_, 2026, 3).has_value()) << platform::TableLastError();
    ASSERT_TRUE(c.change()) << platform::TableLastError();
    for (const auto& [year, month] : {std::pair{2026, 3}, std::pair{2026, 4}, std::pair{2025, 3}, std::pair{2026, 6}}) {
      SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
      const std::vector<int> expected = NumbersInWholeTable(books_, year, month);
      EXPECT_EQ(vouchers::BuildMonthTable(books_, year, month), expected);
      for (int number : expected)
        EXPECT_EQ(Values(vouchers::ReadVoucher(books_, {year, month, number})),
                  Values(vouchers::ReadVoucherFrom(books_, books_.VoucherLines(), {year, month, number})))
            << "voucher " << number;
    }
  }
}

TEST_F(VoucherCopies, EmptiedVoucherLinesEmptyTheMonthTable) {
  const auto clear = [](platform::TableHandle h) { return platform::TableClear(h); };
  ASSERT_TRUE(Write(books_, {{}, {}, clear}));
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));
  EXPECT_TRUE(voucherfixture::Rows(books_.VoucherMonthTable()).empty());
  EXPECT_EQ(vouchers::BuildMonthTable(books_, 2026, 3), std::vector<int>{});

  // Emptied and filled again in one change: the month table holds what came after.
  ASSERT_TRUE(Write(books_, {{}, {}, [](platform::TableHandle h) {
                               return platform::TableClear(h) &&
                                      platform::TableAppendRecord(
                                          h, vouchers::LineToValues(LineAt(2026, 3, 4, "库存现金", 4)));
                             }}));
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books_, kTablePassword, 2026, 3));
  EXPECT_EQ(vouchers::BuildMonthTable(books_, 2026, 3), std::vector<int>{4});
}

}  // namespace
