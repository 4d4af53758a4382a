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

// The files of the books every unit folder carries that more than one module
// reads or writes, as files of the books (data management joins them with the
// modules' own): the chart, the voucher lines (also in the "hsk" root), the
// allocation schemes, the two tables of each multi-column account, the
// balances, the stored summaries, and the files no module writes (the
// counterparty details, which the template ships empty; the allocation
// schemes' template and the work table, whatever fields those two have).
// Those marked `emptyInNewUnit` are what a new unit's copy of the template
// starts without records.
BookFiles UnitBookFiles();

// The tables of those each unit's folder holds whose rows name accounts of the
// chart (with their `accountFields`): every table a rename or a deletion of an
// account, a detail or a column reaches.
BookFiles UnitTablesNamingAccounts();
// The files of each unit's folder named by an account ("<account>fzpz.edb"):
// a rename of the account moves them.
BookFiles UnitFilesNamedByAccounts();

}  // namespace core
