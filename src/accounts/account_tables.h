#pragma once
// The tables of a unit's chart of accounts and the unit's voucher table, which
// every unit folder and the "hsk" root carry from the template. Their
// declarations, and their entries among the files of the books, are the
// books' (core/unit_tables.h).
#include <string>
#include <vector>

#include "core/unit_tables.h"

namespace accounts {

using core::AccountTableDef;
using core::AllocationSchemeTableDef;
using core::DetailAccountTableDef;
using core::MultiColumnAccountTableDef;
using core::MultiColumnLedgerFixedFields;
using core::VoucherTableDef;

// The unit folder of a unit code below a program folder: "<folder>/hsk/<code>".
std::string UnitFolderOf(const std::string& programFolder, const std::string& unitCode);

}  // namespace accounts
