/*
 * Answers whether a printer exists and lists the paper forms of a named or the default printer,
 * passing each form through StoredPaperName so that it matches what page layouts store.
 */
#include "platform/print/printer_papers.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QSizeF>
#include <algorithm>
#include <cmath>

#include "platform/print/paper_sizes.h"

namespace platform::print {

std::string StoredPaperName(const QPageSize& size) {
  if (const PaperSize* p = FindPaperSize(size.key().toStdString())) return p->name;
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // Table sizes are in centimetres, hence the factor 10: a 21.0 cm row accepts a width of 210.4 mm
  // but not 211. Width and height are not swapped, so a turned form does not match.
  for (const PaperSize& p : PaperSizeTable())
    if (std::abs(p.widthCm * 10 - mm.width()) < 1.0 && std::abs(p.heightCm * 10 - mm.height()) < 1.0) return p.name;
  return size.name().toStdString();
}

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::vector<std::string> PrinterPaperNames(const std::string& printer) {
  std::vector<std::string> names;
  const QPrinterInfo info =
      printer.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(QString::fromStdString(printer));
  // An unknown printer name and a missing default printer both end here, with an empty list.
  if (info.isNull()) return names;
  for (const QPageSize& size : info.supportedPageSizes()) {
    const std::string name = StoredPaperName(size);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace platform::print
