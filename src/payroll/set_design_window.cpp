/*
 * Edits payroll sets through a form whose controls are the only working copy: choosing a set loads
 * it from the store into them, the buttons change them, and saving reads them back into a
 * SetDesignEntry, which SetOfEntry turns into the record to store. Staff names and file numbers
 * sit in two lists matched by row. Deleting a stored set is reported to the opener at once, a save
 * only when the window closes. Wire has to run before the form is opened, so that the Created
 * event finds its handler.
 */
#include "payroll/set_design_window.h"

#include <memory>

#include "core/form_lists.h"
#include "core/program_lifetime.h"
#include "core/table_walk.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/table/table.h"
#include "uikit/message_box.h"

namespace payroll {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

// The names below are the keys by which every handler finds its control, so the form definition
// and the handlers must use the same ones.
constexpr const char* kSetNames = "结构列表";
constexpr const char* kEarnings = "应发列表";
constexpr const char* kEarningBox = "应发框";
constexpr const char* kDeductions = "应扣列表";
constexpr const char* kDeductionBox = "应扣框";
constexpr const char* kStaff = "员工列表";
constexpr const char* kNumbers = "编号列表";
constexpr const char* kAccount = "组合框1";
constexpr const char* kDetailAccount = "组合框2";
constexpr const char* kStatus = "状态条1";
// Status bar parts (from 0): the caption, then the value.
constexpr int kNamePart = 1, kEarningPart = 3, kDeductionPart = 5, kStaffPart = 7;

platform::forms::FormDefinition SetDesignWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kSetDesignWindowName;
  d.caption = kSetDesignWindowName;
  d.width = 760;
  d.height = 470;
  const ControlAdder add(d);
  add("帐套框", ControlKind::GroupBox, 10, 10, 170, 380, {{"text", "帐套列表"}});
  add(kSetNames, ControlKind::ListBox, 20, 32, 150, 348);
  add("应发标签", ControlKind::Label, 195, 10, 160, 20, {{"text", "应发栏目"}});
  add(kEarnings, ControlKind::ListBox, 195, 32, 160, 250);
  add(kEarningBox, ControlKind::Edit, 195, 290, 160, 22);
  add("添加发", ControlKind::Button, 195, 318, 76, 26, {{"text", "添加"}});
  add("删除发", ControlKind::Button, 279, 318, 76, 26, {{"text", "删除"}});
  add("应扣标签", ControlKind::Label, 370, 10, 160, 20, {{"text", "应扣栏目"}});
  add(kDeductions, ControlKind::ListBox, 370, 32, 160, 250);
  add(kDeductionBox, ControlKind::Edit, 370, 290, 160, 22);
  add("添加扣", ControlKind::Button, 370, 318, 76, 26, {{"text", "添加"}});
  add("删除扣", ControlKind::Button, 454, 318, 76, 26, {{"text", "删除"}});
  add("职工框", ControlKind::GroupBox, 545, 10, 205, 334, {{"text", "管辖职工"}});
  add(kStaff, ControlKind::ListBox, 555, 32, 110, 270);
  // Stands beside the staff list because row i of both describes the same employee.
  add(kNumbers, ControlKind::ListBox, 668, 32, 72, 270);
  add("按钮1", ControlKind::Button, 555, 308, 185, 26, {{"text", "编辑"}});
  add("一级科目标签", ControlKind::Label, 195, 354, 150, 22, {{"text", "自动核算时的一级科目"}});
  // Editable, so an account may be typed that the chart does not offer; saving takes the box's
  // text, not a list position.
  add(kAccount, ControlKind::ComboBox, 345, 354, 185, 22, {{"editable", "1"}});
  add("明细科目标签", ControlKind::Label, 195, 382, 150, 22, {{"text", "自动核算时的明细科目"}});
  add(kDetailAccount, ControlKind::ComboBox, 345, 382, 185, 22, {{"editable", "1"}});
  add("按钮8", ControlKind::Button, 545, 354, 98, 26, {{"text", "新建帐套"}});
  add("按钮5", ControlKind::Button, 652, 354, 98, 26, {{"text", "保存帐套"}});
  add("按钮6", ControlKind::Button, 545, 386, 98, 26, {{"text", "删除帐套"}});
  // Eight parts in pairs, a caption and then its value: 96 and 150 for the set's name, then 70 and
  // 40 for each of the three counts.
  add(kStatus, ControlKind::StatusBar, 0, 446, 760, 24, {{"parts", "96,150,70,40,70,40,70,40"}});
  return d;
}

