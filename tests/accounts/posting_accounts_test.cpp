/*
 * Builds small charts of accounts in memory and checks what PostingChart answers about them: which
 * account is cash, which name of a list the chart lacks, and whether a voucher line's detail suits
 * its account. The last test takes its chart from table files through ReadPostingChart instead, so
 * it also covers how accounts, details and columns are read from three separate tables.
 */
#include "accounts/posting_accounts.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/program_folder.h"

namespace {

using accounts::GeneralAccount;
using Chart = std::vector<GeneralAccount>;

// Only name and number vary; the other fields stay fixed, so a difference between cases comes from
// these two or from the order of the accounts.
GeneralAccount PostingAccount(const std::string& name, const std::string& number) {
  return {name, "真", "", number, 1};
}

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
      {"a name before another account's number",
       {PostingAccount("其他", "1001"), PostingAccount("现金", "101")},
       "现金"},
      {"renamed, number kept", {PostingAccount("人民币现金", "1001")}, "人民币现金"},
      {"none: the default name", {PostingAccount("银行存款", "1002")}, "库存现金"},
  };
  // The name 库存现金 is preferred, then 现金, then the number 1001, and last the default name even
  // though no account bears it. In the fourth case 其他 holds 1001 and stands first, yet 现金 wins,
  // because names are tried over the whole chart before numbers.
  for (const Case& c : cases) EXPECT_EQ(accounts::PostingChart(c.chart).CashAccount(), c.cash) << c.name;
}

TEST(PostingChart, FirstMissingSkipsEmptyNames) {
  const accounts::PostingChart chart({PostingAccount("库存现金", "1001"), PostingAccount("管理费用", "5602")});
  EXPECT_EQ(chart.FirstMissing({"管理费用", "", "库存现金"}), "");
  // The order of the list decides: 工资 and 现金 are both absent, and the earlier one is returned.
  EXPECT_EQ(chart.FirstMissing({"管理费用", "工资", "现金"}), "工资");
  // A chart that the cash account is missing from names it.
  const accounts::PostingChart bare({PostingAccount("管理费用", "5602")});
  EXPECT_EQ(bare.FirstMissing({"管理费用", bare.CashAccount()}), "库存现金");
}

// The voucher window's rule of a line's 明细科目, by the kind of its account.
TEST(PostingChart, ALinesDetailFitsItsAccount) {
  using accounts::DetailFit;
  // 应收账款 and 销售费用 keep kind 1 although they have a detail or column row, which shows that the rows
  // alone are enough to make a choice required.
  const accounts::PostingChart chart({{"库存现金", "真", "", "1001", 1},
                                      {"银行存款", "真", "", "1002", 2},
                                      {"应收账款", "真", "", "1122", 1},
                                      {"管理费用", "真", "", "5602", 3},
                                      {"销售费用", "真", "", "5601", 1}},
                                     {{"银行存款", "工行"}, {"应收账款", "甲公司"}},
                                     {{"管理费用", "办公费"}, {"销售费用", "广告费"}});
  struct Case {
    const char* account;
    const char* detail;
    bool apportioned;
    DetailFit fit;
  };
  const Case cases[] = {
      {"库存现金", "", false, DetailFit::Fits},
      {"库存现金", "零钱", false, DetailFit::Fits},  // a plain account is not judged
      {"银行存款", "工行", false, DetailFit::Fits},
      {"银行存款", "", false, DetailFit::DetailWanted},
      {"银行存款", "农行", false, DetailFit::NotItsDetail},
      {"银行存款", "办公费", false, DetailFit::NotItsDetail},
      {"应收账款", "", false, DetailFit::DetailWanted},  // details without the kind set
      {"管理费用", "办公费", false, DetailFit::Fits},
      {"管理费用", "", false, DetailFit::ColumnWanted},
      {"管理费用", "", true, DetailFit::Fits},  // apportioned over its columns
      {"管理费用", "工行", false, DetailFit::NotItsColumn},
      {"销售费用", "", false, DetailFit::ColumnWanted},  // columns without the kind set
      {"应交税费", "", false, DetailFit::Fits},          // not in the chart: FirstMissing's
  };
  // A detail is matched within its own account: 办公费 exists as a column of 管理费用, so 银行存款 still
  // refuses it.
  for (const Case& c : cases)
    EXPECT_EQ(chart.FitOfDetail(c.account, c.detail, c.apportioned), c.fit) << c.account << "/" << c.detail;
  EXPECT_EQ(accounts::DetailFitMessage(DetailFit::DetailWanted, "银行存款", "", "银行账号"),
            "“银行存款”有明细科目，请选择银行账号");
  EXPECT_EQ(accounts::DetailFitMessage(DetailFit::Fits, "银行存款", "工行", "银行账号"), "");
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
  // The details and columns come with it: a plain cash account with a detail row wants one.
  unit.Append("slkm.edb", {chartfixture::Detail("库存现金", "备用金")});
  unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("库存现金"),
                            platform::Value("零用"), platform::Value("真")}});
  // Reading again into the same chart must replace what the first read left, or the rows just
  // added would not show.
  ASSERT_TRUE(accounts::ReadPostingChart(unit.tables, chart, &error)) << error;
  EXPECT_EQ(chart.FitOfDetail("库存现金", "零用"), accounts::DetailFit::Fits);
  // With both kinds of row present the columns decide, so 备用金 is refused although slkm.edb lists
  // it for this account.
  EXPECT_EQ(chart.FitOfDetail("库存现金", "备用金"), accounts::DetailFit::NotItsColumn);

  ASSERT_TRUE(platform::DeleteFileAt(unit.Path("zzkm.edb")));
  EXPECT_FALSE(accounts::ReadPostingChart(unit.tables, chart, &error));
  // Only the two ends of the message are pinned; the reason between them may vary.
  EXPECT_EQ(error.rfind("无法打开：", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("：“" + platform::PathWithinProgramFolder(unit.Path("zzkm.edb")) + "”")) << error;
}

}  // namespace
