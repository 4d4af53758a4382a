#include "accounts/posting_accounts.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/program_folder.h"

namespace {

using accounts::GeneralAccount;
using Chart = std::vector<GeneralAccount>;

GeneralAccount PostingAccount(const std::string& name, const std::string& number) { return {name, "真", "", number, 1}; }

TEST(PostingChart, TheCashAccountByNameThenByNumber) {
  struct Case {
    const char* name;
    Chart chart;
    const char* cash;
  };
  const Case cases[] = {
      {"default chart", {PostingAccount("银行存款", "1002"), PostingAccount("库存现金", "1001")}, "库存现金"},
      {"older chart", {PostingAccount("现金", "101"), PostingAccount("银行存款", "102")}, "现金"},
      {"both names: the default one", {PostingAccount("现金", "1009"), PostingAccount("库存现金", "1001")}, "库存现金"},
      {"a name before another account's number", {PostingAccount("其他", "1001"), PostingAccount("现金", "101")}, "现金"},
      {"renamed, number kept", {PostingAccount("人民币现金", "1001")}, "人民币现金"},
      {"none: the default name", {PostingAccount("银行存款", "1002")}, "库存现金"},
  };
  for (const Case& c : cases) EXPECT_EQ(accounts::PostingChart(c.chart).CashAccount(), c.cash) << c.name;
}

TEST(PostingChart, FirstMissingSkipsEmptyNames) {
  const accounts::PostingChart chart({PostingAccount("库存现金", "1001"), PostingAccount("管理费用", "5602")});
  EXPECT_EQ(chart.FirstMissing({"管理费用", "", "库存现金"}), "");
  EXPECT_EQ(chart.FirstMissing({"管理费用", "工资", "现金"}), "工资");
  // A chart that the cash account is missing from names it.
  const accounts::PostingChart bare({PostingAccount("管理费用", "5602")});
  EXPECT_EQ(bare.FirstMissing({"管理费用", bare.CashAccount()}), "库存现金");
}

TEST(PostingChart, ReadFromTheUnitsBooks) {
  chartfixture::Unit unit;
  unit.Append("zzkm.edb",
              {chartfixture::Account("库存现金", "真", "kcxj", "1001", 1), chartfixture::Account("", "真", "", "", 1)});
  accounts::PostingChart chart;
  std::string error;
  ASSERT_TRUE(accounts::ReadPostingChart(unit.tables, chart, &error)) << error;
  EXPECT_EQ(chart.CashAccount(), "库存现金");
  EXPECT_EQ(chart.FirstMissing({""}), "");

  ASSERT_TRUE(platform::DeleteFileAt(unit.Path("zzkm.edb")));
  EXPECT_FALSE(accounts::ReadPostingChart(unit.tables, chart, &error));
  EXPECT_EQ(error.rfind("无法打开：", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("：“" + platform::PathWithinProgramFolder(unit.Path("zzkm.edb")) + "”")) << error;
}

}  // namespace
