#pragma once
// Where a statement reads from: the unit's tables, opened and created with the
// module's table password, and the folder of the statement layouts.
#include <functional>
#include <string>
#include <vector>

#include "ledgers/carry_forward.h"
#include "platform/table/table_types.h"

namespace statements {

// Creates an empty unit table with the module's table password
// (core::CreateModuleTable in the program, a plain password in tests).
using TableCreator = std::function<bool(const std::string& path, const std::vector<platform::FieldDef>& fields)>;

struct StatementPlace {
  std::string unitFolder;
  std::string voucherTablePath;  // empty: unitFolder + "/pz.edb"
  std::string programFolder;     // its "grf" holds "<name>.egd", one layout for every unit
  ledgers::TableOpener openTable;
  TableCreator createTable;

  std::string VoucherTable() const { return voucherTablePath.empty() ? unitFolder + "/pz.edb" : voucherTablePath; }
  std::string SummaryTable() const { return unitFolder + "/zzk.edb"; }
  std::string AccountBalanceTable() const { return unitFolder + "/bb.edb"; }
  std::string DetailBalanceTable() const { return unitFolder + "/mxbb.edb"; }
  // The program folder's own layout when it has one, else the one shipped
  // beside the executable.
  std::string LayoutFile(const std::string& name) const;
};

}  // namespace statements
