#include "app/first_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "app/demo_first_run.h"
#include "app/sign_in.h"
#include "app/template_folder.h"
#include "app_fixture.h"
#include "datamgmt/backup.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/data_folder_tables.h"
#include "datamgmt/staged_data_check.h"
#include "operators/login.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/killed_writes.h"
#include "platform/ini/encrypted_ini.h"
#include "platform/table/table.h"
#include "platform/table/table_journals.h"
#include "platform/text/date_time.h"
#include "support/failing_writes.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

class FirstRun : public ::testing::Test {
 protected:
  app::FirstRunInputs Inputs() {
    app::FirstRunInputs in = fixture::FirstRunInputsFor(folder.path(), settings);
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

  for (const char* sub : {"lsk", "bfk", "cdk", "hsk/1001", "spk"})
    EXPECT_TRUE(platform::IsDirectory(folder / sub)) << sub;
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

TEST_F(FirstRun, TheDemoStepsMoveTheBooksIntoThisMonthAndSeedTheDepartmentsAndStaffOnly) {
  fixture::MakeTemplate(folder, settings);
  auto in = Inputs();
  std::vector<std::string> messages;
  in.demoData =
      app::FirstRunDemoSteps(folder.path(), in.passwords, [&](const std::string& text) { messages.push_back(text); });
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(in, &error)) << error;
  EXPECT_TRUE(messages.empty()) << messages.front();
  for (const auto& [table, rows] : {std::pair{"rsk/rsbm.edb", 175u}, {"rsk/hmc.edb", 447u}}) {
    const platform::TableHandle h = platform::TableOpen(folder / table, settings.tablePassword);
    ASSERT_NE(h, 0) << table;
    EXPECT_EQ(platform::TableRecordCount(h), rows) << table;
    platform::TableClose(h);
  }
  EXPECT_FALSE(platform::FileExists(folder / "khk/khsz.edb"));
  // The template's demo books now stand in this month.
  const platform::DateTime now = platform::CurrentTime();
  const platform::TableHandle months = platform::TableOpen(folder / "gzk/gzjl.edb", settings.tablePassword);
  ASSERT_NE(months, 0) << platform::TableLastError();
  ASSERT_TRUE(platform::TableFirst(months));
  EXPECT_EQ(platform::TableReadText(months, "年") + "/" + platform::TableReadText(months, "月"),
            std::to_string(now.year) + "/" + std::to_string(now.month));
  platform::TableClose(months);
  const platform::TableHandle lines = platform::TableOpen(folder / "hsk/1001/pz.edb", settings.tablePassword);
  ASSERT_NE(lines, 0) << platform::TableLastError();
  std::size_t thisMonth = 0;
  EXPECT_TRUE(platform::TableForEachRecord(lines, [&](const platform::Record& r) {
    thisMonth += r.Text("年") == std::to_string(now.year) && r.Text("月") == std::to_string(now.month);
  })) << platform::TableLastError();
  EXPECT_EQ(thisMonth, platform::TableRecordCount(lines));
  EXPECT_GT(thisMonth, 0u);
  platform::TableClose(lines);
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
  EXPECT_NE(error.find("“ys”"), std::string::npos) << error;
  EXPECT_EQ(testsupport::ForeignPartOfReason(error, folder.path()), "") << error;
  EXPECT_TRUE(app::NeedsFirstRun(folder.path()));
  EXPECT_TRUE(calls.empty());
}

// A first run killed at each of its steps, then the next start: the folder
// ends set up whole, with the demo staff and the marker, and nothing of the
// set-up's work left; a run cut short while it moved in is said to run again.
TEST_F(FirstRun, KilledAtAnyStepTheNextStartEndsWithTheFolderSetUpWhole) {
  const auto demoInputs = [&](const std::string& programFolder) {
    auto in = Inputs();
    in.programFolder = programFolder;
    in.message = [](const std::string& text) { ADD_FAILURE() << text; };
    in.demoData = app::FirstRunDemoSteps(programFolder, in.passwords, in.message);
    return in;
  };
  // A run that is not killed, to compare with.
  testsupport::ScopedProgramFolder reference;
  fixture::MakeTemplate(reference, settings);
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(demoInputs(reference.path()), &error)) << error;
  const std::vector<std::string> whole = fixture::Listing(reference.path());

