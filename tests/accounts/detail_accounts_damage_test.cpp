// A damaged voucher, detail or balance table never reads as "no voucher uses
// the account" or "no balance is left": the change is refused, saying why, and
// the chart is kept.
#include <gtest/gtest.h>

#include "accounts/detail_accounts.h"
#include "accounts/general_accounts.h"
#include "chart_fixture.h"
#include "support/table_damage.h"

namespace {

using chartfixture::Detail;
using chartfixture::Line;
using chartfixture::Unit;
using Rows = std::vector<std::vector<std::string>>;

// Each case gets a fresh unit, damages one table file and runs one change. The message must open
// with the action's own refusal and also name the damaged file.
TEST(DetailAccountsOverDamagedTables, RefusedWithTheTablesReasonAndTheChartKept) {
  struct Case {
    const char* what;
    const char* damaged;
    std::function<accounts::ChartOutcome(const core::UnitBooks&)> run;
    const char* refusal;
  };
  // The targets are picked so that only the damage can stop the change. 应付票据 occurs in no record
  // of the unit, for example, so its deletion is refused solely because bb.edb cannot be read.
  const Case cases[] = {
      {"delete with the voucher lines damaged", "pz.edb",
       [](auto& t) { return accounts::DeleteDetailAccount(t, "其他货币资金", "银行汇票", nullptr); }, "删除失败："},
      {"add with the details damaged", "slkm.edb",
       [](auto& t) { return accounts::AddDetailAccount(t, "其他货币资金", "银行本票", "真", nullptr); }, "添加失败："},
      {"delete with the detail balances damaged", "mxbb.edb",
       [](auto& t) { return accounts::DeleteDetailAccount(t, "其他货币资金", "外埠存款", nullptr); }, "删除失败："},
      {"delete of an account with the balances damaged", "bb.edb",
       [](auto& t) { return accounts::DeleteGeneralAccount(t, "应付票据"); }, "删除失败："},
      {"rename with the details damaged", "slkm.edb",
       [](auto& t) { return accounts::ModifyDetailAccount(t, "其他货币资金", "银行汇票", "银行本票", "真"); },
       "修改失败："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit unit;
    unit.Append("zzkm.edb", {chartfixture::Account("其他货币资金", "真", "qt", "1012", 2)});
    unit.Append("slkm.edb", {Detail("其他货币资金", "外埠存款"), Detail("其他货币资金", "银行汇票")});
    // Uses 银行汇票 but not 外埠存款, so deleting 外埠存款 passes the voucher check and gets as far as the
    // damaged balances.
    unit.Append("pz.edb", {Line(1, "其他货币资金", "其他货币资金", "银行汇票", 10, 0)});
    for (const platform::TableDef* balances : {&core::AccountBalanceTableDef(), &core::DetailBalanceTableDef()}) {
      unit.tables.Create(unit.Path(balances->file), balances->fields);
      unit.Append(balances->file, {{platform::Value(2023), platform::Value(12), platform::Value("其他货币资金")}});
    }
    // Closes the tables the setup used before their bytes are changed on disk.
    platform::TableCloseAll();
    testsupport::DamageRecordBlocks(unit.Path(c.damaged));
    const accounts::ChartOutcome outcome = c.run(unit.tables);
    EXPECT_FALSE(outcome.ok);
    // rfind with position 0 can only match at the start, so a result of 0 means the message begins
    // with the refusal.
    EXPECT_EQ(outcome.message.rfind(c.refusal, 0), 0u) << outcome.message;
    EXPECT_NE(outcome.message.find(c.damaged), std::string::npos) << "names the damaged table: " << outcome.message;
    platform::TableCloseAll();
    // A damaged slkm.edb cannot be read back for comparison, so the details are compared in the
    // other three cases.
    if (std::string(c.damaged) != "slkm.edb") {
      EXPECT_EQ(unit.Read("slkm.edb", {"明细科目"}), (Rows{{"外埠存款"}, {"银行汇票"}}));
    }
  }
}

}  // namespace
