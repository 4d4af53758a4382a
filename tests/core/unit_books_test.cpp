// The books of a unit: named tables, handles that close themselves, and the
// transaction guard that keeps several tables all changed or all as they were.
#include "core/unit_books.h"

#include <gtest/gtest.h>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/table_transaction.h"
#include "core/unit_tables.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/test_support.h"

namespace {

// An unreadable file gives "?", so a table file that has vanished differs from the bytes taken
// before and is not mistaken for an empty one.
std::string FileBytes(const std::string& path) {
  std::string bytes;
  return platform::ReadFileBytes(path, bytes) ? bytes : "?";
}

// The password takes the way through the settings and the password store. Books made with another
// password differ in nothing else, so a failure to open can be put down to the password.
core::UnitBooks BooksIn(const std::string& folder, const std::string& tablePassword) {
  core::InstallationSettings settings;
  settings.tablePassword = tablePassword;
  return core::UnitBooks(folder, "测试单位", "1001", core::CopyTablePassword(core::BuildPasswordStore(settings)),
                         folder);
}

class UnitBooksTest : public ::testing::Test {
 protected:
  // Each test starts with three empty tables of one text column, 8 wide. The voucher lines table
  // is not created, which the test of a missing table relies on.
  void SetUp() override {
    for (const std::string& path : Paths())
      ASSERT_TRUE(books_.Create(path, {{"名称", platform::FieldType::Text, 8}})) << platform::TableLastError();
  }
  void TearDown() override { platform::TableCloseAll(); }

  // The order matters: position 1 is the table that AppendToAll gives its special row and that the
  // failed commit is aimed at.
  std::vector<std::string> Paths() const { return {books_.Accounts(), books_.Summaries(), books_.AccountBalances()}; }

  std::size_t Records(const std::string& path) const {
    std::size_t count = 0;
    EXPECT_TRUE(
        books_.ReadWholeIfPresent(path, [&](platform::TableHandle h) { return platform::TableCount(h, count); }));
    return count;
  }

  // Appends a row to each table in turn; `second` is the row for the second.
  bool AppendToAll(const std::string& second) {
    // Stops at the first failure. With a bad second row the first table has already taken its row
    // and the third is untouched, which is the half-done state a transaction has to undo. Each
    // handle closes at the end of its turn.
    for (std::size_t i = 0; i < Paths().size(); ++i) {
      core::ScopedTable table = books_.Open(Paths()[i]);
      if (!table || !platform::TableAppendRecord(*table, {platform::FieldValue(i == 1 ? second : "行")})) return false;
    }
    return true;
  }

