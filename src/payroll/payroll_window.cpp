#include "payroll/payroll_window.h"

#include <QWidget>
#include <algorithm>
#include <ctime>
#include <memory>

#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/one_modeless_window.h"
#include "core/program_lifetime.h"
#include "core/quiet_change.h"
#include "core/typed_period.h"
#include "core/typed_work.h"
#include "core/window_helpers.h"
#include "payroll/payroll_import_window.h"
#include "payroll/set_design_window.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "printing/grid_print.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_window.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"
#include "uikit/message_box.h"

namespace payroll {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr const char* kSetList = kPayrollSetList;
constexpr const char* kMonthList = kPayrollMonthList;
constexpr const char* kYearBox = "年度框";
constexpr const char* kYearEditor = "编辑框1";
constexpr const char* kYearLabel = "年度标签";
constexpr int kInfoLabels = 11;
constexpr int kGridTop = 138;
constexpr int kListWidth = 150;

std::string InfoLabel(int n) { return "信息标签" + std::to_string(n); }
std::string CommandButton(int n) { return "命令按钮" + std::to_string(n); }
std::string SetButton(int n) { return "帐套按钮" + std::to_string(n); }

// The fixed texts of the header's labels (label n at n - 1); the empty ones show the sheet.
const char* const kInfoTexts[kInfoLabels] = {"注册单位：", "所属时间：", "", "工资人数：", "", "应发金额：",
                                             "",           "应扣金额：", "", "实发金额：", ""};

// Where label n (2 to 11) of the bottom line begins and how wide it is: the figures (5, 7, 9
// and 11) wide enough for the largest a sheet holds whole ("-9999999999999.99").
constexpr int kInfoCaptionWidth = 70;
constexpr int kInfoFigureWidth = 140;
int InfoWidth(int n) { return n == 3 ? 128 : n >= 4 && n % 2 == 1 ? kInfoFigureWidth : kInfoCaptionWidth; }
int InfoLeft(int n) {
  if (n <= 3) return n == 2 ? 16 : 86;
  int left = 214;
  for (int k = 4; k < n; ++k) left += InfoWidth(k);
  return left;
}

std::string Months() {
  std::string items;
  for (int m = 1; m <= 12; ++m) items += (m > 1 ? "\n" : "") + std::to_string(m);
  return items;
}

platform::forms::FormDefinition PayrollWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kPayrollWindowName;
  d.caption = kPayrollCaption;
  d.width = 1200;
  d.height = 760;
  const ControlAdder add(d);
  // The form's own controls: the state the drawn surface shows, and the
  // window's face when no kit runs.
  add(InfoLabel(1), ControlKind::Label, 16, 39, 800, 30, {{"text", kInfoTexts[0]}});
  for (int n = 2; n <= kInfoLabels; ++n)
    add(InfoLabel(n), ControlKind::Label, InfoLeft(n), 732, InfoWidth(n), 28, {{"text", kInfoTexts[n - 1]}});
  for (int n = 1; n <= 3; ++n)
    add(SetButton(n), ControlKind::Button, 910 + (n - 1) * 96, 40, 90, 60, {{"text", kPayrollSetButtons[n - 1]}});
  for (int n = 1; n <= 8; ++n)
    add(CommandButton(n), ControlKind::Button, 16 + (n - 1) * 88, 110, 88, 22, {{"text", kPayrollCommands[n - 1]}});
  add(kPayGrid, ControlKind::Grid, 8, kGridTop, 1026, 592, {{"events", "paysheet"}});
  add(kSetList, ControlKind::ListBox, 1042, kGridTop, kListWidth, 284);
  add(kYearLabel, ControlKind::Label, 1042, 422, 75, 20, {{"text", "年度"}, {"align", "center"}});
  add(kYearBox, ControlKind::Edit, 1117, 422, 75, 20);
  add(kYearEditor, ControlKind::Edit, 1117, 422, 75, 20, {{"visible", "0"}});
  add(kMonthList, ControlKind::ListBox, 1042, 446, kListWidth, 284, {{"items", Months()}});
  return d;
}

int Today(int part) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return part == 0 ? t.tm_year + 1900 : part == 1 ? t.tm_mon + 1 : t.tm_mday;
}

class PayrollWindow {
 public:
  PayrollWindow(Form* form, PayrollModuleState state)
      : form_(form),
        state_(std::move(state)),
        boxes_(*form, kYearEditor, {{kYearBox, 0, true}}, {0, 0, 0, false}),
        sheet_(*form, {kPayGrid}) {}

