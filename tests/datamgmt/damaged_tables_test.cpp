// The data tools over a table with a damaged block: the repair, the voucher
// clean-up by account, the commission seed and the table check say so, naming
// the table, instead of taking the records before the damage for all of them;
// nothing is written (but the repair's log naming the table) and no table is
// reported repaired or sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "datamgmt/cleanup.h"
#include "datamgmt/commission_seed.h"
#include "datamgmt/repair.h"
#include "datamgmt/table_tree_check.h"
#include "datamgmt_demo_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "support/table_damage.h"

namespace damaged_data_tools {

using namespace datamgmt_test;
using Rows = std::vector<std::vector<std::string>>;

// More records than one block holds, so that the damage lies past the first.
constexpr int kRecords = 300;
const platform::DateTime kNow = platform::MakeDateTime(2026, 12, 13, 10, 0);

std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// A program folder whose every table here is of two blocks: warehouses,
// goods (each with a flag to repair), a unit's voucher lines (a voucher on
// 银行存款 last) and the staff.
struct DataFolder {
  DataFolder() {
    Rows warehouses, goods, lines, staff;
    for (int i = 1; i <= kRecords; ++i) {
      const std::string n = std::to_string(i);
      warehouses.push_back({n, "仓库" + n});
      goods.push_back({"G" + n, "商品" + n, "1|3|0|0|0|0|0|0", "a&x", "", "", "", "", "", "", ""});
      const bool last = i == kRecords;
      lines.push_back({"2026", "1", "5", n, last ? "银行存款" : "库存现金", ""});
      staff.push_back({std::to_string(10000 + i), "职工" + n});
    }
    WriteTable(folder / "spk/cksz.edb", {"编号", "仓库名称"}, warehouses);
    WriteTable(folder / "spk/spkc.edb",
               {"商品编号", "商品名称", "扩展方式", "表头", "价格", "总条码", "图片", "合计数量", "合计金额",
                "提成比例", "方式:b"},
               goods);
    WriteTable(folder / "hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n", "总账科目", "明细科目"}, lines);
    WriteTable(folder / "rsk/hmc.edb", {"档案编号", "姓名"}, staff);
  }

  testsupport::ScopedProgramFolder folder;
};

struct Outcome {
  std::string refusal;               // empty when it went through
  std::vector<std::string> written;  // the stored files it changes when it goes through
};

struct Case {
  const char* what;
  const char* damaged;  // below the program folder
  std::function<Outcome(const DataFolder&)> run;
};

const Case kCases[] = {
    {"数据修复, the goods damaged", "spk/spkc.edb",
     [](const DataFolder& d) {
       const datamgmt::RepairResult result = datamgmt::RunRepairPass(d.folder.path(), kPassword, kNow);
       const std::string summary = datamgmt::RepairSummary(result);
       if (!result.ran) {
         EXPECT_EQ(summary.find(datamgmt::kNoErrors), std::string::npos) << "not said to be sound: " << summary;
         EXPECT_EQ(result.findings, "") << "nothing reported repaired";
       } else {
         EXPECT_NE(summary.find("商品编号：G" + std::to_string(kRecords)), std::string::npos) << "every good repaired";
       }
       return Outcome{result.ran ? "" : summary, {"spk/spkc.edb"}};
     }},
    {"数据修复, the warehouses damaged", "spk/cksz.edb",
     [](const DataFolder& d) {
       const datamgmt::RepairResult result = datamgmt::RunRepairPass(d.folder.path(), kPassword, kNow);
       return Outcome{result.ran ? "" : datamgmt::RepairSummary(result), {"spk/spkc.edb"}};
     }},
    {"凭证清理 by account", "hsk/1001/pz.edb",
     [](const DataFolder& d) {
       std::vector<std::string> said;
       datamgmt::CleanupContext c;
       c.programFolder = d.folder.path();
       c.tablePassword = kPassword;
       c.unitCode = "1001";
       c.ask = [](const std::string&, int) { return datamgmt::kAnswerYes; };
       c.tell = [&](const std::string& text, int) { said.push_back(text); };
       datamgmt::ClearVouchers(c, datamgmt::VoucherCleanup::ByAccount, {}, {}, {"银行存款", ""});
       const std::string last = said.empty() ? "" : said.back();
       return Outcome{last == "删除成功" ? "" : last, {"hsk/1001/pz.edb"}};
     }},
    {"the commission staff", "rsk/hmc.edb",
     [](const DataFolder& d) {
       std::string error;
       const bool ok = datamgmt::SeedCommissionTables(d.folder.path(), kPassword, FixedSources(3, kNow).random, &error);
       if (ok) {
         EXPECT_EQ(ReadColumn(d.folder / "rsk/tcyg.edb", "姓名").size(), static_cast<std::size_t>(kRecords));
       }
       return Outcome{ok ? "" : error.empty() ? "?" : error, {}};
     }},
    {"the table check with its visit", "rsk/hmc.edb",
     [](const DataFolder& d) {
       int visited = 0;
       const std::string why =
           datamgmt::TableFault(d.folder / "rsk/hmc.edb", kPassword, [&](const platform::Record&) { ++visited; });
       if (why.empty()) {
         EXPECT_EQ(visited, kRecords);
       }
       // The reason alone: the caller names the file.
       return Outcome{why.empty() ? "" : why + "：rsk/hmc.edb", {}};
     }},
};

