/*
 * Edits the department tree inside a tree control, which holds the working copy: Load() fills it,
 * Tree() reads it back, and Save() stores what Tree() returns. Renaming works differently, because
 * it changes the staff records at once while the department table waits for a save. Whether
 * anything is unsaved is found by comparing the tree's byte image with saved_, so an edit does not
 * have to set a flag. Both ways of adding an item make it current, and a rename acts on the
 * current item, so the add buttons can run one after the other.
 */
#include "personnel/department_window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/program_lifetime.h"
#include "core/tree_loading.h"
#include "core/typed_work.h"
#include "personnel/department_tree.h"
#include "personnel/personnel_dialogs.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"

namespace personnel {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr char kInsertRefused[] = "新建同级分组失败，请退出程序后重试一次...";

platform::forms::FormDefinition DepartmentWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kDepartmentCaption;
  d.caption = kDepartmentCaption;
  d.width = 420;
  d.height = 560;  // the note under the tree stays whole below the caption and the menu bar
  const ControlAdder add(d);
  add("标题标签", ControlKind::Label, 10, 8, 200, 24, {{"text", kDepartmentCaption}, {"fontsize", "14"}});
  add(kDepartmentTree, ControlKind::TreeView, 10, 36, 280, 420);
  const char* const buttons[] = {"加同级(&S)", "加下级(&D)", "修改", "删除", "保存(&W)"};
  // The label is also the control's name, "&" included, so Wire() has to spell it exactly the
  // same. The buttons stand 44 apart, at 36, 80, 124, 168 and 212.
  for (int i = 0; i < 5; ++i) add(buttons[i], ControlKind::Button, 304, 36 + 44 * i, 100, 32, {{"text", buttons[i]}});
  add("说明标签", ControlKind::Label, 10, 464, 400, 44,
      {{"text", "提示：按Alt+S可以快速添加同级部门。"}, {"wrap", "1"}});
  platform::forms::MenuDefinition menu("分类修改", "分类修改");
  for (const char* item : {"添加颜色同级", "添加颜色下级", "修改颜色", "删除颜色"}) menu.items.emplace_back(item, item);
  d.menus.push_back(menu);
  return d;
}

class DepartmentWindow {
 public:
  DepartmentWindow(Form* form, PersonnelFiles files) : form_(form), files_(std::move(files)) {}
  void Wire();

 private:
  void Say(const std::string& text, int icon = 0) const { ShowPersonnelMessage(*form_, text, 0, icon); }
  void Load();
  int Current() const { return form_->TreeCurrentItem(kDepartmentTree); }
  int Added(int index);
  bool AddSibling();
  bool AddChild();
  void Rename();
  std::vector<core::TreeFileEntry> Tree() const;
  void Save();
  // Items added, renamed or deleted since the tree was loaded or saved.
  bool Unsaved() const { return saved_ && core::TreeItemsImage(Tree()) != *saved_; }

  Form* form_;
  PersonnelFiles files_;
  std::optional<std::string> saved_;  // the tree as loaded or saved
};

void DepartmentWindow::Load() {
  std::vector<core::TreeFileEntry> tree;
  std::string why;
  if (!LoadDepartmentTree(files_, &tree, &why)) return Say(why, 16);
  // After each item this holds the chain from the top level down to that item, so its size is the
  // depth reached so far.
  std::vector<int> parents;  // the last item of each level
  for (const core::TreeFileEntry& item : tree) {
    // A stored level is pulled into the range the chain allows: below 1 becomes 1, and after a
    // single top item a level 3 becomes 2. Without this the resize below could add entries that
    // are no real items.
    const int level = std::max(1, std::min<int>(item.level, static_cast<int>(parents.size()) + 1));
    // Cuts the chain back to the new item's ancestors. For levels 1, 2, 2 the third item finds two
    // entries, keeps the first and becomes its child.
    parents.resize(level - 1);
    const int index = form_->TreeAddItem(kDepartmentTree, parents.empty() ? -1 : parents.back(), item.title, item.image,
                                         item.selectedImage);
    if (index < 0) break;
    form_->TreeSetItemValue(kDepartmentTree, index, item.value);
    form_->TreeExpandItem(kDepartmentTree, index);
    parents.push_back(index);
  }
}

// Shared end of both add methods. A negative index shows the error and is passed on as -1, so the
// caller does not go on to a rename; otherwise the new item becomes the current one.
int DepartmentWindow::Added(int index) {
  if (index < 0) {
    platform::forms::RuntimeMessageBox(kInsertRefused, platform::forms::kIconError, "错误", form_->Window());
    return -1;
  }
  form_->TreeEnsureVisible(kDepartmentTree, index);
  form_->TreeSetCurrentItem(kDepartmentTree, index);
  return index;
}

bool DepartmentWindow::AddSibling() {
  const int current = Current();
  // With nothing selected the item goes to the top level, which is how an empty tree gets its
  // first department.
  const int parent = current < 0 ? -1 : form_->TreeParentItem(kDepartmentTree, current);
  return Added(form_->TreeAddItem(kDepartmentTree, parent, "新项目")) >= 0;
}

