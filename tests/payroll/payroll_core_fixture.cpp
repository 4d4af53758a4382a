/*
 * Builds a unit on disk for the payroll tests and reads its tables back for comparison. MakePlace
 * writes the folder, the chart, the voucher table and the sets, and ModuleState wraps that place
 * for session tests. StoredLines and Rows open the tables anew on each call, so they show what was
 * stored and not what a test holds in memory. The tables opened here directly share kTablePassword
 * with the place itself.
 */
#include "payroll_core_fixture.h"

#include <gtest/gtest.h>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/table_walk.h"
#include "core/unit_tables.h"
#include "payroll/pay_sheet.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "support/posting_chart.h"

namespace payrollcore {

namespace {

// Goes through a password store because the place takes a ModuleTablePassword, not plain text. It
// must carry kTablePassword, with which the helpers below open the same tables.
core::ModuleTablePassword TablePassword() {
  core::InstallationSettings settings;
  settings.settingsPassword = "settings-secret";
  settings.tablePassword = kTablePassword;
  return core::CopyTablePassword(core::BuildPasswordStore(settings));
}

}  // namespace

// The unit's folder comes first, as the chart and tables go into it. Failures are recorded with
// EXPECT, since ASSERT needs a void function, so a place is returned even after one.
payroll::PayrollPlace MakePlace(const testsupport::ScopedProgramFolder& folder,
                                const std::vector<payroll::PayrollSet>& sets, const vouchers::VoucherLines& stored,
                                int voucherSetWidth) {
  payroll::PayrollPlace place{{folder / "hsk/1001", "演示单位", "1001", TablePassword(), folder.path()},
                              folder / "gzk"};
  EXPECT_TRUE(platform::CreateFolder(place.books.Folder()));
  testsupport::WritePostingChart(place.books);
  // A copy, so narrowing a field changes this one table and not the shared definition.
  std::vector<platform::FieldDef> fields = core::VoucherTableDef().fields;
  if (voucherSetWidth > 0)
    for (platform::FieldDef& f : fields)
      if (f.name == "工资结构") f.width = voucherSetWidth;
  EXPECT_TRUE(platform::TableCreate(place.books.VoucherLines(), fields, kTablePassword));
  platform::TableHandle pz = platform::TableOpen(place.books.VoucherLines(), kTablePassword);
  for (const auto& line : stored) EXPECT_TRUE(platform::TableAppendRecord(pz, vouchers::LineToValues(line)));
  platform::TableClose(pz);
  // Saved in the order given: tests pick a set by its row, counted from 1.
  for (const payroll::PayrollSet& s : sets) EXPECT_TRUE(payroll::SavePayrollSet(place, s));
  return place;
}

payroll::PayrollSet Set(const std::string& name, const std::string& staff, const std::string& earnings,
                        const std::string& deductions) {
  return {name, staff, earnings, deductions, "", "", ""};
}

// One debit line with no credit line against it, which is enough for tests of numbering and of
// lines left alone.
vouchers::VoucherLine Line(int year, int month, int number, const std::string& set) {
  vouchers::VoucherLine l;
  l.year = year;
  l.month = month;
  l.day = 3;
  l.number = number;
  l.lineNo = 1;
  l.kind = "假";
  l.narration = "其他";
  l.account = l.bookedAccount = "现金";
  l.direction = "真";
  l.debit = core::Money::Yuan(1);
  l.payrollSet = set;
  return l;
}

vouchers::VoucherLines StoredLines(const payroll::PayrollPlace& place) {
  vouchers::VoucherLines lines;
  platform::TableHandle h = platform::TableOpen(place.books.VoucherLines(), kTablePassword);
  EXPECT_TRUE(core::WalkTable(h, [&](const platform::Record& r) { lines.push_back(vouchers::LineFromRecord(r)); }));
  platform::TableClose(h);
  return lines;
}

// A table without records gives an empty list, which differs from a missing file; tests use this
// to tell a rolled back save from one refused early.
std::vector<std::string> Rows(const std::string& path) {
  if (!platform::FileExists(path)) return {"<missing>"};
  std::vector<std::string> rows;
  platform::TableHandle h = platform::TableOpen(path, kTablePassword);
  EXPECT_TRUE(core::WalkTable(h, [&](const platform::Record& r) {
    std::string row;
    for (int f = 1; f <= platform::TableFieldCount(h); ++f) row += (f > 1 ? "|" : "") + r.Text(f);
    rows.push_back(row);
  }));
  platform::TableClose(h);
  return rows;
}

std::string GridText(const platform::grid::GridControl& grid) {
  std::string text;
  for (int r = 0; r < platform::GridRowCount(grid); ++r) {
    if (r) text += "\n";
    for (int c = 0; c < platform::GridColumnCount(grid); ++c)
      text += (c ? "|" : "") + platform::GridGetCell(grid, r, c);
  }
  return text;
}

payroll::PayrollModuleState ModuleState(const testsupport::ScopedProgramFolder& folder,
                                        const std::vector<payroll::PayrollSet>& sets) {
  payroll::PayrollModuleState state;
  state.place = MakePlace(folder, sets);
  state.registeredUnitName = "演示单位";
  state.operatorName = kOperator;
  return state;
}

// Column 0 is left alone. `earningCount` parts earnings from deductions: {"3000", "500", "100.5"}
// with 2 gives 3000 + 500 - 100.5 = 3399.50.
void FillRow(platform::grid::GridControl& grid, int row, const std::vector<std::string>& values, int earningCount) {
  for (std::size_t k = 0; k < values.size(); ++k) platform::GridSetCell(grid, row, 1 + static_cast<int>(k), values[k]);
  payroll::RecomputePayrollRow(grid, row, earningCount);
}

}  // namespace payrollcore
