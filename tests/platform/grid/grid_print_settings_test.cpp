// The grid's numbered print parameters: what each number sets, the values it
// refuses, and the page margins a printer gets from them.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>

#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/grid/grid_print.h"

using namespace platform;
using grid::GridControl;
using grid::PrintSettings;

namespace {

// Returned by reference, so a test that compares before and after must take its own copy first, as
// the tests below do.
const PrintSettings& Settings(const GridControl& g) { return g.model().printSettings(); }

// The margins (left, top, right, bottom) in millimetres that the settings put on a PDF printer.
QMarginsF PageMarginsMm(const PrintSettings& s) {
  QPrinter printer(QPrinter::HighResolution);
  // PDF output needs no installed printer, so the margins read back do not depend on the machine's
  // devices.
  printer.setOutputFormat(QPrinter::PdfFormat);
  grid::ApplyPageSetup(s, printer);
  return printer.pageLayout().margins(QPageLayout::Millimeter);
}

TEST(GridPrintParameters, EachNumberSetsItsOwnSetting) {
  struct Case {
    int number, value;
    // A pointer to the member lets one table row name the field that its number must change.
    int PrintSettings::*field;
  } cases[] = {
      {1, 80, &PrintSettings::marginLeft},   {2, 30, &PrintSettings::marginRight},
      {3, 80, &PrintSettings::marginTop},    {4, 20, &PrintSettings::marginBottom},
      {5, 60, &PrintSettings::headerSpace},  {6, 60, &PrintSettings::footerSpace},
      {7, 30, &PrintSettings::leastMargin},  {8, 3, &PrintSettings::pageNumber},
      {9, 3, &PrintSettings::repeatTitles},  {7, 0, &PrintSettings::leastMargin},
      {1, 5000, &PrintSettings::marginLeft},
  };
  // The expected value is a whole copy with one field changed, so a parameter that also disturbed
  // another field would fail. Each case gets a fresh grid, which lets number 7 appear twice, once
  // with 0.
  for (const Case& c : cases) {
    GridControl g;
    PrintSettings expected = Settings(g);
    expected.*c.field = c.value;
    EXPECT_TRUE(GridPrintParameter(g, c.number, c.value)) << c.number;
    EXPECT_EQ(Settings(g), expected) << "parameter " << c.number << " = " << c.value;
  }
}

TEST(GridPrintParameters, OutOfRangeChangesNothing) {
  // The numbers 0 and 10 lie just outside 1 to 9. The values sit at the edges too: 5000 is
  // accepted for number 1 above while 5001 is refused here for 6, and 8 takes 3 but not 4.
  const struct {
    int number, value;
  } refused[] = {{0, 10}, {10, 10}, {-1, 10}, {1, -1}, {6, 5001}, {7, 100000}, {8, 4}, {9, 7}};
  for (const auto& r : refused) {
    GridControl g;
    const PrintSettings before = Settings(g);
    EXPECT_FALSE(GridPrintParameter(g, r.number, r.value)) << r.number << " = " << r.value;
    EXPECT_EQ(Settings(g), before) << r.number << " = " << r.value;
  }
  GridControl g;
  EXPECT_FALSE(GridPrintMargin(g, 5, 10));  // side 5 is not a margin, though parameter 5 exists
  // Sides are given in whole millimetres but stored in tenths, so 501 would become 5010, past the
  // 5000 accepted above.
  EXPECT_FALSE(GridPrintMargin(g, kMarginLeft, 501));
  EXPECT_EQ(Settings(g), PrintSettings{});
}

TEST(GridPrintParameters, MarginsReachThePageInMillimetres) {
  struct Case {
    const char* what;
    // The parameters run left, right, top, bottom, but the expected margins run left, top, right,
    // bottom. In the second case 80, 30, 80, 20 tenths mean left 8, right 3, top 8 and bottom 2
    // mm, and the seventh value, 30, lifts the bottom to 3.
    std::vector<int> parameters;  // 1, 2, ... in order
    QMarginsF mm;                 // left, top, right, bottom
  } cases[] = {
      {"untouched grid", {}, {19, 19, 19, 19}},
      {"the statements' usual seven: bottom raised to the least margin", {80, 30, 80, 20, 60, 60, 30}, {8, 8, 3, 3}},
      {"tenths kept", {125, 5, 0, 45}, {12.5, 0, 0.5, 4.5}},
      {"least margin over every side", {10, 20, 30, 40, 0, 0, 35}, {3.5, 3.5, 3.5, 4}},
  };
  for (const Case& c : cases) {
    GridControl g;
    for (size_t i = 0; i < c.parameters.size(); ++i)
      ASSERT_TRUE(GridPrintParameter(g, static_cast<int>(i) + 1, c.parameters[i])) << c.what;
    const QMarginsF mm = PageMarginsMm(Settings(g));
    EXPECT_NEAR(mm.left(), c.mm.left(), 0.01) << c.what;
    EXPECT_NEAR(mm.top(), c.mm.top(), 0.01) << c.what;
    EXPECT_NEAR(mm.right(), c.mm.right(), 0.01) << c.what;
    EXPECT_NEAR(mm.bottom(), c.mm.bottom(), 0.01) << c.what;
  }
  // GridPrintMargin keeps taking whole millimetres.
  GridControl g;
  ASSERT_TRUE(GridPrintMargin(g, kMarginTop, 25));
  // 25 mm is kept as 250 tenths, the same unit the numbered parameters use.
  EXPECT_EQ(Settings(g).marginTop, 250);
  EXPECT_NEAR(PageMarginsMm(Settings(g)).top(), 25, 0.01);
}

}  // namespace
