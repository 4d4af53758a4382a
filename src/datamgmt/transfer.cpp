#include "datamgmt/transfer.h"

#include <string>
#include <vector>

#include "datamgmt/data_archive.h"
#include "datamgmt/files_beside_the_books.h"
#include "platform/fs/file_io.h"

namespace datamgmt {

namespace {

// The system folder, the module folders and the settings file: an installation
// filled from it has its operators, units, data and document numbering.
ArchiveContent TransferContent(const std::string& stem) {
  ArchiveContent content;
  content.folders.push_back(SystemFolder(stem));
  for (const std::string& folder : ModuleFolders()) content.folders.push_back(folder);
  content.files = {SettingsFileName(stem)};
  return content;
}

}  // namespace

bool ExportData(const DataPlace& place, const std::string& folder, std::string* message) {
  if (folder.empty()) {
    if (message) *message = "尚未选择目录文件路径";
    return false;
  }
  std::string error;
  ArchiveContent content = TransferContent(place.stem);
  // A settings file that was never written is simply not there to take along.
  if (!platform::FileExists(place.programFolder + "/" + SettingsFileName(place.stem))) content.files.clear();
  // It is imported as a manual backup is restored.
  content.restoredAs = RestoreLayoutOf(place, kManualRow);
  content.failure = "导出失败";
  std::vector<UndescribedBook> leftOut;
  const bool done = PackArchive(place.programFolder, content, folder, "zc", folder + "/" + kTransferArchiveName, &error,
                                {}, &leftOut);
  const std::string notice = LeftOutNotice(leftOut, "导出");
  if (message)
    *message = "数据导出到" + folder + (done ? "成功" + (notice.empty() ? "" : "\n" + notice) : "失败\n" + error);
  return done;
}

std::string ImportRefusal(const std::string& folder) {
  if (folder.empty()) return "尚未选择文件路径";
  if (!platform::FileExists(folder + "/" + kTransferArchiveName)) return "所选择的目录不正确，请更换";
  return {};
}

bool ImportData(const DataPlace& place, const std::string& folder, std::string* error) {
  if (const std::string refusal = ImportRefusal(folder); !refusal.empty()) {
    if (error) *error = refusal;
    return false;
  }
  // An export holds what a manual backup holds: the system folder, the module
  // folders and the settings file.
  return RestoreArchive(folder + "/" + kTransferArchiveName, place.programFolder, RestoreLayoutOf(place, kManualRow),
                        error);
}

}  // namespace datamgmt
