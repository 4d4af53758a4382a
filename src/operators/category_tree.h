#pragma once
// The operator group tree as the group editor saves it: items in display order,
// each with its level, written into the group table and the tree file.
#include <string>
#include <vector>

#include "operators/operator_store.h"

namespace operators {

struct CategoryItem {
  std::string title;
  int image = 0;
  int selectedImage = 0;
  int value = 0;
  int level = 1;  // 1 = top
};

// The position flag the tree table stores: 3 for the first item, 0 for the
// last of two or more, 2 for every item between.
int CategoryFlag(std::size_t index, std::size_t count);

// The path of item `index` (the titles of its ancestors and its own, joined by
// "\"), as operator records name their group.
std::string CategoryPath(const std::vector<CategoryItem>& items, std::size_t index);

// The paths of every item without sub-items: the groups operators can belong to.
std::vector<std::string> LeafCategoryPaths(const std::vector<CategoryItem>& items);

// Why the tree cannot be saved, empty when it can: an empty title or one with
// "|", "&", "!" or "\" (they separate the stored lists and paths), a path wider
// than the 分组 field, or a group that still has operators missing from the
// tree (they could otherwise still sign in under it).
std::string CategoryTreeProblem(const std::vector<CategoryItem>& items, const std::vector<OperatorRecord>& records);

// Replaces the rows of the tree table by the items, all or nothing, and writes
// the same rows to `treeFilePath` in the tree file layout. False with `error`.
bool SaveCategoryTree(const std::string& tablePath, const std::string& tablePassword,
                      const std::vector<CategoryItem>& items, const std::string& treeFilePath, std::string* error);

}  // namespace operators
