// A voucher table that cannot be read gives the payroll voucher no number:
// the post fails with the table's reason, never under number 1.
#include <gtest/gtest.h>

#include "core/unit_tables.h"
#include "payroll/payroll_voucher.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "support/table_damage.h"
#include "support/test_support.h"

namespace {

TEST(PayrollVoucherOverADamagedTable, FailsWithTheReasonAndWritesNothing) {
  testsupport::ScopedProgramFolder folder;
  const std::string path = folder / "pz.edb";
  ASSERT_TRUE(platform::TableCreate(path, core::VoucherTableDef().fields, "unit-secret"));
  const payroll::PayrollPosting posting{2024, 5, 20, "行政", "", "", core::Money::Yuan(5), "张会计", "库存现金"};
  platform::TableHandle pz = platform::TableOpen(path, "unit-secret");
  int number = 0;
  // Other sets' vouchers fill more than one block: the table opens, its last block is damaged.
  for (int i = 0; i < 200; ++i) {
    payroll::PayrollPosting set = posting;
    set.set = "组" + std::to_string(i);
    ASSERT_TRUE(payroll::PostPayrollVoucher(pz, set, &number));
  }
  EXPECT_EQ(number, 200);
  ASSERT_TRUE(platform::TableClose(pz));

  testsupport::DamageRecordBlocks(path);
  std::string before, after;
  ASSERT_TRUE(platform::ReadFileBytes(path, before));
  pz = platform::TableOpen(path, "unit-secret");
  ASSERT_NE(pz, 0) << platform::TableLastError();
  number = 0;
  payroll::PayrollPosting other = posting;
  other.set = "车间";
  EXPECT_FALSE(payroll::PostPayrollVoucher(pz, other, &number));
  EXPECT_EQ(number, 0);
  EXPECT_NE(platform::TableLastError().find("改动"), std::string::npos) << platform::TableLastError();
  platform::TableCloseAll();
  ASSERT_TRUE(platform::ReadFileBytes(path, after));
  EXPECT_TRUE(before == after) << "nothing written";
}

}  // namespace
