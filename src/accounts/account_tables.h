#pragma once
// The tables of a unit's chart of accounts, in the unit folder "hsk\<code>":
// general accounts "zzkm.edb", three-column detail accounts "slkm.edb" and the
// columns of multi-column accounts "dlkm.edb"; and the unit's voucher table
// "pz.edb", which every unit folder and the "hsk" root carry from the template.
#include <string>
#include <vector>

#include "platform/table/table_types.h"

namespace accounts {

const platform::TableDef& AccountTableDef();             // "zzkm.edb"
const platform::TableDef& DetailAccountTableDef();       // "slkm.edb"
const platform::TableDef& MultiColumnAccountTableDef();  // "dlkm.edb"
const platform::TableDef& VoucherTableDef();             // "pz.edb"
const platform::TableDef& AllocationSchemeTableDef();    // "fpfa.edb"

// The ten fixed fields that open the two tables of a multi-column account
// ("<account>fzpzmb.edb", "<account>fzpz.edb"); one double field per column follows.
const std::vector<platform::FieldDef>& MultiColumnLedgerFixedFields();

// The unit folder of a unit code below a program folder: "<folder>/hsk/<code>".
std::string UnitFolderOf(const std::string& programFolder, const std::string& unitCode);

// The tables this module ships in the template folder "ys" (the demo unit
// "hsk\1001" and the "hsk" root's voucher table), each with its path relative
// to that folder in `file`.
std::vector<platform::TableDef> AccountTemplateTables();

}  // namespace accounts
