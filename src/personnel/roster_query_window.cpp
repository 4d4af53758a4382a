/*
 * Builds and runs the small modeless window where the user asks for staff by text, by date range
 * or by department. When the form is created, the department tree and the two column lists are
 * filled once. Each of the three query buttons then runs its query over the same tables and passes
 * the outcome to Done, which shows the refusal or hands the description to the caller's callback
 * with mode 2. The button for all records skips the queries and calls back with mode 1. One shared
 * struct holds the state, and the event handlers keep it alive.
 */
#include "personnel/roster_query_window.h"

#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/data_folders.h"
#include "core/tree_loading.h"
#include "personnel/card_messages.h"
#include "personnel/option_list.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/text/date_time.h"

namespace personnel::editing {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;
using QueryProperties = std::map<std::string, std::string>;

constexpr int kQueryWidth = 260;
constexpr int kQueryHeight = 560;

struct RosterQueryWindow {
  // Not owned by the struct; the Destroyed handler sets it back to null.
  Form* form = nullptr;
  QueryTables tables;
  std::string programFolder;
  // May be empty, so it is tested before each call.
  ShowQueryResult show;

  // Offers the values belonging to the chosen column. The typed text is read before the list is
  // cleared and set again afterwards, so switching columns keeps what the user has entered.
  void LoadValueList() {
    const std::string typed = form->Text("组合框3");
    form->ListClear("组合框3");
    for (const std::string& item : OptionalItems(programFolder, form->Text("组合框1")))
      form->ListAddItem("组合框3", item);
    form->SetText("组合框3", typed);
  }

  // A refused query ends at its message and does not reach the callback, so the roster keeps
  // showing what it showed before.
  void Done(const QueryResult& result) {
    if (!result.ok) return void(SayInCardWindow(*form, result.message, 0, result.icon));
    if (show) show(2, result.description);
  }

  void ByDepartment() {
    // A negative item means that no node is selected; the query then receives an empty path.
    const int item = form->TreeCurrentItem("部门树型框");
    Done(QueryByDepartment(tables, item < 0 ? std::string() : core::TreeItemPath(*form, "部门树型框", item)));
  }

  void Created() {
    // The department table lies in the same folder as the staff table: "data/staff.edb" leads to
    // "data/rsbm.edb".
    const std::string departments = std::filesystem::path(tables.staffTable).parent_path().string() + "/rsbm.edb";
    std::error_code ec;
    // With an error code passed in, a failed lookup counts as "not there" instead of throwing, and
    // the tree stays empty.
    if (std::filesystem::exists(departments, ec)) {
      core::ScopedTable open = tables.books.Open(departments);
      if (open) core::LoadTreeFromTable(*form, "部门树型框", departments);
    }
    // Text columns go to the first list and date columns to the second, so each query offers only
    // columns of its own kind.
    const QueryColumns columns = ReadQueryColumns(tables);
    for (const std::string& name : columns.text) form->ListAddItem("组合框1", name);
    for (const std::string& name : columns.dates) form->ListAddItem("组合框2", name);
    std::filesystem::create_directories(core::DataSubfolder(programFolder, core::kScratchFolder), ec);
  }
};

platform::forms::FormDefinition RosterQueryDefinition(Form* roster) {
  platform::forms::FormDefinition d;
  d.name = kQueryWindowName;
  d.caption = kQueryWindowName;
  d.width = kQueryWidth;
  d.height = kQueryHeight;
  // Places the window near the roster's right edge. For a roster at x 100 that is 1100 wide, x
  // becomes 100 + (1100 - 260 - 39) = 901; on a narrower roster the max keeps it from starting
  // left of the roster.
  if (roster && roster->Window()) {
    d.x = roster->Window()->x() + std::max(0, roster->Window()->width() - kQueryWidth - 39);
    d.y = roster->Window()->y() + 138;
  }
  auto add = [&d](const char* name, ControlKind kind, int x, int y, int w, int h, QueryProperties p = {}) {
    d.controls.emplace_back(name, kind, x, y, w, h, std::move(p));
  };
  add("框架1", ControlKind::GroupBox, 8, 8, 244, 120, {{"text", "文本方式查询"}});
  add("标签1", ControlKind::Label, 16, 32, 70, 24, {{"text", "选择对象："}});
  add("组合框1", ControlKind::ComboBox, 88, 32, 156, 24);
  add("标签2", ControlKind::Label, 16, 62, 70, 24, {{"text", "填写内容："}});
  // Editable, so a value that is not in the suggestions can be typed as well.
  add("组合框3", ControlKind::ComboBox, 88, 62, 156, 24, {{"editable", "1"}});
  add("按钮1", ControlKind::Button, 168, 94, 76, 26, {{"text", "查询"}});
  add("框架2", ControlKind::GroupBox, 8, 136, 244, 150, {{"text", "日期方式查询"}});
  add("标签3", ControlKind::Label, 16, 160, 70, 24, {{"text", "选择对象："}});
  add("组合框2", ControlKind::ComboBox, 88, 160, 156, 24);
  add("标签4", ControlKind::Label, 16, 190, 70, 24, {{"text", "开始日期："}});
  add("日期框1", ControlKind::DateBox, 88, 190, 156, 24);
  add("标签5", ControlKind::Label, 16, 220, 70, 24, {{"text", "结束日期："}});
  add("日期框2", ControlKind::DateBox, 88, 220, 156, 24);
  add("按钮2", ControlKind::Button, 168, 252, 76, 26, {{"text", "查询"}});
  add("框架3", ControlKind::GroupBox, 8, 294, 244, 220, {{"text", "部门查询"}});
  add("部门树型框", ControlKind::TreeView, 16, 318, 228, 156);
  add("按钮3", ControlKind::Button, 168, 480, 76, 26, {{"text", "查询"}});
  add("按钮4", ControlKind::Button, 8, 524, 244, 28, {{"text", "全部显示"}});
  return d;
}

}  // namespace

