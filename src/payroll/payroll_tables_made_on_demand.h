#pragma once
// The payroll tables made on first use (the sets and the months), and the
// files of the books the module keeps, for whoever handles a whole data folder.
#include <string>

#include "core/book_registry.h"
#include "core/module_table.h"
#include "core/tables_made_on_demand.h"

namespace payroll {

// "gzk/gzzt.edb" and "gzk/gzjl.edb" of `dataFolder`, sealed with `password`.
core::TablesMadeOnDemand PayrollTablesMadeOnDemand(const std::string& dataFolder,
                                                   const core::ModuleTablePassword& password);

// The files of the books this module keeps or reads: the payroll sets and
// months (every data folder holds them), the commission bands and scheme
// switch of the commission folder and the per-year sales lines the
// commission fill reads.
core::BookFiles PayrollBookFiles();

}  // namespace payroll
