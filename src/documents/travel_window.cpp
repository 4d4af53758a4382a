#include "documents/travel_window.h"

#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/kit_form_surface.h"
#include "core/program_lifetime.h"
#include "core/stored_amount.h"
#include "core/typed_period.h"
#include "core/typed_work.h"
#include "documents/travel_claim_store.h"
#include "documents/travel_grid.h"
#include "documents/travel_histories.h"
#include "documents/travel_messages.h"
#include "documents/travel_query_window.h"
#include "documents/travel_report.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/date_time.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/kit_color.h"
#include "uikit/kit_events.h"
#include "uikit/kit_input.h"

namespace documents {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 860;
// The skin panel that carries the claim's boxes and grid (图片框1).
constexpr int kPanelWidth = 820;
constexpr int kPanelHeight = 340;
constexpr int kTitleTop = 22;
constexpr int kTitleHeight = 30;
constexpr int kButtonWidth = 80;

// A control of the claim form, placed relative to the panel's corner.
struct PanelControl {
  const char* name;
  ControlKind kind;
  int x, y, width, height;
  const char* text;  // a label's text
};

// The claim's header boxes and the fields they show, read for 保存 and 打印 and shown by 查询,
// with the names their refusals give.
template <typename Field>
struct HeaderBox {
  const char* box;
  Field TravelHeader::*field;
  const char* name = "";
};
constexpr HeaderBox<std::string> kHeaderTexts[] = {
    {kNameBox, &TravelHeader::name},
    {kPostBox, &TravelHeader::post},
    {kDepartmentBox, &TravelHeader::department},
    {kPurposeBox, &TravelHeader::purpose},
};
constexpr HeaderBox<platform::DateTime> kHeaderDates[] = {
    {kClaimDateBox, &TravelHeader::claimDate, "填制日期"},
    {kDepartureBox, &TravelHeader::departure, "出差日期"},
    {kReturnBox, &TravelHeader::returned, "回来日期"},
};
constexpr HeaderBox<std::optional<int>> kHeaderCounts[] = {
    {kAttachmentsBox, &TravelHeader::attachments, "单据张数"},
    {kDaysBox, &TravelHeader::days, "出差天数"},
};

std::string CountText(const std::optional<int>& count) { return count ? std::to_string(*count) : std::string(); }

// The boxes whose entries are remembered for the next claims, and their lists.
constexpr std::pair<TravelHistory, const char*> kRememberedBoxes[] = {
    {TravelHistory::Name, kNameBox}, {TravelHistory::Post, kPostBox}, {TravelHistory::Department, kDepartmentBox}};

constexpr int kRow1 = 12, kRow2 = 44, kRow3 = 76, kRow4 = 108, kBoxHeight = 24;
constexpr int kNumberBoxWidth = 120;

const std::array<PanelControl, 23>& PanelControls() {
  static const std::array<PanelControl, 23> controls{{
      {"透明标签12", ControlKind::Label, kPanelWidth - kNumberBoxWidth - 32 - 80, kRow1, 80, kBoxHeight, "单据编号："},
      {kClaimNumberBox, ControlKind::Edit, kPanelWidth - kNumberBoxWidth - 32, kRow1, kNumberBoxWidth, kBoxHeight, ""},
      {"透明标签1", ControlKind::Label, 14, kRow2, 60, kBoxHeight, "填制日期"},
      {kClaimDateBox, ControlKind::DateBox, 76, kRow2, 120, kBoxHeight, ""},
      {"透明标签2", ControlKind::Label, 214, kRow2, 36, kBoxHeight, "姓名"},
      {kNameBox, ControlKind::ComboBox, 252, kRow2, 110, kBoxHeight, ""},
      {"透明标签3", ControlKind::Label, 380, kRow2, 36, kBoxHeight, "职务"},
      {kPostBox, ControlKind::ComboBox, 418, kRow2, 110, kBoxHeight, ""},
      {"透明标签4", ControlKind::Label, 546, kRow2, 36, kBoxHeight, "部门"},
      {kDepartmentBox, ControlKind::ComboBox, 584, kRow2, 218, kBoxHeight, ""},
      {"透明标签5", ControlKind::Label, 14, kRow3, 60, kBoxHeight, "出差日期"},
      {kDepartureBox, ControlKind::DateBox, 76, kRow3, 120, kBoxHeight, ""},
      {"透明标签6", ControlKind::Label, 214, kRow3, 60, kBoxHeight, "回来日期"},
      {kReturnBox, ControlKind::DateBox, 276, kRow3, 120, kBoxHeight, ""},
      {"透明标签8", ControlKind::Label, 414, kRow3, 60, kBoxHeight, "出差天数"},
      {kDaysBox, ControlKind::Edit, 476, kRow3, 50, kBoxHeight, ""},
      {"透明标签9", ControlKind::Label, 544, kRow3, 60, kBoxHeight, "单据张数"},
      {kAttachmentsBox, ControlKind::Edit, 606, kRow3, 50, kBoxHeight, ""},
      {"透明标签10", ControlKind::Label, 674, kRow3, 36, kBoxHeight, "预支"},
      {kAdvanceBox, ControlKind::Edit, 712, kRow3, 90, kBoxHeight, ""},
      {"透明标签11", ControlKind::Label, 14, kRow4, 60, kBoxHeight, "出差事由"},
      {kPurposeBox, ControlKind::Edit, 76, kRow4, 726, kBoxHeight, ""},
      {kClaimGrid, ControlKind::Grid, 10, 140, 800, 190, ""},
  }};
  return controls;
}

struct TravelWindow {
  Form* form = nullptr;
  core::UnitBooks books;
  std::function<bool()> mayAct;
  std::string programFolder;
  std::unique_ptr<TravelHistories> histories;
  std::unique_ptr<core::KitFormSurface> surface;
  std::vector<std::unique_ptr<uikit::DuiButton>> buttons;
  uikit::DuiLabel* title = nullptr;
  platform::ReportHandle report;
  std::unique_ptr<core::TypedWork> claimTyped;  // the claim as last started, shown or saved