  constexpr const char* kRunsAgain = "上次的首次运行设置被中断，没有完成：现在重新设置。";
  const struct {
    int step;
    const char* told;  // by the next start; empty: nothing
  } cases[] = {
      {1, ""},          // everything made in the staging folder
      {2, kRunsAgain},  // the note written
      {3, kRunsAgain},  // half the files moved in
      {4, kRunsAgain},  // all of them
      {5, kRunsAgain},  // the dates shifted
      {6, kRunsAgain},  // the staff generated
      {7, ""},          // the marker written
      {8, ""},          // the working folders removed
      {9, ""},          // the note removed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("killed at step " + std::to_string(c.step));
    testsupport::ScopedProgramFolder data;
    fixture::MakeTemplate(data, settings);
    const pid_t child = ::fork();
    if (child == 0) {
      app::SetFirstRunStepHook([step = c.step](int at) {
        if (at == step) ::kill(::getpid(), SIGKILL);
      });
      ::_exit(app::FirstRunSetup(demoInputs(data.path())) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the set-up ran to its end";

    // The next start, as the main window runs it.
    platform::RemoveKilledWriteLeftovers(data.path());
    platform::TableSettleFolder(data.path());
    EXPECT_EQ(app::SettleInterruptedFirstRun(data.path()), c.told);
    if (app::NeedsFirstRun(data.path())) {
      ASSERT_TRUE(app::FirstRunSetup(demoInputs(data.path()), &error)) << error;
    }
    EXPECT_FALSE(app::NeedsFirstRun(data.path()));
    EXPECT_EQ(app::SettleInterruptedFirstRun(data.path()), "");
    EXPECT_EQ(fixture::Listing(data.path()), whole);
    const platform::TableHandle staff = platform::TableOpen(data / "rsk/hmc.edb", settings.tablePassword);
    ASSERT_NE(staff, 0) << platform::TableLastError();
    EXPECT_EQ(platform::TableRecordCount(staff), 447u);
    platform::TableClose(staff);
    std::vector<operators::OperatorRecord> records;
    ASSERT_TRUE(operators::ReadOperatorRecords(data / "cdk/pswd.edb", settings.tablePassword, records));
    EXPECT_EQ(records.size(), 1u);
  }
}

TEST_F(FirstRun, AFailedStepLeavesTheFolderAsItFoundIt) {
  fixture::MakeTemplate(folder, settings);
  ASSERT_TRUE(platform::CreateFolder(folder / "spk"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "spk/flsz.edb", "earlier"));
  const std::vector<std::string> before = fixture::Listing(folder.path());
  // The template's tables cannot be opened under this password.
  settings.tablePassword = "another";
  std::string error;
  EXPECT_FALSE(app::FirstRunSetup(Inputs(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(fixture::Listing(folder.path()), before);
  std::string kept;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "spk/flsz.edb", kept));
  EXPECT_EQ(kept, "earlier");
  EXPECT_TRUE(app::NeedsFirstRun(folder.path()));
  EXPECT_TRUE(calls.empty()) << "no demo data over a failed set-up";
}

// The template is taken whole or the set-up is refused, naming the file,
// whether its tables are resealed (another password) or taken as they are.
TEST_F(FirstRun, ADamagedTemplateIsRefusedByNameAndTheFolderLeftAsItWas) {
  testsupport::ScopedProgramFolder shipped;
  fixture::MakeTemplate(shipped, settings);
  struct Case {
    const char* name;
    std::function<void(const std::string& ys)> spoil;
    const char* named;  // part of the refusal
  } cases[] = {
      {"a chart of noise",
       [](const std::string& ys) { ASSERT_TRUE(platform::WriteFileBytes(ys + "/hsk/1001/zzkm.edb", "\x07noise!")); },
       "“ys/hsk/1001/zzkm.edb”不能读取"},
      {"a table sealed under another password",
       [](const std::string& ys) {
         ASSERT_TRUE(
             platform::TableCreate(ys + "/gzk/gzjl.edb", {{"年", platform::FieldType::Integer, 0}}, "elsewhere"));
       },
       "“ys/gzk/gzjl.edb”不能读取"},
      {"a link to nothing",
       [](const std::string& ys) {
         ASSERT_EQ(::symlink((ys + "/gone.edb").c_str(), (ys + "/hsk/1001/lost.edb").c_str()), 0);
       },
       "“ys/hsk/1001/lost.edb”是无效的链接"},
      {"a linked folder",
       [](const std::string& ys) { ASSERT_EQ(::symlink((ys + "/hsk/1001").c_str(), (ys + "/hsk/1002").c_str()), 0); },
       "“ys/hsk/1002”是指向文件夹的链接"},
  };
  for (const Case& c : cases) {
    for (const bool resealed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (resealed ? ", resealed" : ""));
      testsupport::ScopedProgramFolder data, copy;
      std::filesystem::copy(shipped / "ys", copy / "ys", std::filesystem::copy_options::recursive);
      c.spoil(copy / "ys");
      ASSERT_TRUE(platform::WriteFileBytes(data / "keep.txt", "the user's"));
      const std::vector<std::string> before = fixture::Listing(data.path());
      auto in = Inputs();
      in.programFolder = data.path();
      in.templateFolder = copy / "ys";
      in.templatePassword = settings.tablePassword;
      if (resealed)
        in.passwords = core::BuildPasswordStore([&] {
          core::InstallationSettings own = settings;
          own.tablePassword = "data-folder-tables";
          return own;
        }());
      in.demoData = {};
      std::string error;
      EXPECT_FALSE(app::FirstRunSetup(in, &error));
      EXPECT_EQ(error.rfind("模板不能使用：", 0), 0u) << error;
      EXPECT_NE(error.find(c.named), std::string::npos) << error;
      EXPECT_EQ(testsupport::ForeignPartOfReason(error, data.path()), "") << error;
      EXPECT_EQ(testsupport::ForeignPartOfReason(error, copy.path()), "") << error;
      EXPECT_EQ(fixture::Listing(data.path()), before);
      EXPECT_TRUE(app::NeedsFirstRun(data.path()));
    }
  }
}

// Every table a first run places reads whole under the installation's
// password, as a restore checks them: a backup of a fresh installation restores.
TEST_F(FirstRun, EveryTableItPlacesPassesTheRestoresCheck) {
  fixture::MakeTemplate(folder, settings);
  auto in = Inputs();
  in.demoData = app::FirstRunDemoSteps(folder.path(), in.passwords, {});
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(in, &error)) << error;
  // A module folder a fresh installation has not made yet comes as an empty one.
  for (const std::string& module : datamgmt::ModuleFolders()) ASSERT_TRUE(platform::CreateFolder(folder / module));
  datamgmt::RestoreLayout layout;
  layout.folders = datamgmt::ModuleFolders();
  layout.folders.push_back("cdk");
  layout.files = {"cdk.ini"};
  layout.systemFolder = "cdk";
  layout.tablePassword = settings.tablePassword;
  EXPECT_EQ(datamgmt::StagedDataFault(folder.path(), folder.path(), layout), "");

  // Every file it places in the data folders is a file of the books, which a
  // backup packs and a restore takes back (the check passing above shows each
  // table every data folder holds is placed).
  std::vector<std::string> tops = datamgmt::ModuleFolders();
  tops.push_back("cdk");
  for (const std::string& top : tops) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / top)) {
      const std::string name = std::filesystem::relative(entry.path(), folder.path()).generic_string();
      if (entry.is_regular_file()) {
        EXPECT_TRUE(datamgmt::IsBookFile(name)) << name << " is placed by the first run but is no file of the books";
      }
    }
  }
}

