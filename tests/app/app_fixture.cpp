/*
 * Prepares what the first-run tests share: settings, a template folder and the inputs built from
 * them. MakeTemplate and FirstRunInputsFor should get the same settings unless a test wants the
 * table passwords to differ.
 */
#include "app_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/template_folder.h"

namespace fixture {

core::InstallationSettings CheapSettings() {
  auto s = core::DefaultInstallationSettings();
  s.hashCost = core::PasswordHashCost::Minimum();
  return s;
}

std::string ChartSource() { return std::string(TAVRIN_SOURCE_DIR) + "/resources/program/cspz.ini"; }

void MakeTemplate(const testsupport::ScopedProgramFolder& folder, const core::InstallationSettings& settings) {
  std::string error;
  // A failed ASSERT returns from this helper only, so the calling test carries on without a
  // template.
  ASSERT_TRUE(app::MakeTemplateFolder(folder.path(), ChartSource(), settings.tablePassword, &error)) << error;
}

app::FirstRunInputs FirstRunInputsFor(const std::string& folder, const core::InstallationSettings& settings) {
  app::FirstRunInputs in;
  in.programFolder = folder;
  in.passwords = core::BuildPasswordStore(settings);
  in.defaultOperatorPassword = settings.defaultOperatorPassword;
  in.hashCost = settings.hashCost;
  return in;
}

std::vector<std::string> Listing(const std::string& root) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    paths.push_back(std::filesystem::relative(entry.path(), root).string());
  // Directory iteration has no specified order; unsorted, listings of two equal folders could
  // compare as different.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace fixture
