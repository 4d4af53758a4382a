#pragma once
// Finding files by wildcard patterns below a folder.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The paths of the regular files below `folder` whose names match one of
// `patterns`, separated by "|" ("*.edb|*.enx"). "*" stands for any run of
// characters, "?" for exactly one; ASCII letters match in either case (file
// names written on Windows). With `recursive` the sub-folders are searched
// too (linked folders are not followed). Paths are sorted byte-wise. `onStep`,
// when given, runs once per folder searched. False, with the reason in
// FsLastError(), when `folder` cannot be read.
bool FindFiles(const std::string& folder, const std::string& patterns, bool recursive, std::vector<std::string>& found,
               const std::function<void()>& onStep = {});

// Whether a file name matches one pattern, as FindFiles matches.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

}  // namespace platform
