// The running copy writes only into the data folder it locked: once that
// folder is renamed and another put at its name, no table and no file of the
// new one is written, while places outside it stay writable.
#include "app/data_folder_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/write_guard.h"
#include "platform/instance/single_instance.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

const std::vector<platform::FieldDef> kFields{{"名称", platform::FieldType::Text, 20}};

// Appends a record to the table at `path` and saves it; false with the table layer's reason.
bool AppendAndSave(const std::string& path) {
  const platform::TableHandle h = platform::TableOpen(path);
  const bool appended = h && platform::TableAppendRecord(h, {platform::Value("一")});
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

std::string BytesOf(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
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

    // Renamed while the program runs, and a copy put at its name.
    ASSERT_EQ(::rename(books.c_str(), moved.c_str()), 0);
    std::filesystem::copy(moved, books, std::filesystem::copy_options::recursive);
    copied = BytesOf(books + "/t.edb");
    ASSERT_FALSE(copied.empty());
    EXPECT_TRUE(guard.Moved());
    EXPECT_TRUE(guard.MovedNews());
    EXPECT_FALSE(guard.MovedNews()) << "told once";

    const std::string refused = AppendAndCommit(books + "/t.edb");
    EXPECT_NE(refused.find(app::kDataFolderMovedMessage), std::string::npos) << refused;
    EXPECT_FALSE(platform::WriteFileBytes(books + "/a.ini", "2"));
    EXPECT_NE(platform::FsLastError().find(app::kDataFolderMovedMessage), std::string::npos) << platform::FsLastError();
    EXPECT_FALSE(platform::TableCreate(books + "/u.edb", kFields));
    EXPECT_FALSE(platform::DeleteFileAt(books + "/a.ini"));
    EXPECT_FALSE(platform::CreateFolder(books + "/lsk"));
    EXPECT_FALSE(platform::IsDirectory(books + "/lsk"));
    EXPECT_EQ(BytesOf(books + "/t.edb"), copied) << "the copy keeps what it was copied with";
    std::string ini;
    EXPECT_TRUE(platform::ReadFileBytes(books + "/a.ini", ini));
    EXPECT_EQ(ini, "1");
    EXPECT_FALSE(platform::FileExists(books + "/u.edb"));

    EXPECT_TRUE(platform::WriteFileBytes(root / "elsewhere.txt", "x")) << "a place outside the books";
  }
  // A save refused meanwhile may wait in memory: at the program's end, when
  // the guard has gone, nothing is written there either.
  EXPECT_FALSE(platform::WriteFileBytes(books + "/a.ini", "3"));
  EXPECT_EQ(BytesOf(books + "/a.ini"), "1");
  platform::SetWriteCheck({});
}

}  // namespace