  platform::grid::GridControl& Grid() const { return *form->Grid(kClaimGrid); }

  // Why a claim cannot be saved or printed, and the header box that says so (none for a leg).
  struct Refusal {
    std::string why;
    const char* box = nullptr;
  };

  // The header as the boxes give it, each box read once: a date, a count or the
  // advance that does not read stays empty, and the first of them is why the
  // claim cannot be saved or printed (*refusal; no reason when every box reads).
  TravelHeader Header(Refusal* refusal = nullptr) const {
    Refusal first;
    const auto refuse = [&first](std::string text, const char* box) {
      if (first.why.empty() && !text.empty()) first = {std::move(text), box};
    };
    TravelHeader h;
    for (const auto& d : kHeaderDates) {
      const std::string text = form->Text(d.box);
      h.*d.field = platform::ReadTypedDate(text);
      if ((h.*d.field).IsEmpty()) refuse(platform::TypedDateRefusal(d.name, text), d.box);
    }
    for (const auto& t : kHeaderTexts) h.*t.field = form->Text(t.box);
    for (const auto& c : kHeaderCounts) {
      const std::string text = form->Text(c.box);
      if (platform::Trim(text).empty()) continue;
      h.*c.field = ReadClaimCount(text);
      if (!(h.*c.field)) refuse(core::WholeNumberRefusal(c.name, text, 0, kMostClaimCount), c.box);
    }
    if (const std::string advance = form->Text(kAdvanceBox); !platform::Trim(advance).empty()) {
      h.advance = ReadClaimAmount(advance);
      if (!h.advance) refuse(core::StoredAmountRefusal("预支", advance), kAdvanceBox);
    }
    refuse(TripRefusal(h.departure, h.returned), kReturnBox);  // the return is what is out of line
    if (refusal) *refusal = std::move(first);
    return h;
  }

  // What a leg's cell editor holds goes into its cell, as Tab would put it there, without a
  // word: the refusal that follows names it.
  void TakeOpenCell() {
    const std::optional<platform::grid::EditorText> open = Grid().editorText();
    if (!open) return;
    Grid().cancelEdit();
    TypeIntoClaimCell(Grid(), open->row, open->column, open->text, nullptr);
  }

  // The claim as saved and printed (its number aside), header and legs each read
  // once, or the refusal told: the first header box or figure cell that does not read.
  std::optional<TravelClaim> ReadClaim() {
    TakeOpenCell();
    Refusal refusal;
    TravelClaim claim;
    claim.header = Header(&refusal);
    if (refusal.why.empty()) {
      core::Reading<std::vector<ClaimLeg>> legs = ReadClaimLegs(Legs());
      if (legs) claim.legs = *legs;
      refusal.why = legs.Refusal();
    }
    if (refusal.why.empty()) return claim;
    const auto tell = [this, &refusal] { SayInTravelWindow(*form, refusal.why); };
    if (refusal.box)
      platform::forms::RefuseIn(*form, refusal.box, tell);
    else
      tell();
    return std::nullopt;
  }

