/*
 * Checks the helpers that measure, cut, split, read and print text, mostly through tables of
 * inputs and expected results. Strings are held in UTF-8, but the lengths and positions in the
 * ByteText tests count GBK bytes, so results of one helper can be passed to another. Numbers have
 * a lenient reader, ToNumber, and strict ones, ParseInteger and ParseDecimal, which leave their
 * output alone on refusal. The remaining tests cover decimal sums and rounding, UTF-8 validity and
 * random numbers. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text/byte_text.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"
#include "platform/text/random_number.h"
#include "platform/text/text_ops.h"

namespace {

// A Chinese character counts as 2 bytes and a letter as 1. In the first case six letters take 6
// bytes, so a limit of 8 has room for 财 while 7 stops before it. A limit beyond the text gives all
// of it.
TEST(ByteText, LeftAndRightCountGbkBytesAndKeepCharactersWhole) {
  struct Case {
    const char* text;
    std::size_t bytes;
    const char* left;
    const char* right;
  } cases[] = {
      {"Tavrin财务综合管理系统", 8, "Tavrin财", "管理系统"},
      {"Tavrin财务综合管理系统", 7, "Tavrin", "理系统"},  // 财 would straddle the 8th byte
      {"财务", 1, "", ""},
      {"财务", 3, "财", "务"},
      {"a财b", 2, "a", "b"},
      {"a财b", 3, "a财", "财b"},
      {"abc", 0, "", ""},
      {"abc", 10, "abc", "abc"},
      {"", 4, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::TextLeft(c.text, c.bytes), c.left) << c.text << " " << c.bytes;
    EXPECT_EQ(platform::TextRight(c.text, c.bytes), c.right) << c.text << " " << c.bytes;
  }
  // 6 letters and 8 characters of 2 bytes make 22.
  EXPECT_EQ(platform::TextLength("Tavrin财务综合管理系统"), 22u);
}

TEST(ByteText, EuroSignIsOneGbkByte) {
  // "€" is the single byte 0x80 in the GBK files the program writes.
  std::string gbk;
  ASSERT_TRUE(platform::Utf8ToGbk("€", gbk));
  EXPECT_EQ(gbk, "\x80");
  EXPECT_EQ(platform::GbkLength("€"), 1u);
  // 1 for the euro sign, 1 for the figure and 2 for the character.
  EXPECT_EQ(platform::GbkLength("€5财"), 4u);
  EXPECT_EQ(platform::TextLeft("€€财", 2), "€€");
}

TEST(ByteText, ReversePositionWorksWithTextRight) {
  // Positions count GBK bytes from 0: 6 for 管理员, 1 for the first separator and 4 for 财务 put the
  // last separator at 11.
  EXPECT_EQ(platform::FindInTextReverse("管理员|财务|出纳", "|"), 11);
  EXPECT_EQ(platform::FindInTextReverse("a|b|c", "|"), 3);
  EXPECT_EQ(platform::FindInTextReverse("出纳", "|"), -1);
  EXPECT_EQ(platform::FindInTextReverse("出纳", ""), -1);
  EXPECT_EQ(platform::FindInTextReverse("出纳出纳", "出纳"), 4);
  // The part after the last separator, as the operator groups take it.
  std::string group = "总部|财务科|出纳组";
  long p = platform::FindInTextReverse(group, "|");
  // The length is 18 and the last separator is at 11, so 18 - 11 - 1 = 6 bytes remain, the three
  // characters of 出纳组. Without a separator p would be -1 and the same sum would ask for the whole
  // text.
  EXPECT_EQ(platform::TextRight(group, platform::TextLength(group) - p - 1), "出纳组");
}

TEST(TextOps, TrimsAndCapitals) {
  EXPECT_EQ(platform::TrimRight("  科目  "), "  科目");
  EXPECT_EQ(platform::TrimLeft("  科目  "), "科目  ");
  EXPECT_EQ(platform::Trim("  科目  "), "科目");
  EXPECT_EQ(platform::Trim("    "), "");
  EXPECT_EQ(platform::TrimRight("a\t "), "a\t");  // only blanks
  // Letters a to z are raised and the Chinese characters between them stay as they are.
  EXPECT_EQ(platform::ToUpperCase("[备份Dir] x=1"), "[备份DIR] X=1");
}

TEST(TextOps, SplitText) {
  using V = std::vector<std::string>;
  // An empty text gives no parts at all, while a lone separator gives two empty ones. An empty
  // separator can't split, so the text comes back as a single part.
  struct Case {
    const char* text;
    const char* separator;
    V parts;
  } cases[] = {
      {"20,20,15,15", ",", {"20", "20", "15", "15"}},
      {"a,,b,", ",", {"a", "", "b", ""}},
      // Leading, trailing and runs of separators keep every empty field.
      {"&a&", "&", {"", "a", ""}},
      {"&&", "&", {"", "", ""}},
      {"1&9&1&15&&&&yyy", "&", {"1", "9", "1", "15", "", "", "", "yyy"}},
      {"张三!会计! ", "!", {"张三", "会计", " "}},
      // A separator of two characters is matched left to right, never overlapping.
      {"a   b", "  ", {"a", " b"}},
      {"路径=/home/a=b", "=", {"路径", "/home/a", "b"}},
      {"张三!1001&李四!1002", "&", {"张三!1001", "李四!1002"}},
      {"a<>b<>c", "<>", {"a", "b", "c"}},
      {"no separator", ",", {"no separator"}},
      {",", ",", {"", ""}},
      {"", ",", {}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SplitText(c.text, c.separator), c.parts) << c.text;
}

TEST(NumberText, ToNumberReadsTheLeadingNumber) {
  // Reading stops at the first character that no longer fits, so "1,234" gives 1. An exponent
  // without figures is dropped, which leaves 3 for "3e+". A text that starts with no number gives
  // 0, and so does one too large for a double.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5}, {"  -3", -3},   {"+7", 7},   {"12.5元", 12.5}, {".5", 0.5},  {"5.", 5},
      {"1e3", 1000},  {"2E-2", 0.02}, {"3e", 3},   {"3e+", 3},       {"", 0},      {"abc", 0},
      {"-", 0},       {".", 0},       {"元12", 0}, {"1,234", 1},     {"1e999", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(platform::ToNumber(c.text), c.value) << c.text;
}

TEST(NumberText, CheckedParsingRefusesAnythingButAWholeNumberInRange) {
  struct IntCase {
    const char* text;
    bool ok;
    std::int64_t value;
  } ints[] = {
      {"42", true, 42},
      {"-7", true, -7},
      {"+3", true, 3},
      {"0", true, 0},
      {"1000", true, 1000},
      {"1001", false, 0},
      {"-1001", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"+-3", false, 0},
      {" 3", false, 0},
      {"3 ", false, 0},
      {"3x", false, 0},
      {"1.5", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"9999999999999999999", false, 0},
      {"-99999999999999999999999999", false, 0},
  };
  for (const IntCase& c : ints) {
    // The start value lies outside the accepted range of -1000 to 1000, so it can't be mistaken
    // for a parsed result. After a refusal it has to be unchanged.
    std::int64_t v = 12345;
    EXPECT_EQ(platform::ParseInteger(c.text, std::int64_t{-1000}, std::int64_t{1000}, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
  }
  std::int64_t big = 0;
  EXPECT_TRUE(platform::ParseInteger("9223372036854775807", INT64_MIN, INT64_MAX, big));
  EXPECT_EQ(big, INT64_MAX);
  // One more than INT64_MAX: the overflow has to be noticed while parsing, as no 64-bit value
  // could show it afterwards.
  EXPECT_FALSE(platform::ParseInteger("9223372036854775808", INT64_MIN, INT64_MAX, big));
  int small = 0;
  EXPECT_FALSE(platform::ParseInteger("2147483648", INT32_MIN, INT32_MAX, small));
  // The lowest value is accepted although its figures without the sign exceed INT32_MAX.
  EXPECT_TRUE(platform::ParseInteger("-2147483648", INT32_MIN, INT32_MAX, small));
  EXPECT_EQ(small, INT32_MIN);

  // The text has to be a plain decimal number as a whole, between -100 and 100. "inf", "nan" and
  // "0x1p3" are refused although the C library's strtod reads them.
  struct DecimalCase {
    const char* text;
    bool ok;
    double value;
  } decimals[] = {
      {"2.5", true, 2.5},   {"-.5", true, -0.5}, {"+1e2", true, 100}, {"5.", true, 5},   {"100", true, 100},
      {"100.01", false, 0}, {"1e999", false, 0}, {"inf", false, 0},   {"nan", false, 0}, {"0x1p3", false, 0},
      {"1,5", false, 0},    {"", false, 0},      {".", false, 0},     {"1e", false, 0},  {" 1", false, 0},
  };
  for (const DecimalCase& c : decimals) {
    // Set beforehand to show that a refusal leaves it alone.
    double v = 7;
    EXPECT_EQ(platform::ParseDecimal(c.text, -100, 100, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 7) << c.text;
  }
}

TEST(NumberText, ToTextPrintsTheShortestRoundTripInPlainDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {3, "3"},
      {-120, "-120"},
      {0, "0"},
      {-0.0, "0"},
      {99.8, "99.8"},
      {-0.05, "-0.05"},
      {1234567.89, "1234567.89"},
      {1e14, "100000000000000"},
      // Binary noise is shown, not hidden: amounts are summed exactly elsewhere.
      {0.1 + 0.2, "0.30000000000000004"},
      // No exponent, whatever the magnitude.
      {1e20, "100000000000000000000"},
      {1.5e-7, "0.00000015"},
      {-1e-5, "-0.00001"},
      {123456789012345678.0, "123456789012345680"},
      {1.0 / 0.0, "0"},
      {std::nan(""), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ToText(c.value), c.text) << c.value;
  // A second pass reads the printed texts back and expects the very same double, not a near one.
  // Infinity and NaN are skipped because they print as "0".
  for (const Case& c : cases)
    if (std::isfinite(c.value)) {
      EXPECT_EQ(platform::ToNumber(platform::ToText(c.value)), c.value) << c.text;
    }
  // Single precision: the shortest text of the float itself, not of its double.
  EXPECT_EQ(platform::ToText(0.1f), "0.1");
  EXPECT_EQ(platform::ToText(100.1f - 0.3f), "99.799995");  // the float nearest the difference
  // 2 to the power of 24, up to which a float holds every whole number.
  EXPECT_EQ(platform::ToText(16777216.0f), "16777216");
  EXPECT_EQ(platform::ToText(42), "42");
  // Too large for 32 bits, so a detour through int would show.
  EXPECT_EQ(platform::ToText(std::int64_t{-9000000000}), "-9000000000");
  // A spin box adds to what it reads and writes back plain digits.
  EXPECT_EQ(platform::ToText(platform::ToNumber("12") + 1), "13");
}

TEST(NumberText, AddExactlyAddsAsTheDecimalTextsDo) {
  // A plain 0.1 + 0.2 would print as 0.30000000000000004; the decimal sum has to give 0.3. With
  // 1e20 the added 1 is lost, as neighbouring doubles are 16384 apart there.
  struct Case {
    double a, b;
    const char* sum;
  } cases[] = {
      {0.1, 0.2, "0.3"},
      {1234.56, -0.01, "1234.55"},
      {2.346, 1, "3.346"},
      {-0.1, 0.1, "0"},
      {1e20, 1, "100000000000000000000"},
      {0.1 + 0.2, 0, "0.30000000000000004"},  // more than 15 decimals: the plain sum
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ToText(platform::AddExactly(c.a, c.b)), c.sum) << c.a << " " << c.b;
}

TEST(NumberText, RoundNumberRoundsDecimalHalvesAwayFromZero) {
  // The double nearest 2.675 lies slightly below it, so rounding the binary value would give 2.67.
  // The half is judged on the decimal text instead, and 1.005 likewise goes up to 1.01. Negative
  // halves go down, away from zero.
  struct Case {
    double value;
    int places;
    double rounded;
  } cases[] = {
      {2.675, 2, 2.68},      {1.005, 2, 1.01}, {-2.675, 2, -2.68},     {0.5, 0, 1}, {-0.5, 0, -1}, {2.5, 0, 3},
      {99.8000001, 2, 99.8}, {-0.001, 2, 0},   {1234.5678, 1, 1234.6}, {7, 3, 7},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(platform::RoundNumber(c.value, c.places), c.rounded) << c.value << " " << c.places;
  // Rounding to two places clears the binary noise a subtraction can leave, so the text stays
  // short.
  EXPECT_EQ(platform::ToText(platform::RoundNumber(100.10 - 0.30, 2)), "99.8");
}

}  // namespace

namespace {

TEST(TextOps, IsValidUtf8) {
  // In the fifth case C6 and D6 are valid lead bytes and BE and A4 valid followers, so a true
  // result does not prove that a text was written as UTF-8. F4 90 80 80 would decode to U+110000,
  // one past the last code point.
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"ascii", true},
      {"凭证😀", true},
      {"\xD6\xD0\xCE\xC4", false},  // 中文 in GBK
      {"\xC6\xBE\xD6\xA4", true},   // 凭证 in GBK happens to be well-formed UTF-8
      {"\xE5\x87", false},          // cut short
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace

namespace {

TEST(RandomNumber, StaysInRangeAndReachesBothEnds) {
  // Seven slots let the numbers 1 to 6 serve as indexes directly; slot 0 stays unused.
  bool seen[7] = {};
  for (int i = 0; i < 2000; ++i) {
    int n = platform::RandomNumber(1, 6);
    // Asserted, not just expected, because n is used as an index right after.
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 6);
    seen[n] = true;
  }
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(seen[n]) << n;
  EXPECT_EQ(platform::RandomNumber(5, 5), 5);
  // Bounds given the wrong way round are taken as the same range.
  int swapped = platform::RandomNumber(8, 1);
  EXPECT_TRUE(swapped >= 1 && swapped <= 8);
}

}  // namespace
