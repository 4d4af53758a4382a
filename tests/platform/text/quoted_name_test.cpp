/*
 * Checks MiddleShortened, which cuts a long text around "…", and QuotedName, which puts a name in
 * “ ” and keeps the start and end of a long one.
 */
#include "platform/text/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedName, ANameTooLongForALineKeepsItsStartAndItsEndAroundAnEllipsis) {
  struct Case {
    std::string text;
    std::size_t characters;
    std::string shortened;
  } cases[] = {
      {"gzk/gzjl.edb", 60, "gzk/gzjl.edb"},
      {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghijk", 10, "abc…fghijk"},                            // a third before "…", the rest after
      {"核算单位一二三四五六七八九十.edb", 10, "核算单…九十.edb"},  // whole characters only
      {"", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MiddleShortened(c.text, c.characters), c.shortened) << c.text;

  std::string deep;
  // 2000 levels of 4 UTF-8 bytes make 8000 bytes.
  for (int level = 0; level < 2000; ++level) deep += "层/";
  const std::string quoted = platform::QuotedName(deep + "gzjl.edb");
  EXPECT_EQ(quoted.rfind("“层/", 0), 0u);
  EXPECT_TRUE(quoted.ends_with("层/gzjl.edb”")) << quoted;
  // Counts bytes, hence 4 for each character allowed.
  EXPECT_LT(quoted.size(), 4 * platform::kNameLineCharacters);
  EXPECT_EQ(platform::QuotedName("hsk/1001/pz.edb"), "“hsk/1001/pz.edb”");
}

}  // namespace