// The separator goes before every item but the first, so nothing trails: two items give one
// separator, one item gives none and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? kItemSeparator : "") + items[i];
  return text;
}

// Holds no copy of the set being edited, only where sets are stored, the links to the opener and
// the two flags that Closed weighs. Its handlers capture a bare `this`, so the object must live as
// long as the form can raise events; OpenSetDesignWindow sees to that through the Destroyed
// handler.
class SetDesignWindow {
 public:
  SetDesignWindow(Form* form, PayrollPlace place, SetDesignLinks links, std::string shownSet)
      : form_(form), place_(std::move(place)), links_(std::move(links)), shownSet_(std::move(shownSet)) {}
  void Wire();
  // The payroll window hears of saved sets when the window is closed on its own; going
  // with the payroll window (unasked, as owned windows go) it leaves no one to hear.
  void Closed() {
    if (setsChanged_ && closedOnItsOwn_ && links_.setsSaved) links_.setsSaved();
  }

 private:
  void Created();
  void Say(const std::string& text) const;
  bool Confirm(const std::string& text) const;
  void ClearLists();
  void FillList(const std::string& list, const std::vector<std::string>& items, int part);
  void ShowSet();
  void NewSet();
  void SaveSet();
  void DeleteSet();
  void EditStaff();
  void AddItem(const char* list, const char* box, int part);

  Form* form_;
  PayrollPlace place_;
  SetDesignLinks links_;
  std::string shownSet_;  // chosen at opening
  // Raised by a successful save only. A deletion does not raise it, since setDeleted has told the
  // opener by then.
  bool setsChanged_ = false;
  bool closedOnItsOwn_ = false;  // its close was asked for, not forced by its owner's
};

// The styled box takes its kit from the program's globals, so without them the runtime's plain box
// shows the text instead.
void SetDesignWindow::Say(const std::string& text) const {
  if (core::GlobalsExist())
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Payroll), form_->Handle(), text);
  else
    platform::forms::RuntimeMessageBox(text, 0, "", form_->Window());
}

// The two boxes answer differently: the styled one returns MbConfirm for yes, the runtime's one 0.
// Both are brought down to a bool here, so callers need not know which was shown.
bool SetDesignWindow::Confirm(const std::string& text) const {
  if (core::GlobalsExist())
    return uikit::ShowMessageBox(core::Kit(core::KitGroup::Payroll), form_->Handle(), text, 1) == uikit::MbConfirm;
  return platform::forms::RuntimeMessageBox(text, 1, "", form_->Window()) == 0;
}

