/*
 * Downloads the manual's archive, writes it to disk, checks its entry names and only then unpacks
 * it. The first step that fails ends the run with a reason, and cancelling is looked at between
 * the early steps.
 */
#include "datamgmt/manual_download.h"

#include <vector>

#include "core/installation_settings.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/net/http_get.h"
#include "platform/zip/zip_archive.h"

namespace datamgmt {

std::string ManualDownloadAddress(const std::string& programFolder) {
  return core::LoadProgramSettings(programFolder).manualAddress;
}

// DownloadManual creates this "update" folder before writing, so the two paths must change
// together.
std::string ManualArchivePath(const std::string& programFolder) { return programFolder + "/update/sms.zip"; }

ManualDownloadOutcome DownloadManual(const std::string& url, const std::string& programFolder,
                                     const std::atomic<bool>& cancelled,
                                     const std::function<void(const std::string&)>& status) {
  ManualDownloadOutcome outcome;
  // Reads the flag at the moment of failure, so a request broken off by cancelling is also marked
  // cancelled, whatever its error text; `ok` stays false.
  auto failed = [&](std::string why) {
    outcome.error = std::move(why);
    outcome.cancelled = cancelled.load();
    return outcome;
  };
  status("正在下载。。。。。。");
  platform::HttpGetOptions options;
  options.cancelled = &cancelled;
  const platform::HttpGetResult got = platform::HttpGet(url, options);
  if (!got.ok) return failed(got.error);
  if (cancelled) return failed("下载已取消");

  status("正在写入文件到指定位置......");
  const std::string archive = ManualArchivePath(programFolder);
  if (!platform::CreateFolder(programFolder + "/update") || !platform::WriteFileBytes(archive, got.body))
    return failed(platform::FsLastError());
  if (cancelled) return failed("下载已取消");

  status("正在解压文件。。。。。。");
  // Only the manual's own folder may be written: an archive that holds
  // anything else (a program, a library, settings) is refused whole.
  std::vector<std::string> names;
  if (!platform::ZipEntryNames(archive, names)) return failed(platform::FsLastError());
  // An empty list would pass the loop below without one name being checked.
  if (names.empty()) return failed("下载的文件中没有说明书");
  const std::string prefix = std::string(kManualFolder) + "/";
  for (const std::string& name : names)
    if (name != prefix && name.rfind(prefix, 0) != 0) return failed("下载的文件中有说明书以外的内容：" + name);
  // Reached only after every name has passed, so a refused archive leaves the program folder's
  // manual as it was. Cancelling is no longer looked at from here on.
  if (!platform::ZipUnpack(archive, programFolder)) return failed(platform::FsLastError());
  outcome.ok = true;
  return outcome;
}

}  // namespace datamgmt
