// The repair pass: the flag and header cases, matrix shapes and totals, the
// log (appended to only when there are findings) and a failed write leaving
// the goods as they were.
#include "datamgmt/repair.h"

#include <gtest/gtest.h>

#include "core/scoped_table.h"
#include "datamgmt_demo_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"

namespace {

using namespace datamgmt_test;

// Fixed, because the pass writes this time into the log and the log test compares that text
// exactly.
const platform::DateTime kRepairNow = platform::MakeDateTime(2026, 12, 13, 10, 0);
// The tests read rows back by position in this list: 2 is the flags, 3 the header, 4 the price, 7
// and 8 the totals over the warehouses, 9 to 12 the quantity and amount of K1 and K2. A field
// added or moved here shifts those indexes.
const std::vector<std::string> kGoodsFields{"商品编号", "商品名称", "扩展方式", "表头",   "价格",   "总条码", "图片",
                                            "合计数量", "合计金额", "K1数量",   "K1金额", "K2数量", "K2金额"};

// Two warehouses, to go with the K1 and K2 columns of the goods.
void WriteWarehouses(const testsupport::ScopedProgramFolder& folder) {
  WriteTable(folder / "spk/cksz.edb", {"编号", "仓库名称"}, {{"1", "总库"}, {"2", "分库"}});
}

// The log is stored in GBK, while the literals it is compared with are UTF-8.
std::string LogText(const testsupport::ScopedProgramFolder& folder) {
  std::string gbk, utf8;
  platform::ReadFileBytes(folder / datamgmt::kRepairLogFile, gbk);
  platform::GbkToUtf8(gbk, utf8);
  return utf8;
}

// Counts the heading that starts each finding; a record with several bad flags repeats it once per
// flag.
std::size_t Findings(const std::string& text) {
  std::size_t n = 0;
  for (auto at = text.find("扩展方式错误"); at != std::string::npos; at = text.find("扩展方式错误", at + 1)) ++n;
  return n;
}

TEST(Repair, FlagAndHeaderCases) {
  const struct {
    const char* flags;
    const char* header;
    // Two rules can meet in one record: "3|1|1|1|1|0|0|0" first gets flag 1 set to "0", which then
    // clears flags 2 to 4, while flag 5 keeps its "1". A header without "&" clears flags 1 to 5
    // and leaves 6 to 8.
    const char* flagsAfter;
    const char* headerAfter;
    // One for each invalid or missing flag. Trimmed blanks, a dropped ninth flag, flags cleared as
    // a consequence and an emptied header add none.
    std::size_t findings;
  } kCases[] = {
      {" 1 | 0 |0|0|0|0|0|0", "a&x", "1|0|0|0|0|0|0|0", "a&x", 0},  // blanks go, no finding
      {"", "a&x", "0|0|0|0|0|0|0|0", "a&x", 8},                     // every flag missing
      {"1|1|1", "a&x", "1|1|1|0|0|0|0|0", "a&x", 5},                // five missing
      {"1|1|1|1|1|1|1|1|1", "a&x", "1|1|1|1|1|1|1|1", "a&x", 0},    // the ninth dropped
      {"0|1|1|1|1|0|0|0", "a&x", "0|0|0|0|1|0|0|0", "a&x", 0},      // flag 1 "0" clears 2 to 4
      {"2|1|1|1|1|0|0|0", "a&x", "2|1|1|1|1|0|0|0", "a&x", 0},      // "2" is valid
      {"1|3|0|0|0|0|0|0", "a&x", "1|0|0|0|0|0|0|0", "a&x", 1},      // "3" repaired and reported
      {"1|1|1|1|1|1|1|1", "红!蓝", "0|0|0|0|0|1|1|1", "", 0},       // one title list: header emptied
      {"3|1|1|1|1|0|0|0", "a&x", "0|0|0|0|1|0|0|0", "a&x", 1},      // flag 1 repaired to "0" clears 2 to 4
      {"|1|1|1|1|0|0|0", "a&x", "0|0|0|0|1|0|0|0", "a&x", 1},       // so does a missing flag 1
  };
  testsupport::ScopedProgramFolder folder;
  WriteWarehouses(folder);
  std::vector<std::vector<std::string>> rows;
  // All cases share one table and one pass; the index ties a case to its record, so case 6 is G6.
  for (std::size_t i = 0; i < std::size(kCases); ++i)
    rows.push_back({"G" + std::to_string(i), "商品" + std::to_string(i), kCases[i].flags, kCases[i].header, "", "", "",
                    "", "", "", "", "", ""});
  WriteTable(folder / "spk/spkc.edb", kGoodsFields, rows);

  const datamgmt::RepairResult result = datamgmt::RunRepairPass(folder.path(), kPassword, kRepairNow);
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.problem, "");
  const std::vector<std::vector<std::string>> after = ReadRows(folder / "spk/spkc.edb");
  ASSERT_EQ(after.size(), std::size(kCases));
  std::size_t total = 0;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(after[i][2], kCases[i].flagsAfter) << "case " << i;
    EXPECT_EQ(after[i][3], kCases[i].headerAfter) << "case " << i;
    total += kCases[i].findings;
  }
  // The cases add up to 16: 8 + 5 + 1 + 1 + 1.
  EXPECT_EQ(Findings(result.findings), total);
  EXPECT_NE(result.findings.find("\r\n扩展方式错误    商品编号：G6    商品名称：商品6    修复结果：成功"),
            std::string::npos);
  // The goods as they were are kept beside.
  EXPECT_EQ(ReadRows(folder / "lsk/spkcxf.edb"), rows);
}

