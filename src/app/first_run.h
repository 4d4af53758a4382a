#pragma once
// The set-up of a fresh installation: working folders, the operator table with
// the default operator, the template folder copied over the program folder,
// the first-run mark and the marker that later starts look for.
#include <functional>
#include <optional>
#include <string>

#include "core/password_store.h"
#include "operators/operator_password.h"

namespace app {

// From here on every folder and file the process makes is its user's alone
// (umask 077: folders 0700, files and tables 0600), in a data folder of its
// own (TAVRIN_HOME) and in the program's own folder alike, whose mode is the
// installer's business; then makes the data folder when it is missing (its
// parents as usual). A folder that exists keeps its mode. False with the reason
// in platform::FsLastError() when it cannot be made.
bool MakeDataFolder(const std::string& programFolder);

// Whether the folder has an operator table or a unit folder below "hsk": the
// user's own data, which a first run must never overwrite.
bool HoldsOperatorsOrUnits(const std::string& programFolder);

// True when neither "cdk\cdk.edb" nor "hsk\pz.edb" exists below the folder and
// it holds no operators or units; and after a first run cut short once it had
// begun moving its files in (FirstRunUnfinished).
bool NeedsFirstRun(const std::string& programFolder);

// The folder inside the program folder where the first run prepares its files.
inline constexpr const char* kFirstRunStagingFolder = ".first-run";
// The note in the program folder while the first run moves its files in and
// fills them: it goes once the marker "cdk\cdk.edb" is written.
inline constexpr const char* kFirstRunUnfinishedNote = ".first-run-unfinished";

// Whether a first run was cut short after it began moving its files in: the
// note is there and the marker is not.
bool FirstRunUnfinished(const std::string& programFolder);

// At start, before NeedsFirstRun: a first run cut short after it began moving
// in is left to run again, and the message (for the user) says so; what a
// finished one or one cut short before it moved anything left (its working
// folders, its note) goes, and the message is empty.
std::string SettleInterruptedFirstRun(const std::string& programFolder);

// For tests: called with the number of each step of the set-up (from 1) once it
// is on disk, so that a test can stop the process there: everything made in the
// staging folder, the note written, half the files moved in, all of them, the
// dates shifted, the demo data generated, the marker written, the working
// folders removed, the note removed.
void SetFirstRunStepHook(std::function<void(int step)> hook);

// The demo-data steps belong to data management, which fills these in; empty
// ones are skipped.
struct DemoDataSteps {
  std::function<void()> shiftDates;
  // (table password, gyk, hsk, khk, spk folders, product-line code)
  std::function<void(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                     int)>
      generate;
};

struct FirstRunInputs {
  std::string programFolder;
  std::string templateFolder;  // empty: InstalledTemplateFolder(programFolder)
  // The table password the template's tables are sealed with (see
  // TemplatePasswordOf); unset: the installation's own table password.
  std::optional<std::string> templatePassword;
  core::PasswordStore passwords;
  std::string defaultOperatorPassword;
  core::PasswordHashCost hashCost = core::PasswordHashCost::Interactive();
  DemoDataSteps demoData;
  // Shows a message of a step that goes on after it (the default operator's
  // record that cannot be appended); may be empty.
  std::function<void(const std::string&)> message;
};

// Runs the set-up: the template, the working folders, the operator table with
// the default operator and the first-run mark are made in the staging folder
// and moved over the program folder only when all of them succeeded; the
// marker "cdk\cdk.edb" is written last. A failed set-up (no template folder, a
// table that cannot be written, operators or units already there) leaves the
// program folder as it found it, gives the first failure in `error` and runs
// again at the next start. One killed while it moves in or fills the demo data
// leaves its note, and runs again over what it moved in at the next start.
bool FirstRunSetup(const FirstRunInputs& inputs, std::string* error = nullptr);

}  // namespace app