  // A leg's cell typed into: stored as read, or kept as typed and named, and the
  // operator goes on either way.
  bool StoreTypedCell(int row, int column, const std::string& text) {
    std::string why;
    TypeIntoClaimCell(Grid(), row, column, text, &why);
    if (!why.empty()) SayInTravelWindow(*form, why);
    return true;
  }

  core::TextTable Legs() const { return ClaimGridRows(Grid()); }

  // ---- layout ----

  void Arrange(int width, int height) {
    const int titleBottom = title ? title->Top() + title->Height() : kTitleTop + kTitleHeight;
    const int panelX = (width - kPanelWidth) / 2;
    const int panelY = titleBottom + 10;
    if (surface) surface->PlaceBanner(panelX, panelY, kPanelWidth, kPanelHeight);
    for (const PanelControl& c : PanelControls()) form->Move(c.name, panelX + c.x, panelY + c.y, c.width, c.height);
    const int lowerTop = panelY + kPanelHeight;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      const int left = i < 3 ? panelX + i * kButtonWidth + 10 : panelX + (i - 3) * kButtonWidth + 530;
      buttons[i]->Move(left, i < 3 ? lowerTop : lowerTop + 6);
    }
    const int viewerTop = lowerTop + 26 + 20;
    const QRect before = form->Geometry(kClaimViewer);
    form->Move(kClaimViewer, panelX, viewerTop, kPanelWidth, std::max(0, height - before.y() - 10));
    SpreadClaimColumns(Grid(), form->Geometry(kClaimGrid).width());
  }

  // ---- commands ----

  void Button(int index) {
    if (mayAct && !mayAct()) return;
    switch (index) {
      case 0: InsertClaimRow(Grid()); break;
      case 1: DeleteRow(); break;
      case 2: ClearClaimRows(Grid()); break;
      case 3: Save(); break;
      case 4: Query(); break;
      case 5: Print(); break;
      default: break;
    }
  }

  // The current leg goes without a question; the title rows stay.
  void DeleteRow() {
    const int row = platform::GridCurrentRow(Grid());
    if (row >= kClaimTitleRows) platform::GridDeleteRow(Grid(), row);
  }

  void Save() {
    const std::string typed = form->Text(kClaimNumberBox);
    if (typed.find_first_not_of(' ') == std::string::npos) {
      platform::forms::RefuseIn(*form, kClaimNumberBox, [this] { SayInTravelWindow(*form, "请填写编号"); });
      return;
    }
    std::int32_t number = 0;
    if (!ParseClaimNumber(typed, number)) {
      platform::forms::RefuseIn(*form, kClaimNumberBox, [this] { SayInTravelWindow(*form, "编号应为整数"); });
      return;
    }
    std::optional<TravelClaim> read = ReadClaim();
    if (!read) return;
    TravelClaim& claim = *read;
    claim.number = number;
    const ClaimSaveResult result =
        SaveTravelClaim(books, claim, [this] { return SayInTravelWindow(*form, "编号存在，要替换吗？", 1); });
    if (result.outcome == ClaimSaveOutcome::Cancelled) return;
    if (result.outcome == ClaimSaveOutcome::Failed) {
      SayInTravelWindow(*form, "保存失败：" + result.error, 0, 16);
      return;
    }
    RememberEntries(claim);
    claimTyped->KeepAsSaved();
    SayInTravelWindow(*form, "保存成功");
  }

  void RememberEntries(const TravelClaim& claim) {
    for (const auto& [history, box] : kRememberedBoxes) {
      const std::string text = form->Text(box);
      if (histories->Remember(history, text)) AddToCombo(box, text);
    }
    for (const ClaimLeg& leg : claim.legs) {
      for (const auto& [history, column, place] :
           {std::tuple{TravelHistory::To, kClaimTo, &leg.to}, std::tuple{TravelHistory::From, kClaimFrom, &leg.from}}) {
        if (histories->Remember(history, *place)) platform::GridColumnAddListItem(Grid(), column, *place);
      }
    }
  }

