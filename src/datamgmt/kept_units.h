#pragma once
// An automatic backup holds the module folders but not the unit list: its
// restore signs in with the installation's units as they are now. A unit added
// after the backup has no books in the archive; its books as they are go into
// the unpacked copy, so the restore's swap keeps them.
#include <string>
#include <vector>

#include "datamgmt/staged_data_check.h"

namespace datamgmt {

// For a layout without a system folder: every unit of the installation's unit
// table whose folder the unpacked archive `staged` lacks and the data folder
// holds is copied (durably) from the data folder into `staged`; their codes go
// to `kept`. False with the reason when a copy failed. An unreadable unit
// table keeps nothing (the check that follows names it).
bool KeepUnitsAddedSince(const std::string& staged, const std::string& programFolder, const RestoreLayout& layout,
                         std::vector<std::string>* kept, std::string* error);

// "核算单位1002、1003在备份之后建立，备份中没有它们的数据：它们的账簿保持原样。" ("它" for one
// unit); empty for none.
std::string KeptUnitsNotice(const std::vector<std::string>& kept);

}  // namespace datamgmt