bool DepartmentWindow::AddChild() {
  const int current = Current();
  // A child needs a parent, so without a current item nothing is added and no message appears.
  if (current < 0) return false;
  return Added(form_->TreeAddItem(kDepartmentTree, current, "新子项目")) >= 0;
}

// The new name goes into the tree and, at once, into the department paths
// of the staff of that department and its sub-departments (never a sibling
// that merely begins with the same name).
void DepartmentWindow::Rename() {
  const int item = Current();
  if (item < 0) return;
  const std::string old = form_->TreeItemText(kDepartmentTree, item);
  std::string answer;
  // Cancelling leaves the item as it is; one that was just added keeps its provisional title.
  if (!platform::forms::InputBox("被修改的名称是：" + old, "修改部门名称是：", old, &answer,
                                 platform::forms::InputMode::Text, form_->Window()))
    return;
  // Refused before any staff record takes the new path: a name the tree table
  // cannot hold would leave the staff in a department the saved tree lacks.
  if (const std::string why = DepartmentTitleRefusal(answer); !why.empty()) return Say(why);
  // The path is read from the control, so it has to be taken once before and once after the text
  // changes. The difference between the two is what the staff records need.
  const std::string oldPath = core::TreeItemPath(*form_, kDepartmentTree, item);
  form_->TreeSetItemText(kDepartmentTree, item, answer);
  const std::string newPath = core::TreeItemPath(*form_, kDepartmentTree, item);
  std::size_t changed = 0;
  std::string why;
  if (!RenameDepartmentInStaff(files_, oldPath, newPath, &changed, &why)) {
    // The staff change is all or none, so restoring the title brings the tree and the records back
    // into agreement.
    form_->TreeSetItemText(kDepartmentTree, item, old);
    Say(why, 16);
  }
}

// Items are read by index, and that order is stored as it is. Saving needs each item to come after
// its parent, because the level is the sole trace of the parent.
std::vector<core::TreeFileEntry> DepartmentWindow::Tree() const {
  std::vector<core::TreeFileEntry> tree;
  for (int i = 0; i < form_->TreeItemCount(kDepartmentTree); ++i)
    tree.push_back({form_->TreeItemText(kDepartmentTree, i), form_->TreeItemImage(kDepartmentTree, i),
                    form_->TreeItemSelectedImage(kDepartmentTree, i), form_->TreeItemValue(kDepartmentTree, i),
                    form_->TreeItemLevel(kDepartmentTree, i)});
  return tree;
}

void DepartmentWindow::Save() {
  const std::vector<core::TreeFileEntry> tree = Tree();
  std::string why;
  if (!SaveDepartmentTree(files_, tree, &why)) return Say(why, 16);
  // Set after a successful save and from the same tree that was written, so Unsaved() turns false.
  // After a failure the former image stays, and closing still asks.
  saved_ = core::TreeItemsImage(tree);
  Say("保存完成！");
}

void DepartmentWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) {
    Load();
    // Taken from the control rather than from the loaded rows, so a level that Load() had to
    // adjust does not count as an edit.
    saved_ = core::TreeItemsImage(Tree());
  });
  // An item added, renamed or deleted and not saved asks before the window closes (Esc too).
  core::AskBeforeClosing(
      *form_, {"是否保存当前部门分类？", [this] { return Unsaved(); }, [this] { Save(); }, core::KitGroup::Personnel});
  // Gives a button and, where one is named, a menu item the same action, so the two cannot drift
  // apart.
  const auto on = [this](const char* button, const char* menu, std::function<void()> act) {
    form_->On(button, EventKind::Click, [act](Event&) { act(); });
    if (menu) form_->On(menu, EventKind::Menu, [act](Event&) { act(); });
  };
  on("加同级(&S)", nullptr, [this] {
    // The button asks for the name straight after adding. The menu items for adding, wired further
    // down, leave the provisional title in place.
    if (AddSibling()) Rename();
  });
  on("加下级(&D)", nullptr, [this] {
    if (AddChild()) Rename();
  });
  on("修改", "修改颜色", [this] { Rename(); });
  on("删除", "删除颜色", [this] {
    // Changes the tree control alone: the table follows with the next save, and staff records keep
    // the path of the deleted department.
    if (Current() >= 0) form_->TreeDeleteItem(kDepartmentTree, Current());
  });
  on("保存(&W)", nullptr, [this] { Save(); });
  form_->On("添加颜色同级", EventKind::Menu, [this](Event&) { AddSibling(); });
  form_->On("添加颜色下级", EventKind::Menu, [this](Event&) { AddChild(); });
}

}  // namespace

void OpenDepartmentWindow(const PersonnelFiles& files, Form* owner) {
  auto* form = new Form(DepartmentWindowDefinition());
  // The handlers keep a plain pointer to this object, so the dialog receives shared ownership of
  // it along with the form.
  auto window = std::make_shared<DepartmentWindow>(form, files);
  window->Wire();
  OpenPersonnelDialog(form, owner, window);
}

}  // namespace personnel
