#pragma once
// A copy of a table's records into other fields (a changed structure: columns
// added, dropped, reordered or retyped).
#include <string>
#include <vector>

#include "platform/table/table.h"

namespace platform {

// The unmarked records that meet the condition, in table order, into a new
// table of the given fields at `targetPath` (replaced; refused while it is
// open): values are matched by field name and converted as a write converts
// them, fields the source lacks stay blank. Written in parts like
// TableCopyRecords, with the source's password; nothing is written when a
// value does not fit its new field.
bool TableCopyRecordsAs(TableHandle h, const std::string& targetPath, const std::vector<FieldDef>& fields,
                        const Condition& condition = {});

}  // namespace platform
