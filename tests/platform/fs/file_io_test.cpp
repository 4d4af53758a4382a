// Atomic replaces: what the replaced file keeps, links, the two-step form and the
// names of the temporary files.
#include "platform/fs/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fs_fixture.h"
#include "support/test_support.h"

namespace {

using fsfixture::Get;
using fsfixture::Put;
using testsupport::ScopedProgramFolder;

// The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits, so
// the result compares directly with a mode given to chmod.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(AtomicWrite, KeepsPermissionsAndWritesThroughLinks) {
  ScopedProgramFolder home;
  Put(home / "a.ini", "old");
  // Three different modes are tried because a replacement created with one fixed mode could match
  // at most one of them. chmod ignores the umask, so the file has exactly these bits before each
  // write.
  for (mode_t mode : {0600, 0640, 0755}) {
    ASSERT_EQ(::chmod((home / "a.ini").c_str(), mode), 0);
    ASSERT_TRUE(platform::WriteFileBytes(home / "a.ini", "new"));
    EXPECT_EQ(ModeOf(home / "a.ini"), mode) << std::oct << mode;
  }
  Put(home / "data/real.ini", "old");
  // A relative link target resolves against the link's own folder, here home, and not against the
  // working directory.
  std::filesystem::create_symlink("data/real.ini", home / "link.ini");
  ASSERT_TRUE(platform::WriteFileBytes(home / "link.ini", "through the link"));
  EXPECT_TRUE(std::filesystem::is_symlink(home / "link.ini"));
  EXPECT_EQ(Get(home / "data/real.ini"), "through the link");
  // A link whose target is missing makes the write fail instead of creating that target, and the
  // error names the link.
  std::filesystem::create_symlink("data/missing.ini", home / "dangling.ini");
  EXPECT_FALSE(platform::WriteFileBytes(home / "dangling.ini", "x"));
  EXPECT_NE(platform::FsLastError().find("dangling.ini"), std::string::npos) << platform::FsLastError();
}

TEST(AtomicWrite, PreparedReplacementTakesItsPlaceOnlyOnCommit) {
  ScopedProgramFolder home;
  Put(home / "t.edb", "old");
  platform::PreparedReplacement prepared;
  int seen = -1;
  // The content comes in two pieces, "ne" and "w", and the && stops at the first piece that is
  // refused. The hook stores the descriptor it is given and accepts it when it is not negative.
  ASSERT_TRUE(platform::PrepareReplacement(
      home / "t.edb", [](const platform::FilePieceWriter& put) { return put("ne") && put("w"); }, prepared,
      [&](int fd) { return (seen = fd) >= 0; }));
  // The variable started at -1, so a value of 0 or more shows that the hook ran.
  EXPECT_GE(seen, 0);
  EXPECT_EQ(Get(home / "t.edb"), "old");
  EXPECT_EQ(Get(prepared.temp), "new");
  EXPECT_TRUE(platform::IsTemporaryNameOf(std::filesystem::path(prepared.temp).filename().string(), "t.edb"));
  ASSERT_TRUE(platform::CommitReplacement(prepared));
  EXPECT_EQ(Get(home / "t.edb"), "new");
  EXPECT_FALSE(platform::FileExists(prepared.temp));

  ASSERT_TRUE(platform::PrepareReplacement(
      home / "t.edb", [](const platform::FilePieceWriter& put) { return put("never"); }, prepared));
  platform::DiscardReplacement(prepared);
  EXPECT_EQ(Get(home / "t.edb"), "new");
  EXPECT_FALSE(platform::FileExists(prepared.temp));

  // A hook that refuses stops the write and leaves nothing behind.
  EXPECT_FALSE(platform::PrepareReplacement(
      home / "t.edb", [](const platform::FilePieceWriter& put) { return put("x"); }, prepared,
      [](int) { return false; }));
  // One entry, t.edb itself, may remain, so a temporary file left by any of the three preparations
  // would be counted here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1);
}

}  // namespace
