// A restore or an import checks the unpacked archive as data before anything
// is replaced: archives that would leave no usable books are refused with the
// data folder byte for byte as it was. A restore killed at any step of its
// swap leaves, after the next start, the old books or the new ones, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "core/book_registry.h"
#include "datamgmt/backup.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/data_folder_tables.h"
#include "datamgmt/restore_swap.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/zip/zip_archive.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::FolderSnapshot;
using datamgmt_test::PlaceOf;
using datamgmt_test::PutFile;
using datamgmt_test::PutTable;
using testsupport::ScopedProgramFolder;

const platform::DateTime kRestoreNow = platform::MakeDateTime(2026, 12, 13, 9, 30, 5);

// Every file and folder below `folder` with a hash of its bytes: the tree byte
// for byte, short enough to read when two differ.
std::map<std::string, std::size_t> TreeHashes(const std::string& folder) {
  std::map<std::string, std::size_t> hashes;
  for (const auto& [name, bytes] : FolderSnapshot(folder)) hashes[name] = std::hash<std::string>{}(bytes);
  return hashes;
}

// A data set as a manual backup or an export holds it, laid out in a folder,
// and changed by each case before it is packed.
struct ArchiveSource {
  ScopedProgramFolder data;
  ArchiveSource() {
    datamgmt_test::FillProgramFolder(data.path());
    for (const std::string& module : datamgmt::ModuleFolders()) fs::create_directories(data / module);
  }
  // Packs it as "main.fg" and "out.fg" of `folder`, as a backup and an export have it.
  void PackInto(const std::string& folder) {
    ASSERT_TRUE(platform::ZipPack(folder + "/main.fg", data.path())) << platform::FsLastError();
    fs::copy_file(folder + "/main.fg", folder + "/out.fg", fs::copy_options::overwrite_existing);
  }
};

// An archive spoiled one way, and the part of the refusal it must give.
struct SpoiledArchive {
  std::string name;
  std::function<void(ArchiveSource&)> spoil;
  std::string reason;
};

// The installation being restored into: its own books, unit 1001 and 1002.
class RestoreCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    PutTable(home / "hsk/1001/pz.edb", {"the installation's own vouchers"});
    PutTable(home / "hsk/1002/pz.edb", {"unit 1002's vouchers"});
    datamgmt_test::PutUnitTable(home.path(), {1001, 1002});
  }

  // Records `folder`/"main.fg" as the last manual backup.
  void RecordBackup(const std::string& folder) {
    EXPECT_TRUE(datamgmt::WriteDataSetting(place, "备份目录", "路径", folder));
    EXPECT_TRUE(datamgmt::WriteDataSetting(place, "备份目录", "备份时间", "2026-12-01 08:00:00"));
  }
  // Restores from the manual row.
  bool Restore(std::string* error) {
    const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
    return datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, error);
  }

  // Each archive is refused by the restore and by the import, the refusal
  // naming what is wrong without a machine path, and the data folder is byte
  // for byte as it was.
  void ExpectRefused(const std::vector<SpoiledArchive>& cases) {
    for (const SpoiledArchive& c : cases) {
      SCOPED_TRACE(c.name);
      ArchiveSource source;
      c.spoil(source);
      ScopedProgramFolder folder;
      source.PackInto(folder.path());
      RecordBackup(folder.path());
      const auto before = TreeHashes(home.path());
      std::string error;
      EXPECT_FALSE(Restore(&error));
      EXPECT_EQ(error.rfind("备份文件不能使用：", 0), 0u) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_EQ(testsupport::ForeignPartOfReason(error, folder.path()), "") << error;
      EXPECT_EQ(testsupport::ForeignPartOfReason(error, home.path()), "") << error;
      EXPECT_LT(error.size(), 400u) << "a line or two, whatever the depth";
      EXPECT_EQ(TreeHashes(home.path()), before);
      error.clear();
      EXPECT_FALSE(datamgmt::ImportData(place, folder.path(), &error));
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_EQ(TreeHashes(home.path()), before);
    }
  }

  ScopedProgramFolder home;
  const datamgmt::DataPlace place = PlaceOf(home.path());
};

