// The grid's own printing takes its paper sizes from the shared paper table.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/grid/grid_print.h"

namespace {

using platform::grid::PrintSettings;

QSizeF PaperMm(const std::string& name, int orientation = 1) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  PrintSettings s;
  s.paperName = name;
  s.orientation = orientation;
  platform::grid::ApplyPageSetup(s, printer);
  return printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

TEST(GridPaper, SizesFromTheSharedTable) {
  struct Case {
    const char* name;
    double width, height;
  } cases[] = {{"A4", 210, 297}, {"B5", 176, 250}, {"8K", 290, 422}, {"32K", 130, 184}, {"C4", 229, 324}};
  for (const Case& c : cases) {
    const QSizeF mm = PaperMm(c.name);
    EXPECT_NEAR(mm.width(), c.width, 0.5) << c.name;
    EXPECT_NEAR(mm.height(), c.height, 0.5) << c.name;
  }
  EXPECT_NEAR(PaperMm("A4", 2).width(), 297, 0.5);  // landscape
  // A name neither in the table nor a standard size keeps the printer's paper.
  EXPECT_NEAR(PaperMm("没有的纸").width(), 215.9, 0.5);
}

}  // namespace
