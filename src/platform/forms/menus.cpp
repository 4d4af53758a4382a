// The form's menu bar; its top-level groups double as popup menus.
#include <QAction>
#include <QKeySequence>

#include "platform/forms/form_impl.h"

namespace platform::forms {
namespace {

// Turns the form's menu definitions into Qt menus and routes each chosen item to the form's
// handlers. BuildMenus makes one menu per top-level group, and AddItems fills it, calling itself
// for sub-menus. Named leaves go into menuItems and named menus into menuGroups, so the methods
// that take an item name find leaves only. A user's choice and a call from code both end in
// TriggerMenu.
void AddItems(Form* form, QMenu* menu, const std::vector<MenuDefinition>& items) {
  Form::Impl* impl = form->impl();
  for (const MenuDefinition& item : items) {
    if (item.caption == "-") {
      menu->addSeparator();
      continue;
    }
    if (!item.items.empty()) {
      QMenu* sub = menu->addMenu(QString::fromStdString(item.caption));
      if (!item.name.empty()) impl->menuGroups[item.name] = sub;
      AddItems(form, sub, item.items);
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(item.caption));
    action->setObjectName(QString::fromStdString(item.name));
    action->setCheckable(item.checkable);
    if (!item.shortcut.empty()) {
      action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
      action->setShortcutContext(Qt::WindowShortcut);
    }
    // Copied because the lambda outlives this loop; an unnamed item is never registered, so
    // choosing it fires nothing.
    std::string name = item.name;
    QObject::connect(action, &QAction::triggered, [form, name] { form->TriggerMenu(name); });
    if (!name.empty()) impl->menuItems[name] = action;
  }
}

}  // namespace

void BuildMenus(Form* form) {
  Form::Impl* impl = form->impl();
  // Without menus, menuBar stays null.
  if (impl->definition.menus.empty()) return;
  impl->menuBar = new QMenuBar(impl->window);
  for (const MenuDefinition& group : impl->definition.menus) {
    QMenu* menu = impl->menuBar->addMenu(QString::fromStdString(group.caption));
    if (!group.name.empty()) impl->menuGroups[group.name] = menu;
    AddItems(form, menu, group.items);
  }
}

bool Form::HasMenuItem(const std::string& item) const { return impl_->menuItems.count(item) != 0; }

void Form::SetMenuChecked(const std::string& item, bool checked) {
  if (auto it = impl_->menuItems.find(item); it != impl_->menuItems.end()) {
    // QAction ignores setChecked(true) while it is not checkable. Setting the mark emits toggled,
    // not triggered, so no Menu event follows.
    it->second->setCheckable(true);
    it->second->setChecked(checked);
  }
}

bool Form::MenuChecked(const std::string& item) const {
  auto it = impl_->menuItems.find(item);
  return it != impl_->menuItems.end() && it->second->isChecked();
}

void Form::SetMenuEnabled(const std::string& item, bool enabled) {
  if (auto it = impl_->menuItems.find(item); it != impl_->menuItems.end()) it->second->setEnabled(enabled);
}

void Form::TriggerMenu(const std::string& item) {
  auto it = impl_->menuItems.find(item);
  // Qt blocks a user's choice of a disabled item, but calls from code arrive here directly and
  // need this test.
  if (it == impl_->menuItems.end() || !it->second->isEnabled()) return;
  Event e;
  e.kind = EventKind::Menu;
  e.control = item;
  Fire(e);
}

}  // namespace platform::forms
