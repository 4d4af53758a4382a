/*
 * Runs two windows over the same roster: a modal picker that edits a list of chosen employees, and
 * a modeless adder that puts one employee at a time into the open pay sheet. Both build on
 * StaffOffer, which loads the department tree and refills the offered lists whenever a department
 * is chosen. Each offered or chosen name has its file number at the same row of a second, hidden
 * list. The state objects are shared among the form's handlers and so live as long as those do.
 */
#include "payroll/staff_filter_window.h"

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/tree_loading.h"
#include "payroll/staff_filter.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"

namespace payroll {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

// What both windows share: the tree, the offered lists and their filling.
struct StaffOffer {
  Form* form = nullptr;
  PayrollFolders folders;

  void LoadDepartments() const {
    const std::string path = folders.PersonnelTable(kDepartmentTable);
    // Opened to find out whether the department table can be used; the tree itself is loaded by
    // path. When it does not open, the tree stays empty without a message and the full roster is
    // still offered.
    core::ScopedTable tree = folders.books.Open(path);
    if (tree) core::LoadTreeFromTable(*form, kDepartmentTree, path);
  }

  // Clears and fills both lists together, since Offered later pairs names and numbers by row.
  void Offer(const StaffLists& offered) const {
    form->ListClear(kOfferedNames);
    form->ListClear(kOfferedNumbers);
    for (size_t i = 0; i < offered.names.size(); ++i) {
      form->ListAddItem(kOfferedNames, offered.names[i]);
      form->ListAddItem(kOfferedNumbers, offered.numbers[i]);
    }
  }

  void OfferAll() const { OfferDepartment({}); }

  // An unreadable roster offers nobody; the reason shows in the runtime's box.
  void OfferDepartment(const std::string& path) const {
    std::vector<StaffMember> staff;
    std::string error;
    // ReadStaff leaves the list empty on failure, so the offer below clears both lists instead of
    // keeping the former department's people.
    if (!ReadStaff(folders, staff, &error)) platform::forms::RuntimeMessageBox(error, 16, "提示：", form->Window());
    Offer(OfferedStaff(staff, path));
  }

  void DepartmentChosen() const {
    const int item = form->TreeCurrentItem(kDepartmentTree);
    // No node is current, so there is no path to filter by; the lists stay as they are.
    if (item < 0) return;
    OfferDepartment(core::TreeItemPath(*form, kDepartmentTree, item));
  }

  // Reads the offer back from the controls, so it has the same rows, in the same order, as the
  // check marks that AddChecked collects.
  StaffLists Offered() const {
    StaffLists offered;
    for (int i = 0; i < form->ListCount(kOfferedNames); ++i) {
      offered.names.push_back(form->ListItemText(kOfferedNames, i));
      offered.numbers.push_back(form->ListItemText(kOfferedNumbers, i));
    }
    return offered;
  }
};

// Sizes come from the definition, so its width and height must be set before this call: a height
// of 430 gives a tree 360 high. The visible list of names is left to each window, as their heights
// differ.
void AddFilterControls(platform::forms::FormDefinition& d) {
  const platform::forms::ControlAdder add(d);
  add("分组框1", ControlKind::GroupBox, 8, 6, d.width - 16, d.height - 14, {{"text", "筛选职工"}});
  add("标签1", ControlKind::Label, 20, 26, 160, 20, {{"text", "部门列表"}});
  add(kDepartmentTree, ControlKind::TreeView, 20, 48, 170, d.height - 70);
  add("标签2", ControlKind::Label, 200, 26, 150, 20, {{"text", "职工列表"}});
  add(kOfferedNumbers, ControlKind::ListBox, 200, 48, 150, 40, {{"visible", "0"}});
}

// ---- the picker --------------------------------------------------------------------

struct StaffPicker : StaffOffer {
  // The choice itself. The two chosen lists on the form only mirror it and are rebuilt by
  // ShowChosen after each change.
  StaffLists chosen;
  bool confirmed = false;