// Fills the controls in the order they depend on each other: the account choices, the set names,
// the status captions, and last the chosen set's own lists. A failed read is reported and the
// window still opens for use.
void SetDesignWindow::Created() {
  // The accounts a set may post to: the unit's general accounts, all of them or none.
  std::vector<std::string> accounts;
  std::string error;
  const bool chartRead = place_.books.ReadWholeIfPresent(
      place_.books.Accounts(),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          // Names are gathered in a vector first and reach the combo box only after the whole read
          // succeeded, so a read that breaks off halfway offers no partial chart. Records without
          // a general account name are passed over.
          if (std::string account = r.Text("总账科目"); !account.empty()) accounts.push_back(std::move(account));
        });
        return walk;
      },
      &error);
  if (chartRead)
    for (const std::string& account : accounts) form_->ListAddItem(kAccount, account);
  else
    Say(error);
  std::vector<PayrollSet> sets;
  if (!LoadPayrollSets(place_, sets, &error)) Say(error);
  // Stays 0, the first row, when no stored set bears the name asked for at opening.
  int chosen = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    form_->ListAddItem(kSetNames, sets[i].name);
    if (sets[i].name == shownSet_) chosen = static_cast<int>(i);
  }
  setsChanged_ = false;
  // The captions take the even parts; the odd ones start empty and are the value parts 1, 3, 5 and
  // 7 named above.
  const char* captions[] = {"当前帐套名称", "", "应发栏目", "", "应扣栏目", "", "职工人数", ""};
  for (int part = 0; part < 8; ++part) form_->StatusBarSetPart(kStatus, part, captions[part]);
  // The chosen set's lists show from the opening, not only once its row is clicked.
  if (sets.empty()) return;
  // The row has to be chosen before ShowSet runs, because ShowSet takes the set's name from the
  // current row.
  form_->SetListIndex(kSetNames, chosen);
  ShowSet();
}

// Empties what belongs to one set's items and staff. The two account boxes are left alone, so a
// new set starts with the accounts on show.
void SetDesignWindow::ClearLists() {
  for (const char* list : {kStaff, kNumbers, kEarnings, kDeductions}) form_->ListClear(list);
  form_->SetText(kEarningBox, "");
  form_->SetText(kDeductionBox, "");
}

void SetDesignWindow::FillList(const std::string& list, const std::vector<std::string>& items, int part) {
  if (items.empty()) return;
  for (const std::string& item : items) form_->ListAddItem(list, item);
  // A part of -1 means the list has no count in the status bar; the file numbers are filled that
  // way.
  if (part >= 0) form_->StatusBarSetPart(kStatus, part, std::to_string(items.size()));
}

// Reloads the chosen set from the store, so edits not saved before another row is clicked are
// dropped. The lists are cleared ahead of the lookup: if it fails, no items of the former set
// remain under the new name.
void SetDesignWindow::ShowSet() {
  const std::string name = form_->ListItemText(kSetNames, form_->ListIndex(kSetNames));
  ClearLists();
  std::optional<PayrollSet> set;
  std::string error;
  if (!FindPayrollSet(place_, name, set, &error)) {
    Say(error);
    return;
  }
  // A name that was never saved shows empty lists.
  const PayrollSet shown = set.value_or(PayrollSet{});
  form_->SetText(kAccount, shown.account);
  form_->SetText(kDetailAccount, shown.detailAccount);
  FillList(kStaff, ListItems(shown.staff), kStaffPart);
  FillList(kEarnings, ListItems(shown.earnings), kEarningPart);
  FillList(kDeductions, ListItems(shown.deductions), kDeductionPart);
  FillList(kNumbers, ListItems(shown.fileNumbers), -1);
  form_->StatusBarSetPart(kStatus, kNamePart, name);
}

// Adds only a row to the list of names; nothing is stored until SaveSet. The new row is made
// current because SaveSet and DeleteSet act on the current row, and the lists are cleared so the
// set starts without items or staff.
void SetDesignWindow::NewSet() {
  std::string name;
  if (!platform::forms::InputBox("填写帐套名称", "新建工资帐套", "", &name, platform::forms::InputMode::Text,
                                 form_->Window()))
    return;
  if (std::string why = CheckPayrollSetName(name); !why.empty()) return Say(why);
  const int index = form_->ListAddItem(kSetNames, name);
  form_->SetListIndex(kSetNames, index);
  ClearLists();
}