// Returns true only when a new window was opened; false covers both a window that was already open
// and one that failed to open.
bool OpenRosterQueryWindow(const QueryTables& tables, const std::string& programFolder, Form* roster,
                           ShowQueryResult show) {
  // An open window is just shown again and keeps the tables and callback it was first given; the
  // new arguments are ignored.
  if (Form* open = platform::forms::FindForm(kQueryWindowName)) {
    platform::forms::ShowForm(open);
    return false;
  }
  auto* form = new Form(RosterQueryDefinition(roster));
  // The handlers below capture this pointer by value, so the state lives until the last of them is
  // released.
  auto window = std::make_shared<RosterQueryWindow>();
  window->form = form;
  window->tables = tables;
  window->programFolder = programFolder;
  window->show = std::move(show);
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  form->On("", EventKind::Destroyed, [window](Event&) { window->form = nullptr; });
  form->On("组合框1", EventKind::Change, [window](Event&) { window->LoadValueList(); });
  form->On("按钮1", EventKind::Click, [window, form](Event&) {
    window->Done(QueryByText(window->tables, form->Text("组合框1"), form->Text("组合框3")));
  });
  form->On("按钮2", EventKind::Click, [window, form](Event&) {
    // Both boxes are checked in turn and the first refusal leaves the handler, so the query runs
    // only when neither typed date was refused.
    for (const auto& [box, what] : {std::pair{"日期框1", "开始日期"}, std::pair{"日期框2", "结束日期"}})
      if (std::string why = platform::TypedDateRefusal(what, form->Text(box)); !why.empty())
        return platform::forms::RefuseIn(*form, box, [&] { SayInCardWindow(*form, why); });
    window->Done(
        QueryByDate(window->tables, form->Text("组合框2"), form->DateValue("日期框1"), form->DateValue("日期框2")));
  });
  form->On("按钮3", EventKind::Click, [window](Event&) { window->ByDepartment(); });
  form->On("按钮4", EventKind::Click, [window](Event&) {
    if (window->show) window->show(1, "");
  });
  // A form that did not open is deleted here; after a successful open this function no longer
  // touches it.
  if (!platform::forms::OpenForm(form, roster, false)) {
    delete form;
    return false;
  }
  return true;
}

}  // namespace personnel::editing
