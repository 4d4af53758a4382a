#pragma once
// Where the program keeps its data, and how the program's own relative paths
// ("\hsk\1001", "\cdk\pswd.edb") map onto native paths below it.
#include <string>
#include <string_view>

namespace platform {

// The executable's folder, or the folder named by TAVRIN_HOME when that is set.
// No trailing separator.
std::string ProgramFolder();

// The folder of the running executable. No trailing separator.
std::string ExecutableFolder();

// A file or folder shipped with the program ("skin/bk/2.jpg", "ys"): the program
// folder's own copy when it has one, else the one beside the executable; when
// neither exists, the program folder's path (which then names what is missing).
std::string InstalledPath(const std::string& programFolder, std::string_view relative);

// A file or folder of the program as a message names it: its path within the
// program folder ("gzk/gzjl.edb"), or within the executable's folder for one
// shipped beside it ("ys/hsk/1001/zzkm.edb"); anything else by its own name.
// Never where the folder lies on this machine.
std::string PathWithinProgramFolder(const std::string& path);

// How a message names a file or folder: “gzk/gzjl.edb”, its path within the
// program folder in quotes (QuotedName). Outside the program folder, the place
// the user typed (`chosenPlace`: a backup's target folder, an export's file)
// and anything below it are named as the user typed it; anything else by its
// own name.
std::string QuotedPlace(const std::string& path, const std::string& chosenPlace = {});

// Turns backslashes into native separators.
std::string ToNativeSeparators(std::string_view path);

// A program-relative path ("\hsk\1001\pz.edb" or "hsk/1001") below ProgramFolder().
// An absolute native path (one that starts with "/") is returned unchanged.
std::string NativePath(std::string_view relative);

}  // namespace platform
