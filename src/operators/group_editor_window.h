#pragma once
// The group tree editor: a tree box with 添加同级, 添加下级, 删除, 清空重填 and
// 保存 over a tree table. It is modal over its caller, so the caller's tree is
// still there to be reloaded when it closes.
#include <functional>
#include <string>
#include <vector>

#include "core/typed_reading.h"
#include "operators/category_tree.h"

namespace platform::forms {
class Form;
}
namespace uikit {
class KitInstance;
}

namespace operators {

inline constexpr const char* kGroupEditorName = "分类设置";
inline constexpr const char* kGroupEditorTree = "分类设置框";

struct GroupEditorSetup {
  uikit::KitInstance* kit = nullptr;  // for the refusals of 保存
  std::string tablePath;
  std::string tablePassword;
  std::string treeFilePath;  // "lsk/ggfl.dat"
  std::string title;         // "登录权限分组"
  // The operator records, read at 保存: a group that still has operators is kept,
  // and a table that cannot be read whole keeps the tree as it was.
  std::function<core::Reading<std::vector<OperatorRecord>>()> operators;
};

// Shows the editor modally over `owner`; returns when it has closed.
void ShowGroupEditor(platform::forms::Form* owner, const GroupEditorSetup& setup);
platform::forms::Form* ActiveGroupEditor();

// The tree's items in display order, as the editor saves them.
std::vector<CategoryItem> CategoryItemsOf(const platform::forms::Form& form, const std::string& tree);

}  // namespace operators
