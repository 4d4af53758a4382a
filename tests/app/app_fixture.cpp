#include "app_fixture.h"

#include <gtest/gtest.h>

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
  ASSERT_TRUE(app::MakeTemplateFolder(folder.path(), ChartSource(), settings.tablePassword, &error)) << error;
}

}  // namespace fixture
