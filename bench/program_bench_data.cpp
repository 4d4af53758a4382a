/*
 * Builds the benchmark's books by replacing the unit's voucher data with a generated year,
 * extending the chart, seeding staff and saving twelve payroll months, and takes fingerprints of
 * book files so that two states can be compared. FillBenchBooks runs the parts in a fixed order,
 * because the payroll step reads the staff and posts to accounts that earlier steps put in place.
 * Each part hands its failure back as false with a text in `error`, and the first failure ends the
 * run. ReadBooksOnDisk and DifferingFiles work apart from this, on files alone.
 */
#include "program_bench_data.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "accounts/account_tables.h"
#include "accounts/multi_column_accounts.h"
#include "app/sign_in.h"
#include "core/password_store.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/demo_generator.h"
#include "ledger_bench_data.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/staff_filter.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"

namespace programbench {

namespace {

using platform::NoValue;
using platform::Value;

// Returns false in each case, so a caller can set the text and leave in one `return`. The detail
// comes from the table layer's last error, so call it before another table call can change that.
bool Failed(std::string& error, const std::string& what) {
  error = what + ": " + platform::TableLastError();
  return false;
}

// The generated accounts appended to the unit's chart: general accounts with
// their shortcut and number, the detail accounts of those that have them.
bool AddGeneratedAccounts(const core::UnitBooks& books, const std::string& password, std::string& error) {
  const platform::TableHandle chart = platform::TableOpen(books.Accounts(), password);
  const platform::TableHandle details = platform::TableOpen(books.DetailAccounts(), password);
  // A handle of 0 means the table did not open.
  if (chart == 0 || details == 0) return Failed(error, "open the chart");
  bool ok = true;
  for (int a = 0; ok && a < ledgerbench::kGeneralAccounts; ++a) {
    const std::string name = ledgerbench::GeneralName(a);
    // The generator's debit-side accounts are the first 70.
    const std::string direction = a < 70 ? "真" : "假";
    // Kind 2 marks a general account with detail accounts, kind 1 one without; the same value
    // decides below whether the inner loop runs.
    const int kind = ledgerbench::HasDetails(a) ? 2 : 1;
    // "G006": shortcut "g006", number "9006".
    std::string shortcut = name, number = name;
    shortcut[0] = 'g';
    number[0] = '9';
    ok = platform::TableAppendRecord(
        chart, {Value(name), Value(direction), Value(shortcut), NoValue(), Value(number), Value(kind)});
    // Forty detail accounts for each general account of kind 2, each taking the direction of its
    // parent. The fields are positional, so the NoValue entries keep the later ones in their
    // columns.
    for (int d = 0; ok && kind == 2 && d < 40; ++d)
      ok = platform::TableAppendRecord(details, {NoValue(), NoValue(), Value(name),
                                                 Value(ledgerbench::DetailName(a, d)), NoValue(), Value(direction)});
  }
  // `ok` stands last so that a failed append does not skip the closing; a failed close also turns
  // the result false.
  ok = platform::TableClose(chart) && platform::TableClose(details) && ok;
  return ok || Failed(error, "write the chart");
}

// The departments and staff (and the counterparties) as the first run seeds them.
bool SeedStaff(const std::string& programFolder, const std::string& password, std::string& error) {
  datamgmt::DemoDataInputs inputs;
  inputs.tablePassword = password;
  inputs.programFolder = programFolder;
  inputs.supplierFolder = programFolder + "/gyk";
  inputs.ledgerRootFolder = programFolder + "/hsk";
  inputs.customerFolder = programFolder + "/khk";
  if (datamgmt::RunDemoSeeds(inputs, datamgmt::PlatformDemoSources(), &error)) return true;
  error = "demo staff: " + error;
  return false;
}

// The separator goes before an item only once there is text, so an empty list gives an empty
// string and one item stands alone.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : payroll::kItemSeparator) + item;
  return text;
}

// A set over every employee, its twelve months typed into a pay sheet and
// saved as the payroll window saves them (record and voucher together).
bool SavePayrollYear(const core::SignInState& signIn, BenchBooks& out, std::string& error) {
  const payroll::PayrollPlace place{signIn.books, signIn.payrollFolder};
  std::vector<payroll::StaffMember> staff;
  if (!payroll::ReadStaff({signIn.books, signIn.payrollFolder, signIn.personnelFolder, signIn.commissionFolder}, staff,
                          &error))
    return false;
  payroll::PayrollSet set;
  // The caller gets the very name the set is saved under, which is also the name searched for
  // below.
  set.name = out.payrollSet = "全体职工";
  std::vector<std::string> names, numbers;
  // Both lists are filled in one pass, so the name and the number at the same position belong to
  // the same employee.
  for (const payroll::StaffMember& member : staff) {
    names.push_back(member.name);
    numbers.push_back(member.number);
  }
  set.staff = Joined(names);
  set.fileNumbers = Joined(numbers);
  set.earnings = Joined({"基本工资", "岗位津贴", "绩效奖金"});
  set.deductions = Joined({"个人所得税", "社会保险"});
  set.account = payroll::kDefaultAccount;
  set.detailAccount = payroll::kDefaultDetailAccount;
  if (!payroll::SavePayrollSet(place, set, &error)) return false;
  out.staff = staff.size();
  // Months are saved under the set's row: the demo's own set comes first.
  std::vector<payroll::PayrollSet> sets;
  if (!payroll::LoadPayrollSets(place, sets, &error)) return false;
  const auto ours =
      std::find_if(sets.begin(), sets.end(), [&](const payroll::PayrollSet& s) { return s.name == set.name; });
  if (ours == sets.end()) {
    error = "payroll set " + set.name + " not found after its save";
    return false;
  }
  // Rows count from 1: with the demo's set at index 0 and ours at index 1, the row is 2.
  const int setRow = static_cast<int>(ours - sets.begin()) + 1;

  const payroll::PaySheetLayout layout = payroll::LayoutOfSet(set);
  const int earnings = layout.EarningCount();
  // Earnings take columns 1 to `earnings` and the deductions follow directly; the amounts below
  // rely on that order.
  const int columns = earnings + static_cast<int>(layout.deductions.size());
  platform::grid::GridControl grid;
  for (int month = 1; month <= 12; ++month) {
    payroll::LayPaySheet(grid, layout, nullptr);
    payroll::ProtectPaySheet(grid);
    // Counted after the sheet is laid. The filling loop leaves out the header rows, the last row
    // and column 0.
    const int rows = platform::GridRowCount(grid);
    // Typed as a whole: the row totals and the 累计 follow once, after.
    for (int row = payroll::kHeaderRows; row < rows - 1; ++row)
      for (int c = 1; c <= columns; ++c) {
        // Amounts differ by row and column, so mixed-up cells show. As an earning, row 5, column
        // 2, month 3 gives 2000 + 185 + 3 = 2188; as a deduction, row 5, column 4 gives 44 + 5 =
        // 49 in every month.
        const int amount = c <= earnings ? 1000 * c + 37 * row + month : 11 * c + row % 50;
        platform::GridSetCell(grid, row, c, std::to_string(amount));
      }
    // Must come before the save, which reads this grid; the cells were set directly and the totals
    // are still to be worked out.
    payroll::RecomputePaySheet(grid, earnings);
    const payroll::PayrollSaveResult saved = payroll::SavePayrollMonth(
        place, {std::to_string(ledgerbench::kYear), month, setRow, &grid, earnings, signIn.operatorName, 28});
    // The last message gives the reason. The list may be empty, and back() on an empty vector is
    // undefined.
    if (!saved.saved) {
      error = "payroll month " + std::to_string(month) + ": " + (saved.messages.empty() ? "" : saved.messages.back());
      return false;
    }
  }
  return true;
}

}  // namespace

