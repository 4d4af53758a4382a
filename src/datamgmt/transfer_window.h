#pragma once
// The window 数据转移: page 数据导入 takes "out.fg" from a folder in place of
// the data, page 数据导出 packs the data into "out.fg" in a folder. Opened
// modeless over the main window; it opens on 数据导出.
#include "datamgmt/archive_window_frame.h"

namespace uikit {
class DuiTab;
class DuiLabel;
}  // namespace uikit

namespace datamgmt {

inline constexpr const char* kTransferWindowName = "数据转移";
inline constexpr const char* kImportFolderEdit = "编辑框2";
inline constexpr const char* kImportPickButton = "按钮2";
inline constexpr const char* kExportFolderEdit = "编辑框1";
inline constexpr const char* kExportPickButton = "按钮3";
inline constexpr const char* kImportButton = "按钮9";
inline constexpr const char* kExportButton = "按钮8";
inline constexpr const char* kTransferExitButton = "按钮1";
inline constexpr int kImportPage = 1;
inline constexpr int kExportPage = 2;

platform::forms::Form* OpenTransferWindow(const DataWindowSetup& setup);

// The drawn parts of the open transfer window, for tests; nulls when none is open or no kit runs.
struct TransferSurface {
  uikit::DuiTab* tab = nullptr;
  uikit::DuiLabel* title = nullptr;
  uikit::DuiLabel* importLabel = nullptr;
  uikit::DuiLabel* exportLabel = nullptr;
};
TransferSurface OpenTransferSurface();

}  // namespace datamgmt
