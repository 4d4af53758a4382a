/*
 * Runs the window in which the pick lists are edited: one tree holds the columns with their
 * values, a second shows the designed columns for comparison. Opening builds the form, hooks its
 * events and hands them one shared OptionListWindow. Its Created fills both trees and marks that
 * state as saved. The buttons then change only the tree on screen; Save flattens it to a list of
 * items and passes it to SaveOptionTree. Closing asks first while the tree differs from what was
 * last read or saved.
 */
#include "personnel/option_list_window.h"

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "core/help_manual.h"
#include "core/typed_work.h"
#include "personnel/card_messages.h"
#include "personnel/option_list.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace personnel::editing {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;
using Properties = std::map<std::string, std::string>;

constexpr const char* kNewItem = "新项目";

// The items into a tree, each under the nearest item above it of a lower level.
void FillTree(Form& form, const char* tree, const std::vector<OptionItem>& items) {
  form.TreeClear(tree);
  std::vector<int> parents;  // the last item of every level so far
  for (const OptionItem& item : items) {
    // An item may go at most one level deeper than the one before it. A level 3 right after a
    // level 1 becomes 2, and a first item of level 2 becomes 1.
    const int level = std::max(1, std::min(item.level, static_cast<int>(parents.size()) + 1));
    // Drops the items at this level and deeper, leaving the ancestors. For levels 1, 2, 2 the
    // third item finds only the first left, and so becomes the second's sibling.
    parents.resize(level - 1);
    const int index = form.TreeAddItem(tree, parents.empty() ? -1 : parents.back(), item.text);
    parents.push_back(index);
    form.TreeExpandItem(tree, index);
  }
}

// Position i in the list is the tree's item i. Save relies on this when it selects the item that
// CheckOptionWidths reports.
std::vector<OptionItem> TreeItems(const Form& form, const char* tree) {
  std::vector<OptionItem> items;
  for (int i = 0; i < form.TreeItemCount(tree); ++i)
    items.push_back({form.TreeItemText(tree, i), form.TreeItemLevel(tree, i)});
  return items;
}

// The state shared by the form's event handlers. `typed` watches the option tree alone, so the
// design tree does not count as unsaved work.
struct OptionListWindow {
  explicit OptionListWindow(Form* f) : form(f), typed(*f, {kOptionTree}) {}

  Form* form = nullptr;
  core::UnitBooks books;
  std::string programFolder;
  core::TypedWork typed;  // the option tree as read or saved

  // With nothing selected the new item becomes a column; with a column selected, a value in it;
  // with a value selected, another value beside it. The parent is -1, the selection itself or the
  // selection's parent accordingly.
  void Add() {
    const int selected = form->TreeCurrentItem(kOptionTree);
    const int parent = selected < 0 || form->TreeParentItem(kOptionTree, selected) < 0
                           ? selected
                           : form->TreeParentItem(kOptionTree, selected);
    const int index = form->TreeAddItem(kOptionTree, parent, kNewItem);
    // A closed parent would hide the new item, which is about to be edited in place.
    if (parent >= 0) form->TreeExpandItem(kOptionTree, parent);
    form->TreeEnsureVisible(kOptionTree, index);
    form->TreeSetCurrentItem(kOptionTree, index);
    form->TreeEditItem(kOptionTree, index);
  }

  // Takes away values only. On a column it does nothing, as those go through DeleteColumn.
  void Remove() {
    const int selected = form->TreeCurrentItem(kOptionTree);
    if (selected >= 0 && form->TreeParentItem(kOptionTree, selected) >= 0) form->TreeDeleteItem(kOptionTree, selected);
  }

  void DeleteColumn() {
    const int selected = form->TreeCurrentItem(kOptionTree);
    if (selected < 0) return void(SayInCardWindow(*form, "请选择删除对象"));
    if (form->TreeParentItem(kOptionTree, selected) >= 0) return void(SayInCardWindow(*form, "请选择一级分类"));
    form->TreeDeleteItem(kOptionTree, selected);
  }

  void Save() {
    const std::vector<OptionItem> items = TreeItems(*form, kOptionTree);
    // The item too long is shown chosen, so the message need not repeat it.
    if (const OptionWidthCheck tooLong = CheckOptionWidths(items); tooLong.item >= 0) {
      form->TreeEnsureVisible(kOptionTree, tooLong.item);
      form->TreeSetCurrentItem(kOptionTree, tooLong.item);
      return void(SayInCardWindow(*form, tooLong.message));
    }
    std::string error;
    // SaveOptionTree checks the widths again, but reports only a text; the check above also gives
    // the index needed to select the item.
    if (!SaveOptionTree(books, programFolder, items, &error))
      return void(SayInCardWindow(*form, "保存失败：" + error, 0, 16));
    // Reached only after a full save. After a refusal or a failure the tree still counts as
    // unsaved, so closing asks again.
    typed.KeepAsSaved();
    SayInCardWindow(*form, "保存完成！");
  }

