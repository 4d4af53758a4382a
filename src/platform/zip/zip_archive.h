#pragma once
// ZIP archives of data folders (backups, transfers, the downloaded manual).
// Entry names are stored with "/" and as UTF-8. Failures return false with the
// reason in FsLastError(), in Chinese, naming the archive by its file name and
// entries by their names within it (never a path of this machine).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Packs files and folders below `baseFolder` into `archive`, each entry named by
// its path relative to `baseFolder` ("hsk/1001/pz.edb"). `items` are relative
// paths of files or folders ("\" or "/"; a folder brings everything below it,
// empty folders included); no items means the whole content of `baseFolder`.
// Files that deflate cannot shrink (encrypted, as sealed tables are) are
// stored as they are, the others deflated. An existing archive is replaced
// only when the new one is complete.
bool ZipPack(const std::string& archive, const std::string& baseFolder, const std::vector<std::string>& items = {});

// What a pack of a data folder takes from the folders it walks, as a copy of
// that folder would (platform::CopyFolderTree).
struct PackSelection {
  // A file below a folder it answers true for (asked with its path) is not packed.
  std::function<bool(const std::string& path)> leaveOut;
  // A folder below a folder it answers true for (asked with its path) is not
  // packed, nor anything in it.
  std::function<bool(const std::string& path)> leaveOutFolder;
  // A folder whose name begins with "." is packed as an empty folder.
  bool hiddenFoldersEmpty = false;
  // Relative paths packed as empty folders, whatever stands at their place.
  std::vector<std::string> emptyFolders;
};

// The same with a selection (`items` then `selection.emptyFolders`).
bool ZipPack(const std::string& archive, const std::string& baseFolder, const std::vector<std::string>& items,
             const PackSelection& selection);

// Unpacks every entry of `archive` below `targetFolder` (created when missing),
// replacing files of the same name. Entry names written with "\" or in GBK (as
// archives made on Windows have them) are read too. Before anything is written
// the whole archive is checked, and it is refused when any entry is absolute,
// has a ".." part, has an unreadable name, claims more than deflate could have
// made of its compressed bytes (a damaged or hostile entry) or more room than
// the archive has, is stored uncompressed with two different sizes, is stored
// as a symbolic link, or would land outside the target folder (also through a
// linked folder already in the target); and when all entries together need
// more than the target's disk has free, less a small reserve. Stored and deflated entries are read alike, each
// checked against its checksum and size. When it returns true every unpacked
// file and folder is on disk (each file flushed once, each folder that took a
// name once).
bool ZipUnpack(const std::string& archive, const std::string& targetFolder);

// The entry names of `archive` ("/"-separated, normalised; folders end in "/"),
// after the same checks of names, links and sizes as ZipUnpack (the room on a
// disk aside). False, with the reason in FsLastError(), for an archive that
// ZipUnpack would refuse for them.
bool ZipEntryNames(const std::string& archive, std::vector<std::string>& names);

// The same entries with the size each claims unpacked (0 for a folder), as
// its header records it: what an unpack would write, known before it.
struct ZipEntrySize {
  std::string name;  // as ZipEntryNames gives it
  std::uint64_t size = 0;
};
bool ZipEntrySizes(const std::string& archive, std::vector<ZipEntrySize>& entries);

}  // namespace platform
