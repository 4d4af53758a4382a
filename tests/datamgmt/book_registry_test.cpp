// The books described once: every file the modules declare comes back byte
// for byte from the program's own backup and export, and a name is a file of
// the books only in the folder and form its declaration gives.
#include "core/book_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/voucher_copies.h"
#include "datamgmt/backup.h"
#include "datamgmt/book_files.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "platform/text/date_time.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::DataFiles;
using testsupport::ScopedProgramFolder;

TEST(BookRegistry, ANameIsAFileOfTheBooksOnlyInItsFolderAndForm) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"hsk/1001/pz.edb", true},
      {"hsk/pz.edb", true},
      {"hsk/123456789/zzkm.edb", true},
      {"hsk/1234567890/zzkm.edb", false},  // no unit code has ten digits
      {"hsk/abc/zzkm.edb", false},
      {"hsk/1001/x/zzkm.edb", false},
      {"gzk/zzkm.edb", false},  // a unit's table outside a unit
      {"hsk/1001/管理费用fzpz.edb", true},
      {"hsk/1001/fzpz.edb", false},  // a ledger names its account
      {"cwk/bjbdcwltt.edb", true},
      {"cwk/2024cwltt.edb", false},
      {"cwk/bjbdbcwltt.edb", false},
      {"xsk/bjbdspltt.edb", true},
      {"xsk/bjbdspltw.edb", true},
      {"gyk/yssz.edb", true},
      {"hsk/1001/dwxx.edb", true},
      {"rsk/drk.grd", true},
      {"rsk/other.grd", false},
      {"khk/dwbh.enx", true},
      {"gzk/x/y/a001.dat", false},
      {"gzk/gzsz.ini", false},
      {"hsk/1001/dycc.ini", true},
      {"cdk/cdk.edb", true},
  };
  for (const auto& [relative, named] : cases) EXPECT_EQ(datamgmt::IsBookFile(relative), named) << relative;
}

TEST(BookRegistry, ALayoutIsHeldByNameKindAndOrder) {
  using platform::FieldType;
  core::BookFile exact = core::BookTable("gzk", {"t.edb", {{"a", FieldType::Text, 10}, {"b", FieldType::Double}}});
  core::BookFile holds = exact;
  holds.layout = core::BookLayout::Holds;
  const std::vector<platform::FieldDef> same{{"a", FieldType::Text, 99}, {"b", FieldType::Double}};
  const std::vector<platform::FieldDef> more{
      {"x", FieldType::Memo}, {"a", FieldType::Text}, {"y", FieldType::Text}, {"b", FieldType::Double}};
  const std::vector<platform::FieldDef> swapped{{"b", FieldType::Double}, {"a", FieldType::Text}};
  const std::vector<platform::FieldDef> retyped{{"a", FieldType::Text}, {"b", FieldType::Text}};
  struct Case {
    const core::BookFile* file;
    std::vector<platform::FieldDef> found;
    std::string breaks;  // empty: held
  };
  const std::vector<Case> cases = {
      {&exact, same, ""},  // widths are the table's own
      {&exact, more, "应有2个字段，它有4个"},
      {&exact, swapped, "第1个字段应为“a”"},
      {&exact, retyped, "第2个字段应为“b”"},
      {&holds, more, ""},
      {&holds, swapped, "没有字段“b”或它的类型不对"},
      {&holds, retyped, "没有字段“b”或它的类型不对"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::BookLayoutBreak(*c.file, c.found), c.breaks);
}

// Every file every module declares, one example each in unit 1001 or its
// folder, removed after the archive is made and brought back by the restore
// and by the import; the copies no restore keeps stay out (and so the second
// round finds them gone already).
TEST(BookRegistry, EveryFileOfTheBooksComesBackWholeFromABackupAndAnExport) {
  ScopedProgramFolder home;
  datamgmt_test::FillProgramFolder(home.path());
  const datamgmt::DataPlace place = datamgmt_test::PlaceOf(home.path());
  std::vector<std::pair<std::string, const core::BookFile*>> examples;
  for (const core::BookFile& file : datamgmt::DataFolderBookFiles()) {
    // The fixture's own (the operators, the unit table) stay as they are.
    const std::string relative = datamgmt_test::BookFileExample(file);
    if (!fs::exists(home / relative)) datamgmt_test::PutBookFile(home.path(), file, "原样");
    examples.emplace_back(relative, &file);
  }

  ScopedProgramFolder target;
  const platform::DateTime now = platform::MakeDateTime(2026, 12, 13, 9, 30, 5);
  const std::vector<std::pair<std::string, std::function<bool(std::string*)>>> ways = {
      {"backup and restore",
       [&](std::string* error) {
         std::string time;
         if (!datamgmt::ManualBackup(place, target.path(), now, &time, error)) return false;
         for (const auto& example : examples) fs::remove(home / example.first);
         return datamgmt::RestoreFromRow(place, datamgmt::kManualRow,
                                         datamgmt::SourceOfRow(place, datamgmt::kManualRow, ""), error);
       }},
      {"export and import",
       [&](std::string* error) {
         if (!datamgmt::ExportData(place, target.path(), error)) return false;
         for (const auto& example : examples) fs::remove(home / example.first);
         return datamgmt::ImportData(place, target.path(), error);
       }},
  };
  for (const auto& [way, roundTrip] : ways) {
    SCOPED_TRACE(way);
    const std::map<std::string, std::string> before = DataFiles(home.path());
    std::string error;
    ASSERT_TRUE(roundTrip(&error)) << error;
    const std::map<std::string, std::string> after = DataFiles(home.path());
    for (const auto& [relative, file] : examples) {
      SCOPED_TRACE(relative);
      if (!file->kept || core::IsVoucherCopyFile(relative)) {
        EXPECT_FALSE(after.count(relative));
        continue;
      }
      ASSERT_TRUE(after.count(relative));
      EXPECT_TRUE(after.at(relative) == before.at(relative));
    }
  }
}

}  // namespace
