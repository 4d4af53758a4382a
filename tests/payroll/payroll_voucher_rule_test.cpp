// The pay set's voucher posts only lines the voucher window would accept, and
// says why not in the voucher window's words: in a unit whose 销售费用 has a
// detail account and whose 管理费用 is multi-column (without a 工资 column, so
// the set's default account and detail do not fit), with and without a detail
// account under cash. The voucher window's own save judges the same lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/detail_accounts.h"
#include "accounts/multi_column_accounts.h"
#include "core/unit_tables.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_voucher.h"
#include "payroll_core_fixture.h"
#include "platform/fs/folders.h"
#include "support/voucher_window_save.h"

namespace {

using payrollcore::FillRow;
using payrollcore::kOperator;

struct PayAccountCase {
  const char* name;
  const char* account;  // the set's 总账科目 and 明细科目
  const char* detail;
  bool cashHasDetails;
  std::string refusal;  // empty: saved
};

const PayAccountCase kPayAccountCases[] = {
    {"plain account", "其他应收款", "", false, ""},
    {"plain account, a detail typed", "其他应收款", "人工", false, ""},
    {"account with details, its detail", "销售费用", "工资", false, ""},
    {"account with details, none", "销售费用", "", false, "工资凭证第1行的“销售费用”有明细科目，请选择明细科目"},
    {"account with details, not its detail", "销售费用", "奖金", false,
     "工资凭证第1行的“奖金”不是“销售费用”的明细科目，请重新选择明细科目"},
    {"multi-column account, its column", "管理费用", "办公费", false, ""},
    {"multi-column account, no column", "管理费用", "", false, "工资凭证第1行的“管理费用”是多栏科目，请选择明细科目"},
    {"multi-column account, not its column", "管理费用", "房租", false,
     "工资凭证第1行的“房租”不是“管理费用”的栏目，请重新选择明细科目"},
    {"the defaults (管理费用, 工资) where 工资 is no column", "", "", false,
     "工资凭证第1行的“工资”不是“管理费用”的栏目，请重新选择明细科目"},
    {"cash with details: the credit line has none", "其他应收款", "", true,
     "工资凭证第2行的“库存现金”有明细科目，请选择明细科目"},
};

void AddPayUnitDetails(const core::UnitBooks& books, bool cashHasDetails) {
  EXPECT_TRUE(books.CreateIfMissing(books.MultiColumnAccounts(), core::MultiColumnAccountTableDef()));
  int kind = 0;
  EXPECT_TRUE(accounts::AddDetailAccount(books, "销售费用", "工资", "真", &kind).ok);
  if (cashHasDetails) {
    EXPECT_TRUE(accounts::AddDetailAccount(books, "库存现金", "人民币", "真", &kind).ok);
  }
  std::string why;
  EXPECT_TRUE(accounts::SaveMultiColumnStructure(books, "管理费用", {"办公费", "差旅费"}, "真", &why).ok) << why;
  EXPECT_TRUE(platform::CreateFolder(books.AllocationWorkFolder()));
}

TEST(PayrollVoucherRule, PostsOnlyWhatTheVoucherWindowAccepts) {
  for (const PayAccountCase& c : kPayAccountCases) {
    testsupport::ScopedProgramFolder folder;
    payroll::PayrollSet set = payrollcore::Set("行政", "甲", "基本", "");
    set.account = c.account;
    set.detailAccount = c.detail;
    const payroll::PayrollPlace place = payrollcore::MakePlace(folder, {set});
    AddPayUnitDetails(place.books, c.cashHasDetails);

    platform::grid::GridControl grid;
    const payroll::PaySheetLayout layout = payroll::LayoutOfSet(set);
    payroll::LayPaySheet(grid, layout, nullptr);
    FillRow(grid, 2, {"800"}, 1);
    const payroll::PayrollSaveResult saved = payroll::SavePayrollMonth(
        place, payroll::PayrollSaveRequest{"2024", 5, 1, &grid, layout.EarningCount(), kOperator, 20});
    EXPECT_EQ(saved.saved, c.refusal.empty()) << c.name;
    ASSERT_FALSE(saved.messages.empty()) << c.name;
    if (!c.refusal.empty()) {
      EXPECT_EQ(saved.messages, std::vector<std::string>{c.refusal}) << c.name;
      EXPECT_TRUE(saved.error) << c.name;
      EXPECT_TRUE(payrollcore::StoredLines(place).empty()) << c.name;
      EXPECT_EQ(payrollcore::Rows(place.MonthsPath()), std::vector<std::string>{"<missing>"}) << c.name;
    }

    // The same two lines typed into the voucher window of a unit set up alike.
    testsupport::ScopedProgramFolder other;
    const payroll::PayrollPlace voucherUnit = payrollcore::MakePlace(other);
    AddPayUnitDetails(voucherUnit.books, c.cashHasDetails);
    const payroll::PayrollPosting posting{2024,      5,         20, "行政", c.account, c.detail, core::Money::Yuan(800),
                                          kOperator, "库存现金"};
    const vouchers::VoucherHeaderBoxes header{"2024", "5", "20", "1", "0", "", "", "", kOperator};
    const vouchers::VoucherCommandResult typed =
        testsupport::VoucherWindowSave(voucherUnit.books, payroll::PayrollVoucherLines(posting, 1), header, kOperator);
    EXPECT_EQ(typed.done, saved.saved) << c.name;
    // The same words where the window judges the line's 明细科目 (a multi-column
    // account picked without a column is a line to apportion there instead).
    const bool detailRule = !typed.messages.empty() && typed.messages.front().rfind("第", 0) == 0;
    if (!typed.done && detailRule) {
      EXPECT_EQ(payroll::kPayrollVoucherName + typed.messages.front(), saved.messages.front()) << c.name;
    }
  }
}

}  // namespace
