#pragma once
// Settling what a crash left beside a table file: SQLite's journal of an
// interrupted save, played back (or dropped, when the save had been committed)
// at the table's own place, so the file alone holds the table again.
#include <cstddef>
#include <string>

namespace platform::tabledata {

// Settles the table file `file` (absolute, links resolved) when a journal
// waits beside it; a journal SQLite would never play (empty, zeroed) or whose
// file is gone is removed. True when no journal is left beside it; otherwise
// false with `error`. `settled` counts a journal played or dropped.
bool SettleTableFile(const std::string& file, std::string& error, std::size_t* settled = nullptr);

}  // namespace platform::tabledata
