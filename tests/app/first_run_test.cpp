#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>

#include "app/first_run.h"
#include "app/sign_in.h"
#include "app/template_folder.h"
#include "app_fixture.h"
#include "operators/login.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/ini/encrypted_ini.h"
#include "platform/table/table.h"

namespace {

class FirstRun : public ::testing::Test {
 protected:
  app::FirstRunInputs Inputs() {
    app::FirstRunInputs in;
    in.programFolder = folder.path();
    in.passwords = core::BuildPasswordStore(settings);
    in.defaultOperatorPassword = settings.defaultOperatorPassword;
    in.hashCost = settings.hashCost;
    in.demoData.shiftDates = [this] { calls.push_back("shift"); };
    in.demoData.generate = [this](const std::string& password, const std::string& gyk, const std::string& hsk,
                                  const std::string&, const std::string& spk, int mode) {
      calls.push_back("generate " + std::to_string(mode));
      EXPECT_EQ(password, settings.tablePassword);
      EXPECT_EQ(gyk, folder / "gyk");
      EXPECT_EQ(hsk, folder / "hsk");
      EXPECT_EQ(spk, folder / "spk");
    };
    return in;
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = fixture::CheapSettings();
  std::vector<std::string> calls;
};

TEST_F(FirstRun, NeededOnlyWhenBothMarkersAreMissing) {
  EXPECT_TRUE(app::NeedsFirstRun(folder.path()));
  ASSERT_TRUE(platform::CreateFolder(folder / "hsk"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/pz.edb", ""));
  EXPECT_FALSE(app::NeedsFirstRun(folder.path()));

  testsupport::ScopedProgramFolder other;
  ASSERT_TRUE(platform::CreateFolder(other / "cdk"));
  ASSERT_TRUE(platform::WriteFileBytes(other / "cdk/cdk.edb", ""));
  EXPECT_FALSE(app::NeedsFirstRun(other.path()));
}

TEST_F(FirstRun, SetsUpAnEmptyFolderSoTheDefaultOperatorSignsIn) {
  fixture::MakeTemplate(folder, settings);
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(Inputs(), &error)) << error;

  for (const char* sub : {"lsk", "bfk", "cdk", "hsk/1001", "spk"}) EXPECT_TRUE(platform::IsDirectory(folder / sub)) << sub;
  std::string marker = "x";
  ASSERT_TRUE(platform::ReadFileBytes(folder / "cdk/cdk.edb", marker));
  EXPECT_TRUE(marker.empty());
  EXPECT_FALSE(app::NeedsFirstRun(folder.path()));
  EXPECT_EQ(platform::ReadEncryptedIni(folder / "cdk/cdk.ini", settings.settingsPassword, "开始", "打开"), "1");
  EXPECT_EQ(calls, (std::vector<std::string>{"shift", "generate 5"}));

  std::vector<operators::OperatorRecord> records;
  ASSERT_TRUE(operators::ReadOperatorRecords(folder / "cdk/pswd.edb", settings.tablePassword, records));
  ASSERT_EQ(records.size(), 1u);
  auto login = operators::CheckLogin(records, "管理员", "yyy", settings.defaultOperatorPassword, "演示单位");
  ASSERT_TRUE(login.ok) << login.message;

  // The sign-in state after that login: unit folder, labels, rights and the demo unit's chart.
  core::SignInState state;
  state.passwords = core::BuildPasswordStore(settings);
  ASSERT_TRUE(app::FinishSignIn(state, login, folder.path()));
  EXPECT_EQ(state.unitFolder, folder / "hsk/1001");
  EXPECT_EQ(core::OperatorLabelText(state), "分 组：管理员    姓 名：yyy");
  EXPECT_EQ(core::UnitLabelText(state), "核算单位：演示单位");
  EXPECT_EQ(operators::HasRight(state.rights, "会计帐薄"), 1);
  EXPECT_GT(state.accountList.size(), 60u);
  EXPECT_EQ(state.accountList[0][0], "库存现金");
}

TEST_F(FirstRun, TheTemplateMayLieBesideTheProgramInstead) {
  testsupport::ScopedProgramFolder programBeside;
  fixture::MakeTemplate(programBeside, settings);
  EXPECT_EQ(app::InstalledTemplateFolder(programBeside.path()), programBeside / "ys");
  // A data folder without its own copy looks beside the executable; where that
  // has none either (a test program's folder), its own path names what is missing.
  const bool besideExecutable = platform::IsDirectory(QCoreApplication::applicationDirPath().toStdString() + "/ys");
  EXPECT_EQ(app::InstalledTemplateFolder(folder.path()),
            besideExecutable ? QCoreApplication::applicationDirPath().toStdString() + "/ys" : folder / "ys");

  auto in = Inputs();
  in.templateFolder = programBeside / "ys";
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(in, &error)) << error;
  EXPECT_TRUE(platform::FileExists(folder / "hsk/1001/zzkm.edb"));
  EXPECT_FALSE(platform::IsDirectory(folder / "ys"));
}

TEST_F(FirstRun, WithoutTheTemplateNothingIsMarkedAndItRunsAgain) {
  auto in = Inputs();
  in.templateFolder = folder / "ys";
  std::string error;
  EXPECT_FALSE(app::FirstRunSetup(in, &error));
  EXPECT_NE(error.find("ys"), std::string::npos) << error;
  EXPECT_TRUE(app::NeedsFirstRun(folder.path()));
  EXPECT_TRUE(calls.empty());
}

TEST_F(FirstRun, AFailedStepLeavesNoMarker) {
  fixture::MakeTemplate(folder, settings);
  // The group tree of the template cannot be opened under this password.
  settings.tablePassword = "another";
  std::string error;
  EXPECT_FALSE(app::FirstRunSetup(Inputs(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::FileExists(folder / "cdk/cdk.edb"));
  EXPECT_TRUE(app::NeedsFirstRun(folder.path()));  // the template's "hsk\pz.edb" was taken back
}

TEST_F(FirstRun, RunningOverOldDataLeavesOnlyTheDefaultOperator) {
  fixture::MakeTemplate(folder, settings);
  ASSERT_TRUE(app::FirstRunSetup(Inputs()));
  platform::TableHandle h = platform::TableOpen(folder / "cdk/pswd.edb", settings.tablePassword);
  ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value("会计")}));
  platform::TableClose(h);
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1001/mine.txt", "kept"));

  ASSERT_TRUE(app::FirstRunSetup(Inputs()));
  std::vector<operators::OperatorRecord> records;
  ASSERT_TRUE(operators::ReadOperatorRecords(folder / "cdk/pswd.edb", settings.tablePassword, records));
  EXPECT_EQ(records.size(), 1u);
  EXPECT_TRUE(platform::FileExists(folder / "hsk/1001/mine.txt"));
}

}  // namespace
