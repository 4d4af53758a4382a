#pragma once
// Trees shown from tree tables: records in tree order with a title, two image
// indexes, a value and a level (1 = top). The records become the tree
// control's item image by way of the transfer file "\spk\spfl.dat".
#include <cstdint>
#include <string>
#include <vector>

namespace platform::forms {
class Form;
}

namespace core {

// Field names of a tree table.
inline constexpr char kTreeTitleField[] = "标题";
inline constexpr char kTreeImageField[] = "图片索引";
inline constexpr char kTreeSelectedImageField[] = "选中图片";
inline constexpr char kTreeValueField[] = "项目数值";
inline constexpr char kTreeLevelField[] = "层次";
inline constexpr char kTreeTransferFile[] = "\\spk\\spfl.dat";

// One item of a tree in tree order (title in UTF-8; level 1 = top).
struct TreeFileEntry {
  std::string title;
  std::int32_t image = 0, selectedImage = 0, value = 0, level = 1;
};

// The item image of the entries, laid out as below; the position flags are
// computed from the order.
std::string TreeItemsImage(const std::vector<TreeFileEntry>& entries);

// The item image of a tree table's records, one entry per record: title (GBK)
// and a zero byte, then image, selected image, value, position flag (3 first,
// 0 last, 2 between, 3 for a single record) and level, each a 32-bit
// little-endian integer. The table is the one opened under that path; empty
// when it holds nothing or cannot be read whole.
std::string TreeItemsImageFromTable(const std::string& tablePath);

// Replaces the tree's items by the table's records (a table without records
// leaves the tree as it was), gives every item its 1-based position as its
// value and expands it. The table stays positioned after its last record.
void LoadTreeFromTable(platform::forms::Form& form, const std::string& treeName, const std::string& tablePath);

// The texts of the item's ancestors, top level first, and its own, joined by
// "\"; empty for an index that names no item.
std::string TreeItemPath(const platform::forms::Form& form, const std::string& treeName, int item);

}  // namespace core
