#pragma once
// A small accounting unit for the voucher tests: "pz.edb" with the window's
// month table, a chart with one account of each kind, and helpers to build lines.
#include <string>
#include <vector>

#include "core/module_table.h"
#include "support/test_support.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_tables.h"

namespace voucherfixture {

inline constexpr const char* kTablePassword = "unit-secret";
inline constexpr const char* kOperator = "张会计";

core::ModuleTablePassword TablePassword();

// A unit folder with an empty "pz.edb" (or the given lines), the chart
// "zzkm.edb" (库存现金 1, 应收账款 2, 管理费用 3, 银行存款 1), the details of
// 应收账款 in "slkm.edb" (甲公司, 乙公司), and the month table of March
// 2026 built.
core::UnitBooks MakeUnit(const testsupport::ScopedProgramFolder& folder, const vouchers::VoucherLines& stored = {});

// An ordinary line ("假") of an account with a debit or a credit in cents.
vouchers::VoucherLine Line(const std::string& account, std::int64_t debitCents, std::int64_t creditCents);

// A line of a stored voucher of May 2024: voucher `number` of `day`.
vouchers::VoucherLine MayLine(int number, int day, const std::string& account, std::int64_t debitCents,
                              std::int64_t creditCents);

// The records of a table as text rows (for "left as it was" comparisons).
std::vector<std::string> Rows(const std::string& path);

}  // namespace voucherfixture
