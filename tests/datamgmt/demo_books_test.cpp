// The demo books as the template carries them: written for the fixed demo
// period under the template's password, resealed and moved into today as a
// first run or a demo load does, they give this month's vouchers, summaries,
// statements and pay sheet.
#include "datamgmt/demo_books.h"

#include <gtest/gtest.h>

#include <set>

#include "demo_books_fixture.h"
#include "documents/document_tables.h"
#include "ledgers/summary_reading.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_tables.h"
#include "platform/fs/file_io.h"
#include "statements/statement_loading.h"
#include "support/test_support.h"
#include "vouchers/summary_tables.h"

namespace {

class DemoBooks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(demobooks::LayDemoBooks(folder_.path(), kToday)); }

  platform::grid::GridModel Statement(const std::string& name, statements::StatementSource source) {
    platform::grid::GridModel grid;
    std::string error;
    EXPECT_TRUE(statements::LoadStatement(grid, books_, {name, ThisMonth(), source}, &error)) << error;
    return grid;
  }

  // The statements take their period as the numbers their boxes hold.
  statements::StatementPeriod ThisMonth() const {
    return {static_cast<double>(kToday.year), static_cast<double>(kToday.month)};
  }

  const platform::DateTime kToday = platform::MakeDateTime(2027, 1, 9);
  testsupport::ScopedProgramFolder folder_;
  core::UnitBooks books_ = demobooks::BooksOf(folder_.path());
};

TEST_F(DemoBooks, ThisMonthHasVouchersSummariesAndStatementsThatCompute) {
  const auto lines = vouchers::ReadMonthLines(books_, kToday.year, kToday.month);
  ASSERT_TRUE(lines) << lines.Refusal();
  std::set<int> numbers;
  for (const auto& line : *lines) {
    numbers.insert(line.number);
    EXPECT_EQ(line.day, kToday.day);
  }
  // Six vouchers, the payroll's and the three documents'.
  EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(ledgers::SummariesNotice(books_, kToday.year, kToday.month), "");

  const platform::grid::GridModel income = Statement("利润表", statements::StatementSource::Vouchers);
  EXPECT_EQ(income.text(1, 4), "100,000.00");  // 主营业务收入
  EXPECT_EQ(income.text(2, 4), "60,000.00");   // 主营业务成本
  // 管理费用: utilities 3,250.50, depreciation 5,000, the pay sheet's 24,877.50,
  // the expense claim's 860.
  EXPECT_EQ(income.text(5, 4), "33,988.00");
  EXPECT_EQ(income.text(13, 4), "6,012.00");  // 100,000 - 60,000 - 33,988

  // Opening equity and liabilities 1,630,000, output tax 13,000, the month's profit.
  const platform::grid::GridModel sheet = Statement("资产负债表", statements::StatementSource::Vouchers);
  EXPECT_EQ(sheet.text(28, 7), "1,649,012.00");
  // Cash: 12,000 + 20,000 drawn + 5,000 received - 2,000 lent - 860 paid - the
  // net pay 24,877.50 = 9,262.50; with the bank 744,749.50 (688,000 + 80,000
  // - 3,250.50 - 20,000) the money is 754,012.
  EXPECT_EQ(sheet.text(2, 3), "754,012.00");
  EXPECT_EQ(sheet.text(9, 3), "2,000.00");  // the staff loan
  EXPECT_EQ(sheet.text(28, 3), sheet.text(28, 7));
  // The general ledger's source gives the same statements.
  EXPECT_EQ(Statement("资产负债表", statements::StatementSource::Summaries).text(28, 7), sheet.text(28, 7));
  EXPECT_EQ(Statement("利润表", statements::StatementSource::Summaries).text(13, 4), income.text(13, 4));
}

TEST_F(DemoBooks, TheDocumentsAreInThisYearsTableDatedToday) {
  const documents::DocumentPlace place{books_, folder_.path() + "/khk"};
  const std::string table = *documents::DocumentTablePath(place, std::to_string(kToday.year));
  EXPECT_EQ(documents::CountDocumentsOn(place, table, kToday), 3);
  EXPECT_FALSE(platform::FileExists(*documents::DocumentTablePath(place, std::to_string(datamgmt::kDemoBooksYear))));
}

TEST_F(DemoBooks, ThePaySheetIsThisMonths) {
  const payroll::PayrollPlace place{books_, folder_.path() + "/gzk"};
  std::optional<payroll::PayrollMonth> month;
  ASSERT_TRUE(payroll::FindPayrollMonth(
      place, {std::to_string(kToday.year), std::to_string(kToday.month), datamgmt::kDemoPayrollSet}, month));
  ASSERT_TRUE(month.has_value());
  const payroll::PaySheetLayout layout = payroll::LayoutOfMonth(*month);
  EXPECT_EQ(layout.names.size(), 5u);
  EXPECT_EQ(layout.earnings, (std::vector<std::string>{"基本工资", "岗位津贴", "奖金"}));
  EXPECT_NE(month->data.find("24877.5"), std::string::npos) << month->data;  // the 累计 of 合计
}

}  // namespace
