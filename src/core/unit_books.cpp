/*
 * Turns a unit's folder, name and code into table paths, and opens, creates and reads those tables
 * with one module password. The readers are layered: WalkIfPresent hands its walk to
 * ReadWholeIfPresent, which runs it inside ReadIfPresent, where the file is opened. A missing file
 * counts as success at each level, and a failure at any of them comes back as false with the
 * reason in *error.
 */
#include "core/unit_books.h"

#include "core/unit_tables.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace core {

UnitBooks::UnitBooks(std::string unitFolder, std::string unitName, std::string unitCode, ModuleTablePassword password,
                     std::string programFolder)
    : folder_(std::move(unitFolder)),
      name_(std::move(unitName)),
      code_(std::move(unitCode)),
      password_(std::move(password)),
      programFolder_(std::move(programFolder)) {}

std::string UnitBooks::VoucherLines() const { return Path(VoucherTableDef().file); }
std::string UnitBooks::VoucherMonthTable() const { return Path(kVoucherMonthTableFile); }
std::string UnitBooks::Summaries() const { return Path(SummaryTableDef().file); }
std::string UnitBooks::AccountBalances() const { return Path(AccountBalanceTableDef().file); }
std::string UnitBooks::DetailBalances() const { return Path(DetailBalanceTableDef().file); }
std::string UnitBooks::Accounts() const { return Path(AccountTableDef().file); }
std::string UnitBooks::DetailAccounts() const { return Path(DetailAccountTableDef().file); }
std::string UnitBooks::MultiColumnAccounts() const { return Path(MultiColumnAccountTableDef().file); }
std::string UnitBooks::AllocationSchemes() const { return Path(AllocationSchemeTableDef().file); }

std::string UnitBooks::AllocationLedger(const std::string& account) const {
  return Path(account + kAllocationLedgerSuffix);
}

std::string UnitBooks::AllocationStructure(const std::string& account) const {
  return Path(account + kAllocationStructureSuffix);
}

// Lies under the program folder, not the unit folder: code "001" gives "<programFolder>/ftk/001".
std::string UnitBooks::AllocationWorkFolder() const { return programFolder_ + "/ftk/" + code_; }

ScopedTable UnitBooks::Open(const std::string& path) const { return ScopedTable(OpenModuleTable(path, password_)); }

bool UnitBooks::Create(const std::string& path, const std::vector<platform::FieldDef>& fields) const {
  return CreateModuleTable(path, fields, password_);
}

bool UnitBooks::CreateIfMissing(const std::string& path, const platform::TableDef& def) const {
  // A file already there is accepted by its name alone; its fields are not compared with def.
  return platform::FileExists(path) || Create(path, def.fields);
}

bool UnitBooks::ReadIfPresent(const std::string& path, const std::function<void(platform::TableHandle)>& read,
                              std::string* error) const {
  // Returns before read is called, so whatever the caller collects into must already hold its
  // empty state.
  if (!platform::FileExists(path)) return true;
  const ScopedTable table = Open(path);
  if (!table) {
    if (error) *error = platform::TableErrorText("无法打开：" + platform::TableLastReason(), path);
    return false;
  }
  read(*table);
  return true;
}

bool UnitBooks::ReadWholeIfPresent(const std::string& path,
                                   const std::function<Reading<std::size_t>(platform::TableHandle)>& read,
                                   std::string* error) const {
  // Starts true because the callback does not run for a missing file, which must count as read
  // whole.
  bool whole = true;
  if (!ReadIfPresent(
          path,
          [&](platform::TableHandle h) {
            const Reading<std::size_t> reading = read(h);
            whole = static_cast<bool>(reading);
            // Only a refusal writes *error; after a full read it keeps what the caller had in it.
            if (!whole && error) *error = reading.Refusal();
          },
          error))
    return false;
  return whole;
}

bool UnitBooks::WalkIfPresent(const std::string& path, const RecordVisit& visit, std::string* error,
                              const platform::RecordKey& key) const {
  // The count of records in the walk's reading is dropped here; visit has to do its own counting
  // if the caller needs one.
  return ReadWholeIfPresent(
      path, [&](platform::TableHandle h) { return WalkTable(h, visit, key); }, error);
}

}  // namespace core
