#pragma once
// What the program asks of the system's printers below the print-job object:
// whether there is one and the paper forms a printer offers (named as page
// layouts store them). Print jobs are platform/forms/printer.h; where a print
// goes, platform/print/print_dialog.h.
#include <string>
#include <vector>

class QPageSize;

namespace platform::print {

// True when the system has at least one printer.
bool HasPrinter();

// The paper forms a printer offers ("" = the default printer), named as page
// layouts store them ("A4", "B5", "Letter", "Ledger"...); forms without such a
// name keep the printer's own name. Empty when there is no such printer, so
// the set-up windows keep their built-in entries.
std::vector<std::string> PrinterPaperNames(const std::string& printer = "");

// The name a page layout stores for a printer's paper form: the paper-size
// table's row of that name, else the first row of the same size (within a
// millimetre), else the printer's own name for it.
std::string StoredPaperName(const QPageSize& size);

}  // namespace platform::print
