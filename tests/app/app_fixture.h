#pragma once
// A program folder with the template folder in it, as the build leaves one
// beside the program, and settings whose operator hashes are cheap.
#include <string>
#include <vector>

#include "app/first_run.h"
#include "core/installation_settings.h"
#include "core/password_store.h"
#include "support/test_support.h"

namespace fixture {

core::InstallationSettings CheapSettings();
std::string ChartSource();  // the UTF-8 source of the shipped "cspz.ini"

// Writes "ys" and "cspz.ini" into the folder under the settings' table password.
void MakeTemplate(const testsupport::ScopedProgramFolder& folder, const core::InstallationSettings& settings);

// The inputs of a first run of the folder under the settings, without demo data.
app::FirstRunInputs FirstRunInputsFor(const std::string& folder, const core::InstallationSettings& settings);

// Every path below the folder, files and folders, relative to it, sorted.
std::vector<std::string> Listing(const std::string& root);

}  // namespace fixture