  void ShowChosen(int current = -1) const {
    form->ListClear(kChosenNames);
    form->ListClear(kChosenNumbers);
    for (size_t i = 0; i < chosen.names.size(); ++i) {
      form->ListAddItem(kChosenNames, chosen.names[i]);
      // Relies on a number for every name, which ChosenFrom provides at the start and
      // AddCheckedStaff and RemoveChosenStaff keep up.
      form->ListAddItem(kChosenNumbers, chosen.numbers[i]);
    }
    form->SetListIndex(kChosenNames, current);
  }

  void SelectAll() const {
    const bool on = form->Checked(kSelectAllBox);
    for (int i = 0; i < form->ListCount(kOfferedNames); ++i) form->SetListItemChecked(kOfferedNames, i, on);
  }

  // The marks are gathered by row for the people on offer now; those chosen earlier from other
  // departments remain, because AddCheckedStaff only appends.
  void AddChecked() {
    std::vector<bool> checked;
    for (int i = 0; i < form->ListCount(kOfferedNames); ++i) checked.push_back(form->ListItemChecked(kOfferedNames, i));
    AddCheckedStaff(Offered(), checked, chosen);
    ShowChosen();
  }

  void RemoveSelected() {
    const int position = form->ListIndex(kChosenNames);
    if (position < 0) return;
    // The row returned by the removal becomes the current one, so pressing the button repeatedly
    // takes one employee after another.
    ShowChosen(RemoveChosenStaff(chosen, position));
  }

  void Clear() {
    chosen = {};
    ShowChosen();
  }
};

platform::forms::FormDefinition PickerDefinition() {
  platform::forms::FormDefinition d;
  // The form's name differs from the adder's although both show the same caption. OpenStaffAdder
  // searches by name and so does not take an open picker for its own window.
  d.name = kStaffPickerName;
  d.caption = kStaffFilterName;
  d.width = 600;
  d.height = 430;
  d.resizable = false;
  AddFilterControls(d);
  const platform::forms::ControlAdder add(d);
  add(kOfferedNames, ControlKind::CheckListBox, 200, 48, 150, 326);
  add(kSelectAllBox, ControlKind::CheckBox, 200, 384, 150, 24, {{"text", "全选"}});
  add("按钮2", ControlKind::Button, 362, 90, 88, 28, {{"text", "添加"}});
  add("按钮3", ControlKind::Button, 362, 130, 88, 28, {{"text", "减除"}});
  add("按钮4", ControlKind::Button, 362, 170, 88, 28, {{"text", "清空"}});
  add(kShowAllButton, ControlKind::Button, 362, 210, 88, 28, {{"text", "全部显示"}});
  add("标签3", ControlKind::Label, 462, 26, 120, 20, {{"text", "已选职工"}});
  add(kChosenNames, ControlKind::ListBox, 462, 48, 120, 326);
  add(kChosenNumbers, ControlKind::ListBox, 462, 48, 120, 40, {{"visible", "0"}});
  add("按钮1", ControlKind::Button, 462, 382, 120, 30, {{"text", "确定"}});
  return d;
}

// ---- the adder ---------------------------------------------------------------------

struct StaffAdder : StaffOffer {
  // Turns null when the grid control is destroyed. The adder is modeless, so the pay sheet may
  // close while it is still open.
  QPointer<platform::grid::GridControl> sheet;
  std::function<void()> sheetChanged;

  void ClearOffer() const {
    form->ListClear(kOfferedNames);
    form->ListClear(kOfferedNumbers);
  }

