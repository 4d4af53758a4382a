#pragma once
// The books the program benchmark works on: the signed-in unit's vouchers,
// balances and chart replaced by a generated year (ledger_bench_data), 管理费用
// made multi-column, the demo generator's departments and
// staff, and a payroll set over all staff with every month of the year saved
// through the payroll module (each month posting its voucher).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The data files of a program folder (the module folders and the system
// folder; not the settings file, which records the backups themselves, nor the
// voucher window's copies, which archives leave out), each with its size and a
// hash of its bytes.
using BooksOnDisk = std::map<std::string, std::pair<std::uintmax_t, std::size_t>>;
BooksOnDisk ReadBooksOnDisk(const std::filesystem::path& programFolder);
// The names of the files that differ between two readings (missing on one side included).
std::vector<std::string> DifferingFiles(const BooksOnDisk& a, const BooksOnDisk& b);

}  // namespace programbench
