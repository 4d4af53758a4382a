#pragma once
// Where the program keeps its data, and how the program's own relative paths
// ("\hsk\1001", "\cdk\pswd.edb") map onto native paths below it.
#include <string>
#include <string_view>

namespace platform {

// The executable's folder, or the folder named by TAVRIN_HOME when that is set.
// No trailing separator.
std::string ProgramFolder();

// Turns backslashes into native separators.
std::string ToNativeSeparators(std::string_view path);

// A program-relative path ("\hsk\1001\pz.edb" or "hsk/1001") below ProgramFolder().
// An absolute native path (one that starts with "/") is returned unchanged.
std::string NativePath(std::string_view relative);

}  // namespace platform
