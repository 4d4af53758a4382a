/*
 * Checks the path from a field's text to printed text: reading it as a number, applying a format,
 * and expanding expressions embedded in longer texts. Number formatting is tested alone first,
 * then through the value type that decides whether a format applies. The expression test supplies
 * names through a fixed resolver, so its results depend on no loaded report.
 */
#include "platform/report/number_format.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/report/expression.h"

namespace {

using platform::report::FormatNumber;
using platform::report::FormatValue;
using platform::report::ValueType;

struct FormatCase {
  double value;
  const char* format;
  const char* text;
};

class ReportNumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReportNumberFormat, PrintsAsTheFormatSays) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " with \"" << c.format << "\"";
}

// Sections are split by semicolons: positive, negative, zero. An empty negative section falls back
// to the first with a minus sign, so -1234.5 gives -1,234.50, while (0.00) replaces the sign.
// Rounding comes before the section and the grouping are settled: 0.001 counts as zero, and
// 999.995 gains a comma as 1,000.00.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReportNumberFormat,
    ::testing::Values(FormatCase{3, "0", "3"}, FormatCase{2.6, "0", "3"}, FormatCase{0, "0", "0"},
                      FormatCase{12.5, "0.00", "12.50"}, FormatCase{2.345, "0.00", "2.35"},
                      FormatCase{-2.345, "0.00", "-2.35"},
                      // A zero section "#" prints zero as nothing; other values as the first section.
                      FormatCase{0, "0.00;;#", ""}, FormatCase{0.001, "0.00;;#", ""}, FormatCase{7, "0.00;;#", "7.00"},
                      FormatCase{0, "#,##0.00;;#", ""}, FormatCase{1234567.891, "#,##0.00;;#", "1,234,567.89"},
                      FormatCase{-1234.5, "#,##0.00;;#", "-1,234.50"}, FormatCase{0, "#,##0.00", "0.00"},
                      FormatCase{999.995, "#,##0.00", "1,000.00"}, FormatCase{310, "$#,##0.00", "￥310.00"},
                      FormatCase{-5, "$#,##0.00", "-￥5.00"}, FormatCase{-5, "0.00;(0.00)", "(5.00)"},
                      FormatCase{310, "$$", "叁佰壹拾元整"}, FormatCase{0.5, "0.##", "0.5"}));

TEST(ReportFormatValue, NumbersOnlyWhereTheTypeOrFormatAsksForThem) {
  EXPECT_EQ(FormatValue("1234.5", ValueType::Float, "#,##0.00"), "1,234.50");
  EXPECT_EQ(FormatValue("", ValueType::Float, "0.00"), "");     // an empty amount cell prints empty
  EXPECT_EQ(FormatValue("abc", ValueType::Float, "0.00"), "");  // so does a text that is no number
  EXPECT_EQ(FormatValue("3.7", ValueType::Integer, ""), "4");
  EXPECT_EQ(FormatValue("北京", ValueType::Text, ""), "北京");
  // Under the Text type a format is only tried: 北京 is no number and stays as written, whereas 500
  // becomes 500.00. Under Float such a text would print empty.
  EXPECT_EQ(FormatValue("北京", ValueType::Text, "0.00"), "北京");
  EXPECT_EQ(FormatValue("500", ValueType::Text, "0.00"), "500.00");
}

// Every way a field's text is written reads as the number it shows, or as none.
TEST(ReportParseNumber, ReadsTheNumberATextShowsOrNone) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // Commas and surrounding blanks are dropped first, so " , " leaves nothing to read. What remains
  // must be a number to its last character and fit a double: 12abc and 1e400 give none. The -0
  // case compares equal to 0 too, so its sign is not checked.
  const Case cases[] = {{"1234.56", 1234.56},
                        {"1,234.56", 1234.56},
                        {" -2.5\t", -2.5},
                        {"+4", 4.0},
                        {".5", 0.5},
                        {"-.5", -0.5},
                        {"1e3", 1000.0},
                        {"0.1", 0.1},
                        {"0x10", 16.0},
                        {"-0", -0.0},
                        {"", std::nullopt},
                        {" , ", std::nullopt},
                        {"abc", std::nullopt},
                        {"12abc", std::nullopt},
                        {"1e", std::nullopt},
                        {"--1", std::nullopt},
                        {"+-1", std::nullopt},
                        {"1e400", std::nullopt},
                        {"inf", std::nullopt},
                        {"nan", std::nullopt},
                        {"1.2.3", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::report::ParseNumber(c.text), c.number);
  }
}

class FixedNames : public platform::report::NameResolver {
 public:
  // A value carries the text to print and, separately, the number to calculate with: ￥310.00
  // counts as 310. 部门 has no number, and nullopt means the name is unknown.
  std::optional<platform::report::ExprValue> Resolve(const std::string& name) const override {
    if (name == "预支") return platform::report::ExprValue{"500.00", 500.0};
    if (name == "SummaryBox2") return platform::report::ExprValue{"￥310.00", 310.0};
    if (name == "部门") return platform::report::ExprValue{"财务部", std::nullopt};
    return std::nullopt;
  }
  std::optional<double> SystemVar(const std::string& name) const override {
    if (name == "PageNumber") return 2;
    if (name == "PageCount") return 3;
    return std::nullopt;
  }
};

// The part after the colon is a number format: 500 - 310 with 0.00 gives 190.00. An unknown name
// alone prints nothing but counts as 0 in a sum, hence 1 for the name plus 1. Division by zero
// yields 0, and a mark without its closing #] stays as written.
TEST(ReportExpressions, ExpandInsideTexts) {
  const FixedNames names;
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"[#SystemVar(PageNumber)#]/[#SystemVar(PageCount)#]", "2/3"},
      {"第[#SystemVar(PageNumber)#]联", "第2联"},
      {"[#预支-SummaryBox2:0.00#]", "190.00"},
      {"[#SummaryBox2-预支:0.00#]", "-190.00"},
      {"[#(预支+10)*2#]", "1020"},
      {"[#部门#]：", "财务部："},
      {"[#没有这个名字#]|[#没有这个名字+1#]", "|1"},
      {"no marks", "no marks"},
      {"[#预支 unclosed", "[#预支 unclosed"},
      {"[#1/0#]", "0"},
      {"[#SystemVar(NoSuchVariable)#]", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::report::ExpandExpressions(c.text, names), c.expanded) << c.text;
}

}  // namespace
