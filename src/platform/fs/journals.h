#pragma once
// The journals SQLite leaves beside a table file while a save is interrupted:
// "<file>-journal", and over several files a super-journal "<file>-mj…" that
// names their journals by absolute path. Such a journal belongs to its file at
// its place: a copy of the file without it is half written, a copy with it is
// settled by a super-journal at the old place, and a new file put where it
// waits gets the old file's pages played into it. So no file with a journal
// beside it is copied, moved or replaced before the layer that owns it (the
// table database) has settled it, and no copy takes a journal along.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Whether `name` (a file name) is a journal or a super-journal of SQLite.
bool IsJournalName(std::string_view name);

// The journal that waits beside `path` ("<path>-journal", links resolved).
std::string JournalPathOf(const std::string& path);

// Settles the interrupted save of `path` (true when nothing is left waiting
// beside it); false with FsLastError. Registered by the table database.
using JournalSettler = std::function<bool(const std::string& path)>;
void SetJournalSettler(JournalSettler settler);

// True when no journal waits beside `path` or it was settled; false with
// FsLastError (a journal that nothing here can settle is refused too).
bool SettleJournalOf(const std::string& path);

}  // namespace platform