  // Compares with the design tree on screen, which Created filled, not with the settings. It only
  // appends missing columns, without values; columns that left the design stay with theirs.
  void Refresh() {
    std::vector<std::string> design;
    for (const OptionItem& item : TreeItems(*form, kDesignTree))
      if (item.level == 1) design.push_back(item.text);
    for (const std::string& name : MissingOptionColumns(TreeItems(*form, kOptionTree), design))
      form->TreeAddItem(kOptionTree, -1, name);
  }

  void Created() {
    std::string error;
    FillTree(*form, kOptionTree, ReadOptionTree(books, programFolder, &error));
    std::vector<OptionItem> design;
    for (const std::string& name : DesignColumnNames(programFolder)) design.push_back({name, 1});
    FillTree(*form, kDesignTree, design);
    // Must follow the filling, or the freshly read tree would count as the user's change.
    typed.KeepAsSaved();
    if (!error.empty()) SayInCardWindow(*form, error, 0, 16);
  }
};

// The control names tie these entries to the handlers in OpenOptionListWindow, so rename them in
// both places. "&S" and "&D" give the buttons their Alt keys.
platform::forms::FormDefinition OptionListWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kOptionWindowName;
  d.caption = kOptionWindowName;
  d.width = 460;
  d.height = 480;
  auto add = [&d](const char* name, ControlKind kind, int x, int y, int w, int h, Properties p = {}) {
    d.controls.emplace_back(name, kind, x, y, w, h, std::move(p));
  };
  add("标签2", ControlKind::Label, 16, 10, 300, 28, {{"text", "人事可选项目设置"}});
  add(kOptionTree, ControlKind::TreeView, 16, 44, 200, 360);
  add(kDesignTree, ControlKind::TreeView, 232, 44, 120, 360);
  add("按钮1", ControlKind::Button, 364, 44, 80, 28, {{"text", "+(&S)"}});
  add("按钮3", ControlKind::Button, 364, 80, 80, 28, {{"text", "-(&D)"}});
  add("按钮4", ControlKind::Button, 364, 116, 80, 28, {{"text", "删除"}});
  add("按钮5", ControlKind::Button, 364, 152, 80, 28, {{"text", "刷新"}});
  add("按钮2", ControlKind::Button, 364, 376, 80, 28, {{"text", "保存"}});
  add("透明标签1", ControlKind::Label, 16, 414, 428, 24, {{"text", "\"+(S)\"表示快捷键为“Alt+S”"}});
  return d;
}

}  // namespace

bool OpenOptionListWindow(const core::UnitBooks& books, const std::string& programFolder, Form* owner, bool modal) {
  // One window at a time: an open one is brought up instead, and the result is false although a
  // window is showing.
  if (Form* open = platform::forms::FindForm(kOptionWindowName)) {
    platform::forms::ShowForm(open);
    return false;
  }
  auto* form = new Form(OptionListWindowDefinition());
  auto window = std::make_shared<OptionListWindow>(form);
  // Both must be set before OpenForm, since Created reads the tree through them.
  window->books = books;
  window->programFolder = programFolder;
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  // The handlers keep `window` alive through their shared pointers, so the pointer to the form is
  // cleared here; the closing question tests it before looking at the tree.
  form->On("", EventKind::Destroyed, [window](Event&) { window->form = nullptr; });
  // An option added, changed or deleted and not saved asks before the window closes (Esc too).
  core::AskBeforeClosing(*form, {"是否保存当前可选项目？", [window] { return window->form && window->typed.Unsaved(); },
                                 [window] { window->Save(); }, core::KitGroup::Personnel});
  form->On("按钮1", EventKind::Click, [window](Event&) { window->Add(); });
  form->On("按钮3", EventKind::Click, [window](Event&) { window->Remove(); });
  form->On("按钮4", EventKind::Click, [window](Event&) { window->DeleteColumn(); });
  form->On("按钮2", EventKind::Click, [window](Event&) { window->Save(); });
  form->On("按钮5", EventKind::Click, [window](Event&) { window->Refresh(); });
  // The index is negative when no item was hit.
  form->On(kOptionTree, EventKind::DoubleClick, [form](Event& e) {
    if (e.index >= 0) form->TreeEditItem(kOptionTree, e.index);
  });
  core::OpenManualOnF1(*form, programFolder);
  // A form that did not open is still owned here and must be deleted.
  if (!platform::forms::OpenForm(form, owner, modal)) {
    delete form;
    return false;
  }
  return true;
}

}  // namespace personnel::editing