TEST_F(RestoreCheck, ArchivesWithoutUsableBooksAreRefusedAndNothingChanges) {
  std::vector<SpoiledArchive> cases = {
      {"hsk as a file",
       [](ArchiveSource& a) {
         fs::remove_all(a.data / "hsk");
         PutFile(a.data / "hsk", "not a folder");
       },
       "“hsk”不是文件夹"},
      {"an empty hsk",
       [](ArchiveSource& a) {
         fs::remove_all(a.data / "hsk");
         fs::create_directories(a.data / "hsk");
       },
       "hsk/1001"},
      {"a unit folder without its vouchers", [](ArchiveSource& a) { fs::remove(a.data / "hsk/1001/pz.edb"); },
       "hsk/1001/pz.edb"},
      {"cdk without tables",
       [](ArchiveSource& a) {
         fs::remove_all(a.data / "cdk");
         fs::create_directories(a.data / "cdk");
       },
       "cdk/pswd.edb"},
      {"cdk.ini as a folder",
       [](ArchiveSource& a) {
         fs::remove(a.data / "cdk.ini");
         fs::create_directories(a.data / "cdk.ini");
       },
       "“cdk.ini”不是文件"},
      {"a voucher table sealed under another password",
       [](ArchiveSource& a) { PutTable(a.data / "hsk/1001/pz.edb", {"elsewhere"}, "another installation's"); },
       "hsk/1001/pz.edb"},
      {"an operator table sealed under another password",
       [](ArchiveSource& a) { PutTable(a.data / "cdk/pswd.edb", {"elsewhere"}, "another installation's"); },
       "cdk/pswd.edb"},
      {"a unit table of an unknown format", [](ArchiveSource& a) { PutFile(a.data / "cdk/hsdw.edb", "not a table"); },
       "cdk/hsdw.edb"},
      {"a unit table without units", [](ArchiveSource& a) { datamgmt_test::PutUnitTable(a.data.path(), {}); },
       "没有核算单位"},
      {"a table in a unit's sub-folder of an unknown format",
       [](ArchiveSource& a) { PutFile(a.data / "hsk/1001/old/pz.edb", "SQLite format 3"); },
       "“hsk/1001/old/pz.edb”不是账套的数据表"},
      {"a unit the unit table does not list, with a damaged table",
       [](ArchiveSource& a) { PutFile(a.data / "hsk/1009/pz.edb", "noise"); }, "“hsk/1009”是核算单位1009的账簿"},
      // Books the archive's own tables do not describe: nobody could sign in
      // to them, and they would stand in the way of a unit or account added later.
      {"a unit's whole books the unit table does not list",
       [](ArchiveSource& a) { datamgmt_test::PutUnitBooks(a.data.path(), "1002"); },
       "“hsk/1002”是核算单位1002的账簿，但单位表中没有这个单位"},
      {"an account's ledger of an account the unit's chart does not hold",
       [](ArchiveSource& a) { PutTable(a.data / "hsk/1001/无此科目fzpz.edb", {"lines"}); },
       "“hsk/1001/无此科目fzpz.edb”所属的科目“无此科目”不在该单位的科目表中"},
      {"an account's structure of an account the unit's chart does not hold",
       [](ArchiveSource& a) { PutTable(a.data / "hsk/1001/无此科目fzpzmb.edb", {"columns"}); }, "“无此科目”"},
      {"a year's documents of no year", [](ArchiveSource& a) { PutTable(a.data / "cwk/jbdacwltt.edb", {"doc"}); },
       "“cwk/jbdacwltt.edb”的名称不是哪一年的表"},
      {"a unit without its counterparty details", [](ArchiveSource& a) { fs::remove(a.data / "hsk/1001/dwxx.edb"); },
       "其中没有“hsk/1001/dwxx.edb”"},
  };
  // Every module folder, a table of it (in a unit's folder for "hsk"): noise,
  // and a table sealed under another installation's password. A folder no
  // table of the books lies in has none to spoil.
  for (const std::string& module : datamgmt::ModuleFolders()) {
    const core::BookFiles& books = datamgmt::DataFolderBookFiles();
    const auto book = std::find_if(books.begin(), books.end(), [&](const core::BookFile& file) {
      return file.kind == core::BookFileKind::Table && datamgmt_test::BookFileExample(file).starts_with(module + "/");
    });
    if (book == books.end()) continue;
    const std::string table = datamgmt_test::BookFileExample(*book);
    cases.push_back({table + " of noise", [table](ArchiveSource& a) { PutFile(a.data / table, "\x07noise!"); },
                     "“" + table + "”不能读取"});
    cases.push_back({table + " sealed elsewhere",
                     [table](ArchiveSource& a) { PutTable(a.data / table, {"elsewhere"}, "another installation's"); },
                     "“" + table + "”不能读取"});
  }
  cases.push_back({"a year's documents of noise",
                   [](ArchiveSource& a) { PutFile(a.data / "cwk/bjbfcwltt.edb", "\x07noise!"); },
                   "“cwk/bjbfcwltt.edb”不能读取：不是数据表文件"});
  // The system folder: every table of it, the operator groups among them; the
  // empty marker "cdk/cdk.edb" is the one file by that ending that is no table.
  const std::vector<SpoiledArchive> system = {
      {"an operator-group table of noise", [](ArchiveSource& a) { PutFile(a.data / "cdk/ztfl.edb", "\x07noise!"); },
       "“cdk/ztfl.edb”不能读取：不是数据表文件"},
      {"an operator-group table sealed elsewhere",
       [](ArchiveSource& a) { PutTable(a.data / "cdk/ztfl.edb", {"elsewhere"}, "another installation's"); },
       "“cdk/ztfl.edb”不能读取：数据表密码错误"},
      {"an empty operator-group table", [](ArchiveSource& a) { PutFile(a.data / "cdk/ztfl.edb", ""); },
       "“cdk/ztfl.edb”不能读取"},
      {"a table in a sub-folder of cdk",
       [](ArchiveSource& a) { PutTable(a.data / "cdk/2027/ztfl.edb", {"elsewhere"}, "another installation's"); },
       "“cdk/2027/ztfl.edb”不是账套的数据表"},
      {"noise in the marker", [](ArchiveSource& a) { PutFile(a.data / "cdk/cdk.edb", "\x07noise!"); },
       "“cdk/cdk.edb”不能读取"},
  };
  cases.insert(cases.end(), system.begin(), system.end());
  // A path deeper than a line is named by its start and its end.
  std::string deep = "cwk";
  for (int level = 0; level < 200; ++level) deep += "/层" + std::to_string(level);
  cases.push_back({"a table of noise far down in cwk",
                   [deep](ArchiveSource& a) { PutFile(a.data / (deep + "/pz.edb"), "\x07noise!"); },
                   "“cwk/层0/层1/层2/层3/层4/…"});
  ExpectRefused(cases);
}

