// Payroll over tables that cannot be read whole: saving a month (its sheet and
// its pay voucher) is refused naming the damaged table and leaves every stored
// byte as it was; a lookup says why it has no answer. Over the same tables
// whole, each does its work.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/scoped_table.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_tables.h"
#include "payroll_core_fixture.h"
#include "platform/table/table.h"
#include "support/damaged_books.h"

namespace {

// More records than one block holds, so that a damaged last block still opens.
constexpr int kStoredRecords = 300;

// A unit whose May 2024 holds 300 vouchers and 300 stored sheets of other sets,
// with the set 行政 and its May sheet laid out and typed, ready to save.
struct PayrollOfManyRecords {
  PayrollOfManyRecords() {
    vouchers::VoucherLines lines;
    for (int i = 1; i <= kStoredRecords; ++i) lines.push_back(payrollcore::Line(2024, 5, i, "组" + std::to_string(i)));
    const payroll::PayrollSet office = payrollcore::Set("行政", "甲", "基本", "");
    place = payrollcore::MakePlace(folder, {office}, lines);
    std::string error;
    EXPECT_TRUE(payroll::EnsurePayrollTable(place, place.MonthsPath(), payroll::PayrollMonthTableDef(), &error))
        << error;
    {
      const core::ScopedTable months = place.books.Open(place.MonthsPath());
      for (int i = 1; i <= kStoredRecords; ++i)
        EXPECT_TRUE(payroll::WritePayrollMonth(*months, {"组" + std::to_string(i), "2024", "5", "", "", "0", "", ""}));
    }
    const payroll::PaySheetLayout layout = payroll::LayoutOfSet(office);
    payroll::LayPaySheet(grid, layout, nullptr);
    earningCount = layout.EarningCount();
    payroll::ProtectPaySheet(grid);
    payrollcore::FillRow(grid, 2, {"3000"}, earningCount);
  }

  testsupport::ScopedProgramFolder folder;
  payroll::PayrollPlace place;
  platform::grid::GridControl grid;
  int earningCount = 0;
};

using testsupport::CommandOutcome;
using PayrollCommand = std::function<CommandOutcome(const PayrollOfManyRecords&)>;

CommandOutcome SaveMay(const PayrollOfManyRecords& unit) {
  const payroll::PayrollSaveResult r =
      payroll::SavePayrollMonth(unit.place, {"2024", 5, 1, &unit.grid, unit.earningCount, payrollcore::kOperator, 20});
  CommandOutcome a{r.saved, {}};
  if (r.saved)
    a.shown = "凭证" + std::to_string(r.voucherNumber);
  else
    for (const std::string& m : r.messages) a.shown += m + "\n";
  return a;
}

CommandOutcome FindMay(const PayrollOfManyRecords& unit) {
  std::optional<payroll::PayrollMonth> month;
  std::string error;
  const bool read = payroll::FindPayrollMonth(unit.place, {"2024", "5", "行政"}, month, &error);
  return {read, read ? (month ? "已存" : "未存") : error};
}

TEST(PayrollOverDamagedTables, RefusedNamingTheTableWithEveryByteKept) {
  const struct {
    const char* what;
    PayrollCommand command;
    const char* damaged;  // within the program folder
    const char* whole;    // the figure over the tables whole
  } cases[] = {
      {"the pay voucher's number", SaveMay, "hsk/1001/pz.edb", "凭证301"},
      {"the month's stored sheet", SaveMay, "gzk/gzjl.edb", "凭证301"},
      {"a stored sheet looked up", FindMay, "gzk/gzjl.edb", "未存"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      PayrollOfManyRecords whole;
      const CommandOutcome a = c.command(whole);
      EXPECT_TRUE(a.done) << a.shown;
      EXPECT_EQ(a.shown, c.whole);
    }
    PayrollOfManyRecords unit;
    testsupport::ExpectRefusedKeepingEveryByte(unit.folder.path(), unit.folder / c.damaged,
                                               [&] { return c.command(unit); });
  }
}

}  // namespace
