// A backup is judged by the check its restore makes: over a table that does
// not read whole it is refused by name and the archive it would replace stays
// byte for byte; what the data folder holds beside its books is left out with
// a word and stays where it is through a restore or an import.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "datamgmt/backup.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/files_beside_the_books.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "support/table_damage.h"
#include "support/test_support.h"

namespace backup_judgement {

namespace fs = std::filesystem;
using datamgmt_test::DataFiles;
using datamgmt_test::FillProgramFolder;
using datamgmt_test::PlaceOf;
using datamgmt_test::PutFile;
using datamgmt_test::PutTable;
using testsupport::ScopedProgramFolder;

const platform::DateTime kNow = platform::MakeDateTime(2026, 12, 13, 9, 30, 5);
const platform::DateTime kLater = platform::MakeDateTime(2026, 12, 14, 18, 0, 0);

std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// More records than one block holds, so that the damage lies past the first.
std::vector<std::string> ManyRecords() {
  std::vector<std::string> names;
  for (int i = 1; i <= 300; ++i) names.push_back("记录" + std::to_string(i));
  return names;
}

// A way of making an archive: it is made once over whole books, then tried
// again over a damaged table.
struct Way {
  const char* name;
  std::string archive;  // below the program folder or the target folder
  std::function<bool(const datamgmt::DataPlace&, const std::string& target, const platform::DateTime&,
                     std::string* error)>
      make;
};

const std::vector<Way>& Ways() {
  static const std::vector<Way> ways = {
      {"数据备份 › 备份", "main.fg",
       [](const datamgmt::DataPlace& place, const std::string& target, const platform::DateTime& now,
          std::string* error) {
         std::string time;
         return datamgmt::ManualBackup(place, target, now, &time, error);
       }},
      {"开机自动备份", "zdbf/main1.fg",
       [](const datamgmt::DataPlace& place, const std::string&, const platform::DateTime& now, std::string* error) {
         return datamgmt::AutoBackup(place, 1, now, error);
       }},
      {"关机自动备份", "zdbf/main2.fg",
       [](const datamgmt::DataPlace& place, const std::string&, const platform::DateTime& now, std::string* error) {
         return datamgmt::AutoBackup(place, 2, now, error);
       }},
      {"数据导出", "out.fg",
       [](const datamgmt::DataPlace& place, const std::string& target, const platform::DateTime&, std::string* error) {
         return datamgmt::ExportData(place, target, error);
       }},
  };
  return ways;
}

// One table of each kind the books hold: a system table, a unit's own, the
// ledger root's, a module folder's, an account's ledger and a year's table.
const std::vector<std::string>& DamagedTables() {
  static const std::vector<std::string> tables = {"cdk/ztfl.edb",     "hsk/1001/pz.edb",           "hsk/pz.edb",
                                                  "gzk/gzjl.edb",     "hsk/1001/管理费用fzpz.edb", "rsk/hmc.edb",
                                                  "cwk/bjbdcwltt.edb"};
  return tables;
}

TEST(BackupJudgement, NoArchiveIsMadeOverATableItsRestoreRefusesAndTheEarlierOneStays) {
  for (const std::string& table : DamagedTables()) {
    for (const Way& way : Ways()) {
      SCOPED_TRACE(table + " through " + way.name);
      ScopedProgramFolder home;
      FillProgramFolder(home.path());
      PutTable(home / table, ManyRecords());
      ScopedProgramFolder target;
      const datamgmt::DataPlace place = PlaceOf(home.path());
      const bool automatic = std::string(way.archive).starts_with("zdbf/");
      const std::string archive = automatic ? home / way.archive : target / way.archive;
      std::string error;
      ASSERT_TRUE(way.make(place, target.path(), kNow, &error)) << error;
      // The automatic archives hold no system folder: a damaged one is not theirs.
      if (automatic && table.starts_with("cdk/")) continue;
      const std::string good = Bytes(archive);
      const std::string times = datamgmt::ReadDataSetting(place, "自动备份", "备份时间1") + "|" +
                                datamgmt::ReadDataSetting(place, "自动备份", "备份时间2");

      testsupport::DamageRecordBlocks(home / table);
      error.clear();
      EXPECT_FALSE(way.make(place, target.path(), kLater, &error));
      EXPECT_NE(error.find("“" + table + "”不能读取"), std::string::npos) << error;
      EXPECT_NE(error.find("数据修复"), std::string::npos) << "says what to do: " << error;
      EXPECT_TRUE(Bytes(archive) == good) << "the earlier archive was replaced";
      EXPECT_EQ(datamgmt::ReadDataSetting(place, "自动备份", "备份时间1") + "|" +
                    datamgmt::ReadDataSetting(place, "自动备份", "备份时间2"),
                times);
      if (automatic) {
        // Told at the next chance, naming the table and the archive kept, once.
        const int kind = way.archive == "zdbf/main1.fg" ? 1 : 2;
        const std::string notice = datamgmt::AutoBackupFailureNotice(place, kind);
        EXPECT_NE(notice.find("“" + table + "”不能读取"), std::string::npos) << notice;
        EXPECT_NE(notice.find("“" + way.archive + "”仍是" + platform::DateTimeToText(kNow) + "的备份"),
                  std::string::npos)
            << notice;
        datamgmt::ForgetAutoBackupFailure(place, kind);
        EXPECT_EQ(datamgmt::AutoBackupFailureNotice(place, kind), "");
      }
      for (const auto& [name, bytes] : datamgmt_test::FolderSnapshot(automatic ? home / "zdbf" : target.path()))
        EXPECT_TRUE(name == "main1.fg" || name == "main2.fg" || name == way.archive) << "left behind: " << name;
    }
  }
}

TEST(BackupJudgement, AnAutomaticBackupMadeAgainClearsItsFailure) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const datamgmt::DataPlace place = PlaceOf(home.path());
  PutFile(home / "hsk/1001/pz.edb", "noise");
  std::string error;
  EXPECT_FALSE(datamgmt::AutoBackup(place, 2, kNow, &error));
  const std::string notice = datamgmt::AutoBackupFailureNotice(place, 2);
  EXPECT_NE(notice.find("“hsk/1001/pz.edb”不能读取"), std::string::npos) << notice;
  EXPECT_NE(notice.find("还没有可以恢复的“zdbf/main2.fg”"), std::string::npos) << notice;
  EXPECT_FALSE(fs::exists(home / "zdbf/main2.fg"));

