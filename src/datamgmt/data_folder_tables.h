#pragma once
// The tables a data folder holds: those the template folder "ys" is made with,
// and those every data folder holds from its first run on. A restore or an
// import that left one of the latter out would drop the installation's own
// table in silence, so the check of an archive asks for them by this list.
#include <string>
#include <vector>

#include "platform/table/table_types.h"

namespace datamgmt {

// Every table the template folder is made with (the files of the books the
// modules mark so: DataFolderBookFiles), `file` relative to it; a unit's books
// in the demo unit's folder.
std::vector<platform::TableDef> TemplateTables();

// The tables every data folder holds (the files of the books the modules mark
// so), by where they lie: the template's, those the template's demo books
// write (the summaries, the payroll sets and months) and those the first run
// writes beside the template (the operators, units and operator groups; the
// departments and staff). A year's table or a work copy, which a module makes
// when it first needs it, is none of them.
struct DataFolderTables {
  std::vector<std::string> system;     // names in the system folder: "pswd.edb"
  std::vector<std::string> unitBooks;  // names in each unit's folder: "zzkm.edb"
  std::vector<std::string> folders;    // paths below the program folder, outside the units: "gzk/gzjl.edb"
};
const DataFolderTables& TablesEveryDataFolderHolds();

}  // namespace datamgmt
