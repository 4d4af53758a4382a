#pragma once
// The declarations of the unit tables that more than one module reads, in the
// unit folder "hsk\<code>". Each file name is spelled here once; `UnitBooks`
// gives their paths.
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "platform/table/table_types.h"

namespace core {

// The chart of accounts: general accounts, three-column detail accounts and
// the columns of multi-column accounts.
const platform::TableDef& AccountTableDef();             // "zzkm.edb"
const platform::TableDef& DetailAccountTableDef();       // "slkm.edb"
const platform::TableDef& MultiColumnAccountTableDef();  // "dlkm.edb"
// The allocation schemes of multi-column accounts.
const platform::TableDef& AllocationSchemeTableDef();  // "fpfa.edb"
// The voucher lines, which every unit folder and the "hsk" root carry.
const platform::TableDef& VoucherTableDef();  // "pz.edb"
// The stored voucher summaries.
const platform::TableDef& SummaryTableDef();  // "zzk.edb"
// The period balances of general and of detail accounts.
const platform::TableDef& AccountBalanceTableDef();  // "bb.edb"
const platform::TableDef& DetailBalanceTableDef();   // "mxbb.edb"

// The counterparty details every unit carries and no window reads or writes.
const platform::TableDef& CounterpartyInfoTableDef();  // "dwxx.edb"

// The ten fixed fields that open the two tables of a multi-column account
// (its structure and its allocation ledger); one double field per column follows.
const std::vector<platform::FieldDef>& MultiColumnLedgerFixedFields();

// The file names of the per-unit tables that have no shared declaration.
inline constexpr const char* kVoucherYearStoreFile = "dnpzxsk.edb";      // a year copy earlier windows kept
inline constexpr const char* kVoucherMonthTableFile = "dypzxsk.edb";     // the voucher window's month copy, by number
inline constexpr const char* kAllocationLedgerSuffix = "fzpz.edb";       // "<account>fzpz.edb"
inline constexpr const char* kAllocationStructureSuffix = "fzpzmb.edb";  // "<account>fzpzmb.edb"
inline constexpr const char* kAllocationWorkSuffix = "lspz.edb";         // "<account>lspz.edb"
// Carried by every unit folder, read by no window here: the allocation
// schemes' template and the current-account work table.
inline constexpr const char* kAllocationSchemeTemplateFile = "fpfamb.edb";
inline constexpr const char* kCurrentAccountWorkFile = "wl.edb";
// The multi-column account the template unit ships with ("管理费用fzpz.edb").
inline constexpr const char* kTemplateMultiColumnAccount = "管理费用";

// The unit's books named by file alone: the balances, the chart, the
// counterparty details, the allocation schemes, the vouchers, the work table
// and the summaries. The multi-column ledgers, named by their accounts, are
// not among them.
const std::vector<std::string>& NamedUnitBookFiles();
// A multi-column account's ledger or structure ("<account>fzpz.edb",
// "<account>fzpzmb.edb"), by the file name.
bool IsMultiColumnLedgerFile(const std::string& file);

// The unit files no module writes, as files of the books: the counterparty
// details (the template ships them empty), the allocation schemes' template
// and the work table, whatever fields those two have.
BookFiles CarriedUnitBookFiles();

}  // namespace core
