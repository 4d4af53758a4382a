#pragma once
// For tests of modules that post vouchers: the general accounts of the default
// chart that financial documents and payroll post to, written into a unit's
// books ("zzkm.edb" and an empty "slkm.edb").
#include <gtest/gtest.h>

#include <vector>

#include "accounts/default_chart.h"
#include "core/unit_tables.h"

namespace testsupport {

inline std::vector<accounts::DefaultAccount> PostingAccounts() {
  return {{"库存现金", "真", "kcxj", "1001", 1}, {"银行存款", "真", "yhck", "1002", 1},
          {"应收账款", "真", "yszk", "1122", 1}, {"其他应收款", "真", "qtysk", "1221", 1},
          {"应付账款", "假", "yfzk", "2202", 1}, {"营业外收入", "假", "yywsr", "5301", 1},
          {"销售费用", "真", "xsfy", "5601", 1}, {"管理费用", "真", "glfy", "5602", 1}};
}

inline void WritePostingChart(const core::UnitBooks& books,
                              const std::vector<accounts::DefaultAccount>& accounts = PostingAccounts()) {
  std::string error;
  EXPECT_TRUE(books.Create(books.Accounts(), core::AccountTableDef().fields));
  EXPECT_TRUE(accounts::WriteChartTables(books, {accounts, {}}, &error)) << error;
}

}  // namespace testsupport