// The header "a!b&x!y" has two titles each way, so a matrix becomes three by three, with "&"
// between rows and "!" between cells; the third row and column are for totals.
TEST(Repair, MatricesAreReshapedAndTheirTotalsRecomputed) {
  testsupport::ScopedProgramFolder folder;
  WriteWarehouses(folder);
  WriteTable(folder / "spk/spkc.edb", kGoodsFields,
             {{"G1", "甲", "1|0|1|0|0|0|0|0", "a!b&x!y", "1!2!3!4", "", "", "", "", "1!2&3!4!99&5!6&extra", "x!1&2!3",
               "", "7"},
              {"G2", "乙", "2|1|1|1|1|0|0|0", "a!b&x!y", "1", "", "", "", "", "1", "1", "", ""}});
  ASSERT_TRUE(datamgmt::RunRepairPass(folder.path(), kPassword, kRepairNow).ran);
  const std::vector<std::vector<std::string>> after = ReadRows(folder / "spk/spkc.edb");
  // Shape only for the price matrix; totals for the quantities (flag 2 "0":
  // the amounts stay as stored); both totals over the warehouses rebuilt.
  EXPECT_EQ(after[0][4], "1!2!3&!! &!! ");
  // From "1!2&3!4!99&5!6&extra": the stored 99 gives way to 3+4=7, the row "5!6" to the column
  // sums 4!6!10, and the fourth row is dropped.
  EXPECT_EQ(after[0][9], "1!2!3&3!4!7&4!6!10");
  EXPECT_EQ(after[0][10], "x!1&2!3");
  // An empty matrix keeps its inner cells empty but gets zero totals.
  EXPECT_EQ(after[0][11], "!!0&!!0&0!0!0");
  EXPECT_EQ(after[0][12], "7");
  EXPECT_EQ(after[0][7], "1!2!3&3!4!7&4!6!10");
  // Cell by cell K1 "x!1&2!3" plus K2 "7": "x" counts as 0, so the first cell is 0+7=7. The last
  // row is summed from the columns, 7+2=9 and 1+3=4; the third column stays 0 and is not summed
  // across.
  EXPECT_EQ(after[0][8], "7!1!0&2!3!0&9!4!0");
  // Flag 1 "2": no matrix is touched.
  EXPECT_EQ(after[1][4], "1");
  EXPECT_EQ(after[1][7], "");
  EXPECT_EQ(after[1][9], "1");
}

