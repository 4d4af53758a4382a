// Two-level separated texts to text tables and back, as settings and table
// fields keep lists of rows.
#include "core/text_table.h"

#include <gtest/gtest.h>

#include "core/year_letters.h"

namespace {

using core::TextTable;

// Both counts are zero-based last indexes, not sizes, and a value of 0 or below means the text
// decides. With 0 and 2, "a!b&c" gives two rows of three cells: "a", "b", "" and "c", "", "".
TEST(SplitTo2D, RowsAndCellsByTheGivenOrTheFirstRowsCounts) {
  const struct {
    const char* name;
    const char* text;
    int lastRow;
    // When this is not given, the first row alone sets the width for the whole table, so "a&b!c!d"
    // keeps just "b" of its second row.
    int lastColumn;
    TextTable expected;
  } cases[] = {
      {"counts from the text and its first row", "a!b&c", 0, 0, {{"a", "b"}, {"c", ""}}},
      {"a last column of 2 gives three cells", "a!b&c", 0, 2, {{"a", "b", ""}, {"c", "", ""}}},
      {"a last row of 0 counts as not given", "a!b&c", 0, 0, {{"a", "b"}, {"c", ""}}},
      {"empty text with a last column of 3: one row of four", "", 0, 3, {{"", "", "", ""}}},
      {"empty text, no counts: one empty cell", "", 0, 0, {{""}}},
      {"empty text, both counts", "", 1, 1, {{"", ""}, {"", ""}}},
      {"surplus rows and cells dropped", "1!2!3&4!5!6&7!8!9", 1, 1, {{"1", "2"}, {"4", "5"}}},
      {"missing rows padded", "1!2", 2, 1, {{"1", "2"}, {"", ""}, {"", ""}}},
      {"cells beyond the first row's count dropped", "a&b!c!d", 0, 0, {{"a"}, {"b"}}},
      {"a leading row separator: the empty first row has one cell", "&a!b", 0, 0, {{""}, {"a"}}},
      {"empty pieces are kept", "a!!b&&", 0, 0, {{"a", "", "b"}, {"", "", ""}, {"", "", ""}}},
      {"negative counts are not given", "a!b", -3, -1, {{"a", "b"}}},
      {"separators longer than one character", "x::y||z", 0, 0, {{"x", "y"}, {"z", ""}}},
      {"a stored roster entry with its blank", "档案编号!10!1! ", 0, 3, {{"档案编号", "10", "1", " "}}},
  };
  for (const auto& c : cases) {
    // The case's own text selects the separators: one holding "||" is split with the two-character
    // pair, so a single-character case must not contain it.
    const bool twoChar = std::string_view(c.text).find("||") != std::string_view::npos;
    EXPECT_EQ(core::SplitTo2D(c.text, twoChar ? "||" : "&", twoChar ? "::" : "!", c.lastRow, c.lastColumn), c.expected)
        << c.name;
  }
}

TEST(SplitTo2D, AHugeCountFromADamagedFileIsCapped) {
  // Short rows are padded up to the last column asked for, so without a cap this one-letter text
  // would call for two billion cells.
  const TextTable table = core::SplitTo2D("a", "&", "!", 0, 2000000000);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].size(), 65536u);
}

// A joined row that ends in a separator gets one blank after it, and so does a text that ends in a
// row separator: {"a"}, {""} becomes "a& ". A single empty cell stays "", while a table without
// rows becomes " ", which keeps the two apart.
TEST(JoinFrom2D, TrailingSeparatorsGetABlankSoTheCountsSurvive) {
  const struct {
    const char* name;
    TextTable table;
    const char* text;
  } cases[] = {
      {"plain", {{"a", "b"}, {"c", "d"}}, "a!b&c!d"},
      {"an empty last cell", {{"档案编号", "10", "1", ""}, {"姓名", "20", "1", ""}}, "档案编号!10!1! &姓名!20!1! "},
      {"three cells after a rebuild", {{"档案编号", "10", "1"}}, "档案编号!10!1"},
      {"an empty last row", {{"a"}, {""}}, "a& "},
      {"one empty cell", {{""}}, ""},
      {"an empty middle cell", {{"a", "", "b"}}, "a!!b"},
      {"no rows", {}, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(core::JoinFrom2D(c.table, "&", "!"), c.text) << c.name;
}

// The shape survives the round trip, not the exact contents: the third row is joined as "!! ", so
// its last cell comes back as a blank. That is why the cell counts are compared and not the
// tables.
TEST(JoinFrom2D, SplittingTheJoinedTextGivesAsManyRowsAndCells) {
  const TextTable table = {{"a", "", ""}, {"b", "c", ""}, {"", "", ""}};
  const TextTable again = core::SplitTo2D(core::JoinFrom2D(table, "&", "!"), "&", "!");
  ASSERT_EQ(again.size(), table.size());
  for (const auto& row : again) EXPECT_EQ(row.size(), 3u);
  EXPECT_EQ(again[1][1], "c");
}

// The digits 1 to 9 become a to i, and 0 and the other characters tried here become j. Characters
// are counted, not bytes: the four characters of 二〇一〇 give four letters.
TEST(DigitsToLetters, OneLetterPerCharacter) {
  const struct {
    const char* text;
    const char* letters;
  } cases[] = {
      {"2010", "bjaj"}, {"2024", "bjbd"}, {"1999", "aiii"}, {"2000", "bjjj"},     {"123456789", "abcdefghi"},
      {"", ""},         {"20 1", "bjja"}, {"x9", "ji"},     {"二〇一〇", "jjjj"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::DigitsToLetters(c.text), c.letters) << c.text;
}

}  // namespace
