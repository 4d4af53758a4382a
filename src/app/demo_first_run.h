#pragma once
// The demo-data steps of a fresh installation, from data management: the
// template's dates moved into the current period, then the departments and
// staff generated.
#include <functional>
#include <string>

#include "app/first_run.h"
#include "core/password_store.h"

namespace app {

// `message` shows a step's failure; the set-up goes on without that demo data.
DemoDataSteps FirstRunDemoSteps(const std::string& programFolder, const core::PasswordStore& passwords,
                                const std::function<void(const std::string&)>& message);

}  // namespace app