TEST(Repair, TheLogGrowsOnlyByPassesWithFindings) {
  testsupport::ScopedProgramFolder folder;
  WriteWarehouses(folder);
  WriteTable(folder / "spk/spkc.edb", kGoodsFields,
             {{"G1", "甲", "1|0|0|0|0|0|0|0", "a&x", "", "", "", "", "", "", "", "", ""}});
  datamgmt::RepairResult clean = datamgmt::RunRepairPass(folder.path(), kPassword, kRepairNow);
  EXPECT_EQ(datamgmt::RepairSummary(clean), "没有错误");
  EXPECT_TRUE(platform::FileExists(folder / datamgmt::kRepairLogFile));
  EXPECT_EQ(LogText(folder), "");

  // Text already in the log shows whether the next pass appends or overwrites.
  ASSERT_TRUE(platform::WriteFileBytes(folder / datamgmt::kRepairLogFile, "earlier\r\n"));
  // Flags 2 and 8 are invalid, so the same finding line is expected twice.
  WriteTable(folder / "spk/spkc.edb", kGoodsFields,
             {{"G1", "甲", "1|5|0|0|0|0|0|9", "a&x", "", "", "", "", "", "", "", "", ""}});
  const datamgmt::RepairResult found = datamgmt::RunRepairPass(folder.path(), kPassword, kRepairNow);
  EXPECT_EQ(datamgmt::RepairSummary(found), found.findings);
  const std::string finding = "扩展方式错误    商品编号：G1    商品名称：甲    修复结果：成功";
  EXPECT_EQ(LogText(folder), "earlier\r\n\r\n" + platform::DateTimeToText(kRepairNow) + "\r\n\r\n" + finding + "\r\n" +
                                 finding + "\r\n");
  // The pass before stored its repairs, so this one finds nothing and the count stays at two.
  datamgmt::RunRepairPass(folder.path(), kPassword, kRepairNow);  // now clean: unchanged
  EXPECT_EQ(Findings(LogText(folder)), 2u);
}

TEST(Repair, AWriteThatFailsLeavesTheGoodsAsTheyWere) {
  testsupport::ScopedProgramFolder folder;
  WriteWarehouses(folder);
  // A flag field too narrow for eight flags: the rewrite cannot be stored.
  ASSERT_TRUE(platform::TableCreate(folder / "spk/spkc.edb",
                                    {{"商品编号", platform::FieldType::Text, 10},
                                     {"商品名称", platform::FieldType::Text, 10},
                                     {"扩展方式", platform::FieldType::Text, 5},
                                     {"表头", platform::FieldType::Text, 10}},
                                    kPassword));
  {
    // The block ends this handle's life before the pass opens the same table.
    core::ScopedTable goods(platform::TableOpen(folder / "spk/spkc.edb", kPassword));
    // "1|3" fits the five characters, but its repaired form "1|0|0|0|0|0|0|0" needs fifteen.
    ASSERT_TRUE(platform::TableAppendRecord(
        *goods, {std::string("G1"), std::string("甲"), std::string("1|3"), std::string("a&x")}));
  }
  const datamgmt::RepairResult result = datamgmt::RunRepairPass(folder.path(), kPassword, kRepairNow);
  EXPECT_FALSE(result.ran);
  EXPECT_NE(result.problem.find("商品数据未修复"), std::string::npos);
  // The record has bad flags, yet none is reported: a finding line states a successful repair, and
  // nothing was stored. The log stays empty for the same reason.
  EXPECT_EQ(result.findings, "");
  EXPECT_EQ(ReadColumn(folder / "spk/spkc.edb", "扩展方式"), std::vector<std::string>{"1|3"});
  EXPECT_EQ(LogText(folder), "");
}

}  // namespace
