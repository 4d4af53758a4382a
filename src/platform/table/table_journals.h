#pragma once
// Saves that a crash interrupted.
//
// A save that a crash or a kill interrupted leaves SQLite's journal
// "<table>-journal" beside every table it was writing (over several tables
// also a super-journal "<table>-mj…" that names their journals by absolute
// path) until the table is next opened. Until then the file alone is not the
// table: a copy of it is half written, and a copy with its journals is settled
// by a super-journal at the old place. Settling has SQLite finish the save at
// the table's own place: rolled back, or kept when it had been committed.
// Copies (CopyFileTo, CopyFolderTree, TableBackupTo) and every file put in a
// table's place (TableCreate, the copies, TableRestoreFrom, WriteFileBytes)
// settle first or are refused; a folder copy or an archive never takes a
// journal along.
#include <cstddef>
#include <string>

namespace platform {

// Settles the table at `path`; a journal SQLite would never play (empty or
// zeroed) or whose table is gone is removed. True when no journal is left
// beside it; false with TableLastError (a read-only folder, a table that
// another program holds).
bool TableSettle(const std::string& path);
// The same for every table below `folder` (sub-folders too), then removes the
// super-journals that no waiting journal names. `settled` is increased by the
// number of journals played or dropped. False with TableLastError naming the
// first table that could not be settled; the others are settled all the same.
bool TableSettleFolder(const std::string& folder, std::size_t* settled = nullptr);

}  // namespace platform
