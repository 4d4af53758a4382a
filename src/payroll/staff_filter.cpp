/*
 * Works out staff selections without touching a window: it reads the roster, narrows it by
 * department, and adds to or removes from a chosen list, or puts a new employee row into the pay
 * sheet. Names and numbers travel as two lists matched by position, so every change has to be made
 * to both.
 */
#include "payroll/staff_filter.h"

#include <algorithm>

#include "core/table_walk.h"
#include "platform/table/table.h"

namespace payroll {

// Reads into a local list and hands it over only on success, so a failed read leaves the caller's
// list untouched.
bool ReadStaff(const PayrollFolders& folders, std::vector<StaffMember>& staff, std::string* error) {
  std::vector<StaffMember> read;
  const bool ok = folders.books.ReadWholeIfPresent(
      folders.PersonnelTable(kStaffTable),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          read.push_back({r.Text("姓名"), r.Text("档案编号"), r.Text("部门")});
        });
        return walk;
      },
      error);
  if (ok) staff = std::move(read);
  return ok;
}

bool InDepartment(const std::string& department, const std::string& path) {
  if (path.empty()) return true;
  if (department.compare(0, path.size(), path) != 0) return false;
  // The prefix matched, so the department is at least as long as the path, and once equal length
  // is ruled out the index is in range.
  return department.size() == path.size() || department[path.size()] == '\\';
}

StaffLists OfferedStaff(const std::vector<StaffMember>& staff, const std::string& departmentPath) {
  StaffLists offered;
  for (const StaffMember& member : staff) {
    if (!InDepartment(member.department, departmentPath)) continue;
    offered.names.push_back(member.name);
    offered.numbers.push_back(member.number);
  }
  return offered;
}

StaffLists ChosenFrom(const std::vector<std::string>& names, const std::vector<std::string>& numbers) {
  StaffLists chosen{names, {}};
  for (size_t i = 0; i < names.size(); ++i) chosen.numbers.push_back(i < numbers.size() ? numbers[i] : std::string());
  return chosen;
}

bool NumberNotSelected(const std::vector<std::string>& numbers, const std::string& number) {
  if (numbers.empty()) return false;
  for (const std::string& n : numbers)
    if (n == number) return false;
  return true;
}

void AddCheckedStaff(const StaffLists& offered, const std::vector<bool>& checked, StaffLists& chosen) {
  for (size_t i = 0; i < offered.names.size(); ++i) {
    if (i >= checked.size() || !checked[i]) continue;
    const std::string number = i < offered.numbers.size() ? offered.numbers[i] : std::string();
    // NumberNotSelected answers false for an empty list, so without the first test nobody could
    // become the first choice.
    if (!chosen.numbers.empty() && !NumberNotSelected(chosen.numbers, number)) continue;
    chosen.names.push_back(offered.names[i]);
    chosen.numbers.push_back(number);
  }
}

int RemoveChosenStaff(StaffLists& chosen, int position) {
  if (position < 0 || position >= static_cast<int>(chosen.names.size())) return -1;
  if (position < static_cast<int>(chosen.numbers.size())) chosen.numbers.erase(chosen.numbers.begin() + position);
  chosen.names.erase(chosen.names.begin() + position);
  const int count = static_cast<int>(chosen.names.size());
  // With three chosen, removing position 2 leaves two and gives min(2, 1) = 1; removing position 0
  // gives 0.
  return count == 0 ? -1 : std::min(position, count - 1);
}

int FindStaffRow(const platform::grid::GridModel& sheet, const std::string& name) {
  for (int r = 2; r <= sheet.rowCount() - 2; ++r)
    if (sheet.text(r, 0) == name) return r;
  return -1;
}

bool InsertStaffRow(platform::grid::GridModel& sheet, const std::string& name) {
  // With five rows the totals row is 4: the name goes in at 4, the totals move to 5, and the sums
  // cover rows 2 to 4.
  const int totals = sheet.rowCount() - 1;
  if (totals < 2) return false;
  for (int c = 1; c < sheet.columnCount(); ++c) sheet.clearColumnSum(c);
  sheet.insertRows(totals);
  sheet.setText(totals, 0, name);
  const int last = sheet.rowCount() - 1;
  for (int c = 1; c < sheet.columnCount(); ++c) sheet.setColumnSum(c, 2, last - 1, last);
  sheet.recomputeSums();
  return true;
}

}  // namespace payroll
