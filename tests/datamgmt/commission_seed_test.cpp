// The commission rates and the seeded commission tables.
#include "datamgmt/commission_seed.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "datamgmt_demo_fixture.h"
#include "platform/ini/ini_file.h"
#include "platform/text/text_ops.h"

namespace {

using namespace datamgmt_test;
// Checks the commission rate generators, then the seeding of a whole program folder. The text
// formats nest: "/" parts regions or flat rates, "&" parts the rows of a matrix and "!" its cells,
// so the tests split in that order. The seeding test writes small input tables first, runs the
// seed over them and reads the stored tables back, so its expectations follow from the rows
// written at its start.
const std::set<std::string> kRates{"0.05", "0.055", "0.06", "0.065", "0.07", "0.075", "0.08", "0.085"};

TEST(CommissionRates, EveryRateIsOneOfEightAndAllOccur) {
  auto random = FixedSources(2, {}).random;
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) {
    const std::string rate = datamgmt::RandomRate(random);
    ASSERT_TRUE(kRates.contains(rate)) << rate;
    seen.insert(rate);
  }
  // Membership was asserted at each draw, so this can fail only when a rate never came up. Evenly
  // spread, 400 draws give about 50 per rate.
  EXPECT_EQ(seen, kRates);
  const std::vector<std::string> five = platform::SplitText(datamgmt::FiveRandomRates(random), "/");
  EXPECT_EQ(five.size(), 5u);
}

TEST(CommissionRates, RegionMatricesFollowTheHeaderTitles) {
  auto random = FixedSources(4, {}).random;
  // Titles before "&" give the rows and those after it the cells: "红!蓝&S!M!L" makes 2 rows of 3.
  // With 0 regions the text must split into no pieces at all, so rows and cells go unchecked
  // there.
  const struct {
    const char* header;
    int regions;
    std::size_t rows, cells;
  } kCases[] = {{"红!蓝&S!M!L", 5, 2, 3}, {"红&S", 1, 1, 1}, {"红!蓝&S!M!L", 0, 0, 0}};
  for (const auto& c : kCases) {
    const std::string text = datamgmt::BuildRegionRateMatrices(c.header, c.regions, random);
    const std::vector<std::string> regions = platform::SplitText(text, "/");
    ASSERT_EQ(regions.size(), static_cast<std::size_t>(c.regions)) << c.header;
    for (const std::string& region : regions) {
      const std::vector<std::string> rows = platform::SplitText(region, "&");
      ASSERT_EQ(rows.size(), c.rows);
      for (const std::string& row : rows) {
        const std::vector<std::string> cells = platform::SplitText(row, "!");
        ASSERT_EQ(cells.size(), c.cells);
        for (const std::string& cell : cells) ASSERT_TRUE(kRates.contains(cell));
      }
    }
  }
}

TEST(CommissionSeed, RefillsSchemesLinksAndRatesAndAppendsStaff) {
  testsupport::ScopedProgramFolder folder;
  WriteTable(folder / "tck/fcbl.edb", {"方案名称", "下限", "上限", "降低", "比例"}, {{"旧", "1", "2", "3", "4"}});
  // Three regions here are what make the matrix count of S2 three further down.
  WriteTable(folder / "khk/fqsz.edb", {"编号:n", "区域名称"},
             {{"10001", "东区"}, {"10002", "南区"}, {"10003", "西区"}});
  WriteTable(folder / "spk/spkc.edb", {"商品编号", "表头", "提成比例", "方式:b"},
             {{"S1", "", "", ""}, {"S2", "红!蓝&S!M!L", "", ""}, {"S3", "", "", ""}});
  WriteTable(folder / "rsk/hmc.edb", {"档案编号", "姓名"}, {{"10000", "张三丰"}, {"10001", "李四光"}});
  WriteTable(folder / "rsk/tcyg.edb", {"姓名"}, {{"老员工"}});
  std::string error;
  auto random = FixedSources(9, {}).random;
  ASSERT_TRUE(datamgmt::SeedCommissionTables(folder.path(), kPassword, random, &error)) << error;
  ASSERT_TRUE(datamgmt::WriteCommissionMode(folder.path()));

  using Rows = std::vector<std::vector<std::string>>;
  // The row "旧" written above must be gone: this table is refilled, not appended to.
  EXPECT_EQ(ReadRows(folder / "tck/fcbl.edb"), (Rows{{"固定比例", "", "", "0.8", "0.03"},
                                                     {"分段比例1", "100", "1000", "", "0.02"},
                                                     {"分段比例2", "1000", "3000", "", "0.03"},
                                                     {"分段比例3", "3000", "6000", "", "0.04"},
                                                     {"分段比例4", "6000", "10000000", "", "0.06"}}));
  const Rows links = ReadRows(folder / "tck/glyg.edb");
  ASSERT_EQ(links.size(), 9u);
  EXPECT_EQ(links[0], (std::vector<std::string>{"河北省唐山伊利蔬菜销售公司", "张三", "固定比例"}));
  EXPECT_EQ(links[8], (std::vector<std::string>{"山西省大同五粮液蔬菜销售公司", "胡七", "固定比例"}));

  const Rows rates = ReadRows(folder / "tck/tcb.edb");
  ASSERT_EQ(rates.size(), 3u);
  EXPECT_EQ(rates[1][0], "S2");
  EXPECT_EQ(platform::SplitText(rates[1][2], "/").size(), 3u);  // one matrix per region
  EXPECT_EQ(platform::SplitText(platform::SplitText(rates[1][2], "/")[0], "&").size(), 2u);
  EXPECT_EQ(rates[1][3], "真");
  // S1 and S3 have an empty header, so they get five flat rates instead of matrices. Three regions
  // against five rates lets the count tell the two forms apart.
  for (std::size_t i : {0u, 2u}) EXPECT_EQ(platform::SplitText(rates[i][2], "/").size(), 5u);

  // Staff already listed stay in front, and the names from rsk/hmc.edb follow in their stored
  // order.
  EXPECT_EQ(ReadColumn(folder / "rsk/tcyg.edb", "姓名"), (std::vector<std::string>{"老员工", "张三丰", "李四光"}));
  EXPECT_EQ(platform::IniRead(folder / "tck/tc.ini", "tcfa", "xzfa"), "2");
}

}  // namespace
