#pragma once
// Whole-file reads and atomic whole-file writes. Paths are native paths
// (see NativePath). Failures return false and leave the reason and the file in
// FsLastReason() and FsLastErrorFile() (fs_error.h); a failure of a temporary
// file names the file it stands for.
//
// An atomic write goes to a temporary file "<file>.tmp<pid>_<n>" beside the
// target, is flushed to disk and then renamed over the target. The replaced
// file keeps its permission bits (and, when run as root, its owner); a target
// that is a symbolic link is written through to the file it points at, so the
// link stays a link.
#include <functional>
#include <string>
#include <string_view>

#include "platform/fs/fs_error.h"

namespace platform {

bool ReadFileBytes(const std::string& path, std::string& bytes);

// Writes to a temporary file in the same folder, fsyncs it, renames it over the
// target and fsyncs the folder: a crash leaves either the old or the new file.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// Writes a working file that is removed after use (an archive's staging copy):
// neither atomic nor flushed to disk, which spares the two fsyncs of
// WriteFileBytes. A file left half written by a failure is removed.
bool WriteScratchFile(const std::string& path, std::string_view bytes);

// The same atomic replace for bytes produced piece by piece (a large file that is
// written while the rest of it is still being made): `produce` gets `put`, which
// appends one piece and returns false once a write failed; the file is replaced
// only when `produce` returns true.
using FilePieceWriter = std::function<bool(std::string_view piece)>;
using FileProducer = std::function<bool(const FilePieceWriter& put)>;
bool WriteFileByPieces(const std::string& path, const FileProducer& produce);
// The same for a scratch file (see WriteScratchFile): written in place, not flushed.
bool WriteScratchByPieces(const std::string& path, const FileProducer& produce);
// Writes all of `bytes` to an open file, again after an interrupted write;
// false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes);

// The two halves of an atomic replace, for callers that replace several files
// together (the table database's transactions): Prepare leaves the new bytes on
// disk in the temporary file, Commit renames it over the target and fsyncs the
// folder, Discard removes it.
struct PreparedReplacement {
  std::string target;  // the file that is replaced (a symbolic link resolved)
  std::string temp;    // the temporary file beside it
};
// `onWritten`, when given, sees the temporary file's descriptor once its bytes
// are on disk (a caller takes a lock on the new file there); false stops.
bool PrepareReplacement(const std::string& path, const FileProducer& produce, PreparedReplacement& out,
                        const std::function<bool(int fd)>& onWritten = {});
bool CommitReplacement(const PreparedReplacement& prepared);
void DiscardReplacement(const PreparedReplacement& prepared);

// For tests: called with the number of each step of an atomic replace once it
// is on disk, so that a test can stop the process there: 1 the temporary file
// made (empty), 2 its bytes written and synced, 3 renamed over the target,
// 4 the folder synced.
void SetAtomicWriteStepHook(std::function<void(int step)> hook);

// Whether `name` (a file name) is the name of a temporary file of an atomic
// write of `fileName` (one that a killed write may have left behind).
bool IsTemporaryNameOf(std::string_view name, std::string_view fileName);

// fsyncs a folder, so that renames and removals in it are on disk.
void SyncFolder(const std::string& folder);
// The folder part of a native path ("." for a bare name).
std::string FolderOfPath(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace platform
