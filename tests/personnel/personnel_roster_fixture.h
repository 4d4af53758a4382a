#pragma once
// A personnel folder of its own for each test: "rsk" below a fresh program
// folder, its tables sealed with a test password, and staff records written
// and read back as texts by field name.
#include <map>
#include <string>
#include <vector>

#include "personnel/personnel_files.h"
#include "personnel/staff_columns.h"
#include "support/test_support.h"

namespace personnel_roster {

inline constexpr char kPassword[] = "rs-pass";

using StaffRow = std::map<std::string, std::string>;  // field name -> text

class PersonnelFolder {
 public:
  PersonnelFolder();
  ~PersonnelFolder();

  const personnel::PersonnelFiles& Files() const { return files_; }
  std::string ProgramFolder() const { return program_.path(); }

  // "hmc.edb" for the design with the rows (texts by field name; dates as
  // "2024-03-05").
  void MakeStaffTable(const personnel::ColumnDesign& design, const std::vector<StaffRow>& rows) const;
  std::vector<StaffRow> ReadStaff() const;
  std::vector<std::string> StaffFieldNames() const;
  // The raw bytes of a file (empty when it is missing).
  std::string FileBytes(const std::string& path) const;

 private:
  testsupport::ScopedProgramFolder program_;
  personnel::PersonnelFiles files_;
};

// A design of two text columns, a date column and one clause.
personnel::ColumnDesign SmallDesign();

}  // namespace personnel_roster
