/*
 * Turns the group tree, kept as a flat list of items with levels, into paths, checks it against
 * the operators filed under it, and saves it. The list must be in display order with parents
 * before their children, because both paths and leaves are worked out from neighbouring levels
 * alone. CategoryTreeProblem is meant to be asked first; SaveCategoryTree does not repeat its
 * checks.
 */
#include "category_tree.h"

#include <algorithm>

#include "core/error_out.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "operators/operator_tables.h"
#include "operators/text_lists.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"

namespace operators {

namespace {

void AppendInt32(std::string& out, int value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Lowest byte first, whatever the machine: 258 becomes 02 01 00 00. The unsigned copy keeps the
  // shifts well defined for negative values.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

using core::Fail;

}  // namespace

int CategoryFlag(std::size_t index, std::size_t count) {
  // Tested before the last position, so a single item gets 3 and not 0. Three items get 3, 2, 0.
  if (index == 0) return 3;
  return index + 1 == count ? 0 : 2;
}

std::string CategoryPath(const std::vector<CategoryItem>& items, std::size_t index) {
  if (index >= items.size()) return {};
  std::string path = items[index].title;
  int level = items[index].level;
  // Walks back and takes an item only when its level is lower than the last one taken, which skips
  // siblings and their children. With A(1), B(2), C(3), D(2), the path of D passes over C and B
  // and becomes "A\D".
  for (std::size_t i = index; i-- > 0 && level > 1;) {
    if (items[i].level < level) {
      path = items[i].title + "\\" + path;
      level = items[i].level;
    }
  }
  return path;
}

std::vector<std::string> LeafCategoryPaths(const std::vector<CategoryItem>& items) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // In display order a first child directly follows its parent, so looking at the next item is
    // enough.
    const bool hasChild = i + 1 < items.size() && items[i + 1].level > items[i].level;
    if (!hasChild) paths.push_back(CategoryPath(items, i));
  }
  return paths;
}

std::string CategoryTreeProblem(const std::vector<CategoryItem>& items, const std::vector<OperatorRecord>& records) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& title = items[i].title;
    if (title.empty()) return "分组名称不能为空";
    if (HasListSeparator(title) || title.find('\\') != std::string::npos)
      return "分组名称“" + title + "”不能含有“|”“&”“!”或“\\”";
    // Operators are filed under the whole path, so a group's name shares the width with those above it.
    const char* what = items[i].level > 1 ? "分组名称连同上级分组" : "分组名称";
    if (std::string why = GroupWidthRefusal(what, CategoryPath(items, i)); !why.empty()) return why;
  }
  const auto leaves = LeafCategoryPaths(items);
  for (const auto& r : records) {
    if (r.names.empty()) continue;
    // Only leaves count, so giving a sub-group to a group that has operators is refused just like
    // deleting or renaming it.
    if (std::find(leaves.begin(), leaves.end(), r.group) == leaves.end())
      return "分组“" + r.group + "”还有操作员，不能删除或改名；请先删除其操作员";
  }
  return {};
}

bool SaveCategoryTree(const std::string& tablePath, const std::string& tablePassword,
                      const std::vector<CategoryItem>& items, const std::string& treeFilePath, std::string* error) {
  std::string image;
  core::TableTransaction save;
  {
    // The inner block closes the table before the commit. If the transaction did not begin, the
    // handle is 0 and no row is touched.
    const core::ScopedTable table(save.Began() ? platform::TableOpen(tablePath, tablePassword) : 0);
    const platform::TableHandle h = *table;
    bool ok = h != 0 && platform::TableClear(h);
    using platform::Value;
    for (std::size_t i = 0; ok && i < items.size(); ++i) {
      const CategoryItem& item = items[i];
      const int flag = CategoryFlag(i, items.size());
      ok = platform::TableAppendRecord(h, {Value(item.title), Value(item.image), Value(item.selectedImage),
                                           Value(item.value), Value(flag), Value(item.level)});
      // The same row for the tree file: the GBK title, a zero byte and five 4-byte numbers, so the
      // title "ab" takes 2 + 1 + 20 = 23 bytes.
      image += platform::ToGbk(item.title);
      image.push_back('\0');
      for (int v : {item.image, item.selectedImage, item.value, flag, item.level}) AppendInt32(image, v);
    }
    if (!ok) save.Rollback();
  }
  if (!save.Commit()) return Fail(error, save.Error());
  // The tree file is a copy for other tools; the table is what counts.
  if (!platform::WriteFileBytes(treeFilePath, image)) return Fail(error, treeFilePath);
  return true;
}

}  // namespace operators
