/*
 * Exercises a move of a prepared staging tree into a live folder that either takes full effect or
 * is undone. The fixture lays out both trees, with a.txt in each so that one file is replaced. Run
 * does the move, Commit makes it final, and without Commit the destructor puts the old content
 * back. The tests cover a committed move, one that fails part way, and one that is dropped.
 */
#include "app/staged_folder.h"

#include <gtest/gtest.h>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "support/test_support.h"

namespace {

// Gives a marker text when the file cannot be read, so a missing file shows up in a comparison as
// different from an empty one.
std::string Read(const std::string& path) {
  std::string bytes;
  return platform::ReadFileBytes(path, bytes) ? bytes : "(missing)";
}

class StagedMoveInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::WriteFileBytes(folder / "a.txt", "old a"));
    ASSERT_TRUE(platform::WriteFileBytes(folder / "keep.txt", "mine"));
    ASSERT_TRUE(platform::CreateFolder(staging + "/0new"));
    ASSERT_TRUE(platform::CreateFolder(staging + "/empty"));
    ASSERT_TRUE(platform::WriteFileBytes(staging + "/0new/x.txt", "new x"));
    ASSERT_TRUE(platform::WriteFileBytes(staging + "/a.txt", "new a"));
  }

  testsupport::ScopedProgramFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::string staging = folder / ".stage";
};

TEST_F(StagedMoveInTest, CommitKeepsTheNewFilesAndRemovesTheWorkFolders) {
  app::StagedMoveIn move(staging, folder.path(), folder / ".aside");
  std::string error;
  ASSERT_TRUE(move.Run(&error)) << error;
  move.Commit();
  EXPECT_EQ(Read(folder / "a.txt"), "new a");
  EXPECT_EQ(Read(folder / "0new/x.txt"), "new x");
  EXPECT_EQ(Read(folder / "keep.txt"), "mine");
  EXPECT_TRUE(platform::IsDirectory(folder / "empty"));
  EXPECT_FALSE(platform::IsDirectory(staging));
  EXPECT_FALSE(platform::IsDirectory(folder / ".aside"));
}

TEST_F(StagedMoveInTest, AFailureHalfWayPutsEverythingBack) {
  // "b" is a folder in the target and a file in the staging tree: it cannot be
  // moved, after "0new/x.txt" and "a.txt" were.
  ASSERT_TRUE(platform::CreateFolder(folder / "b"));
  ASSERT_TRUE(platform::WriteFileBytes(staging + "/b", "file"));
  app::StagedMoveIn move(staging, folder.path(), folder / ".aside");
  std::string error;
  EXPECT_FALSE(move.Run(&error));
  // The message has to name the entry that could not be moved.
  EXPECT_NE(error.find("b"), std::string::npos) << error;
  EXPECT_EQ(Read(folder / "a.txt"), "old a");
  EXPECT_FALSE(platform::IsDirectory(folder / "0new")) << "folders it made are gone";
  EXPECT_FALSE(platform::IsDirectory(folder / "empty"));
  EXPECT_TRUE(platform::IsDirectory(folder / "b"));
  EXPECT_EQ(Read(folder / "keep.txt"), "mine");
  // The staging tree is removed after a failure too, so a new attempt has to prepare it again.
  EXPECT_FALSE(platform::IsDirectory(staging));
}

TEST_F(StagedMoveInTest, AnUncommittedMoveIsTakenBackWhenDropped) {
  {
    // The inner block ends the object's life before the checks, which look at what its destructor
    // did. Run also accepts a null error pointer.
    app::StagedMoveIn move(staging, folder.path(), folder / ".aside");
    ASSERT_TRUE(move.Run(nullptr));
  }
  EXPECT_EQ(Read(folder / "a.txt"), "old a");
  EXPECT_FALSE(platform::IsDirectory(folder / "0new"));
}

}  // namespace
