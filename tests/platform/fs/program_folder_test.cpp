#include "platform/fs/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

TEST(ProgramFolder, MessagesNameAFileByItsPlaceWithinIt) {
  testsupport::ScopedProgramFolder elsewhere;
  testsupport::ScopedProgramFolder folder;  // the data folder
  std::filesystem::create_directories(folder / "gzk");
  EXPECT_EQ(platform::PathWithinProgramFolder(folder / "gzk/gzjl.edb"), "gzk/gzjl.edb");
  EXPECT_EQ(platform::PathWithinProgramFolder(folder.path() + "//gzk/../gzk/./gzjl.edb"), "gzk/gzjl.edb");
  // Reached through a link to the data folder.
  std::filesystem::create_directory_symlink(folder.path(), elsewhere / "link");
  EXPECT_EQ(platform::PathWithinProgramFolder(elsewhere / "link/gzk/gzjl.edb"), "gzk/gzjl.edb");
  // Outside it: the file's name alone.
  EXPECT_EQ(platform::PathWithinProgramFolder(elsewhere / "hsk/1001/pz.edb"), "pz.edb");
  EXPECT_EQ(platform::PathWithinProgramFolder(elsewhere / "hsk/1001/"), "1001");
}

}  // namespace
