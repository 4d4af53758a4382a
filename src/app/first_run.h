#pragma once
// The set-up of a fresh installation: working folders, the operator table with
// the default operator, the template folder copied over the program folder,
// the first-run mark and the marker that later starts look for.
#include <functional>
#include <string>

#include "core/password_store.h"
#include "operators/operator_password.h"

namespace app {

// True when neither "cdk\cdk.edb" nor "hsk\pz.edb" exists below the folder.
bool NeedsFirstRun(const std::string& programFolder);

// The demo-data steps belong to data management, which fills these in; empty
// ones are skipped.
struct DemoDataSteps {
  std::function<void()> shiftDates;
  // (table password, gyk, hsk, khk, spk folders, product-line code)
  std::function<void(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&, int)>
      generate;
};

struct FirstRunInputs {
  std::string programFolder;
  std::string templateFolder;  // empty: InstalledTemplateFolder(programFolder)
  core::PasswordStore passwords;
  std::string defaultOperatorPassword;
  core::PasswordHashCost hashCost = core::PasswordHashCost::Interactive();
  DemoDataSteps demoData;
};

// Runs the set-up. The marker "cdk\cdk.edb" is written last, and only when
// every step before it succeeded: a failed set-up (no template folder, a table
// that cannot be written) is reported with the first failure in `error` and
// runs again at the next start.
bool FirstRunSetup(const FirstRunInputs& inputs, std::string* error = nullptr);

}  // namespace app
