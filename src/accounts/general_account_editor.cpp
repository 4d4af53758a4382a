/*
 * Runs the small form in which a general account is added, changed, deleted or printed beside the
 * chart window. The boxes are read into a GeneralAccountForm, the table operation decides, and
 * only after it succeeds are the chart's grid, the shared AccountDirection() and the boxes brought
 * up to date. A refusal shows its message and leaves grid and boxes as they were. KeepShown then
 * marks the boxes as saved and remembers whether they show an existing account, which decides what
 * the question on closing saves. The form is reached through a shared slot that turns null when
 * the form is destroyed.
 */
#include "accounts/general_account_editor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "accounts/account_chart_window.h"
#include "core/program_lifetime.h"
#include "core/typed_work.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "printing/grid_print.h"
#include "uikit/message_box.h"

namespace accounts {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace {

// The two radio pairs carry different group names, so choosing a fund type does not clear the
// choice between 三栏 and 多栏. The control names are the keys that the handlers, Show and Boxes use,
// and must change together with them.
platform::forms::FormDefinition EditorFormDefinition() {
  platform::forms::FormDefinition d;
  d.name = kAccountEditorFormName;
  d.caption = kAccountEditorFormName;
  d.width = 330;
  d.height = 300;
  d.resizable = false;
  const ControlAdder add(d);
  add("标签1", ControlKind::Label, 20, 20, 100, 24, {{"text", "1、科目编号："}});
  add("编号框", ControlKind::Edit, 120, 20, 180, 24);
  add("标签2", ControlKind::Label, 20, 54, 100, 24, {{"text", "2、快捷方式："}});
  add("快捷框", ControlKind::Edit, 120, 54, 180, 24);
  add("标签3", ControlKind::Label, 20, 88, 100, 24, {{"text", "3、科目名称："}});
  add("名称框", ControlKind::Edit, 120, 88, 180, 24);
  add("标签4", ControlKind::Label, 20, 122, 100, 40, {{"text", "4、资金\n类型："}, {"wrap", "1"}});
  add("单选框1", ControlKind::RadioButton, 120, 126, 80, 24, {{"text", "资产类"}, {"group", "资金"}});
  add("单选框2", ControlKind::RadioButton, 200, 126, 100, 24, {{"text", "负债权益类"}, {"group", "资金"}});
  add("标签5", ControlKind::Label, 20, 172, 100, 24, {{"text", "5、科目属性："}});
  add("三栏框", ControlKind::RadioButton, 120, 172, 80, 24, {{"text", "三栏"}, {"group", "属性"}});
  add("多栏框", ControlKind::RadioButton, 200, 172, 80, 24, {{"text", "多栏"}, {"group", "属性"}});
  add("按钮1", ControlKind::Button, 20, 230, 65, 30, {{"text", "保存"}});
  add("按钮14", ControlKind::Button, 92, 230, 65, 30, {{"text", "修改"}});
  add("按钮4", ControlKind::Button, 164, 230, 65, 30, {{"text", "删除"}});
  add("按钮5", ControlKind::Button, 236, 230, 65, 30, {{"text", "打印"}});
  return d;
}

constexpr int kEditorGap = 8;     // between the chart and the editor
constexpr int kEditorDrop = 120;  // the editor's top below the chart's, where it has the room

}  // namespace

// Tries the right of the chart, then its left, then moves the chart so that both fit side by side,
// then goes below it, and last overlaps at the screen's bottom left. QRect's right() and bottom()
// are the last pixel inside, hence each + 1. On a 1280 wide screen a chart at 100, 800 wide, has
// right() 899; the editor starts at 908 and, 330 wide, ends at 1238, so it fits.
EditorPlacement PlaceEditorBesideChart(const QRect& screen, const QRect& chart, const QSize& editor) {
  // The editor's top: level with the chart's upper part, kept on the screen.
  auto topBeside = [&](const QRect& c) {
    // The outer max wins when the editor is taller than the screen, so its top edge stays visible
    // and the bottom runs off.
    return std::max(screen.top(), std::min(c.top() + kEditorDrop, screen.bottom() + 1 - editor.height()));
  };
  const int right = chart.right() + 1 + kEditorGap;
  if (right + editor.width() <= screen.right() + 1) return {chart.topLeft(), {right, topBeside(chart)}};
  const int left = chart.left() - kEditorGap - editor.width();
  if (left >= screen.left()) return {chart.topLeft(), {left, topBeside(chart)}};
  const int both = chart.width() + kEditorGap + editor.width();
  if (both <= screen.width()) {
    // Centres the pair, keeping the chart's top. A 900 wide chart and a 330 wide editor take 1238
    // of 1280, so the chart moves to 21 and the editor to 929, with 21 left over on the right.
    const QRect moved(QPoint(screen.left() + (screen.width() - both) / 2, chart.top()), chart.size());
    return {moved.topLeft(), {moved.right() + 1 + kEditorGap, topBeside(moved)}};
  }
  const int below = chart.bottom() + 1 + kEditorGap;
  // Lines up with the chart's left edge, pulled back where the editor would pass the right edge of
  // the screen.
  const int belowLeft = std::max(screen.left(), std::min(chart.left(), screen.right() + 1 - editor.width()));
  if (below + editor.height() <= screen.bottom() + 1) return {chart.topLeft(), {belowLeft, below}};
  // The grid's last rows rather than the detail panels on the chart's right.
  return {chart.topLeft(), {screen.left(), std::max(screen.top(), screen.bottom() + 1 - editor.height())}};
}

GeneralAccountEditor::GeneralAccountEditor(AccountChartWindow& chart) : chart_(chart) {}

GeneralAccountEditor::~GeneralAccountEditor() = default;

void GeneralAccountEditor::Open() {
  *slot_ = new platform::forms::Form(EditorFormDefinition());
  // The slot outlives this object: the form may go after it.
  F()->On("", EventKind::Destroyed, [slot = slot_](auto&) { *slot = nullptr; });
  // The clicks keep AccountDirection() in step with the pair: 真 for 资产类, 假 for 负债权益类, empty when
  // the clicked button is not checked.
  F()->On("单选框1", EventKind::Click, [this](auto&) { AccountDirection() = F()->Checked("单选框1") ? "真" : ""; });
  F()->On("单选框2", EventKind::Click, [this](auto&) { AccountDirection() = F()->Checked("单选框2") ? "假" : ""; });
  F()->On("按钮1", EventKind::Click, [this](auto&) { Add(); });
  F()->On("按钮14", EventKind::Click, [this](auto&) { Modify(); });
  F()->On("按钮4", EventKind::Click, [this](auto&) { Delete(); });
  F()->On("按钮5", EventKind::Click, [this](auto&) { Print(); });
  // Only the three text boxes are handed over for watching; the radio buttons are not among them.
  typed_ = std::make_unique<core::TypedWork>(*F(), std::vector<std::string>{"编号框", "快捷框", "名称框"});
  typed_->KeepAsSaved();
  showsAccount_ = false;
  // An account typed and not saved asks before the editor closes (Esc, its close button, the
  // chart's close).
  core::AskBeforeClosing(*F(), {"是否保存当前科目？", [this] { return Unsaved(); }, [this] { SaveTyped(); }});
  if (!platform::forms::OpenForm(F(), &chart_.Form(), false)) {
    // A form that did not open is deleted here and the slot emptied, so IsLoaded answers false and
    // the editor can be opened again.
    delete F();
    *slot_ = nullptr;
    return;
  }
  // Beside the chart, covering none of it: without a window manager neither
  // window can be moved by the user.
  QWidget* owner = chart_.Form().Window();
  QWidget* editor = F()->Window();
  const QScreen* screen = owner->screen();
  if (screen == nullptr) return;
  // Frame sizes are used so that title bars and borders count too; the available geometry leaves
  // out areas such as a task bar.
  const EditorPlacement place =
      PlaceEditorBesideChart(screen->availableGeometry(), owner->frameGeometry(), editor->frameGeometry().size());
  if (place.chart != owner->frameGeometry().topLeft()) owner->move(place.chart);
  editor->move(place.editor);
}

void GeneralAccountEditor::Close() {
  if (F()) platform::forms::CloseForm(F());
}

bool GeneralAccountEditor::IsLoaded() const { return F() != nullptr; }

bool GeneralAccountEditor::Unsaved() const { return F() && typed_ && typed_->Unsaved(); }

void GeneralAccountEditor::SaveTyped() {
  // Boxes filled from the chart change that account; boxes typed from empty become a new one.
  if (showsAccount_)
    Modify();
  else
    Add();
}

// Call it after the boxes have their final text, since the text they hold at that moment becomes
// the saved state that Unsaved compares with.
void GeneralAccountEditor::KeepShown(bool showsAccount) {
  showsAccount_ = showsAccount;
  if (typed_) typed_->KeepAsSaved();
}

void GeneralAccountEditor::Show(const std::string& name, const std::string& shortcut, const std::string& number,
                                const std::string& fundType, const std::string& kind) {
  F()->SetText("名称框", name);
  F()->SetText("快捷框", shortcut);
  F()->SetText("编号框", number);
  // Any other text leaves both buttons as they stand; the same goes for an unknown kind below.
  if (fundType == "资产类" || fundType == "负债权益类") {
    F()->SetChecked("单选框1", fundType == "资产类");
    F()->SetChecked("单选框2", fundType == "负债权益类");
  }
  if (kind == "1" || kind == "2" || kind == "3") {
    // A plain account turns both off, which an exclusive group refuses.
    auto* threeColumn = qobject_cast<QAbstractButton*>(F()->Control("三栏框"));
    QButtonGroup* group = threeColumn ? threeColumn->group() : nullptr;
    if (group) group->setExclusive(false);
    F()->SetChecked("三栏框", kind == "2");
    F()->SetChecked("多栏框", kind == "3");
    if (group) group->setExclusive(true);
  }
  // Comes last, so that filling the boxes from the chart does not count as typing.
  KeepShown(true);
}

// Needs an open form, as F() is used without a test; the same holds for Show.
GeneralAccountForm GeneralAccountEditor::Boxes() const {
  GeneralAccountForm boxes;
  boxes.number = F()->Text("编号框");
  boxes.shortcut = F()->Text("快捷框");
  boxes.name = F()->Text("名称框");
  boxes.asset = F()->Checked("单选框1");
  boxes.liability = F()->Checked("单选框2");
  boxes.threeColumn = F()->Checked("三栏框");
  boxes.multiColumn = F()->Checked("多栏框");
  return boxes;
}

void GeneralAccountEditor::Message(const ChartOutcome& outcome) {
  if (outcome.message.empty()) return;
  uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), F(), outcome.message, 0, "提示：", outcome.icon);
}