// The tables of the folder, as the tools read and write them.
const std::vector<std::string> kTables{"spk/cksz.edb", "spk/spkc.edb", "hsk/1001/pz.edb", "rsk/hmc.edb"};

std::vector<std::string> TableBytes(const DataFolder& d) {
  std::vector<std::string> bytes;
  for (const std::string& file : kTables) bytes.push_back(Bytes(d.folder / file));
  return bytes;
}

TEST(DataToolsOverDamagedTables, WholeTablesAreReadAndWritten) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DataFolder d;
    platform::TableCloseAll();
    const std::vector<std::string> before = TableBytes(d);
    const Outcome outcome = c.run(d);
    EXPECT_EQ(outcome.refusal, "");
    platform::TableCloseAll();
    const std::vector<std::string> after = TableBytes(d);
    for (std::size_t i = 0; i < kTables.size(); ++i) {
      const bool written =
          std::find(outcome.written.begin(), outcome.written.end(), kTables[i]) != outcome.written.end();
      EXPECT_EQ(after[i] != before[i], written) << kTables[i];
    }
  }
}

TEST(DataToolsOverDamagedTables, RefusedNamingTheTableWithEveryByteKept) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DataFolder d;
    platform::TableCloseAll();
    testsupport::DamageRecordBlocks(d.folder / c.damaged);
    const std::vector<std::string> before = TableBytes(d);
    const std::string log = Bytes(d.folder / datamgmt::kRepairLogFile);
    const Outcome outcome = c.run(d);
    EXPECT_NE(outcome.refusal, "") << "went through over a damaged table";
    const std::string name = std::string(c.damaged).substr(std::string(c.damaged).rfind('/') + 1);
    EXPECT_NE(outcome.refusal.find(name), std::string::npos) << "names the damaged table: " << outcome.refusal;
    platform::TableCloseAll();
    EXPECT_EQ(TableBytes(d), before) << "every stored byte kept";
    // The repair's log gains the table it could not read, and no finding.
    std::string added;
    platform::GbkToUtf8(Bytes(d.folder / datamgmt::kRepairLogFile).substr(log.size()), added);
    EXPECT_EQ(added.find("扩展方式错误"), std::string::npos) << added;
    if (std::string(c.what).starts_with("数据修复")) {
      EXPECT_NE(added.find(std::string("“") + c.damaged + "”不能读取："), std::string::npos) << added;
    } else {
      EXPECT_EQ(added, "") << "nothing logged";
    }
    EXPECT_FALSE(platform::FileExists(d.folder / "rsk/tcyg.edb")) << "no commission staff appended";
  }
}

}  // namespace damaged_data_tools