// An archive that left out a table every data folder holds would drop the
// installation's own with it: refused, naming the first one missing.
TEST_F(RestoreCheck, AnArchiveLackingATableEveryDataFolderHoldsIsRefused) {
  std::vector<SpoiledArchive> cases;
  const auto lacking = [&cases](const std::string& table) {
    cases.push_back({"without " + table, [table](ArchiveSource& a) { ASSERT_TRUE(fs::remove(a.data / table)); },
                     "其中没有“" + table + "”"});
  };
  const datamgmt::DataFolderTables& every = datamgmt::TablesEveryDataFolderHolds();
  for (const std::string& name : every.system) lacking("cdk/" + name);
  for (const std::string& book : every.unitBooks) lacking("hsk/1001/" + book);
  for (const std::string& table : every.folders) lacking(table);
  // Every unit the archive's unit table lists has all its books, not only the first.
  cases.push_back({"a second unit without its chart",
                   [](ArchiveSource& a) {
                     datamgmt_test::PutUnitTable(a.data.path(), {1001, 1002});
                     datamgmt_test::PutUnitBooks(a.data.path(), "1002");
                     ASSERT_TRUE(fs::remove(a.data / "hsk/1002/zzkm.edb"));
                   },
                   "其中没有“hsk/1002/zzkm.edb”"});
  // A folder by a table's name holds no table.
  cases.push_back({"the staff table as a folder",
                   [](ArchiveSource& a) {
                     ASSERT_TRUE(fs::remove(a.data / "rsk/hmc.edb"));
                     fs::create_directories(a.data / "rsk/hmc.edb/old");
                   },
                   "其中没有“rsk/hmc.edb”"});
  ExpectRefused(cases);
}