// Demo data that cannot be generated leaves the tables it would have filled
// placed and empty: the fresh folder's backup restores.
TEST_F(FirstRun, WhenTheDemoDataFailsTheFolderStillBacksUpAndRestores) {
  fixture::MakeTemplate(folder, settings);
  auto in = Inputs();
  std::vector<std::string> messages;
  in.demoData =
      app::FirstRunDemoSteps(folder.path(), in.passwords, [&](const std::string& text) { messages.push_back(text); });
  // The demo generation's writes stop early, as on a full disk: its one save is taken back.
  const auto generate = in.demoData.generate;
  in.demoData.generate = [&](const std::string& password, const std::string& gyk, const std::string& hsk,
                             const std::string& khk, const std::string& spk, int mode) {
    testsupport::WithFileWritesFailing([&] { generate(password, gyk, hsk, khk, spk, mode); }, 8192);
  };
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(in, &error)) << error;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("演示数据未能生成", 0), 0u) << messages[0];
  for (const char* table : {"rsk/rsbm.edb", "rsk/hmc.edb"}) {
    const platform::TableHandle h = platform::TableOpen(folder / table, settings.tablePassword);
    ASSERT_NE(h, 0) << table << ": " << platform::TableLastError();
    EXPECT_EQ(platform::TableRecordCount(h), 0u) << table;
    platform::TableClose(h);
  }

  datamgmt::DataPlace place;
  place.programFolder = folder.path();
  place.settingsPassword = [&] { return core::RevealPassword(in.passwords, core::kSettingsPasswordIndex); };
  place.tablePassword = [&] { return settings.tablePassword; };
  testsupport::ScopedProgramFolder target;
  std::string time;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), platform::CurrentTime(), &time, &error)) << error;
  const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
  EXPECT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, &error)) << error;
}

