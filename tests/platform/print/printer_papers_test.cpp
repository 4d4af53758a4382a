/*
 * Checks how a printer's page forms are turned into the paper names layouts store, and that asking
 * a missing printer for its papers gives an empty list.
 */
#include "platform/print/printer_papers.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QSizeF>

namespace platform::print {
namespace {

TEST(PrinterPaperNames, PrinterFormsAreNamedAsLayoutsStoreThem) {
  struct Case {
    QPageSize size;
    const char* stored;
  } cases[] = {
      {QPageSize(QPageSize::A4), "A4"},
      {QPageSize(QPageSize::B5), "B5"},
      {QPageSize(QPageSize::Letter), "Letter"},
      {QPageSize(QPageSize::Legal), "Legal"},
      {QPageSize(QPageSize::Tabloid), "Tabloid"},
      {QPageSize(QPageSize::Ledger), "Ledger"},
      {QPageSize(QPageSize::EnvelopeC5), "C5"},  // by its size
      {QPageSize(QSizeF(184, 260), QPageSize::Millimeter, "cups 16k"), "16K"},
  };
  // Tabloid and Ledger are one sheet turned by 90 degrees, yet each must keep its own name.
  for (const Case& c : cases) EXPECT_EQ(StoredPaperName(c.size), c.stored) << c.size.name().toStdString();
  // A form the table does not know keeps the printer's name.
  EXPECT_EQ(StoredPaperName(QPageSize(QSizeF(100, 100), QPageSize::Millimeter, "方形")), "方形");
}

TEST(PrinterPaperNames, AMissingPrinterOffersNoPaper) {
  // An unknown printer name gives nothing on any machine; the call without a name is checked only
  // where no printer could fill the list.
  EXPECT_TRUE(PrinterPaperNames("不存在的打印机").empty());
  if (!HasPrinter()) {
    EXPECT_TRUE(PrinterPaperNames().empty());
  }
}

}  // namespace
}  // namespace platform::print