  void Wire();
  void Closed() {
    if (kit_) kit_->Detach();
  }
  Form* form() const { return form_; }
  PayrollSession* session() { return session_.get(); }
  uikit::DuiList* DrawnList(const std::string& name) const { return kit_ ? kit_->DrawnList(name) : nullptr; }

  void Command(int number);
  void SetCommand(int number);
  // A click on the drawn command or set button, as the mouse gives it.
  void ClickTool(int number) {
    if (kit_) return uikit::SimulateClick(*tools_[number - 1]);
    Command(number);
  }
  void ClickSetButton(int number) {
    if (kit_) return setButtons_.Click(number);
    SetCommand(number);
  }
  void ChooseSet(int row);
  void ChooseMonth(int row);
  bool YearReads();
  // `tell`: the operator typed into the row, and hears about a cell that is no amount.
  void SheetEdited(int row, bool tell);
  // The grid's store of a typed text; false hands a text that is no amount back to its editor.
  bool StoreTypedText(int row, int column, const std::string& text);
  std::vector<std::string> InfoTexts() const;
  std::string ShownYear() const { return kit_ ? boxes_.DrawnText(0) : form_->Text(kYearBox); }

 private:
  bool Created();
  void AttachKit();
  void KitClicked(const uikit::KitControlEvent& event);
  void Layout(int width, int height);
  void ShowInfo(int n, const std::string& text);
  void ShowFigures();
  void ShowSetRows();
  void Say(const std::string& text, int icon = 0, const std::string& title = "提示：") const;
  int Ask(const std::string& text, int buttons, const std::string& title = "提示：") const;
  void Show(const std::vector<PayrollMessage>& messages) const;
  void ReloadPayrollMonth(int list);
  // The question over a typed sheet, at the window's close and before a move replaces the sheet.
  core::CloseQuestion SheetQuestion();
  // Before the set or month list, 工资导入 or the sets read again replace the sheet: false
  // when the operator keeps the typed work. The lists show the sheet's own set and month
  // while the question is asked, and again after 取消.
  bool MayReplaceSheet();
  void ShowChosenRows();
  // 工资项目设计 saved sets: they are read again, which puts the sheet away, once the
  // sheet may go.
  void SetsSaved();
  void ReadSets();
  // The year box as typed now: every command reads it.
  void SyncYear() { session_->SetYearText(form_->Text(kYearBox)); }

  void AutoFill();
  void Save();
  void DeleteEmployee();
  void PrintPaySheet();
  void OpenSetDesign();

  Form* form_;
  PayrollModuleState state_;
  std::unique_ptr<PayrollSession> session_;
  core::KitPeriodBoxes boxes_;
  core::TypedWork sheet_;  // the pay sheet as last loaded or saved
  core::PeriodBoxLook boxLook_;
  QRect drawnYearPlace_;                       // where the drawn year box was made
  std::unique_ptr<core::KitFormSurface> kit_;  // absent when no kit runs
  core::KitImageButtonRow setButtons_;
  std::vector<std::unique_ptr<uikit::DuiButton>> tools_;
  std::vector<uikit::DuiLabel*> labels_;  // drawn twins of the header's labels 1 to 11
  uikit::DuiLabel* yearLabel_ = nullptr;
  bool quiet_ = false;       // lists changed by the window, not by the operator
  bool setsUnread_ = false;  // 工资项目设计 saved sets the window has not read (the sheet was kept)
};

