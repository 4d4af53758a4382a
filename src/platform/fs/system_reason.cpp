#include "platform/fs/system_reason.h"

#include <cerrno>

namespace platform {

std::string SystemReason(int system) {
  if (system == ENOSPC || system == EDQUOT) return "磁盘已满（请腾出磁盘空间后再试）";
  if (system == EROFS || system == EACCES || system == EPERM)
    return "文件或文件夹是只读的或没有访问权限（请换一个可以写入的位置）";
  if (system == ENOENT) return "文件或文件夹不存在（请检查所选的位置）";
  if (system == EIO) return "磁盘读写出错（请检查磁盘后再试）";
  return "读写文件出错（系统错误码 " + std::to_string(system) + "）";
}

}  // namespace platform