  testsupport::ScopedProgramFolder folder_;
  // Must stay below folder_, whose path it needs when it is set up.
  core::UnitBooks books_ = BooksIn(folder_.path(), "unit-secret");
};

TEST_F(UnitBooksTest, NamesEveryTableOnceInTheUnitFolder) {
  EXPECT_EQ(books_.VoucherLines(), folder_ / "pz.edb");
  EXPECT_EQ(books_.Summaries(), folder_ / "zzk.edb");
  EXPECT_EQ(books_.AllocationLedger("管理费用"), folder_ / "管理费用fzpz.edb");
  EXPECT_EQ(books_.AllocationStructure("管理费用"), folder_ / "管理费用fzpzmb.edb");
  EXPECT_EQ(books_.AllocationWorkFolder(), folder_ / "ftk/1001");
  // Created tables carry the unit password: a plain open is refused.
  EXPECT_EQ(platform::TableOpen(books_.Accounts(), ""), 0);
}

TEST_F(UnitBooksTest, AFailureInTheSecondOfThreeTablesLeavesAllThreeAsTheyWere) {
  {
    core::TableTransaction save;
    ASSERT_TRUE(save.Began()) << save.Error();
    // The text has 26 characters for a field of 8, so the second append fails after the first has
    // succeeded.
    EXPECT_FALSE(AppendToAll("far too long for the field"));
  }  // left without commit
  for (const std::string& path : Paths()) EXPECT_EQ(Records(path), 0u) << path;

  {
    // The same appends with a commit leave one row in each table, which shows that the zeros above
    // come from the missing commit and not from appends that do nothing.
    core::TableTransaction save;
    ASSERT_TRUE(AppendToAll("行"));
    ASSERT_TRUE(save.Commit()) << save.Error();
  }
  for (const std::string& path : Paths()) EXPECT_EQ(Records(path), 1u) << path;
}

TEST_F(UnitBooksTest, ACommitThatCannotWriteTheSecondTableChangesNoneOfThem) {
  // The second table grows far beyond the others, so only its write fails.
  std::vector<std::string> before;
  // The bytes are taken before the transaction begins, so the comparison at the end covers the
  // whole files and not just their record counts.
  for (const std::string& path : Paths()) before.push_back(FileBytes(path));
  core::TableTransaction save;
  ASSERT_TRUE(AppendToAll("行"));
  {
    core::ScopedTable second = books_.Open(Paths()[1]);
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(platform::TableAppendRecord(*second, {platform::FieldValue("满满")}));
  }
  // Starts as true, so the check below can pass just by the commit itself reporting failure.
  bool committed = true;
  testsupport::WithFileWritesFailing([&] { committed = save.Commit(); }, 4096);
  EXPECT_FALSE(committed);
  EXPECT_FALSE(save.Error().empty());
  // The files are compared after the tables are closed, so what counts is what is on disk and not
  // what an open table holds.
  platform::TableCloseAll();
  for (std::size_t i = 0; i < Paths().size(); ++i) EXPECT_EQ(FileBytes(Paths()[i]), before[i]) << Paths()[i];
}

// Transactions do not nest. The inner guard's Commit must report failure without committing the
// outer one's work, and being unable to begin gives it no right to end what is running.
TEST_F(UnitBooksTest, AGuardThatCannotBeginGuardsNothing) {
  core::TableTransaction outer;
  core::TableTransaction inner;
  EXPECT_TRUE(outer.Began());
  EXPECT_FALSE(inner.Began());
  EXPECT_FALSE(inner.Error().empty());
  EXPECT_FALSE(inner.Commit());
  EXPECT_TRUE(platform::TableInTransaction());  // the outer one still runs
}

TEST_F(UnitBooksTest, ReadsAMissingTableAsEmptyAndSaysWhyADamagedOneCannotBeRead) {
  bool read = false;
  std::string error;
  // A missing table counts as a successful read with nothing in it: the result is true and the
  // callback is not called.
  EXPECT_TRUE(books_.ReadIfPresent(
      books_.VoucherLines(), [&](platform::TableHandle) { read = true; }, &error));
  EXPECT_FALSE(read);
  // The same folder under another password gives a table that exists but cannot be opened. This
  // must be reported as an error and not be taken for an empty table.
  const core::UnitBooks wrong = BooksIn(folder_.path(), "another");
  EXPECT_FALSE(wrong.ReadIfPresent(
      books_.Accounts(), [&](platform::TableHandle) { read = true; }, &error));
  EXPECT_FALSE(read);
  // The message opens with the reason and ends with the file's path inside the program folder, in
  // quotation marks; the text between them is left open.
  EXPECT_EQ(error.rfind("无法打开：", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("：“" + platform::PathWithinProgramFolder(books_.Accounts()) + "”")) << error;
}

// Rounds to the nearest whole number, so 11.9999999 gives 12 and -3.6 gives -4, where cutting off
// the fraction would give 11 and -3. Not-a-number and values beyond the range of an int, such as
// 1e12, give 0, since converting them directly is undefined in C++.
TEST(WholeNumber, RoundsStoredNumbersOnceAndRefusesWhatIsNone) {
  const struct {
    double stored;
    int expected;
  } cases[] = {{2024.0, 2024}, {11.9999999, 12}, {12.4, 12}, {-3.6, -4}, {0.0 / 0.0, 0}, {1e12, 0}, {-1e12, 0}};
  for (const auto& c : cases) EXPECT_EQ(core::WholeNumber(c.stored), c.expected) << c.stored;
}

}  // namespace
