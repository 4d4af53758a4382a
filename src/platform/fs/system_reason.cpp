/*
 * Turns an errno number into a Chinese sentence for the user, with advice in brackets where the
 * user can act on it. One switch holds the texts and no state is kept.
 */
#include "platform/fs/system_reason.h"

#include <cerrno>

namespace platform {

std::string SystemReason(int system) {
  switch (system) {
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足（请腾出磁盘空间后再试）";
    case EFBIG: return "文件超过了磁盘允许的大小（请腾出磁盘空间或换一个磁盘后再试）";
    case EROFS: return "文件夹只读（请换一个可以写入的位置）";
    case EACCES:
    case EPERM: return "没有权限（请让管理员开放这个位置的权限，或换一个位置）";
    case ENOENT: return "文件或文件夹不存在（请检查所选的位置）";
    case ENOTDIR: return "不是文件夹（有一个文件占了文件夹的名字，请移开它后再试）";
    case EISDIR: return "是文件夹，不是文件";
    case EEXIST: return "同名的文件或文件夹已经存在";
    case ENOTEMPTY: return "文件夹不是空的";
    case ENAMETOOLONG: return "名字太长（请换一个短一些的位置）";
    case ELOOP: return "链接层数太多或链接成环";
    case EXDEV: return "不在同一个磁盘上";
    case EBUSY:
    case ETXTBSY: return "正在被使用（请关闭其他程序后再试）";
    case EMFILE:
    case ENFILE: return "打开的文件太多（请关闭其他程序后再试）";
    case ENOMEM: return "内存不足（请关闭其他程序后再试）";
    case EIO: return "磁盘读写出错（请检查磁盘后再试）";
    // Numbers without a text of their own, 0 included, show the number itself, so the user can
    // still report it.
    default: return "读写文件出错（系统错误码 " + std::to_string(system) + "）";
  }
}

}  // namespace platform
