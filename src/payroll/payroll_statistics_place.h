#pragma once
// Where the payroll statistics, staff filters, commission fill and payslips
// find their tables: the folders the payroll module was opened with, and the
// unit's books for the table password and the program folder.
#include <string>

#include "core/unit_books.h"

namespace payroll {

struct PayrollFolders {
  core::UnitBooks books;         // table password, program folder ("lsk", "xsk")
  std::string payrollFolder;     // "gzzt.edb", "gzjl.edb"
  std::string personnelFolder;   // "hmc.edb", "rsbm.edb"
  std::string commissionFolder;  // "tc.ini", "zetc.edb", "fcbl.edb"

  std::string PayrollTable(const std::string& file) const { return payrollFolder + "/" + file; }
  std::string PersonnelTable(const std::string& file) const { return personnelFolder + "/" + file; }
  std::string CommissionFile(const std::string& file) const { return commissionFolder + "/" + file; }
  std::string ProgramFile(const std::string& relative) const { return books.ProgramFolder() + "/" + relative; }
};

}  // namespace payroll
