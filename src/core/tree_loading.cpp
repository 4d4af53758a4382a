#include "core/tree_loading.h"

#include <QDir>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/table_walk.h"
#include "platform/forms/form.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"

namespace core {
namespace {

void AppendInt32(std::string& bytes, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// A stored number as a 32-bit one; out of that range (or none) 0.
std::int32_t ReadInt(const platform::Record& r, const char* field) {
  const double value = r.Num(field);
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string TreeItemsImageFromTable(const std::string& tablePath) {
  if (!platform::TableSelect(tablePath)) return {};
  const platform::TableHandle h = platform::TableSelected();
  if (platform::TableRecordCount(h) == 0) return {};
  // Only the records navigation reaches (records marked deleted are passed
  // over), so the first and last flags land on the entries written.
  std::vector<TreeFileEntry> entries;
  const Reading<std::size_t> walk = WalkTable(h, [&](const platform::Record& r) {
    entries.push_back(TreeFileEntry{r.Text(kTreeTitleField), ReadInt(r, kTreeImageField),
                                    ReadInt(r, kTreeSelectedImageField), ReadInt(r, kTreeValueField),
                                    ReadInt(r, kTreeLevelField)});
  });
  // Part of a tree would be shown as the whole: none is shown.
  if (!walk) return {};
  return TreeItemsImage(entries);
}

std::string TreeItemsImage(const std::vector<TreeFileEntry>& entries) {
  std::string image;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TreeFileEntry& e = entries[i];
    image += platform::ToGbk(e.title);
    image.push_back('\0');
    AppendInt32(image, e.image);
    AppendInt32(image, e.selectedImage);
    AppendInt32(image, e.value);
    AppendInt32(image, i == 0 ? 3 : (i + 1 == entries.size() ? 0 : 2));
    AppendInt32(image, e.level);
  }
  return image;
}

void LoadTreeFromTable(platform::forms::Form& form, const std::string& treeName, const std::string& tablePath) {
  const std::string image = TreeItemsImageFromTable(tablePath);
  if (image.empty()) return;
  const std::string transfer = platform::NativePath(kTreeTransferFile);
  QDir().mkpath(QFileInfo(QString::fromStdString(transfer)).absolutePath());
  // The transfer file is a scratch copy; the control gets the image itself,
  // so a failed write cannot leave it with a short image.
  platform::WriteFileBytes(transfer, image);
  form.TreeSetItemsImage(treeName, image);
  const int count = form.TreeItemCount(treeName);
  for (int j = 1; j <= count; ++j) {
    form.TreeSetItemValue(treeName, j - 1, j);
    form.TreeExpandItem(treeName, j - 1);
  }
}

std::string TreeItemPath(const platform::forms::Form& form, const std::string& treeName, int item) {
  const int level = form.TreeItemLevel(treeName, item);
  if (level <= 0) return {};
  std::string path = form.TreeItemText(treeName, item);
  int current = form.TreeParentItem(treeName, item);
  for (int i = 1; i < level && current >= 0; ++i) {
    path = form.TreeItemText(treeName, current) + "\\" + path;
    current = form.TreeParentItem(treeName, current);
  }
  return path;
}

}  // namespace core
