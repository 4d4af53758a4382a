#pragma once
// The personnel tables made on first use: the staff table and the department tree.
#include <string>

#include "core/module_table.h"
#include "core/tables_made_on_demand.h"

namespace personnel {

// "rsk/hmc.edb" and "rsk/rsbm.edb" of `dataFolder`, sealed with `password`.
core::TablesMadeOnDemand PersonnelTablesMadeOnDemand(const std::string& dataFolder,
                                                     const core::ModuleTablePassword& password);

}  // namespace personnel
