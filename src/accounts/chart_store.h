#pragma once
// Where a unit's chart lives and how the chart operations open its tables:
// the unit folder, the voucher table and the ledger module's table password.
#include <string>
#include <vector>

#include "core/module_table.h"
#include "platform/table/table.h"

namespace accounts {

struct ChartTables {
  std::string unitFolder;
  std::string voucherTablePath;  // the unit's "pz.edb"
  core::ModuleTablePassword password;

  std::string Path(const std::string& fileName) const { return unitFolder + "/" + fileName; }
  std::string Accounts() const { return Path("zzkm.edb"); }
  std::string Details() const { return Path("slkm.edb"); }
  std::string Columns() const { return Path("dlkm.edb"); }
  std::string Schemes() const { return Path("fpfa.edb"); }
  // The two tables of a multi-column account, named by the account.
  std::string StructureTable(const std::string& account) const { return Path(account + "fzpzmb.edb"); }
  std::string ColumnTable(const std::string& account) const { return Path(account + "fzpz.edb"); }
};

// What a chart operation tells the user: ok, or the message that refused it.
struct ChartOutcome {
  bool ok = false;
  std::string message;  // empty: nothing to say
  int icon = 0;         // 16 for the error icon

  static ChartOutcome Done(std::string message = {}) { return {true, std::move(message), 0}; }
  static ChartOutcome Refused(std::string message, int icon = 0) { return {false, std::move(message), icon}; }
};

// Opens a unit table with the module's password; 0 with the reason in TableLastError.
platform::TableHandle OpenChartTable(const ChartTables& tables, const std::string& path);
// Creates (or replaces) a table sealed with the module's password.
bool CreateChartTable(const ChartTables& tables, const std::string& path,
                      const std::vector<platform::FieldDef>& fields);

// A table opened for one operation, closed when it goes out of scope.
class ScopedTable {
 public:
  ScopedTable(const ChartTables& tables, const std::string& path) : handle_(OpenChartTable(tables, path)) {}
  ~ScopedTable() {
    if (handle_) platform::TableClose(handle_);
  }
  ScopedTable(const ScopedTable&) = delete;
  ScopedTable& operator=(const ScopedTable&) = delete;
  platform::TableHandle operator*() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

 private:
  platform::TableHandle handle_;
};

// Runs `change` inside one table transaction: commits when it gives true,
// rolls every changed table back (close the
// tables it opened before it returns, e.g. with ScopedTable) when it gives false or the commit fails.
// False in both failure cases; the reason stays in TableLastError.
template <typename Change>
bool InOneTransaction(Change&& change) {
  if (!platform::TableBeginTransaction()) return false;
  if (!change()) {
    platform::TableRollback();
    return false;
  }
  if (platform::TableCommit()) return true;
  platform::TableRollback();
  return false;
}

}  // namespace accounts
