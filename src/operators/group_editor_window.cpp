/*
 * Runs the modal editor for the operator group tree: it loads the tree from its table, lets the
 * user add, rename and delete groups, and saves the result. Edits live only in the tree control
 * until Save turns them into CategoryItems, has them checked against the operators and writes
 * them. A TypedWork object remembers the tree as last loaded or saved, and the question asked on
 * closing depends on it. The save button and that question share one save function.
 */
#include "group_editor_window.h"

#include <memory>

#include "core/scoped_table.h"
#include "core/tree_loading.h"
#include "core/typed_work.h"
#include "operators/window_parts.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/table/table.h"
#include "uikit/message_box.h"

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace operators {

namespace {

constexpr const char* kTree = kGroupEditorTree;
platform::forms::Form* g_activeGroupEditorWindow = nullptr;

platform::forms::FormDefinition EditorForm(const std::string& title) {
  platform::forms::FormDefinition d;
  d.name = kGroupEditorName;
  d.caption = title;
  d.width = 330;
  d.height = 424;
  d.resizable = false;
  const ControlAdder add(d);
  add("标签2", ControlKind::Label, 6, 0, 312, 32);
  add(kTree, ControlKind::TreeView, 6, 40, 312, 280);
  add("同级按钮", ControlKind::Button, 48, 324, 80, 22, {{"text", "添加同级(&S)"}});
  add("下级按钮", ControlKind::Button, 128, 324, 80, 22, {{"text", "添加下级(&Q)"}});
  add("删除按钮", ControlKind::Button, 208, 324, 64, 22, {{"text", "删除(&D)"}});
  add("清空按钮", ControlKind::Button, 10, 356, 76, 32, {{"text", "清空重填"}});
  add("按钮2", ControlKind::Button, 234, 356, 76, 32, {{"text", "保存(&W)"}});
  return d;
}

// A `parent` of -1 adds at the top level. The new item is scrolled into view and made current
// before its title is opened for editing, so the user can type over the placeholder name at once.
void AddItem(platform::forms::Form& form, int parent, const char* text) {
  const int item = form.TreeAddItem(kTree, parent, text);
  if (item < 0) {
    platform::forms::RuntimeMessageBox("新建同级分组失败，请退出程序后重试一次...", 16, "错误", form.Window());
    return;
  }
  form.TreeEnsureVisible(kTree, item);
  form.TreeSetCurrentItem(kTree, item);
  form.TreeEditItem(kTree, item);
}

// True when the tree was saved; a refusal is told.
bool Save(platform::forms::Form& form, const GroupEditorSetup& setup) {
  const auto items = CategoryItemsOf(form, kTree);
  // Without an `operators` function the list is empty, so no group counts as occupied and only the
  // titles and paths are checked.
  const core::Reading<std::vector<OperatorRecord>> records =
      setup.operators ? setup.operators() : std::vector<OperatorRecord>{};
  // Starts with the reason the operators could not be read, if there is one; otherwise
  // SaveCategoryTree fills it on failure.
  std::string error = records.Refusal();
  const std::string problem = records ? CategoryTreeProblem(items, *records) : std::string();
  // Nothing is written unless the operators were read: without them, nobody could tell whether a
  // removed group is still in use.
  if (records && problem.empty() &&
      SaveCategoryTree(setup.tablePath, setup.tablePassword, items, setup.treeFilePath, &error)) {
    platform::forms::RuntimeMessageBox("完成", 32, "", form.Window());
    return true;
  }
  // Two kinds of refusal end here. A problem in the tree is shown in its own words without an
  // icon; a failed read or write gets the "保存失败：" prefix and the error icon.
  const std::string text = problem.empty() ? "保存失败：" + error : problem;
  if (setup.kit) uikit::ShowMessageBox(*setup.kit, form, text, 0, "提示：", problem.empty() ? 16 : 0);
  return false;
}

}  // namespace

// Takes the items in the control's index order, which CategoryPath and LeafCategoryPaths rely on
// to find parents and children. A negative image number is stored as 0.
std::vector<CategoryItem> CategoryItemsOf(const platform::forms::Form& form, const std::string& tree) {
  std::vector<CategoryItem> items;
  const int count = form.TreeItemCount(tree);
  for (int i = 0; i < count; ++i)
    items.push_back({form.TreeItemText(tree, i), std::max(0, form.TreeItemImage(tree, i)),
                     std::max(0, form.TreeItemSelectedImage(tree, i)), form.TreeItemValue(tree, i),
                     form.TreeItemLevel(tree, i)});
  return items;
}

platform::forms::Form* ActiveGroupEditor() { return g_activeGroupEditorWindow; }

void ShowGroupEditor(platform::forms::Form* owner, const GroupEditorSetup& setup) {
  auto* form = new platform::forms::Form(EditorForm(setup.title));
  // The tree as loaded or saved: a group added, renamed or deleted since asks before the
  // editor closes (Esc too).
  auto tree = std::make_shared<core::TypedWork>(*form, std::vector<std::string>{kTree});
  const auto save = [form, setup, tree] {
    // The remembered tree moves on only after a successful save, so after a refused one the editor
    // still asks before closing.
    if (Save(*form, setup)) tree->KeepAsSaved();
  };
  core::AskBeforeClosing(
      *form, {"是否保存当前" + setup.title + "？", [tree] { return tree->Unsaved(); }, save, core::KitGroup::System});
  form->On("", EventKind::Created, [form, setup, tree](platform::forms::Event&) {
    // Held open with its password while the tree reads it by path.
    const core::ScopedTable table(platform::TableOpen(setup.tablePath, setup.tablePassword));
    // If the table cannot be opened, the editor starts with an empty tree.
    if (table) core::LoadTreeFromTable(*form, kTree, setup.tablePath);
    if (form->TreeItemCount(kTree) > 0) form->TreeSetCurrentItem(kTree, 0);
    form->SetText("标签2", "   " + setup.title);
    // Has to follow the loading; taken earlier, the loaded groups themselves would count as
    // unsaved changes.
    tree->KeepAsSaved();
    // From now on, the item the user selects is opened for renaming.
    form->On(kTree, EventKind::Change, [form](platform::forms::Event& e) {
      if (e.index >= 0) form->TreeEditItem(kTree, e.index);
    });
  });
  // A click on the item already selected, or a double click, renames it too.
  for (const EventKind kind : {EventKind::Click, EventKind::DoubleClick})
    form->On(kTree, kind, [form](platform::forms::Event& e) {
      if (e.index >= 0) form->TreeEditItem(kTree, e.index);
    });
  form->On("同级按钮", EventKind::Click, [form](platform::forms::Event&) {
    const int current = form->TreeCurrentItem(kTree);
    // The new group goes under the current item's parent, or to the top level when nothing is
    // current, which is how an empty tree gets its first group.
    AddItem(*form, current < 0 ? -1 : form->TreeParentItem(kTree, current), "新项目");
  });
  form->On("下级按钮", EventKind::Click, [form](platform::forms::Event&) {
    const int current = form->TreeCurrentItem(kTree);
    // A sub-group needs a parent, so without a current item the button does nothing.
    if (current >= 0) AddItem(*form, current, "新子项目");
  });
  form->On("删除按钮", EventKind::Click, [form](platform::forms::Event&) {
    const int current = form->TreeCurrentItem(kTree);
    if (current >= 0) form->TreeDeleteItem(kTree, current);
  });
  // Clears the control only; the stored tree keeps its rows until the user saves.
  form->On("清空按钮", EventKind::Click, [form](platform::forms::Event&) { form->TreeClear(kTree); });
  form->On("按钮2", EventKind::Click, [save](platform::forms::Event&) { save(); });
  // Comes last because the Created handler that loads the tree, and the button handlers, must be
  // in place before the form opens.
  RunModal(form, owner, g_activeGroupEditorWindow);
}

}  // namespace operators
