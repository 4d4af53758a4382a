#pragma once
// The personnel tables made on first use (the staff table and the department
// tree), and the files of the books the module keeps, for whoever handles a
// whole data folder.
#include <string>

#include "core/book_registry.h"
#include "core/module_table.h"
#include "core/tables_made_on_demand.h"

namespace personnel {

// "rsk/hmc.edb" and "rsk/rsbm.edb" of `dataFolder`, sealed with `password`.
core::TablesMadeOnDemand PersonnelTablesMadeOnDemand(const std::string& dataFolder,
                                                     const core::ModuleTablePassword& password);

// The files of the books this module keeps in its folder "rsk": the staff
// table (its fixed fields among the columns the user designs) and the
// department tree, which every data folder holds; the pick lists, the
// settings and the registration card's two grid pages.
core::BookFiles PersonnelBookFiles();

}  // namespace personnel
