// A data folder may lack the tables the modules make when they first need
// them (the staff table, the department tree, the payroll sets and months, a
// unit's summaries). Whatever a backup, an export or an automatic backup says
// it made restores: each makes those tables first, empty as the modules make
// them, and one it cannot make stops it with the reason and no archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/unit_tables.h"
#include "datamgmt/backup.h"
#include "datamgmt/demo_tables.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "personnel/personnel_files.h"
#include "personnel/staff_table.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::kArchiveTablePassword;
using datamgmt_test::PlaceOf;
using testsupport::ScopedProgramFolder;

const platform::DateTime kNow = platform::MakeDateTime(2026, 12, 13, 18, 0, 0);

const std::vector<std::string> kMadeOnDemand = {"rsk/hmc.edb",  "rsk/rsbm.edb",     "gzk/gzzt.edb",
                                                "gzk/gzjl.edb", "hsk/1001/zzk.edb", "hsk/1002/zzk.edb"};

// An archive made one way and put back the way that kind is put back; both
// say why they failed in `error`.
struct BackupKind {
  std::string name;
  std::function<bool(const datamgmt::DataPlace&, const std::string& folder, std::string* error)> make;
  std::function<bool(const datamgmt::DataPlace&, const std::string& folder, std::string* error)> putBack;
  std::function<std::string(const datamgmt::DataPlace&, const std::string& folder)> archive;
};

bool RestoreRow(const datamgmt::DataPlace& place, int row, std::string* error) {
  const datamgmt::RestoreSource source = datamgmt::SourceOfRow(place, row, platform::DateTimeToText(kNow));
  return datamgmt::RestoreFromRow(place, row, source, error);
}

bool Auto(const datamgmt::DataPlace& place, int kind, std::string* error) {
  return datamgmt::AutoBackup(place, kind, kNow, error);
}

const std::vector<BackupKind>& Kinds() {
  static const std::vector<BackupKind> kinds = {
      {"manual backup",
       [](const datamgmt::DataPlace& place, const std::string& folder, std::string* error) {
         std::string time;
         return datamgmt::ManualBackup(place, folder, kNow, &time, error);
       },
       [](const datamgmt::DataPlace& place, const std::string&, std::string* error) {
         return RestoreRow(place, datamgmt::kManualRow, error);
       },
       [](const datamgmt::DataPlace&, const std::string& folder) { return folder + "/main.fg"; }},
      {"export",
       [](const datamgmt::DataPlace& place, const std::string& folder, std::string* error) {
         return datamgmt::ExportData(place, folder, error);
       },
       [](const datamgmt::DataPlace& place, const std::string& folder, std::string* error) {
         return datamgmt::ImportData(place, folder, error);
       },
       [](const datamgmt::DataPlace&, const std::string& folder) { return folder + "/out.fg"; }},
      {"start-of-day backup",
       [](const datamgmt::DataPlace& place, const std::string&, std::string* error) { return Auto(place, 1, error); },
       [](const datamgmt::DataPlace& place, const std::string&, std::string* error) {
         return RestoreRow(place, datamgmt::kStartOfDayRow, error);
       },
       [](const datamgmt::DataPlace& place, const std::string&) { return datamgmt::AutoBackupArchive(place, 1); }},
      {"shutdown backup",
       [](const datamgmt::DataPlace& place, const std::string&, std::string* error) { return Auto(place, 2, error); },
       [](const datamgmt::DataPlace& place, const std::string&, std::string* error) {
         return RestoreRow(place, datamgmt::kShutdownRow, error);
       },
       [](const datamgmt::DataPlace& place, const std::string&) { return datamgmt::AutoBackupArchive(place, 2); }},
  };
  return kinds;
}

// A voucher table with the program's layout: a unit's summaries are made from it.
void PutVoucherTable(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::TableCreate(path, core::VoucherTableDef().fields, kArchiveTablePassword))
      << platform::TableLastError();
}

