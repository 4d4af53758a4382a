#include "platform/fs/folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "fs_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using fsfixture::Get;
using fsfixture::Put;
using testsupport::ScopedProgramFolder;

TEST(Folders, CreateAndList) {
  ScopedProgramFolder home;
  EXPECT_TRUE(platform::CreateFolder(home / "hsk/1001/凭证"));
  EXPECT_TRUE(platform::CreateFolder(home / "hsk/1001/凭证"));  // already there
  EXPECT_TRUE(platform::IsDirectory(home / "hsk/1001/凭证"));
  Put(home / "hsk/1001/zzkm.edb", "z");
  Put(home / "hsk/1001/.hidden", "h");
  Put(home / "hsk/1001/科目.edb", "k");
  EXPECT_FALSE(platform::CreateFolder(home / "hsk/1001/zzkm.edb"));  // a file is in the way
  EXPECT_FALSE(platform::IsDirectory(home / "hsk/1001/zzkm.edb"));
  ASSERT_EQ(::symlink((home / "hsk").c_str(), (home / "hsk/1001/loop").c_str()), 0);

  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFiles(home / "hsk/1001", names));
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "zzkm.edb", "科目.edb"}));
  ASSERT_TRUE(platform::ListFolders(home / "hsk/1001", names));
  EXPECT_EQ(names, (std::vector<std::string>{"凭证"}));  // the linked folder is not walked into
  EXPECT_FALSE(platform::ListFiles(home / "nowhere", names));
  EXPECT_TRUE(names.empty());
}

