// From vouchers to statements: vouchers saved as the voucher window saves them
// (with detail lines under their account lines), then summarised; the balance
// sheet balances over either source, and the income statement shows what the
// ledgers hold.
#include <gtest/gtest.h>

#include "accounts/account_tables.h"
#include "core/module_table.h"
#include "ledgers/summary_reading.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "support/table_damage.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"

namespace {

using core::Money;
using vouchers::VoucherLine;
using vouchers::VoucherLines;

VoucherLine Account(const std::string& account, std::int64_t debitCents, std::int64_t creditCents,
                    const std::string& side = "真") {
  return statementfixture::AccountLine(account, debitCents, creditCents, side);
}

// An account line over detail lines: painted as one, its amounts the sum of
// the details (the window's totals fill them in).
VoucherLine AccountOverDetails(const std::string& account, const std::string& side) {
  VoucherLine l = Account(account, 0, 0, side);
  l.kind = vouchers::kAccountLine;
  l.amountColour = vouchers::kAccountLineColour;
  return l;
}

VoucherLine Detail(const std::string& account, const std::string& detail, std::int64_t debitCents,
                   std::int64_t creditCents) {
  VoucherLine l = Account("", debitCents, creditCents, "假");
  l.bookedAccount = account;
  l.detailAccount = detail;
  return l;
}

class VouchersToStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unit.InstallShippedLayouts();
    place = statementfixture::VoucherBooks(unit, 2024, 5);
    unit.AddBalances("bb.edb", {statementfixture::Row(2023, 12, "银行存款", "", 300000, 0),
                                statementfixture::Row(2023, 12, "实收资本", "", 0, 300000, "假")});
  }

  void Save(int number, VoucherLines lines) { statementfixture::SaveVoucher(place, 2024, 5, 20, number, lines); }

  platform::grid::GridModel Load(const std::string& name, statements::StatementSource source) {
    platform::grid::GridModel grid;
    std::string error;
    EXPECT_TRUE(statements::LoadStatement(grid, unit.Books(), {name, {2024, 5}, source}, &error)) << error;
    return grid;
  }

  statementfixture::Unit unit;
  core::UnitBooks place;
};

TEST_F(VouchersToStatementsTest, SavedVouchersGiveABalancedSheetAndTheLedgersIncome) {
  // A sale with output tax (the tax by its detail account), its cost, a
  // payment of wages, depreciation, and the bank paying the supplier.
  Save(1, {Account("应收账款", 11300000, 0), Account("主营业务收入", 0, 10000000, "假"),
           AccountOverDetails("应交税费", "假"), Detail("应交税费", "应交增值税", 0, 1300000)});
  Save(2, {Account("主营业务成本", 6000000, 0), Account("库存商品", 0, 6000000)});
  Save(3, {Account("管理费用", 850050, 0), Account("累计折旧", 0, 120000, "假"), Account("银行存款", 0, 730050)});
  Save(4, {AccountOverDetails("应付职工薪酬", "假"), Detail("应付职工薪酬", "工资", 500000, 0),
           Account("银行存款", 0, 500000)});

  const platform::grid::GridModel fromVouchers = Load("资产负债表", statements::StatementSource::Vouchers);
  EXPECT_EQ(fromVouchers.text(28, 3), fromVouchers.text(28, 7));
  // Bank 287,699.50, receivables 113,000, stock -60,000, depreciation -1,200.
  EXPECT_EQ(fromVouchers.text(28, 3), "339,499.50");
  EXPECT_EQ(fromVouchers.text(17, 3), "1,200.00");  // 累计折旧, shown positive
  EXPECT_EQ(fromVouchers.text(18, 3), "-1200");     // 固定资产账面价值: no cost recorded
  EXPECT_EQ(fromVouchers.text(7, 7), "13,000.00");  // 应交税费

  const platform::grid::GridModel income = Load("利润表", statements::StatementSource::Vouchers);
  EXPECT_EQ(income.text(1, 4), "100,000.00");
  EXPECT_EQ(income.text(2, 4), "60,000.00");
  EXPECT_EQ(income.text(5, 4), "8,500.50");
  EXPECT_EQ(income.text(13, 4), "31,499.50");
  EXPECT_EQ(income.text(13, 3), income.text(13, 4));  // the year so far is this month
  EXPECT_EQ(fromVouchers.text(25, 7), "31,499.50");   // unclosed profit in 未分配利润

  // Summarised, the general-ledger source gives the same sheet.
  ASSERT_NO_FATAL_FAILURE(statementfixture::SummariseVouchers(place, 2024, 5, 1, 4));
  EXPECT_EQ(statementfixture::CellTexts(Load("资产负债表", statements::StatementSource::Summaries)),
            statementfixture::CellTexts(fromVouchers));
  EXPECT_EQ(ledgers::SummariesNotice(unit.Books(), 2024, 6), "");
  // A summary table that cannot be read is said, never taken for "no summary".
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(unit.Books().Summaries());
  const std::string notice = ledgers::SummariesNotice(unit.Books(), 2024, 5);
  EXPECT_NE(notice.find("无法核对"), std::string::npos) << notice;
  EXPECT_NE(notice.find("zzk.edb"), std::string::npos) << notice;
}

}  // namespace