  // Adds an item without changing the text the box shows.
  void AddToCombo(const char* box, const std::string& text) {
    const std::string shown = form->Text(box);
    form->ListAddItem(box, text);
    form->SetText(box, shown);
  }

  // The chosen claim goes to the claim window open at that moment (the query window
  // outlives this one when it is closed first).
  void Query() {
    OpenTravelQueryWindow(books, [](const TravelClaim& claim) { ShowInOpenWindow(claim); });
  }

  void Show(const TravelClaim& claim) {
    form->SetText(kClaimNumberBox, platform::ToText(claim.number));
    for (const auto& d : kHeaderDates) form->SetDateValue(d.box, claim.header.*d.field);
    for (const auto& t : kHeaderTexts) form->SetText(t.box, claim.header.*t.field);
    // After the dates, whose change recounts the days: the stored number of days stands.
    for (const auto& c : kHeaderCounts) form->SetText(c.box, CountText(claim.header.*c.field));
    form->SetText(kAdvanceBox, claim.header.advance ? claim.header.advance->ToText() : std::string());
    FillClaimGrid(Grid(), claim.legs);
    claimTyped->KeepAsSaved();
  }

  void Print() {
    // A figure that is none would print blank, and what is owed back as if nothing were advanced.
    if (!ReadClaim()) return;
    if (auto* viewer = form->ReportViewer(kClaimViewer)) platform::ReportViewerRefresh(*viewer);
    platform::ReportPreview(report, form->Window());
  }

  // Days are counted between two dates that read: while either is being typed, or is
  // no date, or the count is none a claim keeps, the box is empty.
  void TripDaysChanged() {
    form->SetText(kDaysBox, CountText(TripDays(form->DateValue(kDepartureBox), form->DateValue(kReturnBox))));
  }

  // ---- creation ----

  bool Created() {
    std::string error;
    if (!EnsureTravelClaimTable(books, &error)) SayInTravelWindow(*form, "无法建立差旅费表：" + error, 0, 16);
    AttachKit();
    histories = std::make_unique<TravelHistories>(programFolder + "/dycc.ini");
    SetUpTravelGrid(Grid(), *histories);
    // A claim is typed leg by leg: Enter and Tab go on to the next cell, Shift+Tab back.
    Grid().setDataEntry({.on = true});
    Grid().storeHook = [this](int row, int column, const std::string& text) {
      return StoreTypedCell(row, column, text);
    };
    for (const auto& [history, box] : kRememberedBoxes) {
      for (const std::string& text : histories->List(history)) form->ListAddItem(box, text);
      form->SetText(box, "");
    }
    const platform::DateTime today = platform::DateOnly(platform::CurrentTime());
    for (const auto& d : kHeaderDates) form->SetDateValue(d.box, today);
    TripDaysChanged();
    if (!SetUpTravelReport(report, {[this] { return Header(); }, [this] { return Legs(); }})) {
      SayInTravelWindow(*form, report->LastError(), 0, 16);
      return false;
    }
    if (auto* viewer = form->ReportViewer(kClaimViewer)) {
      platform::ReportViewerSetReport(*viewer, report);
      platform::ReportViewerStart(*viewer);
    }
    Arrange(form->Window()->width(), form->Window()->height());
    if (surface) surface->Host().RedrawControls(std::nullopt, 1);
    claimTyped->KeepAsSaved();
    return true;
  }

  void AttachKit() {
    if (!core::GlobalsExist()) return;
    surface = std::make_unique<core::KitFormSurface>(
        *form, core::CloseAndSkinWindowSetup(programFolder, kTravelWindowName, core::KitGroup::Travel),
        [this](const uikit::KitControlEvent& e) { Clicked(e); },
        [this](int width, int height) { Arrange(width, height); });
    surface->Attach();
    surface->AddBanner(0, kPanelHeight);
    uikit::LabelOptions look;
    look.TextColour = uikit::ColorToArgb(0xFFFFFF, 250);
    look.Font.Size = 22;
    look.Font.Style = 1;  // bold
    look.Alignment = 0;
    look.TextEffect = 3;
    title = &surface->AddLabel(kTravelTitle, 16, kTitleTop, 500, kTitleHeight, look);
    for (int i = 0; i < 6; ++i) {
      auto button = std::make_unique<uikit::DuiButton>(surface->Host().Kit());
      button->Create(surface->Host(), kTravelButtons[i], 10, 10, kButtonWidth, i < 3 ? 26 : 32);
      buttons.push_back(std::move(button));
    }
  }