  PutTable(home / "hsk/1001/pz.edb", {"mended"});
  ASSERT_TRUE(datamgmt::AutoBackup(place, 2, kLater, &error)) << error;
  EXPECT_EQ(datamgmt::AutoBackupFailureNotice(place, 2), "");
  EXPECT_EQ(datamgmt::AutoBackupFailureNotice(place, 1), "");
}

// A file of the user's in each module folder: left out of the archive with
// its name in the message, and still there, byte for byte, after the restore
// or the import of that archive, beside the books it brought back.
TEST(BackupJudgement, FilesBesideTheBooksAreNamedAndOutliveARestore) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  std::vector<std::string> mine;
  for (const std::string& module : datamgmt::ModuleFolders()) {
    mine.push_back(module + "/备注.txt");
    PutFile(home / mine.back(), "the user's own note in " + module);
  }
  mine.push_back("hsk/1001/说明/附件.doc");
  PutFile(home / mine.back(), "a file in a unit's sub-folder");
  const datamgmt::DataPlace place = PlaceOf(home.path());
  ScopedProgramFolder target;

  std::string time, error, message;
  std::vector<datamgmt::UndescribedBook> leftOut;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kNow, &time, &error, {}, &leftOut)) << error;
  const std::string notice = datamgmt::LeftOutNotice(leftOut, "备份");
  EXPECT_NE(notice.find("“gzk/备注.txt”不是账套的数据"), std::string::npos) << notice;
  EXPECT_NE(notice.find("另有"), std::string::npos) << "more than a few are counted: " << notice;
  for (const std::string& file : mine) {
    bool named = false;
    for (const datamgmt::UndescribedBook& book : leftOut) named = named || book.place == file;
    EXPECT_TRUE(named) << file;
  }
  ASSERT_TRUE(datamgmt::ExportData(place, target.path(), &message)) << message;
  EXPECT_NE(message.find("以下文件没有导出："), std::string::npos) << message;
  for (const std::string& name : datamgmt_test::ArchiveNames(target / "main.fg"))
    EXPECT_EQ(name.find("备注"), std::string::npos) << name;

  const std::vector<std::pair<const char*, std::function<bool(std::string*)>>> ways = {
      {"恢复",
       [&](std::string* error) {
         return datamgmt::RestoreFromRow(place, datamgmt::kManualRow,
                                         datamgmt::SourceOfRow(place, datamgmt::kManualRow, ""), error);
       }},
      {"导入", [&](std::string* error) { return datamgmt::ImportData(place, target.path(), error); }},
  };
  for (const auto& [way, restore] : ways) {
    SCOPED_TRACE(way);
    PutTable(home / "hsk/1001/pz.edb", {"vouchers typed after the backup"});
    std::map<std::string, std::string> expected = DataFiles(home.path());
    ASSERT_TRUE(restore(&error)) << error;
    const std::map<std::string, std::string> after = DataFiles(home.path());
    for (const std::string& file : mine) {
      ASSERT_TRUE(after.count(file)) << file << " was lost";
      EXPECT_EQ(after.at(file), expected.at(file)) << file;
    }
    EXPECT_NE(after.at("hsk/1001/pz.edb"), expected.at("hsk/1001/pz.edb")) << "the books came back";
  }
}

