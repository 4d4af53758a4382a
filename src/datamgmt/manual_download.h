#pragma once
// Fetching the manual: one ZIP archive over HTTP, saved as "update/sms.zip"
// and unpacked over the program folder. The archive may only hold the
// manual's folder "软件说明"; nothing in it is ever run. Runs on a worker
// thread: it touches no window and reports through `status`.
#include <atomic>
#include <functional>
#include <string>

namespace datamgmt {

inline constexpr const char* kManualFolder = "软件说明";
// The address of the manual archive: the installation's "tavrin.conf" may name it.
std::string ManualDownloadAddress(const std::string& programFolder);
std::string ManualArchivePath(const std::string& programFolder);

struct ManualDownloadOutcome {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // why not, for the log and the tests
};

// The status texts of the steps ("正在下载。。。。。。", "正在写入文件到指定位置......",
// "正在解压文件。。。。。。") go to `status` as each step begins.
ManualDownloadOutcome DownloadManual(const std::string& url, const std::string& programFolder,
                                     const std::atomic<bool>& cancelled,
                                     const std::function<void(const std::string&)>& status);

}  // namespace datamgmt