// The busy pointer while a command of the window runs (nested commands stack).
// A message or question in between shows the normal pointer over its box.
class BusyPointer {
 public:
  BusyPointer() {
    platform::forms::SetBusyPointer(true);
    ++Depth();
  }
  ~BusyPointer() {
    --Depth();
    platform::forms::SetBusyPointer(false);
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  // Lifts the pointer for the life of a message box.
  class Lifted {
   public:
    Lifted() : depth_(Depth()) {
      for (int i = 0; i < depth_; ++i) platform::forms::SetBusyPointer(false);
    }
    ~Lifted() {
      for (int i = 0; i < depth_; ++i) platform::forms::SetBusyPointer(true);
    }
    Lifted(const Lifted&) = delete;
    Lifted& operator=(const Lifted&) = delete;

   private:
    int depth_;
  };

 private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
};

PayrollWindow*& OpenWindow() {
  static PayrollWindow* open = nullptr;
  return open;
}

uikit::KitInstance& KitOf(core::KitFormSurface& kit) { return kit.Host().Kit(); }

void PayrollWindow::AttachKit() {
  if (!core::GlobalsExist()) return;
  const std::string folder = state_.place.books.ProgramFolder();
  const core::KitFormSurfaceSetup setup =
      core::ModuleWindowSetup(folder, kPayrollCaption, 5, 0, "点我可以换肤哟", core::KitGroup::Payroll);
  kit_ = std::make_unique<core::KitFormSurface>(
      *form_, setup, [this](const uikit::KitControlEvent& event) { KitClicked(event); },
      [this](int width, int height) { Layout(width, height); });
  kit_->Attach();
  kit_->AddBanner(32, 100);

  const int width = form_->Window()->width();
  uikit::LabelOptions titleLook = core::BannerTitleLook(22, 200);
  titleLook.Alignment = 0;
  titleLook.TextEffect = 3;
  labels_.push_back(&kit_->DrawLabel(InfoLabel(1), titleLook));
  labels_.back()->Move(16, 39, width - 339, 30);
  uikit::LabelOptions infoLook;
  infoLook.TextEffect = 3;
  for (int n = 2; n <= kInfoLabels; ++n) labels_.push_back(&kit_->DrawLabel(InfoLabel(n), infoLook));

  core::ImageButtonRowLook setLook;
  setLook.top = 32;
  setLook.width = 94;
  setLook.height = 80;
  setLook.fontSize = 16;
  setLook.textColour = uikit::ColorToArgb(0xFFFFFF, 200);
  setButtons_.Create(kit_->Host(), folder, {std::begin(kPayrollSetButtons), std::end(kPayrollSetButtons)}, setLook);
  for (int n = 1; n <= 8; ++n) {
    uikit::ButtonOptions look;
    if (n <= 5) {
      look.Font.Size = 13;
    } else {
      look.Font.Size = 12;
      look.TextColour = uikit::ColorToArgb(0xFFFFFF, 200);
    }
    auto button = std::make_unique<uikit::DuiButton>(KitOf(*kit_));
    if (n <= 5)
      button->Create(kit_->Host(), kPayrollCommands[n - 1], 16 + (n - 1) * 88, 110, 88, 22, look);
    else
      button->Create(kit_->Host(), kPayrollCommands[n - 1], 0, 116, 80, 20, look);
    tools_.push_back(std::move(button));
  }
  for (int n = 1; n <= 8; ++n) form_->SetVisible(CommandButton(n), false);
  for (int n = 1; n <= 3; ++n) form_->SetVisible(SetButton(n), false);

  uikit::LabelOptions yearLook;
  yearLook.TextColour = uikit::ColorToArgb(0x000000, 200);
  yearLook.GradientMode = 1;
  yearLook.GradientStart = uikit::ColorToArgb(0xECECEC, 100);
  yearLook.GradientEnd = uikit::ColorToArgb(0xFF8800, 100);
  yearLook.Font.Size = 12;
  yearLook.Alignment = 4;  // centred
  yearLabel_ = &kit_->DrawLabel(kYearLabel, yearLook);
  boxLook_.textColour = uikit::ColorToArgb(0x000000, 200);
  boxLook_.background = uikit::ColorToArgb(0xECECEC, 200);
  boxLook_.borderStyle = static_cast<int>(uikit::ColorToArgb(0xFF8800, 220));
  boxes_.Draw(kit_->Host(), boxLook_);
  drawnYearPlace_ = form_->Geometry(kYearBox);

  uikit::ListOptions setLookList;
  setLookList.TextColour = uikit::ColorToArgb(0x000000, 160);
  setLookList.SelectedColour = uikit::ColorToArgb(0xFF8800, 120);
  kit_->DrawList(kSetList, " 帐套 ", kListWidth, setLookList, [this](int row) { ChooseSet(row + 1); });
  uikit::ListOptions monthLook;
  monthLook.TextColour = uikit::ColorToArgb(0x000000, 200);
  monthLook.SelectedColour = uikit::ColorToArgb(0xFF8800, 200);
  kit_->DrawList(kMonthList, " 月份 ", kListWidth, monthLook, [this](int row) { ChooseMonth(row + 1); });
}

void PayrollWindow::KitClicked(const uikit::KitControlEvent& event) {
  if (event.Kind == uikit::KindImageButton) {
    if (const int n = setButtons_.NumberOf(event.ControlId); n > 0) SetCommand(n);
  } else if (event.Kind == uikit::KindButton) {
    for (std::size_t i = 0; i < tools_.size(); ++i)
      if (tools_[i]->GetId() == event.ControlId) return Command(static_cast<int>(i) + 1);
  } else if (event.Kind == uikit::KindEdit) {
    boxes_.Clicked(event.ControlId);
  }
}

void PayrollWindow::Layout(int W, int H) {
  const int gridHeight = H - kGridTop - 30;
  const int gridWidth = W - 174;
  form_->Move(kPayGrid, 8, kGridTop, gridWidth, gridHeight);
  const int listLeft = W - kListWidth - 8;
  const int listHeight = gridHeight / 2 - 12;
  const int yearTop = kGridTop + listHeight;
  const int half = kListWidth / 2;
  form_->Move(kSetList, listLeft, kGridTop, kListWidth, listHeight);
  form_->Move(kYearLabel, listLeft, yearTop, half, 20);
  form_->Move(kMonthList, listLeft, yearTop + 24, kListWidth, listHeight);
  for (int n = 2; n <= kInfoLabels; ++n) form_->Move(InfoLabel(n), InfoLeft(n), H - 28, InfoWidth(n), 28);
  boxes_.Place(0, listLeft + half, yearTop, half, 20);
  if (!kit_) return;
  // A drawn box keeps the text area it was made with: it is made again at its new place.
  if (const QRect place = form_->Geometry(kYearBox); place != drawnYearPlace_) {
    boxes_.Draw(kit_->Host(), boxLook_);
    drawnYearPlace_ = place;
  }
  kit_->StretchBanner(W);
  labels_[0]->Move(16, 39, W - 399, 30);
  for (int n = 2; n <= kInfoLabels; ++n) labels_[n - 1]->Move(InfoLeft(n), H - 28, InfoWidth(n), 28);
  for (int n = 1; n <= 3; ++n) setButtons_.PlaceLeft(n, W - 290 + (n - 1) * 80);
  // On a narrow window the right-hand commands stop short of the first five.
  const int rightCommands = std::max(W - 420, 16 + 5 * 88 + 8);
  for (int n = 6; n <= 8; ++n) tools_[n - 1]->Move(rightCommands + (n - 6) * 80, 116, 80, 20);
  kit_->PlaceList(kSetList, listLeft, kGridTop, kListWidth, listHeight);
  kit_->PlaceList(kMonthList, listLeft, yearTop + 24, kListWidth, listHeight);
  yearLabel_->Move(listLeft, yearTop, half, 20);
}

void PayrollWindow::ShowInfo(int n, const std::string& text) {
  form_->SetText(InfoLabel(n), text);
  if (kit_ && labels_.size() >= static_cast<std::size_t>(n) && labels_[n - 1]->Text() != text)
    labels_[n - 1]->Text(text);
}

void PayrollWindow::ShowFigures() {
  const PaySheetTotals t = session_->Totals();
  ShowInfo(5, std::to_string(t.employees));
  ShowInfo(7, t.earnings);
  ShowInfo(9, t.deductions);
  ShowInfo(11, t.net);
}

void PayrollWindow::ShowSetRows() {
  {
    const core::QuietChange quietly(quiet_);
    form_->ListClear(kSetList);
    for (const std::string& name : session_->SetNames()) form_->ListAddItem(kSetList, name);
    form_->SetListIndex(kSetList, session_->SelectedSetRow() - 1);
  }
  if (kit_) kit_->ShowListRows(kSetList);
}

std::vector<std::string> PayrollWindow::InfoTexts() const {
  std::vector<std::string> texts;
  for (int n = 1; n <= kInfoLabels; ++n) texts.push_back(kit_ ? labels_[n - 1]->Text() : form_->Text(InfoLabel(n)));
  return texts;
}

void PayrollWindow::Say(const std::string& text, int icon, const std::string& title) const {
  const BusyPointer::Lifted normal;
  if (kit_)
    uikit::ShowMessageBox(KitOf(*kit_), form_->Handle(), text, 0, title, icon);
  else
    platform::forms::RuntimeMessageBox(text, icon, title, form_->Window());
}

int PayrollWindow::Ask(const std::string& text, int buttons, const std::string& title) const {
  const BusyPointer::Lifted normal;
  if (kit_) return uikit::ShowMessageBox(KitOf(*kit_), form_->Handle(), text, buttons, title, 0);
  // The runtime's box answers 0 for its first button (确认 or 是).
  const int answer = platform::forms::RuntimeMessageBox(text, 1, title, form_->Window());
  return buttons == 4 ? (answer == 0 ? uikit::MbYes : uikit::MbNo) : answer;
}

void PayrollWindow::Show(const std::vector<PayrollMessage>& messages) const {
  for (const PayrollMessage& m : messages) Say(m.text, m.icon);
}

bool PayrollWindow::Created() {
  AttachKit();
  session_ = std::make_unique<PayrollSession>(state_, *form_->Grid(kPayGrid));
  // A row's figures are typed one after the other: Tab and Enter go on past the 合计 and
  // 累计 cells (read-only) and the names in the first column.
  form_->Grid(kPayGrid)->setDataEntry({.on = true, .firstColumn = 1});
  form_->Grid(kPayGrid)->storeHook = [this](int row, int column, const std::string& text) {
    return StoreTypedText(row, column, text);
  };
  ShowInfo(1, kInfoTexts[0] + state_.registeredUnitName);
  for (int n = 2; n <= kInfoLabels; ++n) ShowInfo(n, kInfoTexts[n - 1]);
  session_->SetYearText(std::to_string(Today(0)));
  session_->SelectMonth(Today(1));
  {
    const core::QuietChange quietly(quiet_);
    form_->SetText(kYearBox, session_->YearText());
    form_->SetListIndex(kMonthList, session_->SelectedMonth() - 1);
  }
  if (kit_) kit_->ShowListRows(kMonthList);
  ShowInfo(3, session_->SheetTitle());
  if (const std::optional<PayrollMessage> failed = session_->LoadPayrollSets()) Say(failed->text, failed->icon);
  form_->SetMousePointer(kPayGrid, 1);
  if (!session_->SetNames().empty()) {
    session_->SelectSetRow(1);
    Show(session_->ShowSelectedPayMonth());
    ShowFigures();
  }
  ShowSetRows();
  sheet_.KeepAsSaved();
  if (kit_) {
    core::ToggleMaximizeToWorkArea(*form_);
  } else {
    Layout(form_->Window()->width(), form_->Window()->height());
  }
  return true;
}

void PayrollWindow::ReloadPayrollMonth(int list) {
  // What an editor still holds was saved or given up: it must not land on the next sheet.
  session_->Grid().cancelEdit();
  SyncYear();
  if (list == 1) {
    Show(session_->ShowSelectedPayMonth());
  } else {
    Show(session_->LoadPaySheet(session_->YearText(), std::to_string(session_->SelectedMonth()),
                                session_->SelectedSetName()));
  }
  if (session_->SelectedSetRow() > 0) {
    ShowInfo(3, session_->SheetTitle());
    ShowFigures();
  }
  sheet_.KeepAsSaved();
}

core::CloseQuestion PayrollWindow::SheetQuestion() {
  return {"是否保存当前工资表？", [this] { return sheet_.Unsaved(); }, [this] { Command(5); }, core::KitGroup::Payroll};
}

void PayrollWindow::ShowChosenRows() {
  {
    const core::QuietChange quietly(quiet_);
    form_->SetListIndex(kSetList, session_->SelectedSetRow() - 1);
    form_->SetListIndex(kMonthList, session_->SelectedMonth() - 1);
  }
  if (!kit_) return;
  kit_->ShowListRows(kSetList);
  kit_->ShowListRows(kMonthList);
}

bool PayrollWindow::MayReplaceSheet() {
  return core::MayLeaveShownChoice(*form_, SheetQuestion(), [this] { ShowChosenRows(); });
}

void PayrollWindow::SetsSaved() {
  // 取消 keeps the sheet as typed, and the set list as it was: the sets are read at the
  // next list choice that replaces the sheet.
  setsUnread_ = true;
  if (!MayReplaceSheet()) return;
  ReadSets();
  // Reading the sets put the sheet away: the chosen set's sheet comes back as the saved
  // design now lays it out, and with no set chosen the footer counts the empty sheet.
  if (session_->SelectedSetRow() > 0) {
    ReloadPayrollMonth(1);
  } else {
    ShowFigures();
  }
}

void PayrollWindow::ReadSets() {
  setsUnread_ = false;
  session_->Grid().cancelEdit();
  if (const std::optional<PayrollMessage> failed = session_->LoadPayrollSets()) Say(failed->text, failed->icon);
  ShowSetRows();
  // The sets read again put the sheet away: no sheet is left to hold typed work.
  sheet_.KeepAsSaved();
}

// A year that is none would lay out an empty sheet as if that month had no pay:
// told, and the sheet and the lists stay as they were, the year to be mended.
bool PayrollWindow::YearReads() {
  if (core::ReadTypedYear(form_->Text(kYearBox))) return true;
  boxes_.RefuseIn(0, [this] { Say(core::kWrongYearMessage, 0); });
  ShowChosenRows();
  return false;
}

void PayrollWindow::ChooseSet(int row) {
  if (!YearReads()) return;
  if (!MayReplaceSheet()) return;
  const BusyPointer busy;
  if (setsUnread_) ReadSets();
  session_->SelectSetRow(row);
  ShowChosenRows();
  ReloadPayrollMonth(1);
}

void PayrollWindow::ChooseMonth(int row) {
  if (!YearReads()) return;
  if (!MayReplaceSheet()) return;
  const BusyPointer busy;
  if (setsUnread_) ReadSets();
  session_->SelectMonth(row);
  ShowChosenRows();
  ReloadPayrollMonth(2);
}

void PayrollWindow::SheetEdited(int row, bool tell) {
  const std::optional<PayrollMessage> refused = session_->CellChanged(row);
  ShowFigures();
  if (refused && tell) Say(refused->text, refused->icon);
}

bool PayrollWindow::StoreTypedText(int row, int column, const std::string& text) {
  const PayrollSession::TypedCell typed = session_->CellTyped(row, column, text);
  ShowFigures();
  if (typed.message) Say(typed.message->text, typed.message->icon);
  return !typed.refused;
}

void PayrollWindow::Command(int number) {
  // The import replaces the sheet: over typed work the window asks before it opens.
  if (number == 2 && !MayReplaceSheet()) return;
  const BusyPointer busy;
  SyncYear();
  switch (number) {
    case 1: AutoFill(); break;
    case 2: {
      const BusyPointer::Lifted normal;  // the operator types into the import window
      OpenPayrollImportWindow(*form_, [this](const std::string& year, const std::string& month) {
        session_->Grid().cancelEdit();  // what an editor held was saved or given up at the question
        Show(session_->LoadPaySheet(year, month, session_->SelectedSetName()));
        if (session_->SelectedSetRow() > 0) ShowFigures();  // the title keeps the month shown
      });
      break;
    }
    case 3: PrintPaySheet(); break;
    case 4:
      if (PayrollWindowHooks().payslips) PayrollWindowHooks().payslips(*form_);
      break;
    case 5: Save(); break;
    case 6:
      if (PayrollWindowHooks().addEmployees) PayrollWindowHooks().addEmployees(*form_);
      break;
    case 7: DeleteEmployee(); break;
    case 8:
      session_->ClearPayrollCells();
      ShowFigures();
      break;
    default: break;
  }
}

void PayrollWindow::SetCommand(int number) {
  const BusyPointer busy;
  if (number == 1) OpenSetDesign();
  if (number == 2 && PayrollWindowHooks().statistics) PayrollWindowHooks().statistics(*form_);
}

void PayrollWindow::AutoFill() {
  const platform::grid::GridControl& grid = session_->Grid();
  const int column = platform::GridCurrentColumn(grid);
  if (column < 0) {
    Say("请将光标置于工资表对应列中", platform::forms::kIconInformation, "系统提示");
    return;
  }
  const bool net = column == platform::GridColumnCount(grid) - 1;
  const FillTarget target{column, platform::GridGetCell(grid, net ? 0 : 1, column)};
  if (PayrollWindowHooks().autoFill) PayrollWindowHooks().autoFill(*form_, target);
}

void PayrollWindow::Save() {
  if (platform::GridRowCount(session_->Grid()) < 2) return;
  // A cell's editor still open holds typed work: it goes into the sheet first.
  if (session_->Grid().isEditing() && !session_->Grid().commitEdit()) return;
  if (Ask(session_->SaveQuestion(), 1, "请认真核对时间") != uikit::MbConfirm) return;
  const PayrollSaveResult r = session_->Save(Today(2));
  if (r.saved) sheet_.KeepAsSaved();
  for (std::size_t i = 0; i < r.messages.size(); ++i)
    Say(r.messages[i], r.error && i + 1 == r.messages.size() ? platform::forms::kIconError : 0);
}

void PayrollWindow::DeleteEmployee() {
  const std::optional<std::string> name = session_->EmployeeToDelete();
  if (!name) {
    Say(kNoEmployeeChosen, platform::forms::kIconInformation);
    return;
  }
  // Only 是 deletes: a question closed without an answer keeps the row.
  if (Ask(PayrollSession::DeleteQuestion(*name), 4) != uikit::MbYes) return;
  session_->DeleteCurrentEmployee();
  ShowFigures();
}

void PayrollWindow::PrintPaySheet() {
  const PaySheetHeadings h = session_->PrintHeadings();
  printing::GridPrintRequest request;
  request.title = h.title;
  request.leftHeader = h.left;
  request.rightHeader = h.right;
  request.orientation = 2;
  request.spare = 2;
  printing::OpenGridPrint(request, session_->Grid().model(), form_->Window());
}

void PayrollWindow::OpenSetDesign() {
  SetDesignLinks links;
  links.pickStaff = PayrollWindowHooks().pickStaff;
  links.setsSaved = [this] { SetsSaved(); };
  links.setDeleted = [this](int position) {
    session_->RemoveSetRow(position + 1);
    ShowSetRows();
  };
  OpenSetDesignWindow(*form_, state_.place, links, session_->SelectedSetName());
}

void PayrollWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) {
    if (!Created()) platform::forms::CloseForm(form_);
  });
  form_->On("", EventKind::Resized, [this](Event&) {
    if (!kit_ && session_) Layout(form_->Window()->width(), form_->Window()->height());
  });
  core::AskBeforeClosing(*form_, SheetQuestion());
  boxes_.Wire();
  form_->On(kPayGrid, EventKind::GridEvent, [this](Event& e) {
    if (e.index == 2) SheetEdited(e.row, true);
  });
  form_->On(kSetList, EventKind::Click, [this](Event&) {
    if (!quiet_) ChooseSet(form_->ListIndex(kSetList) + 1);
  });
  form_->On(kMonthList, EventKind::Click, [this](Event&) {
    if (!quiet_) ChooseMonth(form_->ListIndex(kMonthList) + 1);
  });
  for (int n = 1; n <= 8; ++n) form_->On(CommandButton(n), EventKind::Click, [this, n](Event&) { Command(n); });
  for (int n = 1; n <= 3; ++n) form_->On(SetButton(n), EventKind::Click, [this, n](Event&) { SetCommand(n); });
}

}  // namespace

