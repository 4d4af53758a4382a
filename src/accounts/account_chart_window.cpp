/*
 * Builds and runs the modal window in which a unit's chart of accounts is edited: a grid of
 * general accounts, two detail lists and a separate editor form opened along with it.
 * OpenAccountChartWindow creates the window object and calls Run, which wires the handlers before
 * opening the form; Created then fills the grid and opens the editor. A row change reaches
 * ShowSelectedAccount, which loads the list that fits the kind held in grid column 4. The commands
 * hand the current account's name to the store functions and then bring lists and grid into line.
 * AccountDirection carries the direction from the account shown to the commands that need it.
 */
#include "accounts/account_chart_window.h"

#include <QObject>
#include <QWidget>

#include "accounts/detail_accounts.h"
#include "accounts/general_account_editor.h"
#include "accounts/general_accounts.h"
#include "accounts/multi_column_accounts.h"
#include "core/form_lists.h"
#include "core/program_lifetime.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_control.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/random_number.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_events.h"
#include "uikit/message_box.h"

namespace accounts {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace {

// Set by Run for the time its form is open and put back to the earlier value afterwards, so a
// nested chart window does not lose the outer one.
AccountChartWindow* g_active = nullptr;

// A function-local static is constructed on first use, so the hook can be set from any start-up
// code without depending on initialisation order.
std::function<void(platform::forms::Form&)>& ImportHook() {
  static std::function<void(platform::forms::Form&)> hook;
  return hook;
}

// These names tie the form definition to the handlers and lookups below; both sides use the
// constants so that they cannot drift apart.
constexpr const char* kGrid = "科目表";
constexpr const char* kDetailList = "三栏框";
constexpr const char* kColumnList = "多栏列表框";
constexpr const char* kDetailBox = "编辑框8";
constexpr const char* kColumnBox = "编辑框2";
constexpr const char* kNameFind = "编辑框37";
constexpr const char* kShortcutFind = "编辑框38";
// Used twice: as a flag that adds the button to the caption, and as the id that the click handler
// in Created compares with.
constexpr int kSkinButton = 64;

// Grid columns: header and share of the grid's width in percent.
struct GridColumn {
  const char* header;
  int share;
};
// Column 4 holds the kind as text. Its share of 0 gives it no width, yet ShowSelectedAccount and
// ShowAccountInEditor read it back to choose a list, so it must stay filled and keep its position.
constexpr GridColumn kColumns[] = {{"一级科目名称", 37}, {"快捷方式", 20}, {"资金类型", 17}, {"编号", 17}, {"属性", 0}};

// Coordinates are fixed for the 800 × 590 form: the right-hand column ends at 644 + 140 = 784,
// which leaves the same margin of 16 as on the left. Buttons are wired in Run by the literal names
// given here, so renaming one means changing both places.
platform::forms::FormDefinition ChartFormDefinition() {
  platform::forms::FormDefinition d;
  d.name = kAccountChartFormName;
  d.caption = kAccountChartFormName;
  d.width = 800;
  d.height = 590;
  const ControlAdder add(d);
  // Fits a screen of 800 × 600.
  add(kGrid, ControlKind::Grid, 16, 80, 460, 440);
  add("标签10", ControlKind::Label, 490, 80, 140, 20, {{"text", "三栏二级科目名称"}});
  add(kDetailList, ControlKind::ListBox, 490, 102, 140, 240);
  add("标签17", ControlKind::Label, 490, 350, 140, 20, {{"text", "三栏明细科目名称"}});
  add(kDetailBox, ControlKind::Edit, 490, 372, 140, 24);
  add("按钮10", ControlKind::Button, 490, 404, 44, 28, {{"text", "保存"}});
  add("按钮27", ControlKind::Button, 538, 404, 44, 28, {{"text", "修改"}});
  add("按钮11", ControlKind::Button, 586, 404, 44, 28, {{"text", "删除"}});
  add("标签2", ControlKind::Label, 644, 80, 140, 20, {{"text", "多栏二级科目名称"}});
  add(kColumnList, ControlKind::ListBox, 644, 102, 140, 240);
  add("标签18", ControlKind::Label, 644, 350, 140, 20, {{"text", "多栏明细科目名称"}});
  add(kColumnBox, ControlKind::Edit, 644, 372, 140, 24);
  add("按钮2", ControlKind::Button, 644, 404, 68, 28, {{"text", "添加"}});
  add("按钮3", ControlKind::Button, 716, 404, 68, 28, {{"text", "保存"}});
  add("超级按钮1", ControlKind::Button, 644, 438, 44, 28, {{"text", "↑上移"}});
  add("超级按钮2", ControlKind::Button, 692, 438, 44, 28, {{"text", "↓下移"}});
  add("超级按钮3", ControlKind::Button, 740, 438, 44, 28, {{"text", "-删除"}});
  add("标签37", ControlKind::Label, 16, 540, 70, 24, {{"text", "科目全称："}});
  add(kNameFind, ControlKind::Edit, 86, 540, 130, 24);
  add("标签38", ControlKind::Label, 226, 540, 70, 24, {{"text", "快捷方式："}});
  add(kShortcutFind, ControlKind::Edit, 296, 540, 100, 24);
  add("按钮18", ControlKind::Button, 406, 538, 70, 28, {{"text", "查找"}});
  add("按钮1", ControlKind::Button, 490, 538, 140, 28, {{"text", "编辑"}});
  add("按钮22", ControlKind::Button, 644, 538, 140, 28, {{"text", "导入"}});
  return d;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);  // a missing picture gives the empty skin
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// One string for the whole process, handed out by reference: ShowAccountInEditor writes it, and
// the add, modify and save commands pass it on. It outlives a single window, so a new window
// starts with the last value.
std::string& AccountDirection() {
  static std::string direction;
  return direction;
}

void SetAccountingSettingsImport(std::function<void(platform::forms::Form&)> open) { ImportHook() = std::move(open); }

AccountChartWindow::AccountChartWindow(AccountChartSetup setup) : setup_(std::move(setup)) {}

// Defined here, where the headers of the editor, the skin host and the label are included, because
// their unique_ptr members need complete types to be destroyed. The comparison keeps another
// window's registration intact.
AccountChartWindow::~AccountChartWindow() {
  if (g_active == this) g_active = nullptr;
}

AccountChartWindow* AccountChartWindow::Active() { return g_active; }

// The editor object can remain after its form has been closed, so the pointer alone is not enough;
// callers treat null as "no editor to feed or close".
GeneralAccountEditor* AccountChartWindow::Editor() { return editor_ && editor_->IsLoaded() ? editor_.get() : nullptr; }

// Needs form_, which is set only while Run is working; calling this before or after Run
// dereferences null.
platform::grid::GridModel& AccountChartWindow::Grid() { return form_->Grid(kGrid)->model(); }

// Handlers are registered before OpenForm, because creation events arrive while the form is being
// opened. The open is modal, so the code after it runs once the window has closed.
void AccountChartWindow::Run(platform::forms::Form* owner) {
  platform::forms::EnsureChineseFont();
  form_ = new platform::forms::Form(ChartFormDefinition());
  form_->On("", EventKind::Created, [this](auto&) { Created(); });
  form_->On("", EventKind::Resized, [this](auto&) { SizeGrid(); });
  // The chart closes with its editor: an account typed there is asked about first, and a
  // 取消 keeps both windows.
  form_->On("", EventKind::QueryClose, [this](platform::forms::Event& e) {
    // CloseForm reports whether the editor really closed; a refusal becomes the chart's own
    // cancel. With no editor loaded, the event is left untouched.
    if (Editor()) e.cancel = !platform::forms::CloseForm(editor_->Form());
  });
  form_->On("", EventKind::Destroyed, [this](auto&) {
    // Asked already, or the chart was closed without asking (its data replaced): the editor
    // cannot outlive it.
    if (Editor()) platform::forms::CloseFormUnasked(editor_->Form());
    if (host_ && host_->IsAttached()) host_->DetachNow();
  });
  // The selected name is copied into the edit box, so 修改 starts from the present name while the
  // list selection still identifies the old one.
  form_->On(kDetailList, EventKind::Change, [this](auto&) {
    form_->SetText(kDetailBox, form_->ListItemText(kDetailList, form_->ListIndex(kDetailList)));
  });
  form_->On(kColumnList, EventKind::Change, [this](auto&) {
    form_->SetText(kColumnBox, form_->ListItemText(kColumnList, form_->ListIndex(kColumnList)));
  });
  // Only one search box holds text at a time.
  form_->On(kNameFind, EventKind::FocusIn, [this](auto&) { form_->SetText(kShortcutFind, ""); });
  form_->On(kShortcutFind, EventKind::FocusIn, [this](auto&) { form_->SetText(kNameFind, ""); });
  // Commands without parameters share one member-pointer table; those that need an argument are
  // wired separately below.
  const std::pair<const char*, void (AccountChartWindow::*)()> buttons[] = {
      {"按钮18", &AccountChartWindow::Find},         {"按钮10", &AccountChartWindow::AddDetail},
      {"按钮27", &AccountChartWindow::ModifyDetail}, {"按钮11", &AccountChartWindow::DeleteDetail},
      {"按钮2", &AccountChartWindow::AddColumn},     {"按钮3", &AccountChartWindow::SaveStructure}};
  for (const auto& button : buttons) {
    const auto action = button.second;  // a structured binding cannot be captured before C++20 everywhere
    form_->On(button.first, EventKind::Click, [this, action](auto&) { (this->*action)(); });
  }
  form_->On("超级按钮1", EventKind::Click, [this](auto&) { MoveColumn(-1); });
  form_->On("超级按钮2", EventKind::Click, [this](auto&) { MoveColumn(1); });
  form_->On("按钮1", EventKind::Click, [this](auto&) { OpenEditor(false); });
  form_->On("按钮22", EventKind::Click, [this](auto&) {
    if (!ImportHook()) return;
    ImportHook()(*form_);
    // An imported chart replaces the unit's accounts: show them.
    FillGrid();
    // The lists still describe an account of the chart that was just replaced, so they are
    // emptied.
    ClearDetailLists();
  });

  AccountChartWindow* previous = g_active;
  g_active = this;
  // The form is deleted here only if it could not be opened. In either case form_ is cleared next,
  // since the pointer must not be used after this call.
  if (!platform::forms::OpenForm(form_, owner, true)) delete form_;
  g_active = previous;
  form_ = nullptr;
  // Released after the chart form is gone; the Destroyed handler has by then closed an editor that
  // was still loaded.
  editor_.reset();
}

// Runs once the form's window exists, which the skin host, the title and the grid connections all
// need. The grid gets its columns and header before FillGrid writes rows, and the editor is opened
// last, on a filled chart.
void AccountChartWindow::Created() {
  host_ = std::make_unique<uikit::DuiWindow>(core::Kit(core::KitGroup::Ledger));
  host_->SetOnClick([this](const uikit::KitControlEvent& event) {
    if (event.Kind == uikit::KindCaptionButton && host_->CaptionButtonId(event.ControlId) == kSkinButton)
      SwitchSkin(platform::RandomNumber(1, 6));
  });
  // Section and key are the ones SwitchSkin writes, so the last chosen picture returns; without an
  // entry the installed picture 3 is used.
  const std::string skinPath = platform::IniRead(setup_.programFolder + "/dycc.ini", "皮肤", kAccountChartFormName,
                                                 platform::InstalledPath(setup_.programFolder, "skin/bk/3.jpg"));
  uikit::AttachOptions options;
  options.ThemeColour = 0xFFFFFF;
  options.CaptionFlags = uikit::CaptionClose | uikit::CaptionMaximize | uikit::CaptionMinimize | kSkinButton;
  host_->Attach(*form_, Bytes(skinPath), options);

  uikit::LabelOptions titleLook;
  titleLook.TextColour = 0xC8FFFFFF;  // white, alpha 200
  titleLook.Font.Name = "黑体";
  titleLook.Font.Size = 20;
  title_ = std::make_unique<uikit::DuiLabel>(core::Kit(core::KitGroup::Ledger));
  // The width leaves 339 pixels outside the title: a window 800 wide gives a title of 461.
  title_->Create(*host_, "会计科目设置", 16, 39, form_->Window()->width() - 339, 30, titleLook);

  platform::grid::GridControl* grid = form_->Grid(kGrid);
  grid->model().updateSettings([](platform::grid::GridSettings& s) {
    s.editable = false;
    s.displaySwitch[0] = true;
  });
  grid->model().setColumnCount(5);
  grid->model().setRowCount(1);
  // Row 0 is the header, so account rows start at 1 throughout this class.
  grid->model().setFixedRows(1);
  for (int c = 0; c < 5; ++c) grid->model().setText(0, c, kColumns[c].header);
  SizeGrid();
  // The form's window is the context object, so Qt drops the connection when that window is
  // destroyed and the captured pointer is not used afterwards.
  QObject::connect(grid, &platform::grid::GridControl::currentCellChanged, form_->Window(),
                   [this](int, int) { ShowSelectedAccount(); });
  // While an editor is loaded, the row change has already shown the account there; a double click
  // matters after the editor was closed, and then opens it filled.
  QObject::connect(grid, &platform::grid::GridControl::doubleClicked, form_->Window(), [this](int, int, int, int) {
    if (!Editor()) OpenEditor(true);
  });
  form_->SetEnabled("按钮22", true);
  FillGrid();
  OpenEditor(false);
}

// Called on each resize as well as from Created, so it tolerates a form or grid that is not there
// yet.
void AccountChartWindow::SizeGrid() {
  platform::grid::GridControl* grid = form_ ? form_->Grid(kGrid) : nullptr;
  if (!grid) return;
  const int width = grid->width();
  // Integer division rounds down. A grid 460 wide gets 170, 92, 78, 78 and 0, together 418; the
  // remaining 42 pixels leave room beside the columns.
  for (int c = 0; c < 5; ++c) grid->model().setColumnWidth(c, width * kColumns[c].share / 100);
}

void AccountChartWindow::FillGrid() {
  std::vector<GeneralAccount> chart;
  // A failed read is reported but does not stop the refill: the grid then shows whatever the chart
  // vector holds, and old rows do not stay.
  if (!ReadGeneralAccounts(setup_.tables, chart)) Message(platform::TableLastError());
  platform::grid::GridModel& grid = Grid();
  // Shrinking to the header first drops the old account rows, so no text of a previous chart
  // survives in the new ones.
  grid.setRowCount(1);
  grid.setRowCount(static_cast<int>(chart.size()) + 1);
  for (std::size_t i = 0; i < chart.size(); ++i) {
    const GeneralAccount& a = chart[i];
    // The direction is stored as its display text; ShowAccountInEditor turns that text back into
    // "真" or "假", so the wording must match in both places.
    WriteRow(static_cast<int>(i) + 1, a.name, a.shortcut, FundTypeText(a.direction), a.number, a.kind);
  }
}

// Does not add rows: the row must already exist in the grid. The order of the columns follows
// kColumns.
void AccountChartWindow::WriteRow(int row, const std::string& name, const std::string& shortcut,
                                  const std::string& fundType, const std::string& number, int kind) {
  platform::grid::GridModel& grid = Grid();
  grid.setText(row, 0, name);
  grid.setText(row, 1, shortcut);
  grid.setText(row, 2, fundType);
  grid.setText(row, 3, number);
  grid.setText(row, 4, std::to_string(kind));
}

// Turns the header row, no selection and an out-of-range row into -1, which callers test with "<
// 0". With three accounts the row count is 4 and rows 1 to 3 are valid.
int AccountChartWindow::CurrentRow() {
  const int row = Grid().currentRow();
  return row >= 1 && row < Grid().rowCount() ? row : -1;
}

// The name is the key under which the store functions find the account's details, so the commands
// check CurrentRow first rather than pass an empty one.
std::string AccountChartWindow::CurrentAccount() {
  const int row = CurrentRow();
  return row < 0 ? std::string() : Grid().text(row, 0);
}

void AccountChartWindow::SelectRow(int row) {
  Grid().setCurrent(row, 0);
  form_->Grid(kGrid)->scrollToCell(row, 0);
  // Called directly rather than left to the grid's change signal, so the account is shown even if
  // the row was current already.
  ShowSelectedAccount();
}

void AccountChartWindow::ClearDetailLists() {
  form_->ListClear(kDetailList);
  form_->ListClear(kColumnList);
}

void AccountChartWindow::Message(const std::string& text) {
  uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_, text);
}

// Both lists are emptied first, so an account of another kind, or no account, leaves them blank.
// With an editor loaded the work passes to ShowAccountInEditor, which fills the lists itself.
void AccountChartWindow::ShowSelectedAccount() {
  ClearDetailLists();
  if (Editor()) {
    ShowAccountInEditor();
    return;
  }
  const int row = CurrentRow();
  if (row < 0) return;
  const std::string kind = Grid().text(row, 4);
  if (kind == "2")
    ListDetails("slkm.edb", kDetailList);
  else if (kind == "3")
    ListDetails("dlkm.edb", kColumnList);
}

// Fills the editor from the grid row, not from the tables, and sets the shared direction from the
// fund type on the way. Callers make sure that an editor is loaded, since editor_ is used
// unchecked.
void AccountChartWindow::ShowAccountInEditor() {
  const int row = CurrentRow();
  if (row < 0) return;
  platform::grid::GridModel& grid = Grid();
  const std::string fundType = grid.text(row, 2);
  if (fundType == "资产类")
    AccountDirection() = "真";
  else if (fundType == "负债权益类")
    AccountDirection() = "假";
  else
    Message("本科目未设置资金类型，请立即修改，以免出现错误");
  editor_->Show(grid.text(row, 0), grid.text(row, 1), grid.text(row, 3), fundType, grid.text(row, 4));
  const std::string kind = grid.text(row, 4);
  if (kind == "2")
    ListDetails("slkm.edb", kDetailList);
  else if (kind == "3")
    ListDetails("dlkm.edb", kColumnList);
}

// Clears both lists although it fills one, which keeps at most one of them in use; AddDetail and
// AddColumn rely on that to tell the two kinds of account apart.
void AccountChartWindow::ListDetails(const std::string& file, const std::string& list) {
  ClearDetailLists();
  std::vector<std::string> names;
  const std::string path = setup_.tables.Path(file);
  // A table not there lists nothing; one that cannot be read whole says why.
  if (!ReadDetailNames(setup_.tables, path, CurrentAccount(), names)) {
    if (platform::FileExists(path)) Message(platform::TableLastError());
    return;
  }
  for (const std::string& name : names) form_->ListAddItem(list, name);
}

// Does nothing while an editor is loaded, so there is at most one. Otherwise a new object replaces
// one whose form has been closed.
void AccountChartWindow::OpenEditor(bool fill) {
  if (Editor()) return;
  editor_ = std::make_unique<GeneralAccountEditor>(*this);
  editor_->Open();
  // Comes after Open, because the editor's boxes can be filled only once its form exists.
  if (fill) ShowAccountInEditor();
}

// Applies the picture to the open window and then stores its full path, which Created reads at the
// next opening.
void AccountChartWindow::SwitchSkin(int number) {
  const std::string path = platform::InstalledPath(setup_.programFolder, "skin/bk/" + std::to_string(number) + ".jpg");
  const std::vector<std::uint8_t> skin = Bytes(path);
  host_->Compose(&skin);
  platform::IniWrite(setup_.programFolder + "/dycc.ini", "皮肤", kAccountChartFormName, path);
}

void AccountChartWindow::Find() {
  const std::string name = form_->Text(kNameFind), shortcut = form_->Text(kShortcutFind);
  if (name.empty() && shortcut.empty()) {
    Message("请填写查找科目的完整名称或快捷方式");
    return;
  }
  // A filled name box takes precedence over the shortcut. The match is exact, the first hit wins,
  // and without a hit the selection stays as it is.
  const int column = name.empty() ? 1 : 0;
  const std::string& wanted = name.empty() ? shortcut : name;
  for (int row = 1; row < Grid().rowCount(); ++row) {
    if (Grid().text(row, column) == wanted) {
      SelectRow(row);
      return;
    }
  }
}

// Changes the order in the list only; SaveStructure is what passes the new order to the store. The
// check on i is needed because no selection (-1) with step 1 would give the valid-looking target
// 0.
void AccountChartWindow::MoveColumn(int step) {
  const int i = form_->ListIndex(kColumnList);
  const int target = i + step;
  if (i < 0 || target < 0 || target >= form_->ListCount(kColumnList)) return;
  const std::string item = form_->ListItemText(kColumnList, i);
  form_->ListDeleteItem(kColumnList, i);
  // The target also holds after the deletion: moving item 0 down takes it out, the old item 1
  // becomes 0, and inserting at 1 places the moved item behind it.
  form_->ListInsertItem(kColumnList, target, item);
  form_->SetListIndex(kColumnList, target);
}

// Updates the grid cell alone, so that the next selection picks the right list; it writes nothing
// to the tables.
void AccountChartWindow::SetKind(int kind) {
  if (const int row = CurrentRow(); row >= 0) Grid().setText(row, 4, std::to_string(kind));
}

void AccountChartWindow::AddDetail() {
  // An account has either detail accounts or columns; AddColumn makes the opposite check.
  if (form_->ListCount(kColumnList) > 0) return Message("存在多栏时不能添加三栏");
  if (CurrentRow() < 0) return Message("请选择总账科目名称");
  const std::string name = form_->Text(kDetailBox);
  int kind = 0;
  const ChartOutcome outcome = AddDetailAccount(setup_.tables, CurrentAccount(), name, AccountDirection(), &kind);
  // Done before the outcome is tested, so a kind reported along with a failure still reaches the
  // grid. The initial 0 means that no new kind was reported.
  if (kind) SetKind(kind);
  if (!outcome.ok) return Message(outcome.message);
  form_->ListAddItem(kDetailList, name);
  form_->SetText(kDetailBox, "");
  form_->Focus(kDetailBox);
}

// The selected list item gives the old name and the edit box the new one. The list is changed only
// after the store has accepted the change, so both keep the same names.
void AccountChartWindow::ModifyDetail() {
  const int item = form_->ListIndex(kDetailList);
  if (item < 0) return;
  if (CurrentRow() < 0) return Message("请选择总账科目名称");
  const std::string newName = form_->Text(kDetailBox);
  const ChartOutcome outcome = ModifyDetailAccount(setup_.tables, CurrentAccount(),
                                                   form_->ListItemText(kDetailList, item), newName, AccountDirection());
  if (!outcome.ok) return Message(outcome.message);
  form_->ListSetItemText(kDetailList, item, newName);
  form_->SetText(kDetailBox, "");
  form_->Focus(kDetailBox);
}

// The item's text is read for the store call before the item leaves the list. On failure the list
// stays unchanged.
void AccountChartWindow::DeleteDetail() {
  const int item = form_->ListIndex(kDetailList);
  if (item < 0 || CurrentRow() < 0) return;
  int kind = 0;
  const ChartOutcome outcome =
      DeleteDetailAccount(setup_.tables, CurrentAccount(), form_->ListItemText(kDetailList, item), &kind);
  if (!outcome.ok) return Message(outcome.message);
  form_->ListDeleteItem(kDetailList, item);
  // A non-zero kind is the account's kind after the deletion, and the grid must follow it.
  if (kind) SetKind(kind);
}

// The kind cell is not touched here; it becomes 3 when SaveStructure succeeds.
void AccountChartWindow::AddColumn() {
  if (form_->ListCount(kDetailList) > 0) return Message("存在三栏时不能添加多栏");
  if (CurrentRow() < 0) return Message("请选择总账科目名称");
  const std::string name = form_->Text(kColumnBox);
  const ChartOutcome outcome = AddMultiColumnDetail(setup_.tables, CurrentAccount(), name, AccountDirection());
  if (!outcome.ok) return Message(outcome.message);
  form_->ListAddItem(kColumnList, name);
  form_->SetText(kColumnBox, "");
  form_->Focus(kColumnBox);
}

void AccountChartWindow::SaveStructure() {
  // Without a selected account nothing is saved: the tables are named by it.
  if (CurrentRow() < 0) return Message("请选择总账科目名称");
  std::string reason;
  // The column names are passed in their present list order, which is how moves made with
  // MoveColumn take effect.
  const ChartOutcome outcome = SaveMultiColumnStructure(
      setup_.tables, CurrentAccount(), core::FormListItems(*form_, kColumnList), AccountDirection(), &reason);
  if (outcome.ok) SetKind(3);
  Message(outcome.message);
  // The outcome's message is shown on success and failure alike; a separate reason follows as a
  // second box only on failure.
  if (!outcome.ok && !reason.empty()) Message(reason);
}

// The window object can live on the stack because Run returns only after the form has closed.
void OpenAccountChartWindow(const core::UnitBooks& books, platform::forms::Form* owner) {
  AccountChartSetup setup;
  setup.tables = books;
  setup.unitName = books.Name();
  setup.programFolder = books.ProgramFolder();
  AccountChartWindow window(std::move(setup));
  window.Run(owner);
}

}  // namespace accounts
