/*
 * Writes the payroll, personnel and commission data that the payroll tests read, and lays out a
 * pay sheet grid in memory. MakeFolders has to run first: it creates the directories and sets up
 * the books whose password seals the tables. The table writers then turn their structs into
 * positional rows and pass them to WriteTable, which creates and fills one file through those
 * books. The grid helpers touch no files and need no folders.
 */
#include "payroll_stats_fixture.h"

#include <gtest/gtest.h>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace payroll_stats_fixture {

using platform::FieldType;
using platform::Value;

payroll::PayrollFolders MakeFolders(const testsupport::ScopedProgramFolder& folder) {
  core::InstallationSettings settings;
  settings.settingsPassword = "settings-secret";
  settings.tablePassword = kTablePassword;
  // The password goes through the store, so the books are given the module form built from
  // settings rather than the plain constant.
  const core::ModuleTablePassword password = core::CopyTablePassword(core::BuildPasswordStore(settings));
  payroll::PayrollFolders folders{{folder / "hsk/1001", "演示单位", "1001", password, folder.path()},
                                  folder / "gzk",
                                  folder / "rsk",
                                  folder / "tck"};
  // EXPECT is used because a function that returns a value cannot contain ASSERT; a failed folder
  // is reported and the loop goes on.
  for (const std::string& f : {folders.books.Folder(), folders.payrollFolder, folders.personnelFolder,
                               folders.commissionFolder, folder / "lsk", folder / "xsk", folder / "spk"})
    EXPECT_TRUE(platform::CreateFolder(f));
  return folders;
}

// A failed ASSERT leaves this function but not the calling test, which runs on with the table
// missing or partly filled.
void WriteTable(const payroll::PayrollFolders& folders, const std::string& path,
                const std::vector<platform::FieldDef>& fields,
                const std::vector<std::vector<platform::FieldValue>>& rows) {
  ASSERT_TRUE(folders.books.Create(path, fields)) << platform::TableLastError();
  core::ScopedTable table = folders.books.Open(path);
  ASSERT_TRUE(table) << platform::TableLastError();
  for (const auto& row : rows) ASSERT_TRUE(platform::TableAppendRecord(*table, row)) << platform::TableLastError();
}

void WriteStaff(const payroll::PayrollFolders& folders, const std::vector<Staff>& staff) {
  std::vector<std::vector<platform::FieldValue>> rows;
  // Column order is number, name, department, while Staff declares the name first; swapping them
  // would still compile because they are text.
  for (const Staff& s : staff) rows.push_back({Value(s.number), Value(s.name), Value(s.department)});
  WriteTable(folders, folders.PersonnelTable("hmc.edb"),
             {{"档案编号", FieldType::Text, 20}, {"姓名", FieldType::Text, 20}, {"部门", FieldType::Text, 80}}, rows);
}

void WriteSets(const payroll::PayrollFolders& folders, const std::vector<SetDesign>& sets) {
  std::vector<std::vector<platform::FieldValue>> rows;
  // The fifth value, the file numbers, stays empty, and the sets share the account 管理费用 with the
  // detail 工资.
  for (const SetDesign& s : sets)
    rows.push_back({Value(s.name), Value(s.staff), Value(s.earnings), Value(s.deductions), Value(""), Value("管理费用"),
                    Value("工资")});
  WriteTable(folders, folders.PayrollTable(payroll::kSetTableFile), payroll::PayrollSetTableDef().fields, rows);
}

void WriteMonths(const payroll::PayrollFolders& folders, const std::vector<SavedMonth>& months) {
  std::vector<std::vector<platform::FieldValue>> rows;
  for (const SavedMonth& m : months)
    rows.push_back({Value(m.set), Value(m.year), Value(m.month), Value(m.data), Value(m.header), Value(m.split),
                    Value(m.earnings), Value(m.deductions)});
  WriteTable(folders, folders.PayrollTable(payroll::kMonthTableFile), payroll::PayrollMonthTableDef().fields, rows);
}

void LayOutPaySheet(platform::grid::GridModel& sheet, const std::vector<std::string>& names,
                    const std::vector<std::string>& earnings, const std::vector<std::string>& deductions,
                    const std::vector<std::vector<std::string>>& values) {
  const int e = static_cast<int>(earnings.size());
  // Two extra columns hold the name and 合计, three extra rows the two title rows and 累计. Two
  // earnings, one deduction and three names give 5 columns and 6 rows: earnings in columns 1 to 2,
  // the deduction in 3, 合计 in 4.
  const int columns = e + static_cast<int>(deductions.size()) + 2;
  const int rows = static_cast<int>(names.size()) + 3;
  sheet.clear();
  sheet.setFixedRows(2);
  sheet.setRowCount(rows);
  sheet.setColumnCount(columns);
  sheet.merge({0, 0, 1, 0});
  sheet.merge({0, columns - 1, 1, columns - 1});
  sheet.merge({0, 1, 0, e});
  sheet.merge({0, e + 1, 0, columns - 2});
  sheet.setText(0, 0, "姓名");
  sheet.setText(0, 1, "应发项目");
  sheet.setText(0, e + 1, "应扣项目");
  sheet.setText(0, columns - 1, "合计");
  for (int k = 0; k < e; ++k) sheet.setText(1, 1 + k, earnings[k]);
  for (size_t k = 0; k < deductions.size(); ++k) sheet.setText(1, e + 1 + static_cast<int>(k), deductions[k]);
  for (size_t r = 0; r < names.size(); ++r) {
    sheet.setText(static_cast<int>(r) + 2, 0, names[r]);
    // values may be shorter than names; the remaining employees keep blank cells.
    if (r < values.size())
      for (size_t c = 0; c < values[r].size(); ++c)
        sheet.setText(static_cast<int>(r) + 2, static_cast<int>(c) + 1, values[r][c]);
  }
  sheet.setText(rows - 1, 0, "累计");
  // With three names, rows 2 to 4 are summed into row 5. The 合计 column is summed downwards too,
  // but its employee cells hold just what values supplies.
  for (int c = 1; c < columns; ++c) sheet.setColumnSum(c, 2, rows - 2, rows - 1);
  sheet.recomputeSums();
}

std::vector<std::string> RowTexts(const platform::grid::GridModel& grid, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < grid.columnCount(); ++c) texts.push_back(grid.text(row, c));
  return texts;
}

}  // namespace payroll_stats_fixture