// Books the data's own tables do not describe are left out of a backup with
// a word, so that the archive restores; as books, the restore replaces them.
TEST(BackupJudgement, BooksTheDataDoesNotDescribeAreLeftOutAndTheArchiveRestores) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  datamgmt_test::PutUnitBooks(home.path(), "1002");  // no unit 1002 in the unit table
  PutTable(home / "hsk/1001/无此科目fzpz.edb", {"lines"});
  const datamgmt::DataPlace place = PlaceOf(home.path());
  ScopedProgramFolder target;
  std::string time, error;
  std::vector<datamgmt::UndescribedBook> leftOut;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kNow, &time, &error, {}, &leftOut)) << error;
  std::map<std::string, std::string> why;
  for (const datamgmt::UndescribedBook& book : leftOut) why[book.place] = book.why;
  EXPECT_EQ(why["hsk/1002"], "是核算单位1002的账簿，但单位表中没有这个单位");
  EXPECT_EQ(why["hsk/1001/无此科目fzpz.edb"], "所属的科目“无此科目”不在该单位的科目表中");
  EXPECT_FALSE(why.count("hsk/1002/pz.edb")) << "the unit's folder is named once";
  for (const std::string& name : datamgmt_test::ArchiveNames(target / "main.fg")) {
    EXPECT_FALSE(name.starts_with("hsk/1002")) << name;
    EXPECT_EQ(name.find("无此科目"), std::string::npos) << name;
  }
  auto expected = DataFiles(home.path());
  std::erase_if(expected, [](const auto& file) {
    return file.first.starts_with("hsk/1002/") || file.first.find("无此科目") != std::string::npos;
  });
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kManualRow,
                                       datamgmt::SourceOfRow(place, datamgmt::kManualRow, ""), &error))
      << error;
  EXPECT_EQ(DataFiles(home.path()), expected);
}

// A unit folder without the counterparty details the template gives every
// unit gets them empty before it is packed, so its archive restores.
TEST(BackupJudgement, AUnitWithoutItsCounterpartyDetailsGetsThemBeforeThePack) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  fs::remove(home / "hsk/1001/dwxx.edb");
  const datamgmt::DataPlace place = PlaceOf(home.path());
  std::string error;
  ASSERT_TRUE(datamgmt::AutoBackup(place, 1, kNow, &error)) << error;
  EXPECT_TRUE(fs::exists(home / "hsk/1001/dwxx.edb"));
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow,
                                       datamgmt::SourceOfRow(place, datamgmt::kStartOfDayRow, "2026-12-13"), &error))
      << error;
}

}  // namespace backup_judgement
