/*
 * Picks the printer for a print, with one shared runner that can stand in for the dialog.
 * RunPrintDialog calls the runner if one is set and shows Qt's dialog otherwise;
 * DefaultPrinterOrDialog comes to it only when the system has no default printer.
 */
#include "platform/print/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

#include "platform/win/keyboard_place.h"

namespace platform::print {
namespace {

// Empty: the real dialog.
PrintDialogRunner& InstalledRunner() {
  static PrintDialogRunner runner;
  return runner;
}

}  // namespace

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  if (const PrintDialogRunner& runner = InstalledRunner()) return runner(printer, parent);
  QPrintDialog dialog(&printer, parent);
  return platform::win::RunDialog(dialog) == QDialog::Accepted;
}

bool DefaultPrinterOrDialog(QPrinter& printer, QWidget* parent) {
  const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
  if (standard.isNull()) return RunPrintDialog(printer, parent);
  printer.setPrinterName(standard.printerName());
  return true;
}

ScopedPrintDialogRunner::ScopedPrintDialogRunner(PrintDialogRunner runner)
    : previous_(std::exchange(InstalledRunner(), std::move(runner))) {}

// Scopes must end in reverse order of their creation, or an older runner is put back too late.
ScopedPrintDialogRunner::~ScopedPrintDialogRunner() { InstalledRunner() = std::move(previous_); }

}  // namespace platform::print
