// What the file layer says when the disk refuses: a Chinese reason with the
// place it concerns, named within the data folder (or as the user typed a
// folder of their own), never the system's English text, the data folder's
// path or the name of a temporary file.
#include "platform/fs/fs_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "fs_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/program_folder.h"
#include "support/failing_writes.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

using fsfixture::Put;
using testsupport::ScopedProgramFolder;

// Runs one failing step and hands back what the file layer said about it.
std::string Said(const std::function<bool()>& step) {
  platform::SetFsLastError({});
  EXPECT_FALSE(step());
  return platform::FsLastError();
}

TEST(FsError, EachRefusalOfTheDiskIsSaidInChineseWithItsPlace) {
  ScopedProgramFolder home;  // the data folder
  const std::string big(4096, 'x');
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::string place;   // how the message names the place
    std::string reason;  // the part of the reason that says what went wrong
  };
  const Case cases[] = {
      {"a read-only data folder",
       [&] {
         Put(home / "gzk/gzjl.edb", "old");
         return testsupport::InReadOnlyFolder(
                    home.path(),
                    [&] { return Said([&] { return platform::WriteFileBytes(home / "gzk/gzjl.edb", "new"); }); })
             .value_or("(the child did not answer)");
       },
       "“gzk/gzjl.edb”不能建立：", "没有权限"},
      {"a full disk (writes refused past a size)",
       [&] {
         std::filesystem::create_directories(home / "cwk");
         std::string said;
         testsupport::WithFileWritesFailing(
             [&] { said = Said([&] { return platform::WriteFileBytes(home / "cwk/bjajcwltt.edb", big); }); });
         return said;
       },
       "“cwk/bjajcwltt.edb”不能写入：", "磁盘"},
      {"a copy onto a full disk",
       [&] {
         Put(home / "ys/gzk/gzjl.edb", big);
         std::filesystem::create_directories(home / "bf/gzk");
         std::string said;
         testsupport::WithFileWritesFailing([&] {
           said = Said([&] { return platform::CopyFileTo(home / "ys/gzk/gzjl.edb", home / "bf/gzk/gzjl.edb"); });
         });
         return said;
       },
       "“bf/gzk/gzjl.edb”不能写入：", "磁盘"},
      {"a file where a folder should be",
       [&] {
         Put(home / "lsk", "a file, not a folder");
         return Said([&] { return platform::WriteFileBytes(home / "lsk/pswd.edb", "x"); });
       },
       "“lsk”", "不是文件夹"},
      {"a folder made where a file is",
       [&] {
         Put(home / "zc", "a file, not a folder");
         return Said([&] { return platform::CreateFolder(home / "zc"); });
       },
       "“zc”不能建立：", "不是文件夹"},
      {"a folder made below a file",
       [&] {
         Put(home / "zdbf", "a file, not a folder");
         return Said([&] { return platform::CreateFolder(home / "zdbf/main"); });
       },
       "“zdbf”", "不是文件夹"},
      {"a missing file read", [&] { return Said([&] { return platform::CopyFileTo(home / "none.edb", home / "x"); }); },
       "“none.edb”不能打开：", "不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string said = c.run();
    EXPECT_EQ(said.rfind(c.place, 0), 0u) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_EQ(said.find(".tmp"), std::string::npos) << said;
    EXPECT_EQ(testsupport::ForeignPartOfReason(said, home.path()), "") << said;
  }
}

// The reason and the file stay apart until they are shown, so a caller can
// name the file its own way: a folder the user typed as typed, a working
// folder's files as the ones they stand for.
TEST(FsError, CallersNameThePlaceTheirOwnWay) {
  ScopedProgramFolder home;
  ScopedProgramFolder chosen;  // a backup target of the user's
  setenv("TAVRIN_HOME", home.path().c_str(), 1);
  Put(chosen / "bf", "a file, not a folder");
  EXPECT_FALSE(platform::CreateFolder(chosen / "bf/gzk"));
  EXPECT_EQ(platform::FsLastErrorFile(), chosen / "bf");
  EXPECT_EQ(platform::FsErrorText(platform::FsLastReason(), platform::FsLastErrorFile(), chosen.path() + "/"),
            "“" + chosen.path() + "/bf”" + platform::FsLastReason());
  // Without the chosen folder, a place outside the data folder is named by its own name.
  EXPECT_EQ(platform::FsLastError(), "“bf”" + platform::FsLastReason());

  // A working folder whose content becomes "hsk/…" once complete.
  const std::string staging = home / ".first-run";
  Put(home / "ys/hsk/1001/pz.edb", std::string(4096, 'x'));
  testsupport::WithFileWritesFailing([&] { EXPECT_FALSE(platform::CopyFolderTree(home / "ys", staging)); });
  const std::string said = platform::FsLastErrorInStaging(staging);
  EXPECT_EQ(said.rfind("“hsk/1001/pz.edb”不能写入：", 0), 0u) << said;
  EXPECT_EQ(said.find("first-run"), std::string::npos) << said;
  // The working folder itself is named by the folder it was to be made in.
  platform::SetFsLastError("不能建立：没有权限", staging);
  EXPECT_EQ(platform::FsLastErrorInStaging(staging),
            "“" + std::filesystem::path(home.path()).filename().string() + "”中不能建立：没有权限");
  // A failure elsewhere keeps its own place.
  platform::SetFsLastError("不能打开", home / "ys/hsk/1001/pz.edb");
  EXPECT_EQ(platform::FsLastErrorInStaging(staging), "“ys/hsk/1001/pz.edb”不能打开");
}

}  // namespace
