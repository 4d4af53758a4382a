#pragma once
// The data transfer between installations: the whole data set packed into
// "out.fg" in a folder the user picks, and such an archive put in place of the
// program folder's data.
#include <string>

#include "datamgmt/backup.h"

namespace datamgmt {

inline constexpr const char* kTransferArchiveName = "out.fg";

// Packs the system folder, the module folders and the encrypted settings file
// into `folder`/"out.fg". The message to show is handed back in `message`
// ("数据导出到" + folder + "成功" or "失败", or why nothing was done).
bool ExportData(const DataPlace& place, const std::string& folder, std::string* message);

// Why an import from `folder` cannot start ("尚未选择文件路径", "所选择的目录不正确，请更换"),
// or empty when it can.
std::string ImportRefusal(const std::string& folder);
// Puts `folder`/"out.fg" in place of the data; `error` says why it failed.
bool ImportData(const DataPlace& place, const std::string& folder, std::string* error);

}  // namespace datamgmt
