#pragma once
// The payroll tables made on first use: the sets and the months.
#include <string>

#include "core/module_table.h"
#include "core/tables_made_on_demand.h"

namespace payroll {

// "gzk/gzzt.edb" and "gzk/gzjl.edb" of `dataFolder`, sealed with `password`.
core::TablesMadeOnDemand PayrollTablesMadeOnDemand(const std::string& dataFolder,
                                                   const core::ModuleTablePassword& password);

}  // namespace payroll