TEST_F(FirstRun, NeverRunsOverExistingOperatorsOrUnits) {
  fixture::MakeTemplate(folder, settings);
  ASSERT_TRUE(app::FirstRunSetup(Inputs()));
  platform::TableHandle h = platform::TableOpen(folder / "cdk/pswd.edb", settings.tablePassword);
  ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value("会计")}));
  platform::TableClose(h);
  // Both markers gone (by hand, or by an earlier set-up that failed): the data is still the user's.
  ASSERT_TRUE(platform::DeleteFileAt(folder / "cdk/cdk.edb"));
  ASSERT_TRUE(platform::DeleteFileAt(folder / "hsk/pz.edb"));
  EXPECT_FALSE(app::NeedsFirstRun(folder.path()));
  std::string error;
  EXPECT_FALSE(app::FirstRunSetup(Inputs(), &error));
  EXPECT_FALSE(error.empty());
  std::vector<operators::OperatorRecord> records;
  ASSERT_TRUE(operators::ReadOperatorRecords(folder / "cdk/pswd.edb", settings.tablePassword, records));
  EXPECT_EQ(records.size(), 2u);

  // Units alone count too.
  testsupport::ScopedProgramFolder unitsOnly;
  ASSERT_TRUE(platform::CreateFolder(unitsOnly / "hsk/1002"));
  EXPECT_FALSE(app::NeedsFirstRun(unitsOnly.path()));
}

TEST_F(FirstRun, ATemplateSealedWithAnotherTablePasswordIsResealed) {
  // The template beside the program, sealed with that installation's password.
  testsupport::ScopedProgramFolder programBeside;
  core::InstallationSettings shipped = settings;
  shipped.tablePassword = "shipped-tables";
  ASSERT_TRUE(platform::WriteFileBytes(programBeside / "tavrin.conf", "[passwords]\ntables=shipped-tables\n"));
  fixture::MakeTemplate(programBeside, shipped);
  EXPECT_EQ(app::TemplatePasswordOf(programBeside / "ys"), "shipped-tables");

  // The data folder's own password differs.
  settings.tablePassword = "data-folder-tables";
  auto in = Inputs();
  in.templateFolder = programBeside / "ys";
  in.templatePassword = app::TemplatePasswordOf(in.templateFolder);
  in.demoData = {};
  std::string error;
  ASSERT_TRUE(app::FirstRunSetup(in, &error)) << error;
  // The demo books' tables too, which no module declares as a template table.
  for (const char* table : {"hsk/1001/zzkm.edb", "hsk/pz.edb", "spk/flsz.edb", "cdk/pswd.edb", "hsk/1001/zzk.edb",
                            "gzk/gzzt.edb", "gzk/gzjl.edb"}) {
    platform::TableHandle t = platform::TableOpen(folder / table, "data-folder-tables");
    EXPECT_NE(t, 0) << table << ": " << platform::TableLastError();
    if (t != 0) platform::TableClose(t);
  }
  EXPECT_NE(platform::TableOpen(programBeside / "ys/hsk/1001/zzkm.edb", "shipped-tables"), 0)
      << "the template itself is left as shipped";
  platform::TableCloseAll();
}

}  // namespace

