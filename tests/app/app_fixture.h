#pragma once
// A program folder with the template folder in it, as the build leaves one
// beside the program, and settings whose operator hashes are cheap.
#include <string>

#include "core/installation_settings.h"
#include "support/test_support.h"

namespace fixture {

core::InstallationSettings CheapSettings();
std::string ChartSource();  // the UTF-8 source of the shipped "cspz.ini"

// Writes "ys" and "cspz.ini" into the folder under the settings' table password.
void MakeTemplate(const testsupport::ScopedProgramFolder& folder, const core::InstallationSettings& settings);

}  // namespace fixture