  // Takes the highlighted row; the check marks play no part here. A name already on the sheet
  // needs a confirmation but may be added again, and sheetChanged is called only when a row really
  // went in.
  void AddHighlighted() {
    const int current = form->ListIndex(kOfferedNames);
    if (current < 0 || !sheet) return;  // nobody highlighted, or the pay sheet has gone
    const std::string name = form->ListItemText(kOfferedNames, current);
    platform::grid::GridModel& model = sheet->model();
    if (FindStaffRow(model, name) >= 0 &&
        platform::forms::RuntimeMessageBox("姓名重复，还要继续添加吗？", platform::forms::kButtonsOkCancel, "提示：",
                                           form->Window()) != platform::forms::kResultOk)
      return;
    if (InsertStaffRow(model, name) && sheetChanged) sheetChanged();
  }
};

platform::forms::FormDefinition AdderDefinition() {
  platform::forms::FormDefinition d;
  d.name = kStaffFilterName;
  d.caption = kStaffFilterName;
  d.width = 480;
  d.height = 430;
  d.resizable = false;
  AddFilterControls(d);
  const platform::forms::ControlAdder add(d);
  add(kOfferedNames, ControlKind::CheckListBox, 200, 48, 150, 360);
  add("按钮1", ControlKind::Button, 362, 90, 100, 28, {{"text", "添加"}});
  add("全部显示按钮1", ControlKind::Button, 362, 130, 100, 28, {{"text", "清空"}});
  add(kShowAllButton, ControlKind::Button, 362, 170, 100, 28, {{"text", "全部显示"}});
  return d;
}

}  // namespace

// Works on a copy of the caller's lists and writes both back only after 确定. Closing the window in
// another way, or failing to open it, returns false with the lists unchanged.
bool OpenStaffPicker(const PayrollFolders& folders, std::vector<std::string>& names,
                     std::vector<std::string>& numbers) {
  auto* form = new Form(PickerDefinition());
  auto picker = std::make_shared<StaffPicker>();
  picker->form = form;
  picker->folders = folders;
  picker->chosen = ChosenFrom(names, numbers);
  form->On("", EventKind::Created, [picker](Event&) {
    picker->LoadDepartments();
    picker->OfferAll();
    picker->ShowChosen();
  });
  form->On(kDepartmentTree, EventKind::Change, [picker](Event&) { picker->DepartmentChosen(); });
  form->On(kSelectAllBox, EventKind::Click, [picker](Event&) { picker->SelectAll(); });
  form->On("按钮2", EventKind::Click, [picker](Event&) { picker->AddChecked(); });
  form->On("按钮3", EventKind::Click, [picker](Event&) { picker->RemoveSelected(); });
  form->On("按钮4", EventKind::Click, [picker](Event&) { picker->Clear(); });
  form->On(kShowAllButton, EventKind::Click, [picker](Event&) { picker->OfferAll(); });
  form->On("按钮1", EventKind::Click, [picker, form](Event&) {
    // Set before the close, as this flag is all that tells a confirmed choice from a dismissed
    // window.
    picker->confirmed = true;
    platform::forms::CloseForm(form);
  });
  // Opened modal: the lines below read the result at once and depend on this call returning after
  // the window has closed. They use the picker object, held here too, and not the form.
  if (!platform::forms::OpenForm(form, nullptr, true)) {
    delete form;
    return false;
  }
  if (!picker->confirmed) return false;
  names = picker->chosen.names;
  numbers = picker->chosen.numbers;
  return true;
}

Form* OpenStaffAdder(StaffAdderContext context) {
  // Only one adder exists at a time. An open one is brought forward and goes on with the context
  // it was opened with.
  if (Form* open = platform::forms::FindForm(kStaffFilterName)) {
    platform::forms::ShowForm(open);
    return open;
  }
  auto* form = new Form(AdderDefinition());
  auto adder = std::make_shared<StaffAdder>();
  adder->form = form;
  adder->folders = context.folders;
  adder->sheet = context.sheet;
  adder->sheetChanged = std::move(context.sheetChanged);
  form->On("", EventKind::Created, [adder](Event&) {
    adder->LoadDepartments();
    adder->OfferAll();
  });
  form->On(kDepartmentTree, EventKind::Change, [adder](Event&) { adder->DepartmentChosen(); });
  form->On("全部显示按钮1", EventKind::Click, [adder](Event&) { adder->ClearOffer(); });
  form->On("按钮1", EventKind::Click, [adder](Event&) { adder->AddHighlighted(); });
  // Modeless, so this function returns while the window is in use; the copies of `adder` in the
  // handlers keep the state alive from then on.
  if (!platform::forms::OpenForm(form, context.owner, false)) {
    delete form;
    return nullptr;
  }
  return form;
}

}  // namespace payroll