// Stores what the controls hold now under the chosen row's name. SetOfEntry evens out the file
// numbers and puts in default accounts where a box is empty.
void SetDesignWindow::SaveSet() {
  const int index = form_->ListIndex(kSetNames);
  if (index < 0) {
    Say("未选择要保存的帐套名");
    return;
  }
  SetDesignEntry entry;
  entry.name = form_->ListItemText(kSetNames, index);
  entry.staff = core::FormListItems(*form_, kStaff);
  entry.fileNumbers = core::FormListItems(*form_, kNumbers);
  entry.earnings = core::FormListItems(*form_, kEarnings);
  entry.deductions = core::FormListItems(*form_, kDeductions);
  entry.account = form_->Text(kAccount);
  entry.detailAccount = form_->Text(kDetailAccount);
  std::string error;
  if (!SavePayrollSet(place_, SetOfEntry(entry), &error)) {
    // The store may fail without giving a reason; then the general text stands alone instead of
    // following an empty line.
    Say(error.empty() ? "保存失败" : error + "\n保存失败");
    return;
  }
  // Only a flag, so several saves in one sitting cause a single setsSaved call when the window
  // closes.
  setsChanged_ = true;
  Say("保存完成");
}

// Asks twice, and the answers differ in weight: refusing the first question stops everything,
// refusing the second still deletes the set and only keeps its monthly records.
void SetDesignWindow::DeleteSet() {
  const int index = form_->ListIndex(kSetNames);
  if (index < 0) {
    Say("请选择要删除的帐套");
    return;
  }
  if (!Confirm("即将删除工资帐套，请确认操作")) return;
  const std::string name = form_->ListItemText(kSetNames, index);
  std::optional<PayrollSet> stored;
  std::string error;
  // The lookup tells a stored set from a name that exists only in the list. For the latter neither
  // the store nor the opener is involved.
  if (!FindPayrollSet(place_, name, stored, &error)) {
    Say(error);
    return;
  }
  if (!stored) {  // never saved: only the name goes
    form_->ListDeleteItem(kSetNames, index);
    return;
  }
  const bool withMonths = Confirm("要同时删除本帐套的工资记录吗？");
  if (!DeletePayrollSet(place_, name, withMonths, &error)) {
    Say(error.empty() ? "删除失败" : error + "\n删除失败");
    return;
  }
  // Told before the row is removed, with the position the set had in this list, and only after the
  // store has confirmed the deletion.
  if (links_.setDeleted) links_.setDeleted(index);
  form_->ListDeleteItem(kSetNames, index);
  if (withMonths) {
    ClearLists();
  } else {
    form_->ListClear(kStaff);
  }
}

// Hands copies of both lists to the link, which changes them in place, then rebuilds the controls
// from them. If the link leaves the copies as they were, the same rows come back. Without a link
// only the count is written again.
void SetDesignWindow::EditStaff() {
  if (form_->ListIndex(kSetNames) < 0) {
    Say("请选择一个帐套");
    return;
  }
  if (links_.pickStaff) {
    std::vector<std::string> names = core::FormListItems(*form_, kStaff);
    std::vector<std::string> numbers = core::FormListItems(*form_, kNumbers);
    links_.pickStaff(*form_, names, numbers);
    form_->ListClear(kStaff);
    form_->ListClear(kNumbers);
    for (const std::string& n : names) form_->ListAddItem(kStaff, n);
    for (const std::string& n : numbers) form_->ListAddItem(kNumbers, n);
  }
  form_->StatusBarSetPart(kStatus, kStaffPart, std::to_string(form_->ListCount(kStaff)));
}

// Shared by earnings and deductions; the caller passes the matching list, box and status part. A
// refused name stays in its box with the focus, ready to be corrected, while an accepted one
// empties the box for the next entry.
void SetDesignWindow::AddItem(const char* list, const char* box, int part) {
  const std::string item = form_->Text(box);
  // The stored set and sheets part their lists at these characters.
  if (const std::string refused = SeparatorIn(item); !refused.empty()) {
    Say("项目名称不能含有“" + refused + "”：" + item);
    form_->Focus(box);
    return;
  }
  form_->ListAddItem(list, item);
  form_->SetText(box, "");
  form_->Focus(box);
  form_->StatusBarSetPart(kStatus, part, std::to_string(form_->ListCount(list)));
}

void SetDesignWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) { Created(); });
  // Noted here because Closed, which runs on destruction, could no longer tell a requested close
  // from one forced by the owner.
  form_->On("", EventKind::QueryClose, [this](Event&) { closedOnItsOwn_ = true; });
  form_->On(kSetNames, EventKind::Click, [this](Event&) { ShowSet(); });
  form_->On("按钮8", EventKind::Click, [this](Event&) { NewSet(); });
  form_->On("按钮5", EventKind::Click, [this](Event&) { SaveSet(); });
  form_->On("按钮6", EventKind::Click, [this](Event&) { DeleteSet(); });
  form_->On("按钮1", EventKind::Click, [this](Event&) { EditStaff(); });
  form_->On("添加发", EventKind::Click, [this](Event&) { AddItem(kEarnings, kEarningBox, kEarningPart); });
  form_->On("添加扣", EventKind::Click, [this](Event&) { AddItem(kDeductions, kDeductionBox, kDeductionPart); });
  form_->On("删除发", EventKind::Click, [this](Event&) { core::DeleteChosenListItem(*form_, kEarnings); });
  form_->On("删除扣", EventKind::Click, [this](Event&) { core::DeleteChosenListItem(*form_, kDeductions); });
  // Clicking an item copies it into the box below. Adding from there appends another item; the
  // clicked one stays until it is deleted.
  form_->On(kEarnings, EventKind::Click, [this](Event&) {
    form_->SetText(kEarningBox, form_->ListItemText(kEarnings, form_->ListIndex(kEarnings)));
  });
  form_->On(kDeductions, EventKind::Click, [this](Event&) {
    form_->SetText(kDeductionBox, form_->ListItemText(kDeductions, form_->ListIndex(kDeductions)));
  });
}

}  // namespace

// Tests the item separator first, so a name holding both reports that one wherever it stands. The
// result is the character itself, which AddItem quotes in its message.
std::string SeparatorIn(const std::string& itemName) {
  for (const char* separator : {kItemSeparator, kRowSeparator})
    if (itemName.find(separator) != std::string::npos) return separator;
  return {};
}

PayrollSet SetOfEntry(const SetDesignEntry& e) {
  // As many file numbers as names, the missing ones empty.
  std::vector<std::string> numbers(e.staff.size());
  // Keeps numbers matched to names by position: three names with one number give that number and
  // two empty entries, one name with three numbers drops the last two. Joined keeps the empty
  // entries as adjacent separators.
  for (std::size_t i = 0; i < numbers.size() && i < e.fileNumbers.size(); ++i) numbers[i] = e.fileNumbers[i];
  // Filled by position, in PayrollSet's order: the file numbers come after the deductions here,
  // though SetDesignEntry lists them before the earnings.
  return {e.name,
          Joined(e.staff),
          Joined(e.earnings),
          Joined(e.deductions),
          Joined(numbers),
          e.account.empty() ? kDefaultAccount : e.account,
          e.detailAccount.empty() ? kDefaultDetailAccount : e.detailAccount};
}

bool OpenSetDesignWindow(platform::forms::Form& owner, const PayrollPlace& place, SetDesignLinks links,
                         const std::string& shownSet) {
  if (platform::forms::FormIsLoaded(kSetDesignWindowName)) return false;
  auto* form = new Form(SetDesignWindowDefinition());
  // Shared, because the object must outlast this function: the Destroyed handler's copy keeps it
  // until the form lets go of its handlers.
  auto window = std::make_shared<SetDesignWindow>(form, place, std::move(links), shownSet);
  window->Wire();
  form->On("", EventKind::Destroyed, [window](Event&) { window->Closed(); });
  if (platform::forms::OpenForm(form, &owner, false)) return true;
  // A form that failed to open is still owned here, so it is deleted.
  delete form;
  return false;
}

}  // namespace payroll
