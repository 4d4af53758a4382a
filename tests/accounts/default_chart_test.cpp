/*
 * Feeds small ini texts through the reader and the table writer of the default chart of accounts,
 * then opens the resulting tables to compare records. The text is written as GBK, ReadDefaultChart
 * turns it into accounts and details, and CreateDefaultAccountChart lays both into zzkm.edb and
 * slkm.edb under the password of the unit's books. The last test holds the ini kept in the source
 * tree to the rules its rows must keep.
 */
#include "accounts/default_chart.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "accounts/account_tables.h"
#include "core/password_store.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/byte_text.h"
#include "platform/text/gbk.h"
#include "support/test_support.h"

namespace {

using namespace accounts;

// Goes into the books' password store and is used again to open the tables directly, so a table
// written under another password would fail the handle checks.
constexpr const char* kDefaultChartPassword = "chart-secret";

core::UnitBooks DefaultBooksIn(const testsupport::ScopedProgramFolder& folder) {
  core::InstallationSettings settings;
  settings.tablePassword = kDefaultChartPassword;
  return core::UnitBooks(folder.path(), "演示单位", "1001",
                         core::CopyTablePassword(core::BuildPasswordStore(settings)));
}

std::string WriteIni(const testsupport::ScopedProgramFolder& folder, const std::string& utf8) {
  const std::string path = folder / "cspz.ini";
  // The literals here are UTF-8 while the reader gets GBK bytes, so the text is converted on the
  // way to disk. EXPECT is used because gtest's ASSERT macros cannot return from a function that
  // has a result.
  EXPECT_TRUE(platform::WriteFileBytes(path, platform::ToGbk(utf8)));
  return path;
}

TEST(DefaultChart, RowsBecomeAccountsAndDetails) {
  testsupport::ScopedProgramFolder folder;
  // Rows are split by "/" and items by ",". An account row needs six items: 现金,真,xj,0,1001,2 gives
  // name, direction, shortcut, an item not checked here, number and kind.
  auto path = WriteIni(folder,
                       "[配置]\r\n"
                       "一级=现金,真,xj,0,1001,2/短行,真,dh,0,9/应付职工薪酬,假,yfzgxc,x,2211,1\r\n"
                       "明细=现金,人民币,真/短行/应付职工薪酬,工资,假\r\n");
  auto chart = ReadDefaultChart(path);
  ASSERT_EQ(chart.accounts.size(), 2u);  // the five-item row is left out
  const auto& cash = chart.accounts[0];
  EXPECT_EQ(cash.name, "现金");
  EXPECT_EQ(cash.direction, "真");
  EXPECT_EQ(cash.shortcut, "xj");
  EXPECT_EQ(cash.number, "1001");
  EXPECT_EQ(cash.kind, 2);
  // The one-item detail row 短行 is dropped as well, so 工资 moves up from third place to index 1.
  ASSERT_EQ(chart.details.size(), 2u);
  EXPECT_EQ(chart.details[1].account, "应付职工薪酬");
  EXPECT_EQ(chart.details[1].name, "工资");
  EXPECT_EQ(chart.details[1].direction, "假");
  // A missing ini gives an empty chart instead of an error.
  EXPECT_TRUE(ReadDefaultChart(folder / "missing.ini").accounts.empty());
}

TEST(DefaultChart, CreateLaysTheChartIntoNewTables) {
  testsupport::ScopedProgramFolder folder;
  auto ini = WriteIni(folder, "[配置]\r\n一级=现金,真,xj,0,1001,2/借款,假,jk,0,2001,1\r\n明细=现金,人民币,真\r\n");
  std::string error;
  ASSERT_TRUE(CreateDefaultAccountChart(ini, DefaultBooksIn(folder), &error)) << error;

  platform::TableHandle h = platform::TableOpen(folder / "zzkm.edb", kDefaultChartPassword);
  ASSERT_NE(h, 0);
  ASSERT_EQ(platform::TableRecordCount(h), 2u);
  platform::TableFirst(h);
  EXPECT_EQ(platform::TableReadText(h, "总账科目"), "现金");
  EXPECT_EQ(platform::TableReadText(h, "编号"), "1001");
  EXPECT_EQ(platform::TableReadNumber(h, "属性"), 2);
  platform::TableClose(h);

  h = platform::TableOpen(folder / "slkm.edb", kDefaultChartPassword);
  ASSERT_NE(h, 0);
  ASSERT_EQ(platform::TableRecordCount(h), 1u);
  platform::TableFirst(h);
  // Read by field position: 3 is the account, 4 the detail name and 6 the direction.
  EXPECT_EQ(platform::TableReadText(h, 3), "现金");
  EXPECT_EQ(platform::TableReadText(h, 4), "人民币");
  EXPECT_EQ(platform::TableReadText(h, 6), "真");
  platform::TableClose(h);

  // A second run replaces the rows instead of adding to them.
  ASSERT_TRUE(CreateDefaultAccountChart(ini, DefaultBooksIn(folder)));
  h = platform::TableOpen(folder / "slkm.edb", kDefaultChartPassword);
  EXPECT_EQ(platform::TableRecordCount(h), 1u);
  platform::TableClose(h);
}

TEST(DefaultChart, WriteFailsOnAMissingAccountTable) {
  testsupport::ScopedProgramFolder folder;
  std::string error;
  // No table was created beforehand, and WriteChartTables does not make one itself, so it must
  // return false and fill in the error.
  EXPECT_FALSE(WriteChartTables(DefaultBooksIn(folder), DefaultChart{{{"现金", "真", "xj", "1001", 1}}, {}}, &error));
  EXPECT_FALSE(error.empty());
}

// The chart shipped with the program: every row fits the tables, numbers and
// names are unique, and details hang under three-column accounts.
TEST(DefaultChart, TheShippedChartIsConsistent) {
  testsupport::ScopedProgramFolder folder;
  std::string utf8;
  ASSERT_TRUE(platform::ReadFileBytes(std::string(TAVRIN_SOURCE_DIR) + "/resources/program/cspz.ini", utf8));
  auto chart = ReadDefaultChart(WriteIni(folder, utf8));
  ASSERT_GE(chart.accounts.size(), 60u);

  std::set<std::string> names, numbers;
  std::map<std::string, int> kindOf;
  for (const auto& a : chart.accounts) {
    EXPECT_TRUE(names.insert(a.name).second) << a.name;
    EXPECT_TRUE(numbers.insert(a.number).second) << a.number;
    // Adding an account by hand keeps to the same width, 18 bytes or nine Chinese characters.
    EXPECT_LE(platform::TextLength(a.name), 18u) << a.name;
    EXPECT_TRUE(a.direction == "真" || a.direction == "假") << a.name;
    EXPECT_TRUE(a.kind >= 1 && a.kind <= 3) << a.name;
    EXPECT_EQ(a.number.size(), 4u) << a.name;
    kindOf[a.name] = a.kind;
  }
  for (const char* must : {"库存现金", "银行存款", "应收账款", "应付账款", "其他应收款", "实收资本", "本年利润",
                           "主营业务收入", "管理费用"})
    EXPECT_TRUE(names.count(must)) << must;
  for (const auto& d : chart.details) {
    // operator[] yields 0 for a name not in the map, so a detail whose account is missing from the
    // chart fails here too.
    EXPECT_EQ(kindOf[d.account], 2) << d.account << " " << d.name;
    EXPECT_TRUE(d.direction == "真" || d.direction == "假") << d.name;
  }
  // Asset, liability, equity, cost and profit-and-loss accounts by their first digit.
  std::set<char> classes;
  for (const auto& n : numbers) classes.insert(n[0]);
  // Set equality works both ways: each of the five digits must occur, and a number starting with
  // 6, for instance, would fail.
  EXPECT_EQ(classes, (std::set<char>{'1', '2', '3', '4', '5'}));
}

}  // namespace
