// Program entry: the globals and the kit instances before the first window,
// the main window with its message loop, the globals released at the end.
#include <QApplication>

#include "core/installation_settings.h"
#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/gdiplus/gdiplus.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::gdip::InstallFontSubstitutes();
  core::InitializeAll();
  core::RegisterFinalizeAtExit();
  core::StartKitInstances();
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
