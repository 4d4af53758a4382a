#pragma once
// The books of one accounting unit: the unit (folder, name, code), its tables
// opened and created with the module table password, and a named path for
// every table the modules share. `src/app` builds them at sign-in (and again
// on a change of unit) and hands them to every module entry.
//
//   core::TableTransaction save;                              // all or nothing
//   core::ScopedTable lines = books.Open(books.VoucherLines());
//   core::ScopedTable sums = books.Open(books.Summaries());
//   if (!save.Began() || !lines || !sums) return fail(...);
//   ... change both ...
//   lines.Close(); sums.Close();
//   if (!save.Commit()) return fail(save.Error());            // both as they were
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/module_table.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/typed_reading.h"
#include "platform/table/table.h"
#include "platform/table/table_types.h"

namespace core {

class UnitBooks {
 public:
  UnitBooks() = default;
  // `programFolder` holds "hsk\<code>" (the unit folder need not lie there in
  // tests) and the per-unit work folders.
  UnitBooks(std::string unitFolder, std::string unitName, std::string unitCode, ModuleTablePassword password,
            std::string programFolder = {});

  const std::string& Folder() const { return folder_; }
  const std::string& Name() const { return name_; }  // printed in report headers
  const std::string& Code() const { return code_; }
  const std::string& ProgramFolder() const { return programFolder_; }
  // A copy of the module table password (for a module that keeps its own).
  const ModuleTablePassword& Password() const { return password_; }

  // A file of the unit folder.
  std::string Path(const std::string& file) const { return folder_ + "/" + file; }

  // The shared tables.
  std::string VoucherLines() const;         // "pz.edb"
  std::string VoucherMonthTable() const;    // the voucher window's copy of a month, by number
  std::string Summaries() const;            // "zzk.edb"
  std::string AccountBalances() const;      // "bb.edb"
  std::string DetailBalances() const;       // "mxbb.edb"
  std::string Accounts() const;             // "zzkm.edb"
  std::string DetailAccounts() const;       // "slkm.edb"
  std::string MultiColumnAccounts() const;  // "dlkm.edb"
  std::string AllocationSchemes() const;    // "fpfa.edb"
  // The two tables of a multi-column account, named by the account: its
  // allocation ledger and the structure (its columns) the ledger is made from.
  std::string AllocationLedger(const std::string& account) const;
  std::string AllocationStructure(const std::string& account) const;
  // The voucher window's allocation work tables, a folder per unit so that two
  // units never mix them.
  std::string AllocationWorkFolder() const;

  // Opens a table with the module password; empty (with the reason in
  // platform::TableLastError()) when it cannot be opened.
  ScopedTable Open(const std::string& path) const;
  // Creates an empty table (replacing a file there) sealed with the module
  // password; false when it cannot (never an unprotected table).
  bool Create(const std::string& path, const std::vector<platform::FieldDef>& fields) const;
  // Creates a shared table from its declaration when it is missing.
  bool CreateIfMissing(const std::string& path, const platform::TableDef& def) const;

  // Opens a table and hands it to `read`. A table not there yet reads as
  // empty; one that exists and cannot be opened gives false with
  // "无法打开<path>：<reason>" in *error.
  bool ReadIfPresent(const std::string& path, const std::function<void(platform::TableHandle)>& read,
                     std::string* error = nullptr) const;
  // The same for a read that can fail part-way (a walk, an aggregate): `read`
  // gives the walk's reading (core::WalkTable, SearchTable), whose refusal
  // names the file and becomes *error, never read again from the table
  // layer's last error; false when the table cannot be read whole.
  bool ReadWholeIfPresent(const std::string& path,
                          const std::function<Reading<std::size_t>(platform::TableHandle)>& read,
                          std::string* error = nullptr) const;
  // Walks a table (core::WalkTable, with a key only the records that hold
  // it); one not there yet has none. False with the reason naming the file in
  // *error when it cannot be opened or read whole: the records visited then
  // are not the table.
  [[nodiscard]] bool WalkIfPresent(const std::string& path, const RecordVisit& visit, std::string* error,
                                   const platform::RecordKey& key = {}) const;

 private:
  std::string folder_, name_, code_;
  ModuleTablePassword password_;
  std::string programFolder_;
};

}  // namespace core
