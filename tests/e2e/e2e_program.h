#pragma once
// What every end-to-end test sets up before the main window starts: the kit
// instances, a program folder with the shipped files, cheap operator hashes,
// and the default operator's sign-in through the login window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "platform/forms/modal.h"
#include "support/kit_start.h"
#include "support/test_support.h"

namespace platform::forms {
class Form;
}
namespace platform::report {
struct LaidReport;
}

namespace e2e {

// The program's globals and kit instances, started once per test program.
using testsupport::StartKitsOnce;

// Copies the template folder "ys" and the skins from beside the program into
// the folder, as the build lays them down; false when a copy failed.
bool CopyShippedFiles(const testsupport::ScopedProgramFolder& folder);

// Empties the demo books of the folder's copy of the template (the demo unit's
// balances, vouchers and summaries, the payroll sets and months, the financial
// documents), for a test that starts from a unit with no figures; false when a
// table cannot be emptied.
bool LeaveOutDemoBooks(const testsupport::ScopedProgramFolder& folder);

// The built-in settings with the cheapest operator password hashes.
core::InstallationSettings CheapSettings();

// Answers the open login window as a user would: the first group, operator and
// unit, the given password, 登录. Nothing when no login window is open.
void SignInFirstOperator(const std::string& password);

// The main window on the folder with these settings, loaded (start-up, first
// run, the login through the modal handler in force); null when Load failed.
std::unique_ptr<app::MainWindow> LoadMainWindow(const testsupport::ScopedProgramFolder& folder,
                                                const core::InstallationSettings& settings);

// Answers the program's modal requests as a user driving one window at a time:
// message boxes recorded and confirmed, the login window signed in with the
// password, every other form given to `drive` (when set), recorded and closed.
class FormDriver {
 public:
  explicit FormDriver(std::string password);
  std::vector<std::string> messages;  // the texts of the message boxes, in order
  std::vector<std::string> driven;    // the names of the forms driven, in order
  std::function<void(platform::forms::Form&)> drive;

 private:
  std::string password_;
  platform::forms::ScopedModalHandler handler_;
};

// The texts of every laid item of that name, page after page.
std::vector<std::string> LaidTexts(const platform::report::LaidReport& laid, const std::string& name);

// The mouse moved onto a point of the window's drawn surface, pressed and released there.
void ClickWindowAt(platform::forms::Form& form, int x, int y);

}  // namespace e2e
