#pragma once
// The fixture of a test that drives the whole program from its main window: a
// program folder with the shipped files, the cheap settings, the form driver
// answering every modal request, and the main window that Start loads on them,
// signed in as the default operator.
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "app/module_windows.h"
#include "core/installation_settings.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace e2e {

// What a test's program folder holds beside the shipped files.
struct Books {
  bool demo = true;  // the template's demo books; false leaves them out
};

class ProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartKitsOnce(); }

  // The program ends with the test, as EndProgram ends it: a window left open
  // would be met by the next test (its lock, its window opened again) after the
  // books under it are gone.
  void TearDown() override { EndProgram(); }

  // The program ended as at the end of a test; Start begins it again on the same folder.
  void EndProgram() {
    if (main && main->IsOpen()) CloseMainWindow(*main);
    app::DropModuleWindows({});
    platform::forms::ProcessEvents();
  }

  // Lays the folder down and loads the main window; a fatal failure when
  // either fails.
  void Start(Books books = {}) {
    ASSERT_TRUE(CopyShippedFiles(folder)) << platform::FsLastError();
    if (!books.demo) {
      ASSERT_TRUE(LeaveOutDemoBooks(folder)) << platform::TableLastError();
    }
    main = LoadMainWindow(folder, settings);
    ASSERT_TRUE(main);
  }

  testsupport::ScopedProgramFolder folder;
  const core::InstallationSettings settings = CheapSettings();
  FormDriver driver{settings.defaultOperatorPassword};
  std::unique_ptr<app::MainWindow> main;
};

}  // namespace e2e
