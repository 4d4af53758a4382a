/*
 * Derives table lists from the single list of book files, so that a table's entry there decides
 * where it appears here. One list gives the template's tables with their fields, the other the
 * names held by every data folder, grouped by place.
 */
#include "datamgmt/data_folder_tables.h"

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "datamgmt/book_files.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"

namespace datamgmt {

std::vector<platform::TableDef> TemplateTables() {
  std::vector<platform::TableDef> tables;
  // Places are worked out for the demo unit's code.
  for (const core::BookFile& file : DataFolderBookFiles())
    if (file.inTemplate && file.kind == core::BookFileKind::Table)
      tables.push_back({core::BookFilePlace(file, operators::kDemoUnitCode), file.fields});
  return tables;
}

namespace {

// Unit and system files keep their bare names; the rest keep their place, worked out with an empty
// unit code.
DataFolderTables CollectTables() {
  DataFolderTables tables;
  for (const core::BookFile& file : DataFolderBookFiles()) {
    if (!file.everyDataFolder) continue;
    if (file.folder == core::kEachUnitFolder)
      tables.unitBooks.push_back(file.name);
    else if (file.folder == operators::kDataStem)
      tables.system.push_back(file.name);
    else
      tables.folders.push_back(core::BookFilePlace(file, {}));
  }
  return tables;
}

}  // namespace

const DataFolderTables& TablesEveryDataFolderHolds() {
  // Built once, on the first call.
  static const DataFolderTables tables = CollectTables();
  return tables;
}

}  // namespace datamgmt
