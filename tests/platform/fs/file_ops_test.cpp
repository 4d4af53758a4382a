/*
 * Exercises copying, renaming, deleting and appending on real files inside a scratch program
 * folder. The first test is one running sequence in which later steps use the files left by
 * earlier ones, so its steps cannot be reordered freely. Refused copies and renames are followed
 * by reads which show that the files involved kept their bytes.
 */
#include "platform/fs/file_ops.h"

#include <gtest/gtest.h>

#include "fs_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "support/test_support.h"

namespace {

using fsfixture::Get;
using fsfixture::Put;
using testsupport::ScopedProgramFolder;

TEST(FileOps, CopyDeleteRename) {
  ScopedProgramFolder home;
  Put(home / "hsk/1001/pz.edb", "new");
  Put(home / "lsk/pz.edb", "old");
  EXPECT_TRUE(platform::CopyFileTo(home / "hsk/1001/pz.edb", home / "lsk/pz.edb"));
  EXPECT_EQ(Get(home / "lsk/pz.edb"), "new");

  // The destination still holds "new" from the copy above, so a missing source must be noticed
  // before the destination is emptied.
  EXPECT_FALSE(platform::CopyFileTo(home / "hsk/1001/none.edb", home / "lsk/pz.edb"));
  EXPECT_NE(platform::FsLastError().find("none.edb"), std::string::npos);
  EXPECT_EQ(Get(home / "lsk/pz.edb"), "new");

  // A rename never replaces another file.
  Put(home / "main.fg", "archive");
  EXPECT_FALSE(platform::RenameFileTo(home / "main.fg", home / "lsk/pz.edb"));
  EXPECT_EQ(Get(home / "main.fg"), "archive");
  EXPECT_EQ(Get(home / "lsk/pz.edb"), "new");
  EXPECT_TRUE(platform::RenameFileTo(home / "main.fg", home / "main.zip"));
  EXPECT_FALSE(platform::FileExists(home / "main.fg"));
  EXPECT_EQ(Get(home / "main.zip"), "archive");

  EXPECT_TRUE(platform::DeleteFileAt(home / "main.zip"));
  EXPECT_FALSE(platform::FileExists(home / "main.zip"));
  // Deleting a file that is already gone counts as a failure.
  EXPECT_FALSE(platform::DeleteFileAt(home / "main.zip"));
  EXPECT_FALSE(platform::DeleteFileAt(home / "lsk"));  // a folder is not a file
  EXPECT_TRUE(platform::IsDirectory(home / "lsk"));
}

TEST(FileOps, AppendGrowsTheFile) {
  ScopedProgramFolder home;
  EXPECT_TRUE(platform::AppendFileBytes(home / "数据修复错误记录.txt", "第一次\r\n"));
  EXPECT_TRUE(platform::AppendFileBytes(home / "数据修复错误记录.txt", "第二次\r\n"));
  EXPECT_EQ(Get(home / "数据修复错误记录.txt"), "第一次\r\n第二次\r\n");
  // Appending creates a missing file, as the first call above shows, but not the folders leading
  // to it.
  EXPECT_FALSE(platform::AppendFileBytes(home / "no/folder/log.txt", "x"));
  EXPECT_FALSE(platform::FsLastError().empty());
}

}  // namespace
