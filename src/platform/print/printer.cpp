/*
 * Turns the default printer's paper forms into stored names and runs one print job at a time. A
 * job lives as long as the QPrinter held in job_: BeginJob creates it and hands out a plain
 * pointer, and EndJob destroys it, after which that pointer must not be used. Callers get null
 * from BeginJob when a check fails, with the reason left in error_ until a later job starts.
 */
#include "platform/print/printer.h"

#include <QPageSize>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/print/paper_sizes.h"

namespace platform::print {

std::string StoredPaperName(const QPageSize& size) {
  if (const PaperSize* p = FindPaperSize(size.key().toStdString())) return p->name;
  const QSizeF mm = size.size(QPageSize::Millimeter);
  for (const PaperSize& p : PaperSizeTable())
    if (std::abs(p.widthCm * 10 - mm.width()) < 1.0 && std::abs(p.heightCm * 10 - mm.height()) < 1.0) return p.name;
  return size.name().toStdString();
}

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::vector<std::string> PrinterPaperNames() {
  std::vector<std::string> names;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return names;
  for (const QPageSize& size : info.supportedPageSizes()) {
    const std::string name = StoredPaperName(size);
    // Two forms can map to one stored name, so repeats are dropped while the printer's order is
    // kept.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

Printer::Printer() = default;
// Defaulted here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
Printer::~Printer() = default;

QPrinter* Printer::BeginJob(const std::string& documentName) {
  if (job_) {
    error_ = "打印作业尚未结束";
    return nullptr;
  }
  if (!HasPrinter()) {
    error_ = kNoPrinterMessage;
    return nullptr;
  }
  job_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  job_->setDocName(QString::fromStdString(documentName));
  error_.clear();
  return job_.get();
}

bool Printer::EndJob() {
  if (!job_) return false;
  job_.reset();  // the job goes to the printer when its QPrinter is released
  return true;
}

}  // namespace platform::print