void GeneralAccountEditor::Add() {
  const GeneralAccountForm boxes = Boxes();
  const ChartOutcome outcome = AddGeneralAccount(chart_.Setup().tables, boxes);
  // The typed text stays in the boxes, so the user can correct it and try again.
  if (!outcome.ok) return Message(outcome);
  const GeneralAccount account = AccountFromForm(boxes);
  AccountDirection() = account.direction;
  platform::grid::GridModel& grid = chart_.Grid();
  // The old count is the new row's index: with 12 rows, numbered 0 to 11, the account goes into
  // row 12.
  const int row = grid.rowCount();
  grid.setRowCount(row + 1);
  chart_.WriteRow(row, account.name, account.shortcut, FundTypeText(account.direction), account.number, account.kind);
  for (const char* box : {"名称框", "快捷框", "编号框"}) F()->SetText(box, "");
  // The emptied boxes now count as saved and as no account, so whatever is typed next is added,
  // not written over the account just made.
  KeepShown(false);
  grid.setCurrent(row, 0);
  chart_.Form().Grid("科目表")->scrollToCell(row, 0);
  F()->Focus("名称框");
}

void GeneralAccountEditor::Modify() {
  const int row = chart_.CurrentRow();
  if (row < 0) return;
  // The table record is found by the name still in the grid, because the name box may already hold
  // the new one.
  const std::string oldName = chart_.Grid().text(row, 0);
  const GeneralAccountForm boxes = Boxes();
  const ChartOutcome outcome = ModifyGeneralAccount(chart_.Setup().tables, oldName, boxes);
  if (!outcome.ok) return Message(outcome);
  const GeneralAccount account = AccountFromForm(boxes);
  AccountDirection() = account.direction;
  chart_.WriteRow(row, account.name, account.shortcut, FundTypeText(account.direction), account.number, account.kind);
  KeepShown(true);
  F()->Focus("名称框");
}

