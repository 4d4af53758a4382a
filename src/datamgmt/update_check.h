#pragma once
// 检查并升级版本: the update settings "updata.ini" beside the program name the
// program, the address of the update archive and the current version. The
// program never updates itself and runs nothing it downloads: updating is done
// by installing the new package.
#include <string>

namespace datamgmt {

// The address of the update archive: the installation's "tavrin.conf" may name it.
std::string UpdateArchiveAddress(const std::string& programFolder);

inline constexpr const char* kUpdateDoneMessage =
    "版本信息已写入updata.ini。本程序不自动升级，请安装新版本的安装包来升级。";

// Makes the folder "updata" (removing a stale "updata/updata.edb") and writes
// section "更新" of "updata.ini": "名称", "更新地址", "当前版本". False, with the
// reason in `error`, when the file cannot be written.
bool CheckForUpdate(const std::string& programFolder, std::string* error);

}  // namespace datamgmt
