// The operator and unit tables with a damaged block: every reader and writer
// says so, naming the table, rather than taking the records before the damage
// for all of them; a writer leaves every stored byte as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "operator_fixture.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "operators/permission_save.h"
#include "operators/units.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/table_damage.h"
#include "support/test_support.h"

namespace damaged_operator_tables {

using namespace operators;
using platform::Value;

// More records than one block holds, so that the damage lies past the first.
constexpr int kRecords = 300;
// A unit listed in the last block, whose delete was cut short.
constexpr const char* kLastUnit = "1300";

std::string Bytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << path;
  return bytes;
}

// The operator table (a group per record, "会计" last) and the unit table
// (units 1001 to 1300), each of two blocks.
struct OperatorFolder {
  OperatorFolder() {
    platform::CreateFolder(folder / "cdk");
    platform::CreateFolder(folder / "hsk/1001");
    std::vector<OperatorRecord> groups{fixture::Group("管理员", {{"yyy", "168", "演示单位!1001"}}, "管理员权", "1")};
    for (int i = 1; i < kRecords; ++i) groups.push_back(fixture::Group("组" + std::to_string(i), {}));
    groups.push_back(fixture::Group("会计", {{"张三", "a", "演示单位!1001"}}));
    fixture::WriteOperatorTable(OperatorTablePath(folder.path()), groups);
    EXPECT_TRUE(platform::TableCreate(UnitTablePath(folder.path()), UnitTableDef().fields, fixture::kTablePassword));
    const platform::TableHandle h = platform::TableOpen(UnitTablePath(folder.path()), fixture::kTablePassword);
    for (int i = 0; i < kRecords; ++i)
      EXPECT_TRUE(
          platform::TableAppendRecord(h, {Value(1001 + i), Value(i ? "单位" + std::to_string(i) : "演示单位")}));
    EXPECT_TRUE(platform::TableClose(h));
    // The aside folder of a listed unit: its books go back at the next start.
    platform::CreateFolder(folder / ("hsk/" + std::string(kLastUnit) + ".deleted"));
    setup = {folder.path(), folder / "ys/hsk/1001", fixture::kTablePassword, "1001"};
  }

  testsupport::ScopedProgramFolder folder;
  UnitSetup setup;
};

struct Case {
  const char* what;
  const char* damaged;  // the table's file, as the refusal names it
  // Runs the reader or writer; its message, empty when it went through.
  std::function<std::string(OperatorFolder&)> run;
};

std::string Refusal(bool ok, const std::string& error) { return ok ? std::string() : error.empty() ? "?" : error; }

const Case kCases[] = {
    {"the operator list (sign-in)", "pswd.edb",
     [](OperatorFolder& t) {
       std::vector<OperatorRecord> records;
       std::string error;
       const bool ok =
           ReadOperatorRecords(OperatorTablePath(t.folder.path()), fixture::kTablePassword, records, &error);
       EXPECT_TRUE(ok ? records.size() == kRecords + 1 : records.empty()) << "no part of the list is kept";
       return Refusal(ok, error);
     }},
    {"the unit list", "hsdw.edb",
     [](OperatorFolder& t) {
       std::vector<UnitRecord> units;
       std::string error;
       const bool ok = ReadUnits(UnitTablePath(t.folder.path()), fixture::kTablePassword, units, &error);
       EXPECT_TRUE(ok ? units.size() == kRecords : units.empty()) << "no part of the list is kept";
       return Refusal(ok, error);
     }},
    {"a password change of a group past the damage", "pswd.edb",
     [](OperatorFolder& t) {
       std::string error;
       const bool ok = WriteOperatorPasswords(OperatorTablePath(t.folder.path()), fixture::kTablePassword, "会计",
                                              {HashOperatorPassword("b", fixture::kCheap)}, &error);
       return Refusal(ok, error);
     }},
    {"a permission save", "pswd.edb",
     [](OperatorFolder& t) {
       PermissionSave save;
       save.operatorTablePath = OperatorTablePath(t.folder.path());
       save.tablePassword = fixture::kTablePassword;
       save.backupPath = t.folder / "lsk/lsqx.edb";
       save.hashCost = fixture::kCheap;
       save.group = "出纳";
       const PermissionSaveResult result = SavePermissions(save);
       return Refusal(result.ok, result.message);
     }},
    {"a unit renamed, the unit table damaged", "hsdw.edb",
     [](OperatorFolder& t) {
       const UnitOutcome outcome = ModifyUnit(t.setup, "1001", "演示单位", {"1001", "演示单位改"});
       return Refusal(outcome.ok, outcome.messages.empty() ? "" : outcome.messages.back());
     }},
    {"a unit renamed, the operator table damaged", "pswd.edb",
     [](OperatorFolder& t) {
       const UnitOutcome outcome = ModifyUnit(t.setup, "1001", "演示单位", {"1001", "演示单位改"});
       return Refusal(outcome.ok, outcome.messages.empty() ? "" : outcome.messages.back());
     }},
    {"a unit added", "hsdw.edb",
     [](OperatorFolder& t) {
       const UnitOutcome outcome = AddUnit(t.setup, {"2999", "新单位"});
       return Refusal(outcome.ok, outcome.messages.empty() ? "" : outcome.messages.back());
     }},
};

TEST(DamagedOperatorTables, WholeTablesAreReadAndWritten) {
  for (const Case& c : kCases) {
    if (std::string(c.what) == "a unit added") continue;  // would need the template books
    SCOPED_TRACE(c.what);
    OperatorFolder t;
    EXPECT_EQ(c.run(t), "");
  }
}

TEST(DamagedOperatorTables, RefusedNamingTheTableWithEveryByteKept) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    OperatorFolder t;
    platform::TableCloseAll();
    const std::string damaged =
        c.damaged == std::string("pswd.edb") ? OperatorTablePath(t.folder.path()) : UnitTablePath(t.folder.path());
    testsupport::DamageRecordBlocks(damaged);
    const std::string operatorsBefore = Bytes(OperatorTablePath(t.folder.path()));
    const std::string unitsBefore = Bytes(UnitTablePath(t.folder.path()));
    const std::string message = c.run(t);
    EXPECT_NE(message, "") << "went through over a damaged table";
    EXPECT_NE(message.find(c.damaged), std::string::npos) << "names the damaged table: " << message;
    platform::TableCloseAll();
    EXPECT_EQ(Bytes(OperatorTablePath(t.folder.path())), operatorsBefore);
    EXPECT_EQ(Bytes(UnitTablePath(t.folder.path())), unitsBefore);
  }
}

// The next start settles a delete cut short by whether the unit is still
// listed: a unit past the damage is never taken for one no longer listed, and
// the books it had put aside stay.
TEST(DamagedOperatorTables, AnUnreadableUnitTableSettlesNoUnitFolder) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "whole");
    OperatorFolder t;
    platform::TableCloseAll();
    if (damaged) testsupport::DamageRecordBlocks(UnitTablePath(t.folder.path()));
    const std::vector<std::string> told = SettleUnfinishedUnitFolders(t.folder.path(), fixture::kTablePassword);
    EXPECT_EQ(told.size(), damaged ? 0u : 1u);
    EXPECT_EQ(platform::IsDirectory(t.folder / ("hsk/" + std::string(kLastUnit) + ".deleted")), damaged);
    EXPECT_EQ(platform::IsDirectory(t.folder / ("hsk/" + std::string(kLastUnit))), !damaged) << "put back";
  }
}

}  // namespace damaged_operator_tables