TEST(Folders, IsInsideFolderResolvesBeforeComparing) {
  ScopedProgramFolder home;
  ASSERT_TRUE(platform::CreateFolder(home / "hsk/1001"));
  ASSERT_TRUE(platform::CreateFolder(home.path() + "-sibling"));
  ASSERT_EQ(::symlink("/tmp", (home / "hsk/out").c_str()), 0);
  ASSERT_EQ(::symlink((home / "hsk").c_str(), (home.path() + "-link").c_str()), 0);
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {home / "hsk/1001", true},
      {home / "hsk/1001/not-yet/deeper", true},
      {home / "hsk/../lsk", true},
      {home.path() + "/", false},  // the root itself
      {home / "hsk/../..", false},
      {home / "hsk/../../etc", false},
      {home.path() + "-sibling", false},   // shares the name's prefix only
      {home / "hsk/out/anything", false},  // a link leading out
      {home.path() + "-link/1001", true},  // a link leading in
      {"/etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsInsideFolder(c.path, home.path()), c.inside) << c.path;
  fs::remove_all(home.path() + "-sibling");
  fs::remove(home.path() + "-link");
}

TEST(Folders, RemoveFolderTreeStaysInsideItsRoot) {
  ScopedProgramFolder outside;  // stands for any folder the removal must not reach
  ScopedProgramFolder home;     // made last, so it is the program folder
  Put(outside / "keep.txt", "keep");
  Put(home / "ftk/1001lspz.edb", "x");
  Put(home / "ftk/sub/y.edb", "y");
  ASSERT_EQ(::symlink(outside.path().c_str(), (home / "ftk/link").c_str()), 0);
  ASSERT_EQ(::symlink(outside.path().c_str(), (home / "escape").c_str()), 0);

  EXPECT_FALSE(platform::RemoveFolderTree(home / "escape", home.path()));
  EXPECT_FALSE(platform::RemoveFolderTree(home / "ftk/../..", home.path()));
  EXPECT_FALSE(platform::RemoveFolderTree(home.path(), home.path()));
  EXPECT_FALSE(platform::RemoveFolderTree(outside.path(), home.path()));
  EXPECT_NE(platform::FsLastError().find("不能删除"), std::string::npos) << platform::FsLastError();
  EXPECT_FALSE(platform::RemoveFolderTree(home / "ftk/1001lspz.edb", home.path()));  // not a folder

  EXPECT_TRUE(platform::RemoveFolderTree(home / "ftk"));  // program folder as the root
  EXPECT_FALSE(fs::exists(home / "ftk"));
  EXPECT_EQ(Get(outside / "keep.txt"), "keep");           // the link was removed, not followed
  EXPECT_TRUE(platform::RemoveFolderTree(home / "ftk"));  // already gone
}

TEST(Folders, CopyFolderTreeCopiesEverythingAndReportsFailures) {
  ScopedProgramFolder home;
  Put(home / "ys/hsk/1001/pz.edb", std::string("\0\1binary", 8));
  Put(home / "ys/hsk/1001/凭证/科目.edt", "科目");
  ASSERT_TRUE(platform::CreateFolder(home / "ys/hsk/1001/empty"));
  Put(home / "ys/hsk/1001/.svn/entries", "skipped");
  int steps = 0;
  EXPECT_TRUE(platform::CopyFolderTree(home / "ys/hsk/1001", home / "hsk/2002", [&] { ++steps; }));
  EXPECT_EQ(Get(home / "hsk/2002/pz.edb"), std::string("\0\1binary", 8));
  EXPECT_EQ(Get(home / "hsk/2002/凭证/科目.edt"), "科目");
  EXPECT_TRUE(platform::IsDirectory(home / "hsk/2002/empty"));
  EXPECT_TRUE(platform::IsDirectory(home / "hsk/2002/.svn"));
  EXPECT_FALSE(fs::exists(home / "hsk/2002/.svn/entries"));
  EXPECT_EQ(steps, 3);  // 1001, 凭证, empty

  // An empty source still gives the destination folder.
  EXPECT_TRUE(platform::CopyFolderTree(home / "ys/hsk/1001/empty", home / "new/unit"));
  EXPECT_TRUE(platform::IsDirectory(home / "new/unit"));

  // A file in the way of a sub-folder fails that part; the rest is still copied.
  Put(home / "blocked/凭证", "a file where a folder should go");
  EXPECT_FALSE(platform::CopyFolderTree(home / "ys/hsk/1001", home / "blocked"));
  EXPECT_NE(platform::FsLastError().find("凭证"), std::string::npos);
  EXPECT_EQ(Get(home / "blocked/pz.edb"), std::string("\0\1binary", 8));
  EXPECT_TRUE(platform::IsDirectory(home / "blocked/empty"));

  EXPECT_FALSE(platform::CopyFolderTree(home / "missing", home / "target"));

  // Copying a folder into itself would never end.
  EXPECT_FALSE(platform::CopyFolderTree(home.path(), home / "bf"));
  EXPECT_FALSE(platform::CopyFolderTree(home / "ys", home / "ys/../ys"));
  EXPECT_FALSE(fs::exists(home / "bf"));
  // Copying over the parent, as the template folder is copied over the program folder, is fine.
  EXPECT_TRUE(platform::CopyFolderTree(home / "ys", home.path()));
  EXPECT_EQ(Get(home / "hsk/1001/pz.edb"), std::string("\0\1binary", 8));
}

}  // namespace

namespace {

// A scratch copy (an archive's staging folder) has the same bytes and the same
// refusal of a file another program holds locked; only the flush is spared.
TEST(Folders, ScratchCopyHasTheBytesAndRefusesLockedFiles) {
  ScopedProgramFolder home;
  Put(home / "hsk/1001/pz.edb", std::string("\0\1sealed", 8));
  Put(home / "hsk/1001/凭证/科目.edt", "科目");
  ASSERT_TRUE(platform::CopyFolderTree(home / "hsk", home / "bf/hsk", {}, platform::CopyDurability::Scratch));
  EXPECT_EQ(Get(home / "bf/hsk/1001/pz.edb"), std::string("\0\1sealed", 8));
  EXPECT_EQ(Get(home / "bf/hsk/1001/凭证/科目.edt"), "科目");

  const int fd = ::open((home / "hsk/1001/pz.edb").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // another open of the file holds it, as another program would
  EXPECT_FALSE(platform::CopyFileTo(home / "hsk/1001/pz.edb", home / "bf2/pz.edb", platform::CopyDurability::Scratch));
  EXPECT_NE(platform::FsLastError().find("正在被其他程序使用"), std::string::npos) << platform::FsLastError();
  EXPECT_FALSE(fs::exists(home / "bf2/pz.edb"));
  ::close(fd);
}

}  // namespace
