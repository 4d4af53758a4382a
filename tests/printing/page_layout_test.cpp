/*
 * Checks how a page layout is kept as one comma-separated line in an ini file, and how paper names
 * become sizes. Reading cuts or fills the line to the field count the caller wants; writing
 * removes blanks and joins the fields again. The number readers turn single fields into values
 * without failing on bad text. The paper tests cover two lookups, one giving texts for the setup
 * boxes and one giving centimetres for printing.
 */
#include "printing/page_layout.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "platform/print/paper_sizes.h"
#include "support/test_support.h"

namespace printing {
namespace {

using Fields = std::vector<std::string>;

// The reader's count decides: surplus fields are dropped from the end and missing ones are added
// there as empty strings. Empty fields in the middle keep their place, so a,,b read as four fields
// gives a, empty, b, empty.
TEST(PageLayoutText, FitsEveryReaderToItsFieldCount) {
  struct Case {
    const char* text;
    int count;
    Fields expected;
  } cases[] = {
      {"20,20,15,15,8,5,0,A4,21.0,29.7", 10, {"20", "20", "15", "15", "8", "5", "0", "A4", "21.0", "29.7"}},
      // twelve fields read by a ten-field reader keep fields 0 to 9
      {"1,2,3,4,5,6,7,8,9,10,11,12", 10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      // ... and by the voucher reader gain three empty ones
      {"1,2,3,4,5,6,7,8,9,10,11,12", 15, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "", "", ""}},
      {"27,9,15,15,0.8,0.5,1,A4,29.7,21",
       14,
       {"27", "9", "15", "15", "0.8", "0.5", "1", "A4", "29.7", "21", "", "", "", ""}},
      {"", 10, Fields(10)},
      {"a,,b", 4, {"a", "", "b", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitLayoutFields(c.text, c.count), c.expected) << c.text << " / " << c.count;
}

TEST(PageLayoutText, WrittenJoinedWithoutBlanks) {
  EXPECT_EQ(PageLayoutText({"20", "20", "15", "15", "8", "5", "0", "Letter Small", "21.59", "27.94"}),
            "20,20,15,15,8,5,0,LetterSmall,21.59,27.94");
  // Blanks go from inside a field as well as from its ends, and the full-width space U+3000 counts
  // as one.
  EXPECT_EQ(PageLayoutText({" 1 ", "仿 宋", "x\u3000y"}), "1,仿宋,xy");
  EXPECT_EQ(PageLayoutText({}), "");
}

// A key that is present but empty hides the default and reads as ten empty fields, yet it does not
// count as a saved layout.
TEST(PageLayoutText, ReadsDefaultOnlyWhenTheKeyIsMissing) {
  testsupport::ScopedProgramFolder home;
  const std::string ini = home / "dycc.ini";
  EXPECT_EQ(ReadPageLayout(ini, "总账", kGridLayoutDefault, 10)[7], "A4");
  EXPECT_FALSE(HasSavedPageLayout(ini, "总账"));
  ASSERT_TRUE(platform::IniWrite(ini, "总账", kLayoutKey, ""));
  EXPECT_EQ(ReadPageLayout(ini, "总账", kGridLayoutDefault, 10), Fields(10));  // present but empty
  EXPECT_FALSE(HasSavedPageLayout(ini, "总账"));
  // The blank in A 3 shows that writing goes through the same joining as PageLayoutText.
  ASSERT_TRUE(WritePageLayout(ini, "总账", {"1", "2", "3", "4", "5", "6", "1", "A 3", "29.7", "42.0"}));
  EXPECT_EQ(platform::IniRead(ini, "总账", kLayoutKey), "1,2,3,4,5,6,1,A3,29.7,42.0");
  EXPECT_TRUE(HasSavedPageLayout(ini, "总账"));
  EXPECT_EQ(ReadPageLayout(ini, "总账", kGridLayoutDefault, 10)[6], "1");
}

// Text that is no number reads as 0. A position drops its fraction towards zero, so 1.9 gives 1
// and -0.5 gives 0, and a value too large for an int gives -1.
TEST(PageLayoutText, NumbersAndPositionsToleratesAnyText) {
  EXPECT_DOUBLE_EQ(LayoutNumber(""), 0);
  EXPECT_DOUBLE_EQ(LayoutNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(LayoutNumber("0.8"), 0.8);
  EXPECT_EQ(LayoutPosition("1.9"), 1);
  EXPECT_EQ(LayoutPosition("-0.5"), 0);
  EXPECT_EQ(LayoutPosition(""), 0);
  EXPECT_EQ(LayoutPosition("99999999999"), -1);
}

TEST(PageLayoutText, ColumnWidthListKeepsATrailingEmptyWidth) {
  EXPECT_EQ(ColumnWidthsText({"120", "30", "100"}), "120,30,100");
  // A last width that is empty is written as one blank, so the line does not end in a bare comma.
  EXPECT_EQ(ColumnWidthsText({"120", ""}), "120, ");
  EXPECT_EQ(ColumnWidthsText({}), "");
}

// Sizes come back as the texts shown in the boxes, so 21.0 keeps its zero. Landscape swaps the two
// sides of the table entry whichever is longer: Ledger is listed wide, 43.18 by 27.94, and so
// comes out tall in landscape. Names missing from the table give 默认 for both sides.
TEST(PaperSizes, FillPaperSizeFromTheTable) {
  struct Case {
    const char* name;
    bool landscape;
    const char* width;
    const char* height;
  } cases[] = {
      {"A4", false, "21.0", "29.7"},
      {"A4", true, "29.7", "21.0"},
      {"Ledger", false, "43.18", "27.94"},
      {"Ledger", true, "27.94", "43.18"},
      {"Tabloid", false, "27.94", "43.18"},
      {"8K", false, "29.0", "42.2"},
      {"16K", false, "18.4", "26.0"},
      {"32K", false, "13.0", "18.4"},
      {"B4", false, "25.0", "35.3"},
      {"B5", false, "17.6", "25.0"},
      {"C6", false, "11.4", "16.2"},
      {"A4Small", false, "20.99", "29.7"},
      {"A4 Small", false, "20.99", "29.7"},
      {"Letter Small", false, "21.59", "27.94"},
      {"LetterSmall", true, "27.94", "21.59"},
      // not in the table: case matters, printer-only names and 自定义 alike
      {"a4", false, "默认", "默认"},
      {"Executive", false, "默认", "默认"},
      {"自定义", false, "默认", "默认"},
      {"", true, "默认", "默认"},
  };
  for (const Case& c : cases) {
    const PaperSizeTexts t = FillPaperSize(c.name, c.landscape);
    EXPECT_EQ(t.width, c.width) << c.name << " " << c.landscape;
    EXPECT_EQ(t.height, c.height) << c.name << " " << c.landscape;
  }
}

// This lookup goes further than FillPaperSize: Executive, unknown there, is found here among the
// standard names. A name found in neither place gives no size instead of a default.
TEST(PaperSizes, EngineSizesComeFromTheSameTableThenStandardNames) {
  const auto b4 = platform::print::PaperSizeCm("B4");
  ASSERT_TRUE(b4);
  EXPECT_DOUBLE_EQ(b4->width, 25.0);
  EXPECT_DOUBLE_EQ(b4->height, 35.3);
  const auto executive = platform::print::PaperSizeCm("Executive");
  ASSERT_TRUE(executive);
  // 7.25 inches are 18.415 cm, so the allowance covers rounding to tenths or to whole millimetres.
  EXPECT_NEAR(executive->width, 18.4, 0.05);  // 7.25 x 10.5 in
  EXPECT_FALSE(platform::print::PaperSizeCm("没有的纸"));
  EXPECT_FALSE(platform::print::PaperSizeCm(""));
}

}  // namespace
}  // namespace printing