void GeneralAccountEditor::Delete() {
  const int row = chart_.CurrentRow();
  if (row < 0) return;
  // The account is the one on the chart's current row, whatever the boxes say.
  const ChartOutcome outcome = DeleteGeneralAccount(chart_.Setup().tables, chart_.Grid().text(row, 0));
  if (!outcome.ok) return Message(outcome);
  chart_.Grid().removeRows(row);
  // The lists beside the grid showed the deleted account's details.
  chart_.ClearDetailLists();
  F()->SetText("名称框", "");
  F()->SetText("快捷框", "");
  KeepShown(false);
}

printing::GridPrintRequest ChartPrintRequest(const AccountChartSetup& setup) {
  printing::GridPrintRequest request;
  request.title = "一级科目设置表";
  request.leftHeader = "核算单位：" + setup.unitName;
  request.orientation = 1;
  request.spare = 1;
  // The print settings are looked up among the unit's own files, under the section named below.
  request.iniFile = setup.tables.Path("dycc.ini");
  request.section = "科目表";
  return request;
}

void GeneralAccountEditor::Print() {
  // Prints from the chart's grid, so the paper shows the rows as the window holds them and no
  // table is read again.
  printing::OpenGridPrint(ChartPrintRequest(chart_.Setup()), chart_.Grid(), chart_.Form().Window());
}

}  // namespace accounts
