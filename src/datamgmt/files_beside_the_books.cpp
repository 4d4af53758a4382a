#include "datamgmt/files_beside_the_books.h"

#include <algorithm>
#include <filesystem>

#include "core/error_out.h"
#include "core/tree_loading.h"
#include "datamgmt/book_files.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/journals.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

// How many left-out places a message names before it only counts the rest.
constexpr std::size_t kNamedLeftOut = 5;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Copies the file `from` to `to`, its folder made first.
bool CopyInto(const std::string& from, const std::string& to, const std::string& place, std::string* error) {
  if (platform::CreateFolder(fs::path(to).parent_path().string()) && platform::CopyFileTo(from, to)) return true;
  return core::Fail(error, platform::QuotedName(place) + "不能保留：" + platform::FsLastReason());
}

}  // namespace

bool IsBesideTheBooks(const std::string& relative) {
  // The tree's transfer file is the program's own, made again at every tree load.
  std::string transfer = core::kTreeTransferFile + 1;
  std::replace(transfer.begin(), transfer.end(), '\\', '/');
  return !IsBookFile(relative) && relative != transfer;
}

std::string LeftOutNotice(const std::vector<UndescribedBook>& leftOut, const std::string& what) {
  if (leftOut.empty()) return {};
  std::string notice = "以下文件没有" + what + "：";
  for (std::size_t i = 0; i < leftOut.size() && i < kNamedLeftOut; ++i)
    notice += "\n" + platform::QuotedName(leftOut[i].place) + leftOut[i].why;
  if (leftOut.size() > kNamedLeftOut) notice += "\n……另有" + std::to_string(leftOut.size() - kNamedLeftOut) + "个";
  return notice;
}

bool CarryFilesBesideTheBooks(const std::string& programFolder, const std::string& staged,
                              const std::vector<std::string>& tops, std::string* error) {
  for (const std::string& top : tops) {
    std::error_code ec;
    const fs::path root = fs::path(programFolder) / top;
    if (fs::symlink_status(root, ec).type() != fs::file_type::directory) continue;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      // A table's journal belongs to the old table: never put beside the new one.
      if (it->symlink_status(ec).type() != fs::file_type::regular ||
          platform::IsJournalName(it->path().filename().string()))
        continue;
      const std::string place = fs::relative(it->path(), programFolder, ec).generic_string();
      if (ec || !IsBesideTheBooks(place) || Exists(staged + "/" + place)) continue;
      if (!CopyInto(it->path().string(), staged + "/" + place, place, error)) return false;
    }
    if (ec) return core::Fail(error, platform::QuotedName(top) + "中的文件无法列出");
  }
  return true;
}

}  // namespace datamgmt
