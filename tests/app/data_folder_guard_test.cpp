// The running copy writes only into the data folder it locked: once that
// folder is renamed and another put at its name, no table and no file of the
// new one is written, while places outside it stay writable.
#include "app/data_folder_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/first_run.h"
#include "app_fixture.h"
#include "datamgmt/backup.h"
#include "datamgmt/transfer.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/write_guard.h"
#include "platform/instance/single_instance.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "support/test_support.h"

namespace {

const std::vector<platform::FieldDef> kFields{{"名称", platform::FieldType::Text, 20}};

// Appends a record to the table at `path` and saves it; false with the table layer's reason.
bool AppendAndSave(const std::string& path) {
  const platform::TableHandle h = platform::TableOpen(path);
  if (!h) return false;
  const bool appended = platform::TableAppendRecord(h, {platform::Value("一")});
  return platform::TableClose(h) && appended;
}

// The same in one transaction, rolled back when its commit is refused: empty,
// or the table layer's reason.
std::string AppendAndCommit(const std::string& path) {
  if (!platform::TableBeginTransaction()) return platform::TableLastError();
  if (AppendAndSave(path) && platform::TableCommit()) return {};
  const std::string why = platform::TableLastError();
  platform::TableRollback();
  return why;
}

// Read past the program's own file layer, which refuses the folder once moved.
std::string BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFolderGuard, NothingIsWrittenIntoAFolderPutAtTheRenamedOnesName) {
  testsupport::ScopedProgramFolder root;
  const std::string books = root / "data", moved = root / "data-moved";
  ASSERT_EQ(::mkdir(books.c_str(), 0700), 0);
  ASSERT_TRUE(platform::TableCreate(books + "/t.edb", kFields));
  platform::SingleInstanceLock lock("Tavrin", books);
  std::string copied;
  ASSERT_TRUE(lock.TryAcquire());
  {
    app::DataFolderGuard guard(lock, books);
    EXPECT_FALSE(guard.Moved());
    EXPECT_FALSE(guard.MovedNews());
    ASSERT_TRUE(AppendAndSave(books + "/t.edb")) << platform::TableLastError();
    ASSERT_TRUE(platform::WriteFileBytes(books + "/a.ini", "1")) << platform::FsLastError();
    // A table the program holds open across the move: its save is refused.
    const platform::TableHandle held = platform::TableOpen(books + "/t.edb");
    ASSERT_NE(held, 0) << platform::TableLastError();

    // Renamed while the program runs, and a copy put at its name.
    ASSERT_EQ(::rename(books.c_str(), moved.c_str()), 0);
    std::filesystem::copy(moved, books, std::filesystem::copy_options::recursive);
    copied = BytesOf(books + "/t.edb");
    ASSERT_FALSE(copied.empty());
    EXPECT_TRUE(guard.Moved());
    EXPECT_TRUE(guard.MovedNews());
    EXPECT_FALSE(guard.MovedNews()) << "told once";

    ASSERT_TRUE(platform::TableBeginTransaction());
    EXPECT_TRUE(platform::TableAppendRecord(held, {platform::Value("二")}));
    EXPECT_FALSE(platform::TableCommit());
    // The refusal is one sentence about the folder, told as it is: no file follows it.
    EXPECT_TRUE(platform::TableLastError().ends_with(app::kDataFolderMovedMessage)) << platform::TableLastError();
    platform::TableRollback();
    platform::TableClose(held);
    // One opened now is not read at all.
    const std::string refused = AppendAndCommit(books + "/t.edb");
    EXPECT_TRUE(refused.ends_with(app::kDataFolderMovedMessage)) << refused;
    EXPECT_FALSE(platform::WriteFileBytes(books + "/a.ini", "2"));
    EXPECT_EQ(platform::FsLastError(), app::kDataFolderMovedMessage);
    EXPECT_FALSE(platform::TableCreate(books + "/u.edb", kFields));
    EXPECT_FALSE(platform::DeleteFileAt(books + "/a.ini"));
    EXPECT_FALSE(platform::CreateFolder(books + "/lsk"));
    EXPECT_FALSE(platform::IsDirectory(books + "/lsk"));
    EXPECT_EQ(BytesOf(books + "/t.edb"), copied) << "the copy keeps what it was copied with";
    EXPECT_EQ(BytesOf(books + "/a.ini"), "1");
    EXPECT_FALSE(platform::FileExists(books + "/u.edb"));

    EXPECT_TRUE(platform::WriteFileBytes(root / "elsewhere.txt", "x")) << "a place outside the books";
  }
  // A save refused meanwhile may wait in memory: at the program's end, when
  // the guard has gone, nothing is written there either.
  EXPECT_FALSE(platform::WriteFileBytes(books + "/a.ini", "3"));
  EXPECT_EQ(BytesOf(books + "/a.ini"), "1");
  platform::SetWriteCheck({});
}