namespace {

// Without TAVRIN_HOME the data folder is the program's own, which exists and
// which every local user may read: what the first run makes in it (working
// folders, tables, settings) is its user's alone all the same, whatever the
// umask it was started under, and another user opens none of it.
TEST(DataFolder, WhatTheFirstRunMakesInAFolderReadableByAllIsItsUsersAlone) {
  testsupport::ScopedProgramFolder folder;
  const core::InstallationSettings settings = fixture::CheapSettings();
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  fixture::MakeTemplate(folder, settings);  // the program's own files, beside the data
  std::set<std::string> installed;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    installed.insert(entry.path().filename().string());

  const mode_t before = ::umask(022);
  ASSERT_TRUE(app::MakeDataFolder(folder.path())) << platform::FsLastError();
  app::FirstRunInputs in = fixture::FirstRunInputsFor(folder.path(), settings);
  std::string error;
  const bool setUp = app::FirstRunSetup(in, &error);
  ::umask(before);
  platform::TableCloseAll();
  ASSERT_TRUE(setUp) << error;

  struct stat st {};
  ASSERT_EQ(::stat(folder.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u) << "the program's folder keeps its mode";
  std::vector<std::string> made, tables;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder.path());
    if (installed.contains(relative.begin()->string())) continue;
    made.push_back(entry.path().string());
    if (entry.path().extension() == ".edb") tables.push_back(entry.path().string());
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << relative << " is open to others: " << std::oct << (st.st_mode & 07777);
  }
  EXPECT_GT(tables.size(), 10u) << "the first run made the working tables";

  if (::geteuid() != 0) GTEST_SKIP() << "opening as another user needs root";
  if (!testsupport::OtherUsersReach(folder.path()))
    GTEST_SKIP() << "another user cannot reach the temporary folder " << folder.path() << " (a private $TMPDIR)";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    int opened = 0;
    for (const std::string& path : made) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      if (fd >= 0) ++opened, ::close(fd);
    }
    ::_exit(opened == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another user opened what the first run made (2: could not become nobody)";
}

// The first start makes a missing data folder its user's alone, under any
// umask; a folder that exists keeps its mode, and a path through a file is
// refused by name.
TEST(DataFolder, AMissingOneIsMadePrivateAndAnExistingOneKeepsItsMode) {
  testsupport::ScopedProgramFolder root;
  struct Case {
    const char* name;
    std::string folder;
    mode_t existingMode;  // 0: missing
    mode_t umask;
    mode_t after;
  };
  const Case cases[] = {
      {"missing, usual umask", root / "data", 0, 022, 0700},
      {"missing, with missing parents, open umask", root / "a/b/data", 0, 0, 0700},
      {"missing, umask taking the owner's write", root / "narrow", 0, 0277, 0700},
      {"existing, readable by all", root / "shared", 0755, 022, 0755},
      {"existing, sticky and shared", root / "sticky", 01777, 022, 01777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.existingMode != 0) {
      std::filesystem::create_directories(c.folder);
      ASSERT_EQ(::chmod(c.folder.c_str(), c.existingMode), 0);
    }
    const mode_t before = ::umask(c.umask);
    const bool made = app::MakeDataFolder(c.folder);
    ::umask(before);
    ASSERT_TRUE(made) << platform::FsLastError();
    struct stat st {};
    ASSERT_EQ(::stat(c.folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
  }
  platform::WriteFileBytes(root / "file", "x");
  EXPECT_FALSE(app::MakeDataFolder(root / "file/data"));
  EXPECT_NE(platform::FsLastError().find("file"), std::string::npos) << platform::FsLastError();
}

}  // namespace
