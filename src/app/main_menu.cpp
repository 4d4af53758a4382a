/*
 * Builds the main window's menu tree and runs the action behind a chosen item. The tree and the
 * action table are separate and joined only by the caption, which serves as item name and as map
 * key. A chosen name is looked up in the table, its right is checked, and then its action runs.
 */
#include "app/main_menu.h"

#include <functional>
#include <map>

#include "app/main_window.h"
#include "app/module_entries.h"
#include "core/sign_in_state.h"

using platform::forms::MenuDefinition;

namespace app {

namespace {

// Item names are their captions: every caption of the menu is unique.
MenuDefinition Item(const char* caption) { return MenuDefinition(caption, caption); }
MenuDefinition Group(const char* caption, std::vector<MenuDefinition> items) {
  return MenuDefinition(caption, caption, "", false, std::move(items));
}

// The ledger items check the same right as the navigation control that opens
// the same window; data management checks its own rights.
struct MenuAction {
  const char* right;  // nullptr: no check here
  std::function<void()> run;
};

// Built on the first call and shared afterwards. A caption changed or added here must be changed
// in MainMenuDefinition too, or the item is shown but its name finds no action.
const std::map<std::string, MenuAction>& Actions() {
  static const std::map<std::string, MenuAction> actions = {
      {"凭证制作", {"会计凭证", [] { OpenLedgerWindow(kVoucherWindow); }}},
      {"凭证汇总", {"凭证汇总", [] { OpenLedgerWindow(kVoucherSummary); }}},
      {"一级科目分类账", {"会计帐薄", [] { OpenLedgerWindow(kGeneralLedger); }}},
      {"三栏科目分类账", {"会计帐薄", [] { OpenLedgerWindow(kThreeColumnLedger); }}},
      {"多栏科目分类账", {"会计帐薄", [] { OpenLedgerWindow(kMultiColumnLedger); }}},
      {"综合报表", {"会计报表", [] { OpenLedgerWindow(kStatements); }}},
      {"辅助报表", {"会计报表", [] { OpenLedgerWindow(kAuxiliaryReports); }}},
      {"报表设计", {"会计报表", [] { OpenLedgerWindow(kReportDesigner); }}},
      {"检查并升级版本", {nullptr, [] { CheckForUpdate(); }}},
      {"数据备份", {nullptr, [] { OpenDataManagement(1); }}},
      {"数据清理", {nullptr, [] { OpenDataManagement(3); }}},
      {"数据修复", {nullptr, [] { OpenDataManagement(2); }}},
      {"数据转移", {nullptr, [] { OpenDataManagement(4); }}},
      {"科目设置", {"科目设置", [] { OpenAccountChartAndReload(); }}},
      {"余额初始化", {"科目设置", [] { OpenLedgerWindow(kOpeningBalances); }}},
  };
  return actions;
}

}  // namespace

std::vector<MenuDefinition> MainMenuDefinition() {
  return {
      Group("财务凭证", {Item("凭证制作"), Item("凭证汇总")}),
      Group("财务帐薄", {Item("一级科目分类账"), Item("三栏科目分类账"), Item("多栏科目分类账")}),
      Group("财务报表", {Item("综合报表"), Item("辅助报表"), Item("报表设计")}),
      Group(kToolsMenuGroup,
            {Group("在线升级", {Item("检查并升级版本")}),
             Group("数据管理", {Item("数据备份"), Item("数据清理"), Item("数据修复"), Item("数据转移")})}),
      Group(kSettingsMenuGroup, {Item("科目设置"), Item("余额初始化")}),
  };
}

// Names come in the map's key order, not in menu order, and group captions are absent because they
// have no action.
std::vector<std::string> MainMenuItems() {
  std::vector<std::string> names;
  for (const auto& [name, action] : Actions()) names.push_back(name);
  return names;
}

// True means the name was known, not that the action ran: a user without the right gets the
// message and still true. A group caption gives false.
bool RunMainMenuItem(const std::string& item) {
  const auto it = Actions().find(item);
  if (it == Actions().end()) return false;
  const MenuAction& action = it->second;
  // A null right skips HasRight altogether, so data management and the update check open without a
  // check at this point.
  if (action.right && core::HasRight(action.right) == 0) {
    ShowNoRightMessage();
    return true;
  }
  action.run();
  return true;
}

}  // namespace app
