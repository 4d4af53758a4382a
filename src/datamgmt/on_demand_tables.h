#pragma once
// The tables a module makes, empty, the first time it needs them: the staff
// table and the department tree ("rsk/hmc.edb", "rsk/rsbm.edb"), the payroll
// sets and months ("gzk/gzzt.edb", "gzk/gzjl.edb") and each unit's stored
// summaries ("hsk/<unit>/zzk.edb"). A data folder without one is whole to the
// program, but the restore's check asks for every table every data folder
// holds: the first run places them, and a backup or an export makes them before
// it packs, each by its module's own maker, so that an archive the program
// calls made always restores. Each of those modules lists its own tables with
// their maker (core::TablesMadeOnDemand); this runs the lists.
#include <string>

#include "datamgmt/staged_data_check.h"

namespace datamgmt {

// What to do about a missing table that no module makes on demand.
enum class UnmadeTable {
  Refuse,  // a backup: the archive would be refused at the restore
  Pass,    // the first run: the template it copied is checked on its own
};

// Makes each table that the check of `layout` asks for, that `dataFolder` lacks
// and that a module makes on demand, sealed with the layout's table password;
// the units are those of the data folder's unit table ("cdk/hsdw.edb"). False
// with the reason when one cannot be made, when the unit table cannot be read,
// or (with UnmadeTable::Refuse) when a table no module makes is missing; the
// tables made before stay, empty, as the modules would have made them.
bool MakeTablesMadeOnDemand(const std::string& dataFolder, const RestoreLayout& layout, UnmadeTable unmade,
                            std::string* error);

}  // namespace datamgmt