// A year's table and a work copy are made when a module first needs them: an
// archive from before they were made restores and imports, and the data goes
// back to that time without them.
TEST_F(RestoreCheck, AnArchiveWithoutTheTablesMadeOnDemandRestores) {
  const std::vector<std::string> madeOnDemand = {"cwk/bjbgcwltt.edb", "hsk/1001/dnpzxsk.edb", "hsk/1001/wl.edb"};
  ArchiveSource source;
  ScopedProgramFolder folder;
  source.PackInto(folder.path());
  RecordBackup(folder.path());
  for (const auto& restore : std::vector<std::function<bool(std::string*)>>{
           [&](std::string* error) { return Restore(error); },
           [&](std::string* error) { return datamgmt::ImportData(place, folder.path(), error); }}) {
    for (const std::string& table : madeOnDemand) PutTable(home / table, {"made since the backup"});
    std::string error;
    ASSERT_TRUE(restore(&error)) << error;
    for (const std::string& table : madeOnDemand) EXPECT_FALSE(fs::exists(home / table)) << table;
    EXPECT_EQ(FolderSnapshot(home.path()).at("rsk/hmc.edb"), FolderSnapshot(source.data.path()).at("rsk/hmc.edb"));
  }
}

TEST_F(RestoreCheck, ATruncatedArchiveIsRefusedAndAWholeOneAccepted) {
  ArchiveSource source;
  PutTable(source.data / "hsk/1001/pz.edb", {"the backed-up vouchers"});
  ScopedProgramFolder folder;
  source.PackInto(folder.path());
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "main.fg", bytes));
  ScopedProgramFolder cut;
  PutFile(cut / "main.fg", bytes.substr(0, bytes.size() * 2 / 3));
  PutFile(cut / "out.fg", bytes.substr(0, bytes.size() * 2 / 3));
  RecordBackup(cut.path());
  const auto before = TreeHashes(home.path());
  std::string error;
  EXPECT_FALSE(Restore(&error));
  // Said as a broken backup, not as a file of another kind.
  EXPECT_NE(error.find("备份文件不完整或已损坏"), std::string::npos) << error;
  EXPECT_EQ(TreeHashes(home.path()), before);
  error.clear();
  EXPECT_FALSE(datamgmt::ImportData(place, cut.path(), &error));
  EXPECT_NE(error.find("备份文件不完整或已损坏"), std::string::npos) << error;
  EXPECT_EQ(TreeHashes(home.path()), before);

  RecordBackup(folder.path());
  ASSERT_TRUE(Restore(&error)) << error;
  const auto restored = FolderSnapshot(home.path());
  EXPECT_EQ(restored.at("hsk/1001/pz.edb"), FolderSnapshot(source.data.path()).at("hsk/1001/pz.edb"));
  EXPECT_EQ(restored.count("hsk/1002/pz.edb"), 0u);  // made after the backup: gone with the old "hsk"
  EXPECT_FALSE(fs::exists(home / datamgmt::kRestoreNoteName));
}

// Archives made before the voucher window's copies were left out still hold
// them: checked like every table, and restored when whole.
TEST_F(RestoreCheck, AnOldArchiveWithTheVoucherWindowsCopiesRestores) {
  ArchiveSource source;
  for (const char* copy : {"hsk/1001/dnpzxsk.edb", "hsk/1001/dypzxsk.edb"}) PutTable(source.data / copy, {"a copy"});
  ScopedProgramFolder folder;
  source.PackInto(folder.path());
  RecordBackup(folder.path());
  std::string error;
  ASSERT_TRUE(Restore(&error)) << error;
  // The month copy comes back; the year copy, which nothing reads now, is left out.
  EXPECT_EQ(FolderSnapshot(home.path()).at("hsk/1001/dypzxsk.edb"),
            FolderSnapshot(source.data.path()).at("hsk/1001/dypzxsk.edb"));
  EXPECT_FALSE(fs::exists(home / "hsk/1001/dnpzxsk.edb"));
  ASSERT_TRUE(datamgmt::ImportData(place, folder.path(), &error)) << error;
}

// An archive of a data folder as the program lays it out restores and
// imports: its system folder holds the empty marker "cdk/cdk.edb", the
// settings "cdk/cdk.ini" and the operator groups beside the operators and units.
TEST_F(RestoreCheck, AnArchiveWithTheWholeSystemFolderRestores) {
  ArchiveSource source;
  PutFile(source.data / "cdk/cdk.edb", "");
  PutFile(source.data / "cdk/cdk.ini", "sealed settings");
  PutTable(source.data / "cdk/ztfl.edb", {"operator groups"});
  ScopedProgramFolder folder;
  source.PackInto(folder.path());
  RecordBackup(folder.path());
  std::string error;
  ASSERT_TRUE(Restore(&error)) << error;
  const auto restored = FolderSnapshot(home.path());
  EXPECT_EQ(restored.at("cdk/ztfl.edb"), FolderSnapshot(source.data.path()).at("cdk/ztfl.edb"));
  EXPECT_EQ(restored.at("cdk/cdk.edb"), "");
  ASSERT_TRUE(datamgmt::ImportData(place, folder.path(), &error)) << error;
}

