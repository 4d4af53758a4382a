#pragma once
// Which records a command changed, by their 年, 月 and 号: from TableWatchKeys
// on, every change to the table behind `h` through any handle (a field
// written, a record appended, marked, recalled or purged) is noted, and
// TableEndKeyWatch gives the key of each such record as it was before the
// change and as it is now, each once, and ends the watch. `cleared` tells
// that TableClear emptied the table meanwhile (the keys are then those written
// after it). Meant for a command inside a transaction, whose changes stay in
// memory until it commits: a save in between loses what was noted. False for
// a handle that is not open.
#include <vector>

#include "platform/table/table.h"

namespace platform {

bool TableWatchKeys(TableHandle h);
bool TableEndKeyWatch(TableHandle h, std::vector<RecordKey>& keys, bool& cleared);

}  // namespace platform
