#pragma once
// What a write killed part-way leaves beside its file: the atomic write's
// temporary file "<file>.tmp<pid>_<n>" and the table store's scratch table
// "<file>.new<pid>_<n>" with its journal. Their names carry the writer's
// process id, so what no living process still writes can be told apart.
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kAtomicWriteTag = ".tmp";
inline constexpr std::string_view kTableScratchTag = ".new";

// The process id in the name of such a leftover ("<file><tag><pid>_<n>", the
// scratch table's also with "-journal"), or 0 when the name is no such one.
long KilledWriteWriter(std::string_view name);

// Removes below `folder` (its sub-folders too, no link followed) every such
// file of this user whose writer is no longer running. Files of other names,
// of other users, links, and those of a living process (this one included)
// stay. Gives the number removed.
int RemoveKilledWriteLeftovers(const std::string& folder);

}  // namespace platform