// An automatic backup brings no system folder: every unit of the installation
// needs its books in it, unless the data folder has them (a unit added since).
TEST_F(RestoreCheck, AnAutomaticBackupNeedsBooksForEveryUnitOfTheInstallation) {
  ArchiveSource source;  // unit 1001 only; the installation lists 1002 as well, without books
  fs::remove_all(home / "hsk/1002");
  fs::remove_all(source.data / "cdk");
  fs::remove(source.data / "cdk.ini");
  fs::create_directories(home / "zdbf");
  ASSERT_TRUE(platform::ZipPack(datamgmt::AutoBackupArchive(place, 1), source.data.path()));
  const auto before = TreeHashes(home.path());
  std::string error;
  const auto row = datamgmt::SourceOfRow(place, datamgmt::kStartOfDayRow, "2026-12-13 08:00:00");
  EXPECT_FALSE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow, row, &error));
  EXPECT_NE(error.find("hsk/1002"), std::string::npos) << error;
  EXPECT_EQ(TreeHashes(home.path()), before);

  // Its vouchers alone are not its books.
  PutTable(source.data / "hsk/1002/pz.edb", {"1002 as it was"});
  ASSERT_TRUE(platform::ZipPack(datamgmt::AutoBackupArchive(place, 1), source.data.path()));
  const auto withThatArchive = TreeHashes(home.path());
  EXPECT_FALSE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow, row, &error));
  EXPECT_EQ(error.rfind("备份文件不能使用：其中没有“hsk/1002/", 0), 0u) << error;
  EXPECT_EQ(TreeHashes(home.path()), withThatArchive);

  datamgmt_test::PutUnitBooks(source.data.path(), "1002");
  ASSERT_TRUE(platform::ZipPack(datamgmt::AutoBackupArchive(place, 1), source.data.path()));
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow, row, &error)) << error;
  EXPECT_EQ(FolderSnapshot(home.path()).at("hsk/1002/pz.edb"),
            FolderSnapshot(source.data.path()).at("hsk/1002/pz.edb"));
}

// The books of the program folder: every file below "hsk" and "cdk".
std::map<std::string, std::string> Books(const std::string& folder) {
  std::map<std::string, std::string> books;
  for (const auto& [name, bytes] : FolderSnapshot(folder))
    if (name.rfind("hsk/", 0) == 0 || name.rfind("cdk/", 0) == 0) books[name] = bytes;
  return books;
}

