/*
 * Packs the two demo-data steps into closures that FirstRunSetup calls after its files are moved
 * in; both capture by value, so they don't depend on the caller's arguments staying alive.
 */
#include "app/demo_first_run.h"

#include "datamgmt/date_shift.h"
#include "datamgmt/demo_generator.h"

namespace app {

DemoDataSteps FirstRunDemoSteps(const std::string& programFolder, const core::PasswordStore& passwords,
                                const std::function<void(const std::string&)>& message) {
  const auto tell = [message](const std::string& text) {
    if (message) message(text);
  };
  DemoDataSteps steps;
  steps.shiftDates = [programFolder, passwords, tell] {
    // An empty return means success. The table password is revealed only when the step runs, while
    // the generate step is handed it by FirstRunSetup.
    const std::string failed = datamgmt::ShiftDemoDataDates(
        programFolder, core::RevealPassword(passwords, core::kTablePasswordIndex), platform::CurrentTime());
    if (!failed.empty()) tell(datamgmt::DateShiftFailureMessage(failed));
  };
  steps.generate = [programFolder, tell](const std::string& password, const std::string& suppliers,
                                         const std::string& ledgerRoot, const std::string& customers,
                                         const std::string& /*goods*/, int mode) {
    std::string error;
    if (!datamgmt::RunDemoSeeds({password, programFolder, suppliers, ledgerRoot, customers, mode},
                                datamgmt::PlatformDemoSources(), &error))
      tell("演示数据未能生成：\n" + error);
  };
  return steps;
}

}  // namespace app
