#pragma once
// Folder operations on native paths. Failures return false and leave a text in
// FsLastError().
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/file_ops.h"

namespace platform {

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);

// Whether the path names an existing folder (following symbolic links).
bool IsDirectory(const std::string& path);

// Names (not paths) of the regular files, or of the sub-folders, directly in a
// folder, sorted byte-wise. "." and ".." are never listed.
bool ListFiles(const std::string& folder, std::vector<std::string>& names);
bool ListFolders(const std::string& folder, std::vector<std::string>& names);

// Whether `path` lies strictly below `root` once both are made absolute and
// "..", "." and symbolic links (of the parts that exist) are resolved.
bool IsInsideFolder(const std::string& path, const std::string& root);

// Removes a folder with everything in it, but only when it lies strictly below
// `allowedRoot` (the program folder, or a folder the user picked); symbolic links
// inside are removed, never followed. A missing folder counts as removed.
bool RemoveFolderTree(const std::string& path, const std::string& allowedRoot);
// The same with the program folder as the allowed root.
bool RemoveFolderTree(const std::string& path);

// Copies every file of `source` into `destination` and every sub-folder
// recursively, creating folders as needed (an empty source still gives the
// destination folder; a sub-folder whose name begins with "." is created empty;
// linked folders are not followed; a destination inside the source is refused).
// A file that cannot be copied does not stop the copy of the rest, but the result
// is then false, with the first failure in FsLastError(). `onStep`, when given,
// runs once per folder (the window code passes its event pump there, so a long
// copy keeps the windows alive). `durability` is passed on to every file's copy.
// `leaveOut`, when given, is asked for each file's path below `source` and a
// file it answers true for is not copied (work files made again from others).
bool CopyFolderTree(const std::string& source, const std::string& destination, const std::function<void()>& onStep = {},
                    CopyDurability durability = CopyDurability::Durable,
                    const std::function<bool(const std::string& path)>& leaveOut = {});

}  // namespace platform
