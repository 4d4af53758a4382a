#pragma once
// The window 数据备份与恢复: the manual backup into a folder the user picks,
// the switches of the automatic backups, and the restore of one of the three
// archives. Opened modeless over the main window.
#include "datamgmt/archive_window_frame.h"

namespace datamgmt {

inline constexpr const char* kBackupWindowName = "数据备份与恢复";
// Control names the tests reach.
inline constexpr const char* kBackupFolderEdit = "编辑框1";
inline constexpr const char* kBackupPickButton = "按钮2";
inline constexpr const char* kBackupGrid = "高级表格1";
inline constexpr const char* kStartSwitch = "组合框1";
inline constexpr const char* kShutdownSwitch = "组合框2";
inline constexpr const char* kBackupButton = "备份按钮";
inline constexpr const char* kRestoreButton = "恢复按钮";
inline constexpr const char* kBackupExitButton = "恢复按钮1";
inline constexpr const char* kBackupTimer = "备份时钟";
inline constexpr const char* kBackupProgress = "进度条1";
inline constexpr const char* kBackupRunningLabel = "标签3";

// Loads the window modeless over `setup.owner`; the form, or null when it could not open.
platform::forms::Form* OpenBackupWindow(const DataWindowSetup& setup);

}  // namespace datamgmt
