#pragma once
// Where a print goes: the system's default printer, or the print dialog, in
// which the user picks a printer or, with none installed, a PDF file. Every
// print command of the program chooses here, so none refuses for want of a
// printer. Tests answer the dialog through a runner.
#include <functional>

class QPrinter;
class QWidget;

namespace platform::print {

// Runs the print dialog for a printer; true when the user accepted it.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;

// The print dialog over `parent` (or the runner a test installed); true when
// accepted, `printer` then set as chosen.
bool RunPrintDialog(QPrinter& printer, QWidget* parent);

// The default printer when the system has one, else the print dialog; false
// when the dialog was cancelled.
bool DefaultPrinterOrDialog(QPrinter& printer, QWidget* parent);

// Answers every print dialog with `runner` for its lifetime, then restores
// the one before.
class ScopedPrintDialogRunner {
 public:
  explicit ScopedPrintDialogRunner(PrintDialogRunner runner);
  ~ScopedPrintDialogRunner();
  ScopedPrintDialogRunner(const ScopedPrintDialogRunner&) = delete;
  ScopedPrintDialogRunner& operator=(const ScopedPrintDialogRunner&) = delete;

 private:
  PrintDialogRunner previous_;
};

}  // namespace platform::print