// A failure leaves the books partly replaced and `out` filled only up to the failed part, so
// neither should be used after false. The times in `out` cover one part each, as the clock is
// started again before every part.
bool FillBenchBooks(core::SignInState& signIn, const std::string& programFolder, const std::string& scratchFolder,
                    std::size_t lines, BenchBooks& out, std::string& error) {
  // The files below are removed from under the table layer, so its open tables are closed first.
  platform::TableCloseAll();
  const core::UnitBooks& books = signIn.books;
  const std::string password = core::RevealPassword(signIn.passwords, core::kTablePasswordIndex);
  // The demo vouchers, balances and summaries give way to the generated year;
  // the voucher window's month copy is made again from it.
  for (const std::string& path : {books.VoucherLines(), books.AccountBalances(), books.DetailBalances(),
                                  books.Summaries(), books.VoucherMonthTable()}) {
    // With an error code, remove does not throw, and a table that does not exist yet is no
    // failure.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  Clock::time_point start = Clock::now();
  ledgerbench::GeneratedUnit generated;
  if (!ledgerbench::GenerateUnit(books.Folder(), password, scratchFolder + "/journal.ledger", lines, generated))
    return Failed(error, "generate the year");
  out.voucherLines = generated.voucherLines;
  out.busiestAccount = generated.busiestAccount;
  out.busiestDetail = generated.busiestDetail;
  out.generating = since(start);

  start = Clock::now();
  if (!AddGeneratedAccounts(books, password, error)) return false;
  // 管理费用 gets columns, one of them the detail account the payroll months post to.
  out.multiColumnAccount = payroll::kDefaultAccount;
  std::string detail;
  // Runs inside the chart's timing and before the payroll year, whose vouchers post to the default
  // detail account named here.
  const accounts::ChartOutcome columns = accounts::SaveMultiColumnStructure(
      books, out.multiColumnAccount, {payroll::kDefaultDetailAccount, "办公费", "差旅费"}, "真", &detail);
  if (!columns.ok) {
    error = columns.message + " " + detail;
    return false;
  }
  out.chart = since(start);
  start = Clock::now();
  if (!SeedStaff(programFolder, password, error)) return false;
  out.staffSeeding = since(start);
  start = Clock::now();
  // Needs the staff seeded just before, since the set is built from what ReadStaff returns.
  if (!SavePayrollYear(signIn, out, error)) return false;
  out.payrollYear = since(start);
  platform::TableCloseAll();
  // The account list in `signIn` dates from before the chart grew; reloading it makes the session,
  // and the count below, match the new chart.
  if (!app::ReloadAccountList(signIn)) {
    error = "reload the chart";
    return false;
  }
  out.accounts = signIn.accountList.size();
  return true;
}

// Keys are paths relative to the program folder with forward slashes, so readings of two different
// folders can be compared. The hashes come from std::hash, which promises equal results only
// within one run of the program, so do not store them for a later run.
BooksOnDisk ReadBooksOnDisk(const std::filesystem::path& programFolder) {
  namespace fs = std::filesystem;
  BooksOnDisk books;
  std::vector<std::string> folders = datamgmt::ModuleFolders();
  folders.push_back(datamgmt::SystemFolder("cdk"));
  for (const std::string& folder : folders) {
    std::error_code ec;
    // A folder that does not exist adds nothing, and the error code keeps the check from throwing.
    if (!fs::is_directory(programFolder / folder, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(programFolder / folder, ec)) {
      // Only the files a backup packs: the tree's transfer file and the
      // voucher window's copies are made again whenever they are missing.
      const std::string relative = fs::relative(entry.path(), programFolder).generic_string();
      if (!entry.is_regular_file() || !datamgmt::IsPackedBookFile(relative)) continue;
      std::string bytes;
      if (!platform::ReadFileBytes(entry.path().string(), bytes)) bytes = "(unreadable)";
      books[relative] = {bytes.size(), std::hash<std::string>{}(bytes)};
    }
  }
  return books;
}

// The first pass finds names that are missing from `b` or have another size or hash there, the
// second only names missing from `a`, so no name appears twice. With a = {x, y} and b = {y
// changed, z} the result is x, y, z.
std::vector<std::string> DifferingFiles(const BooksOnDisk& a, const BooksOnDisk& b) {
  std::vector<std::string> names;
  for (const auto& [name, file] : a)
    if (auto it = b.find(name); it == b.end() || it->second != file) names.push_back(name);
  for (const auto& [name, file] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

}  // namespace programbench
