/*
 * Lets the user tick which roster columns are shown and stores the choice. The handlers work on
 * the caller's RosterView by reference, so it must outlive the dialog: the list is filled from
 * view.columns on creation, and a save writes a changed copy before the view takes it and the
 * roster is refreshed. A list item's index is also its column's index, so the two must keep the
 * same order.
 */
#include "personnel/column_visibility_window.h"

#include <memory>

#include "personnel/personnel_dialogs.h"
#include "personnel/roster_window.h"
#include "personnel/staff_table.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"

namespace personnel {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr char kDefaultBox[] = "默认选择框";
constexpr char kAllBox[] = "全部选择框";

platform::forms::FormDefinition ColumnVisibilityWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kColumnVisibilityCaption;
  d.caption = kColumnVisibilityCaption;
  d.width = 300;
  d.height = 480;
  const ControlAdder add(d);
  add("选择需要显示栏", ControlKind::GroupBox, 10, 10, 280, 380, {{"text", "选择需要显示栏"}});
  add(kColumnChoiceList, ControlKind::CheckListBox, 20, 34, 260, 346);
  add(kDefaultBox, ControlKind::CheckBox, 20, 400, 80, 22, {{"text", "默认"}, {"checked", "1"}});
  add(kAllBox, ControlKind::CheckBox, 110, 400, 80, 22, {{"text", "全选"}});
  add("保存按钮", ControlKind::Button, 190, 432, 100, 32, {{"text", "保存设置"}});
  return d;
}

}  // namespace

void OpenColumnVisibilityWindow(RosterView& view) {
  auto* form = new Form(ColumnVisibilityWindowDefinition());
  form->On("", EventKind::Created, [form, &view](Event&) {
    for (std::size_t i = 0; i < view.columns.size(); ++i) {
      const std::vector<std::string>& row = view.columns[i];
      form->ListAddItem(kColumnChoiceList, row[0]);
      // A column is hidden by "0" in its third cell; a row with fewer than three cells counts as
      // shown.
      form->SetListItemChecked(kColumnChoiceList, static_cast<int>(i), !(row.size() > 2 && row[2] == "0"));
    }
  });
  form->On(kAllBox, EventKind::Click, [form](Event&) {
    const bool all = form->Checked(kAllBox);
    // Ticking this box clears the default box; clearing it unticks every column.
    if (all) form->SetChecked(kDefaultBox, false);
    for (int i = 0; i < form->ListCount(kColumnChoiceList); ++i) form->SetListItemChecked(kColumnChoiceList, i, all);
  });
  form->On("保存按钮", EventKind::Click, [form, &view](Event&) {
    // Changes go into a copy, so a failed save leaves the open roster with its former flags.
    core::TextTable columns = view.columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Rows may lack the flag cell, and writing index 2 needs three cells.
      if (columns[i].size() < 3) columns[i].resize(3);
      columns[i][2] = form->ListItemChecked(kColumnChoiceList, static_cast<int>(i)) ? "1" : "0";
    }
    std::string why;
    if (!SaveRosterColumns(view.files, columns, &why)) {
      ShowPersonnelMessage(*form, why, 0, 16);
      return;
    }
    view.columns = columns;
    RefreshRoster();
  });
  OpenPersonnelDialog(form, nullptr);
}

}  // namespace personnel
