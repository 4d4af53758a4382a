#pragma once
// The print dialog answered as a user would who picks a PDF file (or cancels),
// for the lifetime of the object; the dialogs opened are counted. For tests
// that link the platform.
#include <QPrinter>
#include <QString>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/print/print_dialog.h"

namespace testsupport {

class PrintDialogAnswer {
 public:
  // The file is removed first, so that what is there afterwards was printed
  // through the dialog.
  explicit PrintDialogAnswer(const std::string& pdfPath, bool accept = true)
      : runner_([this, path = QString::fromStdString(pdfPath), accept](QPrinter& printer, QWidget*) {
          ++dialogs_;
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(path);
          return accept;
        }) {
    std::error_code ignored;
    std::filesystem::remove(pdfPath, ignored);
  }
  int Dialogs() const { return dialogs_; }

 private:
  int dialogs_ = 0;
  platform::print::ScopedPrintDialogRunner runner_;
};

}  // namespace testsupport