  void Clicked(const uikit::KitControlEvent& e) {
    if (e.Kind != uikit::KindButton) return;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
      if (buttons[i]->GetId() == e.ControlId) return Button(i);
  }

  static void ShowInOpenWindow(const TravelClaim& claim);
};

TravelWindow*& TravelWindowSlot() {
  static TravelWindow* open = nullptr;
  return open;
}

void TravelWindow::ShowInOpenWindow(const TravelClaim& claim) {
  if (TravelWindow* window = TravelWindowSlot(); window && window->form) window->Show(claim);
}

platform::forms::FormDefinition TravelWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kTravelWindowName;
  d.caption = kTravelWindowName;
  d.width = kWindowWidth;
  d.height = kWindowHeight;
  for (const PanelControl& c : PanelControls()) {
    std::map<std::string, std::string> properties;
    if (c.kind == ControlKind::Label) properties = {{"text", c.text}, {"align", "right"}};
    if (c.kind == ControlKind::ComboBox) properties = {{"editable", "1"}};
    if (c.kind == ControlKind::Grid) properties = {{"events", "paysheet"}};
    d.controls.emplace_back(c.name, c.kind, c.x, c.y, c.width, c.height, std::move(properties));
  }
  d.controls.emplace_back(kClaimViewer, ControlKind::ReportViewer, 0, 460, kPanelWidth, 390);
  return d;
}

}  // namespace

bool OpenTravelWindow(const core::UnitBooks& books, std::function<bool()> mayAct) {
  if (Form* open = platform::forms::FindForm(kTravelWindowName)) {
    platform::forms::ShowForm(open);
    return false;
  }
  auto* form = new Form(TravelWindowDefinition());
  auto window = std::make_shared<TravelWindow>();
  window->form = form;
  window->books = books;
  window->mayAct = std::move(mayAct);
  window->programFolder = platform::ProgramFolder();
  std::vector<std::string> typedControls;
  for (const PanelControl& c : PanelControls())
    if (c.kind != ControlKind::Label) typedControls.push_back(c.name);
  window->claimTyped = std::make_unique<core::TypedWork>(*form, std::move(typedControls));
  core::AskBeforeClosing(*form,
                         {"是否保存当前差旅费报销单？", [claim = window->claimTyped.get()] { return claim->Unsaved(); },
                          [window = window.get()] { window->Button(3); }, core::KitGroup::Travel});
  form->On("", EventKind::Created, [window, form](Event&) {
    if (!window->Created()) platform::forms::CloseForm(form);
  });
  form->On("", EventKind::Destroyed, [window](Event&) {
    if (window->surface) window->surface->Detach();
    window->form = nullptr;
    if (TravelWindowSlot() == window.get()) TravelWindowSlot() = nullptr;
  });
  form->On("", EventKind::Resized, [window](Event&) {
    if (!window->surface && window->form)
      window->Arrange(window->form->Window()->width(), window->form->Window()->height());
  });
  for (const char* box : {kDepartureBox, kReturnBox})
    form->On(box, EventKind::Change, [window](Event&) { window->TripDaysChanged(); });
  // A cell emptied by Delete (typing goes through StoreTypedCell, which counts the row itself).
  form->On(kClaimGrid, EventKind::Change, [window](Event& e) { RecomputeClaimRow(window->Grid(), e.row); });
  TravelWindowSlot() = window.get();
  if (!platform::forms::OpenForm(form, nullptr, false)) {
    TravelWindowSlot() = nullptr;
    delete form;
    return false;
  }
  return TravelWindowSlot() != nullptr;
}

bool ClickTravelButton(const std::string& name) {
  TravelWindow* window = TravelWindowSlot();
  if (!window || window->buttons.empty()) return false;
  for (int i = 0; i < 6; ++i)
    if (name == kTravelButtons[i]) {
      uikit::SimulateClick(*window->buttons[i]);
      return true;
    }
  return false;
}

bool ClickTravelSkinButton() {
  TravelWindow* window = TravelWindowSlot();
  if (!window || !window->surface) return false;
  window->surface->ClickSkinButton();
  return true;
}

platform::ReportHandle TravelWindowReport() {
  TravelWindow* window = TravelWindowSlot();
  return window ? window->report : nullptr;
}

}  // namespace documents
