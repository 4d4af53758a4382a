#pragma once
// The layouts of the tables that the demo data, the commission seed and the
// repair write when a table is missing (the template set normally brings
// them); a table that exists is used with the fields it has. The tree tables
// take the personnel module's tree layout and the staff table is made by the
// personnel module itself; the counterparty, goods and commission tables are
// declared by no other module, so their layouts are kept here.
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "core/module_table.h"
#include "platform/table/table.h"

namespace datamgmt {

const platform::TableDef& TreeTableDef();              // "rsbm.edb", "gyfl.edb": the personnel tree layout
const platform::TableDef& SupplierTableDef();          // "gysz.edb"
const platform::TableDef& CustomerTableDef();          // "khsz.edb"
const platform::TableDef& RegionTableDef();            // "fqsz.edb"
const platform::TableDef& MemberLevelTableDef();       // "khjb.edb"
const platform::TableDef& CommissionSchemeTableDef();  // "fcbl.edb"
const platform::TableDef& CommissionLinkTableDef();    // "glyg.edb"
const platform::TableDef& CommissionStaffTableDef();   // "tcyg.edb"
const platform::TableDef& WarehouseTableDef();         // "cksz.edb"
// The goods table ("spkc.edb", and its commission copy "tcb.edb") with one
// quantity and one amount field per warehouse number, at the end.
platform::TableDef GoodsTableDef(const std::vector<std::string>& warehouseNumbers);

// These tables as files of the books, with the index files of the customers,
// the ledger root's detail accounts the seeds fill, and the per-year sales
// document tables, which no module of this program writes.
core::BookFiles DemoBookFiles();

// The module copy of a plain table password, for the modules' own table code.
core::ModuleTablePassword SealedTablePassword(const std::string& password);

// Opens the table, creating it from `def` first when the file is missing; 0
// (with platform::TableLastError()) when it cannot be opened or made.
platform::TableHandle OpenOrCreateTable(const std::string& path, const platform::TableDef& def,
                                        const std::string& password);

}  // namespace datamgmt