// A running copy over a folder put at its data folder's name reaches none of
// the books there: a backup, an export, an import, a table opened for a report
// and a file read are all refused with the message the writes get, and the
// folder at the name stays as it was put there.
TEST(DataFolderGuard, NoBackupExportImportOrReportReachesAFolderPutAtTheRenamedOnesName) {
  testsupport::ScopedProgramFolder books, backups, exported, elsewhere;
  const core::InstallationSettings settings = fixture::CheapSettings();
  fixture::MakeTemplate(books, settings);
  app::FirstRunInputs in = fixture::FirstRunInputsFor(books.path(), settings);
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(in, &error)) << error;
  datamgmt::DataPlace place;
  place.programFolder = books.path();
  place.settingsPassword = [&] { return settings.settingsPassword; };
  place.tablePassword = [&] { return settings.tablePassword; };
  const std::string moved = books.path() + "-moved";

  platform::SingleInstanceLock lock("Tavrin", books.path());
  ASSERT_TRUE(lock.TryAcquire());
  {
    app::DataFolderGuard guard(lock, books.path());
    // Before the move all of them go ahead.
    std::string time;
    ASSERT_TRUE(datamgmt::ManualBackup(place, backups.path(), platform::CurrentTime(), &time, &error)) << error;
    ASSERT_TRUE(datamgmt::ExportData(place, exported.path(), &error)) << error;

    ASSERT_EQ(::rename(books.path().c_str(), moved.c_str()), 0);
    std::filesystem::copy(moved, books.path(), std::filesystem::copy_options::recursive);
    const std::vector<std::string> put = fixture::Listing(books.path());
    ASSERT_TRUE(guard.Moved());

    const auto refusedForTheMove = [](const std::string& why) {
      return why.find(app::kDataFolderMovedMessage) != std::string::npos;
    };
    EXPECT_FALSE(datamgmt::ManualBackup(place, elsewhere.path(), platform::CurrentTime(), &time, &error));
    EXPECT_TRUE(refusedForTheMove(error)) << error;
    EXPECT_FALSE(datamgmt::AutoBackup(place, 1, platform::CurrentTime(), &error));
    EXPECT_TRUE(refusedForTheMove(error)) << error;
    EXPECT_FALSE(datamgmt::ExportData(place, elsewhere.path(), &error));
    EXPECT_TRUE(refusedForTheMove(error)) << error;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "nothing of the other books copied";
    EXPECT_FALSE(datamgmt::ImportData(place, exported.path(), &error));
    EXPECT_TRUE(refusedForTheMove(error)) << error;
    EXPECT_EQ(platform::TableOpen(books / "rsk/hmc.edb", settings.tablePassword), 0);
    EXPECT_TRUE(refusedForTheMove(platform::TableLastError())) << platform::TableLastError();
    std::string bytes;
    EXPECT_FALSE(platform::ReadFileBytes(books / "cdk/cdk.ini", bytes));
    EXPECT_TRUE(refusedForTheMove(platform::FsLastError())) << platform::FsLastError();
    EXPECT_EQ(fixture::Listing(books.path()), put);
  }
  platform::SetWriteCheck({});
  std::filesystem::remove_all(moved);
}

}  // namespace
