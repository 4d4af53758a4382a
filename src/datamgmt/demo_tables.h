#pragma once
// The layouts of the tables that the demo data, the commission seed and the
// repair write, kept in one place. The personnel, payroll, counterparty, goods
// and commission tables belong to modules of their own; until those modules
// declare them, a table that is missing is created from the layout here (the
// template set normally brings them), and a table that exists is used with the
// fields it has.
#include <string>
#include <vector>

#include "platform/table/table.h"

namespace datamgmt {

const platform::TableDef& TreeTableDef();              // "rsbm.edb", "gyfl.edb": 标题, 图片索引, ...
const platform::TableDef& StaffTableDef();             // "hmc.edb" with the default column design
const platform::TableDef& SupplierTableDef();          // "gysz.edb"
const platform::TableDef& CustomerTableDef();          // "khsz.edb"
const platform::TableDef& RegionTableDef();            // "fqsz.edb"
const platform::TableDef& MemberLevelTableDef();       // "khjb.edb"
const platform::TableDef& CommissionSchemeTableDef();  // "fcbl.edb"
const platform::TableDef& CommissionLinkTableDef();    // "glyg.edb"
const platform::TableDef& CommissionStaffTableDef();   // "tcyg.edb"
const platform::TableDef& WarehouseTableDef();         // "cksz.edb"
const platform::TableDef& PayrollMonthTableDef();      // "gzjl.edb"
// The goods table ("spkc.edb", and its commission copy "tcb.edb") with one
// quantity and one amount field per warehouse number, at the end.
platform::TableDef GoodsTableDef(const std::vector<std::string>& warehouseNumbers);

// Opens the table, creating it from `def` first when the file is missing; 0
// (with platform::TableLastError()) when it cannot be opened or made.
platform::TableHandle OpenOrCreateTable(const std::string& path, const platform::TableDef& def,
                                        const std::string& password);

}  // namespace datamgmt
