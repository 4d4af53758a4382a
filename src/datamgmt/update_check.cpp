/*
 * Prepares the "updata" folder and records the program's title, archive address and version in
 * "updata.ini", taking the address from the program settings at each call.
 */
#include "datamgmt/update_check.h"

#include "core/installation_settings.h"
#include "core/program_identity.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/ini/ini_file.h"

namespace datamgmt {

std::string UpdateArchiveAddress(const std::string& programFolder) {
  return core::LoadProgramSettings(programFolder).updateAddress;
}

bool CheckForUpdate(const std::string& programFolder, std::string* error) {
  const std::string folder = programFolder + "/updata";
  platform::CreateFolder(folder);
  if (platform::FileExists(folder + "/updata.edb")) platform::DeleteFileAt(folder + "/updata.edb");
  const std::string ini = programFolder + "/updata.ini";
  // The writes stop at the first that fails, so FsLastError is read right after it, and keys
  // written earlier stay in the file. Only these writes decide the result, not the folder steps
  // above.
  const bool written = platform::IniWrite(ini, "更新", "名称", core::kProgramTitle) &&
                       platform::IniWrite(ini, "更新", "更新地址", UpdateArchiveAddress(programFolder)) &&
                       platform::IniWrite(ini, "更新", "当前版本", core::kVersionText);
  if (!written && error) *error = "更新信息无法写入：" + platform::FsLastError();
  return written;
}

}  // namespace datamgmt
