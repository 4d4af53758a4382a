// Test entry shared by every test program: a QApplication on the offscreen
// platform (no display needed) with Qt's Chinese texts, as the program has
// them, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/forms/qt_translations.h"

namespace {

// One program holds the tests of every *_test.cpp of its folder, and ctest
// names each test after its file (tests/CMakeLists.txt). "--gtest_filter=file:<name>"
// stands for the tests written in <name>.cpp, so that their listing can be
// asked for one file at a time.
void NarrowToSourceFile() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const std::string marker = "file:";
  if (filter.rfind(marker, 0) != 0) return;
  const std::string stem = filter.substr(marker.size());
  std::string names;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      if (std::filesystem::path(test.file()).stem() != stem) continue;
      names += names.empty() ? "" : ":";
      names += std::string(test.test_suite_name()) + "." + test.name();
    }
  }
  // No test of that file: a pattern no test name can match.
  GTEST_FLAG_SET(filter, names.empty() ? "-*" : names);
}

// Under ctest with a pool of X servers as its resources (scripts/test.sh), a test that asks for a
// display is handed one X server of a pool, "id:d<display number>,slots:1", so
// that window tests run side by side without meeting on one screen: a bare
// server ("displays") or one with a window manager ("desktops": openbox,
// "xfce_desktops": xfwm4).
void TakeDisplayOfResourcePool() {
  const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
  if (given == nullptr) given = std::getenv("CTEST_RESOURCE_GROUP_0_DESKTOPS");
  if (given == nullptr) given = std::getenv("CTEST_RESOURCE_GROUP_0_XFCE_DESKTOPS");
  if (given == nullptr) return;
  const std::string handed = given;
  const std::string key = "id:d";
  if (handed.rfind(key, 0) != 0) return;
  const std::string number = handed.substr(key.size(), handed.find(',') - key.size());
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  TakeDisplayOfResourcePool();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  NarrowToSourceFile();
  // The build lists each file's tests once per file: a listing runs no test and
  // needs no application, whose start (fonts, translations) would cost more.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  platform::forms::LoadQtChineseTranslations();
  return RUN_ALL_TESTS();
}
