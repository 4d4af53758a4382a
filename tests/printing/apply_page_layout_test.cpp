/*
 * Checks how a saved or default page layout text changes a report's printer settings. Each case
 * starts from the same template printer, optionally stores a layout in a fresh ini file, applies
 * it and compares every printer field in the table. The template's values matter as much as the
 * layout's, because some cases expect parts of them to survive.
 */
#include "printing/apply_page_layout.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "support/test_support.h"

namespace printing {
namespace {

namespace rpt = platform::report;

struct Expected {
  double left, right, top, bottom;
  int orientation;
  std::string paperName;
  int paperSize;
  double width, height;
};

// Uses EXPECT checks throughout, so one wrong field does not hide the others; `what` names the
// failing case.
void ExpectPrinter(const rpt::PrinterSettings& p, const Expected& e, const std::string& what) {
  EXPECT_DOUBLE_EQ(p.leftMargin, e.left) << what;
  EXPECT_DOUBLE_EQ(p.rightMargin, e.right) << what;
  EXPECT_DOUBLE_EQ(p.topMargin, e.top) << what;
  EXPECT_DOUBLE_EQ(p.bottomMargin, e.bottom) << what;
  EXPECT_EQ(p.orientation, e.orientation) << what;
  EXPECT_EQ(p.paperName, e.paperName) << what;
  EXPECT_EQ(p.paperSize, e.paperSize) << what;
  EXPECT_DOUBLE_EQ(p.paperWidth, e.width) << what;
  EXPECT_DOUBLE_EQ(p.paperHeight, e.height) << what;
}

// The printer a template leaves behind: landscape B5 with its own margins.
rpt::PrinterSettings TemplatePrinter() {
  rpt::PrinterSettings p;
  // No case expects a margin of 9, so a margin left unapplied fails the comparison.
  p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 9;
  p.orientation = rpt::kOrientationLandscape;
  p.paperName = "B5";
  // 99 by 98 marks an untouched paper size: the saved A4 case still expects it, while saved custom
  // paper expects 24.1 by 14.
  p.paperWidth = 99;
  p.paperHeight = 98;
  return p;
}

TEST(ApplyPageLayout, SavedDefaultAndNoIniFile) {
  testsupport::ScopedProgramFolder home;
  const std::string ini = home / "dycc.ini";
  struct Case {
    const char* what;
    const char* saved;  // null: no key
    std::string iniFile;
    const char* defaultLayout;
    // Margins come out at a tenth of the text's figures: "27,9,15,15" gives 2.7, 0.9, 1.5 and 1.5.
    Expected expected;
  } cases[] = {
      {"saved ledger layout",
       "27,9,15,15,0.8,0.5,1,A4,29.7,21",
       ini,
       "1,1,1,1,0,0,0,A5,1,1",
       {2.7, 0.9, 1.5, 1.5, 2, "A4", 0, 99, 98}},
      {"saved custom paper", "20,20,15,15,0.8,0.5,0,自定义,24.1,14", ini, "", {2, 2, 1.5, 1.5, 1, "B5", 256, 24.1, 14}},
      {"no key: caller's default, template orientation",
       nullptr,
       ini,
       "22,2,27,9,0.8,0.5,0,A4,21.0,29.7",
       {2.2, 0.2, 2.7, 0.9, 2, "A4", 0, 21, 29.7}},
      {"no ini file: default outright",
       nullptr,
       "",
       "22,2,27,9,0.8,0.5,1,A4,21.0,29.7",
       {2.2, 0.2, 2.7, 0.9, 2, "A4", 0, 21, 29.7}},
      {"ten saved fields padded", "10,10,10,10,8,5,0,A3,29.7,42.0", ini, "", {1, 1, 1, 1, 1, "A3", 0, 99, 98}},
      {"hostile text reads as zeros", "x,,-,", ini, "", {0, 0, 0, 0, 1, "", 0, 99, 98}},
  };
  for (const Case& c : cases) {
    // Clears the previous case's key; without this, a case with null `saved` would read the older
    // layout instead of its default.
    std::remove(ini.c_str());
    if (c.saved) {
      ASSERT_TRUE(platform::IniWrite(ini, "总账格式", kLayoutKey, c.saved));
    }
    rpt::Report report;
    report.Printer() = TemplatePrinter();
    ApplyPageLayout(report, c.iniFile, "总账格式", c.defaultLayout, 1);
    ExpectPrinter(report.Printer(), c.expected, c.what);
  }
}

}  // namespace
}  // namespace printing