// Runs the restore in a child process that is killed when the swap reaches
// `killAt`; true when the child was killed there, false when it finished.
bool RestoreKilledAt(int killAt, const std::string& archive, const std::string& programFolder,
                     const datamgmt::RestoreLayout& layout) {
  const pid_t child = ::fork();
  if (child == 0) {
    datamgmt::SetRestoreSwapStepHook([killAt](int step) {
      if (step == killAt) ::kill(::getpid(), SIGKILL);
    });
    std::string error;
    ::_exit(datamgmt::RestoreArchive(archive, programFolder, layout, &error) ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the restore failed on its own";
  return false;
}

TEST_F(RestoreCheck, ARestoreKilledAtAnyStepLeavesTheOldBooksOrTheNewAfterTheNextStart) {
  ArchiveSource source;
  PutTable(source.data / "hsk/1001/pz.edb", {"the backed-up vouchers"});
  ScopedProgramFolder folder;
  source.PackInto(folder.path());
  const auto oldBooks = Books(home.path());
  const auto layout = datamgmt::RestoreLayoutOf(place, datamgmt::kManualRow);

  // The new books as a restore that ran through leaves them.
  std::map<std::string, std::string> newBooks;
  {
    ScopedProgramFolder copy;
    fs::copy(home.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string error;
    ASSERT_TRUE(datamgmt::RestoreArchive(folder / "main.fg", copy.path(), layout, &error)) << error;
    newBooks = Books(copy.path());
  }
  ASSERT_NE(newBooks, oldBooks);

  int killed = 0;
  bool sawOld = false, sawNew = false;
  // Step 0: unpacked and checked, nothing of the data moved yet.
  for (int step = 0; step < 100; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    ScopedProgramFolder run;
    fs::copy(home.path(), run.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const bool wasKilled = RestoreKilledAt(step, folder / "main.fg", run.path(), layout);
    std::string message;
    const datamgmt::InterruptedRestore settled = datamgmt::SettleInterruptedRestore(run.path(), &message);
    EXPECT_NE(settled, datamgmt::InterruptedRestore::Failed) << message;
    // Whatever was settled, the user is told at the start.
    EXPECT_EQ(wasKilled, !message.empty()) << message;
    if (step == 0) {
      EXPECT_EQ(settled, datamgmt::InterruptedRestore::Discarded);
      EXPECT_NE(message.find("数据仍是之前的数据"), std::string::npos) << message;
    }
    const auto books = Books(run.path());
    EXPECT_TRUE(books == oldBooks || books == newBooks);
    sawOld |= books == oldBooks;
    sawNew |= books == newBooks;
    // Nothing of the swap is left behind.
    for (const auto& entry : fs::directory_iterator(run.path()))
      EXPECT_EQ(entry.path().filename().string().rfind(".restore", 0), std::string::npos) << entry.path();
    if (!wasKilled) break;
    ++killed;
  }
  EXPECT_GT(killed, 10);  // the note, both moves of every top-level name, the end
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

TEST_F(RestoreCheck, TheStartRemovesStagingLeftoversAndRefusesAStrangeNote) {
  const auto before = TreeHashes(home.path());
  std::string message;
  EXPECT_EQ(datamgmt::SettleInterruptedRestore(home.path(), &message), datamgmt::InterruptedRestore::None);
  EXPECT_EQ(message, "");

  // A staging folder that a crash left before its swap began goes, and the
  // user hears that the restore or import did not happen.
  PutFile(home / ".restore2/new/hsk/1001/pz.edb", "unpacked, never used");
  EXPECT_EQ(datamgmt::SettleInterruptedRestore(home.path(), &message), datamgmt::InterruptedRestore::Discarded);
  EXPECT_EQ(message, "上次的数据恢复或导入在替换数据之前被中断，没有完成：数据仍是之前的数据。");
  EXPECT_EQ(TreeHashes(home.path()), before);
  EXPECT_EQ(datamgmt::SettleInterruptedRestore(home.path(), &message), datamgmt::InterruptedRestore::None);
  EXPECT_EQ(message, "");

  // A note that names folders outside the program folder is not followed.
  for (const char* note : {"tavrin restore swap\nstaging=..\ntop=hsk\n",
                           "tavrin restore swap\nstaging=.restore\ntop=../x\n", "something else\n"}) {
    PutFile(home / datamgmt::kRestoreNoteName, note);
    const auto withNote = TreeHashes(home.path());
    EXPECT_EQ(datamgmt::SettleInterruptedRestore(home.path(), &message), datamgmt::InterruptedRestore::Failed);
    EXPECT_NE(message.find(datamgmt::kRestoreNoteName), std::string::npos) << message;
    EXPECT_EQ(TreeHashes(home.path()), withNote);
  }
}

// A failed manual backup records nothing: the row "上次手动备份" still names
// the last good backup's folder with its time.
TEST(ManualBackupRecord, AFailedBackupKeepsTheLastGoodOnesFolderAndTime) {
  ScopedProgramFolder home;
  datamgmt_test::FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  ScopedProgramFolder good, blocked;
  std::string time, error;
  ASSERT_TRUE(datamgmt::ManualBackup(place, good.path(), kRestoreNow, &time, &error)) << error;
  fs::create_directories(blocked / "main.fg");  // the archive cannot be written there
  std::string later;
  EXPECT_FALSE(
      datamgmt::ManualBackup(place, blocked.path(), platform::MakeDateTime(2026, 12, 14, 10, 0, 0), &later, &error));
  EXPECT_EQ(later, "");
  const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
  EXPECT_EQ(source.archive, good / "main.fg");
  EXPECT_EQ(source.timeText, time);

  // An installation that never wrote a setting has no settings file: the
  // backup is made without it, and its record makes the file.
  ScopedProgramFolder fresh, into;
  datamgmt_test::FillProgramFolder(fresh.path());
  fs::remove(fresh / "cdk.ini");
  const auto freshPlace = PlaceOf(fresh.path());
  ASSERT_TRUE(datamgmt::ManualBackup(freshPlace, into.path(), kRestoreNow, &time, &error)) << error;
  EXPECT_EQ(datamgmt::SourceOfRow(freshPlace, datamgmt::kManualRow, "").archive, into / "main.fg");
}

}  // namespace
