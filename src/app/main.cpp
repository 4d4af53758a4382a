// Program entry: the globals and the kit instances before the first window,
// the main window with its message loop, the globals released at the end.
#include <QApplication>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/program_identity.h"
#include "core/program_lifetime.h"
#include "ledgers/ledger_report_hooks.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/qt_translations.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/gdiplus/gdiplus.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::forms::LoadQtChineseTranslations();
  platform::gdip::InstallFontSubstitutes();
  platform::forms::SetDefaultMessageBoxTitle(core::kProgramTitle);
  core::InitializeAll();
  core::RegisterFinalizeAtExit();
  core::StartKitInstances();
  // The ledger templates name these hooks; they must be known before any ledger prints.
  ledgers::RegisterLedgerReportHooks();
  {
    const std::string folder = platform::ProgramFolder();
    app::MainWindowSetup setup;
    setup.programFolder = folder;
    setup.settings = core::LoadProgramSettings(folder);
    setup.ended = [] { platform::forms::EndProgram(0); };
    app::MainWindow window(std::move(setup));
    if (window.Load()) platform::forms::RunMessageLoop();
  }
  core::FinalizeAll();
  return 0;
}
