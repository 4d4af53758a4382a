#pragma once
// The safety copies of the clean-up: a set of data folders copied and checked
// before anything is changed.
#include <functional>
#include <string>
#include <vector>

namespace datamgmt {

// The data folders the clean-up copies before a reset or a demo load and swaps
// back on a restore: every folder either of them changes.
const std::vector<std::string>& CleanupFolders();

// Copies each listed folder of `sourceRoot` that exists into a fresh
// `targetRoot` (an earlier one is replaced only once the new copy is complete
// and checked byte for byte). False with the reason; the earlier copy is then
// kept.
bool CopyFoldersChecked(const std::string& programFolder, const std::vector<std::string>& names,
                        const std::string& sourceRoot, const std::string& targetRoot, std::string* error,
                        const std::function<void()>& onStep = {});

// Whether the two folders hold the same files with the same bytes (a missing
// folder equals an empty one; SQLite's journals are no part of the content:
// a copy settles a table and never takes its journal along).
bool SameFolderContent(const std::string& a, const std::string& b);

}  // namespace datamgmt
