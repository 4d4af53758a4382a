/*
 * Checks the stored names of printer forms and, on a machine without a printer, that a print job
 * is refused with a readable reason.
 */
#include "platform/print/printer.h"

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
  // The 184 x 260 mm form must come out as 16K although the printer calls it by another name.
  for (const Case& c : cases) EXPECT_EQ(StoredPaperName(c.size), c.stored) << c.size.name().toStdString();
  // A form the table does not know keeps the printer's name.
  EXPECT_EQ(StoredPaperName(QPageSize(QSizeF(100, 100), QPageSize::Millimeter, "方形")), "方形");
}

TEST(PrinterJob, WithoutAPrinterNoJobStartsAndTheReasonIsClear) {
  // With a printer present BeginJob could really start a job, so the test runs only where there is
  // none.
  if (HasPrinter()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_TRUE(PrinterPaperNames().empty());
  Printer printer;
  EXPECT_EQ(printer.BeginJob("试印"), nullptr);
  EXPECT_EQ(printer.LastError(), kNoPrinterMessage);
  EXPECT_FALSE(printer.InJob());
  // Ending after a refused start reports failure, as no job is open.
  EXPECT_FALSE(printer.EndJob());
}

}  // namespace
}  // namespace platform::print