PayrollHooks& PayrollWindowHooks() {
  static PayrollHooks hooks;
  return hooks;
}

void OpenPayrollWindow(const PayrollModuleState& state) {
  core::OpenOneModelessWindow(OpenWindow(), PayrollWindowDefinition, state);
}

Form* OpenPayrollForm() { return OpenWindow() ? OpenWindow()->form() : nullptr; }
PayrollSession* OpenPayrollSession() { return OpenWindow() ? OpenWindow()->session() : nullptr; }
void ClickPayrollCommand(int number) {
  if (OpenWindow() && number >= 1 && number <= 8) OpenWindow()->ClickTool(number);
}
void ClickPayrollSetButton(int number) {
  if (OpenWindow() && number >= 1 && number <= 3) OpenWindow()->ClickSetButton(number);
}
void ClickPayrollSetRow(int row) {
  if (OpenWindow()) OpenWindow()->ChooseSet(row);
}
void ClickPayrollMonthRow(int row) {
  if (OpenWindow()) OpenWindow()->ChooseMonth(row);
}
uikit::DuiList* PayrollDrawnList(const std::string& name) {
  return OpenWindow() ? OpenWindow()->DrawnList(name) : nullptr;
}
std::vector<std::string> PayrollInfoTexts() {
  return OpenWindow() ? OpenWindow()->InfoTexts() : std::vector<std::string>{};
}
std::string PayrollShownYear() { return OpenWindow() ? OpenWindow()->ShownYear() : std::string(); }
void PayrollSheetEdited(int row) {
  if (OpenWindow()) OpenWindow()->SheetEdited(row, false);
}

}  // namespace payroll
