#pragma once
// Why the last file operation of this thread failed, as a user reads it: a
// reason in Chinese ("不能写入：磁盘空间不足（…）") kept apart from the file or
// folder it concerns, and one rendering of the two that names the place
// (QuotedPlace) and never the system's English text, a temporary file's name
// or where the data folder lies.
#include <string>
#include <string_view>

namespace platform {

// The reason alone, and the file or folder it concerns as the operation was
// given it (empty when it concerns none).
const std::string& FsLastReason();
const std::string& FsLastErrorFile();

// "“gzk/gzjl.edb”不能写入：磁盘空间不足（…）": the place (QuotedPlace, with the
// folder or file the user chose when there is one) and the reason; the reason alone
// without a file. A reason that is a whole sentence of its own (it ends with
// "。", as the refusal of a moved data folder does) says what it concerns and
// is told alone.
std::string FsErrorText(const std::string& reason, const std::string& file, const std::string& chosenPlace = {});
// Whether `reason` is a whole sentence of its own (ends with "。").
bool IsWholeSentence(std::string_view reason);
// FsErrorText of the last failure.
std::string FsLastError();
// The last failure when it may concern a working folder `staging`, whose
// content takes its place elsewhere once complete: a file below it is named by
// its path within it (the file it stands for), the folder itself by the folder
// it was to be made in ("“…”中不能建立：…"), never by the working folder's name.
// `chosenPlace` as in FsErrorText.
std::string FsLastErrorInStaging(const std::string& staging, const std::string& chosenPlace = {});

// Records a failure: `reason` about `file`.
void SetFsLastError(std::string reason, std::string file = {});
// Records a failed system call: `action` ("不能写入") on `file` and what the
// error number `system` means; always false. A path that cannot be reached
// because one of its folders is a file names that file ("不是文件夹").
bool FailOnFile(std::string_view action, const std::string& file, int system);

}  // namespace platform
