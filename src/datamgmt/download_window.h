#pragma once
// The manual download window: 打开 shows the manual, or downloads it first
// when it is missing; 下载更新 downloads it again. The download runs on a
// worker thread; closing the window stops it and always closes. Opened
// modally from the main window's 帮助 when the manual is missing.
#include <functional>
#include <string>

#include "datamgmt/archive_window_frame.h"

namespace datamgmt {

inline constexpr const char* kDownloadWindowName = "下载说明书";
inline constexpr const char* kDownloadStatus = "标签1";
inline constexpr const char* kDownloadAddress = "编辑框1";
inline constexpr const char* kDownloadProgress = "进度条1";
inline constexpr const char* kDownloadTimer = "时钟1";
inline constexpr const char* kOpenManualButton = "按钮3";
inline constexpr const char* kDownloadButton = "按钮1";
inline constexpr const char* kDownloadExitButton = "按钮2";

struct DownloadWindowSetup {
  DataWindowSetup frame;
  std::string address;   // the manual archive's HTTP address
  std::string helpPage;  // the page the help button asked for
  // Shows the manual (the desktop's viewer); false when it could not.
  std::function<bool(const std::string& programFolder, const std::string& page)> openManual;
};

// Loads the window; modal unless `modal` is false (tests drive it modeless).
platform::forms::Form* OpenDownloadWindow(const DownloadWindowSetup& setup, bool modal = true);

}  // namespace datamgmt