// A data folder of two units, whole but for the tables made on demand.
class MadeOnDemand : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    datamgmt_test::PutUnitTable(home.path(), {1001, 1002});
    datamgmt_test::PutUnitBooks(home.path(), "1002");
    for (const char* unit : {"1001", "1002"}) {
      fs::remove(home / ("hsk/" + std::string(unit) + "/pz.edb"));
      PutVoucherTable(home / ("hsk/" + std::string(unit) + "/pz.edb"));
    }
    for (const std::string& table : kMadeOnDemand) ASSERT_TRUE(fs::remove(home / table)) << table;
    platform::TableCloseAll();
    setenv("TAVRIN_HOME", home.path().c_str(), 1);  // the data folder, as the program runs
  }

  ScopedProgramFolder home;
  ScopedProgramFolder target;
  const datamgmt::DataPlace place = PlaceOf(home.path());
};

TEST_F(MadeOnDemand, EachKindOfBackupMakesThemAndRestores) {
  for (const BackupKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    for (const std::string& table : kMadeOnDemand) fs::remove(home / table);
    std::string error;
    ASSERT_TRUE(kind.make(place, target.path(), &error)) << error;
    ASSERT_TRUE(kind.putBack(place, target.path(), &error)) << error;
    // Back in place, each empty and open under the installation's password.
    for (const std::string& table : kMadeOnDemand) {
      const platform::TableHandle h = platform::TableOpen(home / table, kArchiveTablePassword);
      ASSERT_NE(h, 0) << table << ": " << platform::TableLastError();
      EXPECT_EQ(platform::TableRecordCount(h), 0u) << table;
      platform::TableClose(h);
    }
  }
  // The staff table is the roster's: its columns read as the roster reads them.
  const personnel::PersonnelFiles staff =
      personnel::PersonnelFilesFor(home / "rsk", datamgmt::SealedTablePassword(kArchiveTablePassword), home.path());
  core::TextTable columns;
  std::string why;
  EXPECT_TRUE(personnel::LoadRosterColumns(staff, &columns, &why)) << why;
  EXPECT_FALSE(columns.empty());
}

// A table that cannot be made stops each kind of backup before anything is
// packed, with its reason; an archive made earlier stays as it was.
TEST_F(MadeOnDemand, ATableThatCannotBeMadeStopsTheBackupWithItsReason) {
  std::string error;
  for (const BackupKind& kind : Kinds()) ASSERT_TRUE(kind.make(place, target.path(), &error)) << error;
  for (const char* table : {"rsk/hmc.edb", "rsk/rsbm.edb"}) fs::remove(home / table);
  // Whoever runs the backup may read the data; only the staff's folder refuses.
  fs::permissions(home.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(target.path(), fs::perms::all, fs::perm_options::add);
  const auto before = datamgmt_test::FolderSnapshot(target.path());
  const auto autoBefore = datamgmt_test::FolderSnapshot(datamgmt::AutoBackupFolder(place));
  platform::TableCloseAll();
  for (const BackupKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    const std::string said = testsupport::InReadOnlyFolderHere(home / "rsk", [&] {
      std::string why;
      EXPECT_FALSE(kind.make(place, target.path(), &why));
      return why;
    });
    const bool isExport = kind.name == "export";
    const std::size_t failed = said.find(isExport ? "导出失败：" : "备份失败：");
    ASSERT_NE(failed, std::string::npos) << said;
    EXPECT_EQ(said.find(isExport ? "备份失败" : "导出失败"), std::string::npos) << said;
    // The first table it could not make, by its place in the data folder.
    const std::string reason = said.substr(failed);
    EXPECT_NE(reason.find("部门表"), std::string::npos) << said;
    EXPECT_NE(reason.find("“rsk/rsbm.edb”"), std::string::npos) << said;
    EXPECT_EQ(testsupport::ForeignPartOfReason(reason, home.path()), "") << said;
  }
  EXPECT_EQ(datamgmt_test::FolderSnapshot(target.path()), before);
  EXPECT_EQ(datamgmt_test::FolderSnapshot(datamgmt::AutoBackupFolder(place)), autoBefore);
}

// A table no module makes (a unit's chart) cannot be made up: the backup is
// refused by its name rather than made and refused at the restore.
TEST_F(MadeOnDemand, ATableNoModuleMakesRefusesTheBackup) {
  ASSERT_TRUE(fs::remove(home / "hsk/1002/zzkm.edb"));
  for (const BackupKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    std::string error;
    EXPECT_FALSE(kind.make(place, target.path(), &error));
    EXPECT_NE(error.find("没有“hsk/1002/zzkm.edb”"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(kind.archive(place, target.path())));
  }
}

}  // namespace
