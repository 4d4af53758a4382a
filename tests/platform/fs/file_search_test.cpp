/*
 * Checks wildcard matching on bare names first, then the folder search that applies several
 * patterns to a real tree of files, sub-folders and a link.
 */
#include "platform/fs/file_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/file_io.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(Wildcard, Matches) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"pz.edb", "*.edb", true},
      {"PZ.EDB", "*.edb", true},
      {"pz.edbx", "*.edb", false},
      {"a.b", "*.?", true},
      {"a.bc", "*.?", false},
      {"a.", "*.?", false},
      {"凭证.edb", "??.edb", true},
      {"凭证表.edb", "??.edb", false},
      {"abc", "a*b*c", true},
      {"ab", "a*b*c", false},
      {"", "*", true},
      {"x", "", false},
      {"aaa", "a*a", true},
      {"dwbh.enx", "dw*.enx", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(FindFiles, SeveralPatternsWithAndWithoutSubFolders) {
  testsupport::ScopedProgramFolder home;
  // The comma expression makes the parent folders first and then yields the result of the write,
  // which is what the assertion tests.
  for (const char* file : {"khk/khsz.edb", "khk/dwbh.enx", "khk/notes.txt", "khk/sub/qy.enx", "khk/sub/deep/x.EDB"})
    ASSERT_TRUE(
        (fs::create_directories(fs::path(home / file).parent_path()), platform::WriteFileBytes(home / file, "x")));
  fs::create_directories(home / "khk/folder.edb");  // a folder is never a match
  ASSERT_EQ(::symlink((home / "khk/sub").c_str(), (home / "khk/linked").c_str()), 0);

  std::vector<std::string> found;
  int steps = 0;
  ASSERT_TRUE(platform::FindFiles(home / "khk", "*.edb|*.enx", true, found, [&] { ++steps; }));
  // The comparison includes the order: "deep" sorts before "qy.enx", so the file two levels down
  // comes first.
  EXPECT_EQ(found, (std::vector<std::string>{home / "khk/dwbh.enx", home / "khk/khsz.edb", home / "khk/sub/deep/x.EDB",
                                             home / "khk/sub/qy.enx"}));
  EXPECT_EQ(steps, 4);  // khk, folder.edb, sub, deep; the linked folder is not followed
  // The vector still holds four paths here, so the two expected ones also show that a search
  // replaces earlier results.
  ASSERT_TRUE(platform::FindFiles(home / "khk", "*.edb|*.enx", false, found));
  EXPECT_EQ(found, (std::vector<std::string>{home / "khk/dwbh.enx", home / "khk/khsz.edb"}));
  EXPECT_FALSE(platform::FindFiles(home / "missing", "*", true, found));
}

}  // namespace
