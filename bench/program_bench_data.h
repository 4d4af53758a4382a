#pragma once
// The books the program benchmark works on: the signed-in unit's vouchers,
// balances and chart replaced by a generated year (ledger_bench_data), 管理费用
// made multi-column, the demo generator's departments and
// staff, and a payroll set over all staff with every month of the year saved
// through the payroll module (each month posting its voucher).
#include <cstddef>
#include <string>

#include "core/sign_in_state.h"

namespace programbench {

struct BenchBooks {
  std::size_t voucherLines = 0;  // generated lines, before the payroll vouchers
  std::string busiestAccount;    // a general account with detail accounts, most lines
  std::string busiestDetail;     // its detail account with the most lines
  std::string multiColumnAccount;
  std::string payrollSet;
  std::size_t staff = 0;
  std::size_t accounts = 0;  // general accounts in the chart afterwards
  // How long each part took, in seconds.
  double generating = 0, chart = 0, staffSeeding = 0, payrollYear = 0;
};

// Fills the books of the signed-in unit; `scratchFolder` takes the generator's
// journal. False with the reason in `error`.
bool FillBenchBooks(core::SignInState& signIn, const std::string& programFolder, const std::string& scratchFolder,
                    std::size_t lines, BenchBooks& out, std::string& error);

}  // namespace programbench
