/*
 * Builds and runs the window that the ledgers share: period boxes, account list, tool buttons and
 * a report viewer. Definition lays out the plain controls, Wire attaches the handlers, and the
 * Created event then draws the kit over the controls, fills the account list and shows an empty
 * ledger. The ledger's own open handler calls CheckPeriodAndAccount and ends in Show or Refuse.
 * Texts and choices are read from the plain form controls even when the kit is drawn; kit_ stays
 * null without the program's globals, and the drawing steps are then skipped.
 */
#include "ledgers/ledger_window_frame.h"

#include <QWidget>

#include "core/kit_form_surface.h"
#include "core/kit_period_boxes.h"
#include "core/program_lifetime.h"
#include "core/typed_period.h"
#include "core/window_helpers.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/report/report_api.h"
#include "printing/apply_page_layout.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window_registry.h"
#include "uikit/message_box.h"

namespace ledgers {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

constexpr int kButtonWidth = 62;
constexpr int kMonthMaximum = 31;  // the wheel's limit of a month box (not 12)
const char* const kPeriodBoxes[] = {kYearBox, kFromMonthBox, kToMonthBox};
const char* const kButtons[] = {kPrintButton, kPreviewButton, kFetchButton, kOpenButton};
const char* const kPeriodLabels[] = {"标签1", "标签2", "标签3", "标签4"};
// Every tool button a ledger window may have, in the order they stand.
const char* const kToolButtons[] = {kPrintButton, kPageSetupButton, kPreviewButton, kFetchButton, kOpenButton};

// Returns a reference so that the constructor and destructor can set the one pointer, which names
// the frame made last.
LedgerWindowFrame*& OpenFrame() {
  static LedgerWindowFrame* open = nullptr;
  return open;
}

}  // namespace

LedgerFrameStyle DetailLedgerFrameStyle() {
  LedgerFrameStyle style;
  style.buttons = {kPrintButton, kPreviewButton, kOpenButton};
  style.detailList = true;
  style.buttonTop = 60;
  style.listWidth = 150;
  style.listColumn = " 一级科目 ";
  style.detailColumn = " 明细科目 ";
  style.columnLess = 4;
  style.listFont = uikit::FontArguments{{}, 14.0f, {}};
  return style;
}

LedgerWindowFrame* OpenLedgerFrame() { return OpenFrame(); }

// The copy captured by the handler keeps the frame alive as long as the form keeps the handler, so
// the bare `this` in Wire's handlers stays good. The frame holds the form by a raw pointer, so the
// two do not keep each other alive.
void KeepUntilDestroyed(const std::shared_ptr<LedgerWindowFrame>& frame) {
  frame->Form().On("", EventKind::Destroyed, [frame](Event&) {
    if (frame->Kit()) frame->Kit()->Detach();
  });
}

platform::forms::FormDefinition LedgerWindowFrame::Definition(const std::string& caption, const std::string& title,
                                                              bool withDetailList) {
  return Definition(caption, title, withDetailList ? DetailLedgerFrameStyle() : LedgerFrameStyle{});
}

platform::forms::FormDefinition LedgerWindowFrame::Definition(const std::string& caption, const std::string& title,
                                                              const LedgerFrameStyle& style) {
  platform::forms::FormDefinition d;
  d.name = caption;
  d.caption = caption;
  d.width = 1100;
  d.height = 700;
  const ControlAdder add(d);
  add("标题", ControlKind::Label, 16, 22, 800, 30, {{"text", title}});
  const char* const labels[] = {"年", "月", "到", "月"};
  // Labels and boxes share a step of 120: the labels stand at 8, 128, 248 and 368, the boxes at
  // 48, 168 and 288, so each box follows its label and the last label closes the row.
  for (int i = 0; i < 4; ++i)
    add(kPeriodLabels[i], ControlKind::Label, 8 + 120 * i, style.periodTop, 39, 22, {{"text", labels[i]}});
  for (int i = 0; i < 3; ++i) add(kPeriodBoxes[i], ControlKind::Edit, 48 + 120 * i, style.periodTop, 80, 22);
  // The left edge of 0 is provisional; Layout sets the row against the right edge once the width
  // is known.
  for (const std::string& button : style.buttons)
    add(button, ControlKind::Button, 0, style.buttonTop, kButtonWidth, 60, {{"text", button}});
  if (style.detailList) add(kDetailListBox, ControlKind::ListBox, 0, 400, style.listWidth, 200);
  add("科目列表标题", ControlKind::Label, 0, 116, style.listWidth, 20, {{"text", "科目列表"}});
  add(kAccountListBox, ControlKind::ListBox, 0, style.viewerTop, style.listWidth, 400);
  if (style.searchBox) add(kSearchBox, ControlKind::Edit, 0, 600, style.listWidth, 24);
  add(kLedgerViewer, ControlKind::ReportViewer, 8, style.viewerTop, 800, 500);
  // Starts hidden; periods_ uses this one editor for typing in the drawn period boxes.
  add(kPeriodEditor, ControlKind::Edit, 48, style.periodTop, 64, 22, {{"visible", "0"}});
  platform::forms::MenuDefinition menu("功能", "功能");
  // The item's name is the button's with "功能" in front; SetCommand builds the same name to find
  // it.
  for (const std::string& button : style.buttons) menu.items.emplace_back("功能" + button, button);
  d.menus.push_back(menu);
  return d;
}

LedgerWindowFrame::LedgerWindowFrame(platform::forms::Form* form, LedgerWindowContext context,
                                     LedgerTemplates templates, LedgerFrameStyle style)
    : form_(form), context_(std::move(context)), templates_(templates), style_(std::move(style)) {
  std::vector<core::PeriodBox> boxes;
  for (int i = 0; i < 3; ++i) boxes.push_back({kPeriodBoxes[i], i == 0 ? 0 : kMonthMaximum});
  core::OverlayShape wholeBox;
  wholeBox.widthLess = 0;  // the editor covers the drawn box it is typed in, none of its text left beside it
  periods_ = std::make_unique<core::KitPeriodBoxes>(*form_, kPeriodEditor, std::move(boxes), wholeBox);
  OpenFrame() = this;
}

LedgerWindowFrame::~LedgerWindowFrame() {
  // A frame made later may have taken the place already, and it must not be forgotten when this
  // one goes.
  if (OpenFrame() == this) OpenFrame() = nullptr;
}

void LedgerWindowFrame::Wire(std::function<void()> open, std::function<void()> accountClicked) {
  platform::forms::Form* form = form_;
  // Created gives false when the empty ledger's template cannot be loaded; the window then closes
  // instead of standing without a report.
  form->On("", EventKind::Created, [this](Event&) {
    if (!Created()) platform::forms::CloseForm(form_);
  });
  form->On("", EventKind::Resized, [this](Event&) {
    // With the kit attached, its own resize callback calls Layout, and a second call here would be
    // wasted.
    if (!kit_) Layout();
  });

  // The commands pair with kButtons by position: print, preview, fetch, open. Changing the order
  // of one array means changing the other. Fetch gets an empty command here.
  const std::function<void()> commands[] = {[this] { PrintShown(); }, [this] { PreviewShown(); }, [] {}, open};
  for (int i = 0; i < 4; ++i) SetCommand(kButtons[i], commands[i]);
  form->On(kAccountListBox, EventKind::Click, [accountClicked](Event&) { accountClicked(); });
  form->On(kSearchBox, EventKind::MouseDown, [this](Event& e) {
    if (e.button != 1) return;
    // The list is refilled directly, because the Change handler returns at once on an empty text
    // and would leave the old selection of accounts standing.
    FillAccounts("");
    form_->SetText(kSearchBox, "");
    form_->Focus(kSearchBox);
  });
  form->On(kSearchBox, EventKind::Change, [this](Event&) {
    const std::string typed = form_->Text(kSearchBox);
    // Filtering drops the chosen account, so with filterOnlyWithoutChoice_ set, typing leaves the
    // list alone while an account is chosen.
    if (typed.empty() || (filterOnlyWithoutChoice_ && ChosenAccount())) return;
    FillAccounts(typed);
  });
  form->On(kSearchBox, EventKind::KeyDown, [this](Event& e) {
    // Key 13 is Enter: it drops the choice, after which typing filters the list again.
    if (filterOnlyWithoutChoice_ && e.key == 13) form_->SetListIndex(kAccountListBox, -1);
  });
  periods_->Wire();
}

void LedgerWindowFrame::AttachKit() {
  // Without the globals kit_ stays null and the plain controls remain in view and in use.
  if (!core::GlobalsExist()) return;
  core::KitFormSurfaceSetup setup =
      core::ModuleWindowSetup(platform::ProgramFolder(), style_.skinKey.empty() ? form_->Caption() : style_.skinKey, 0);
  setup.skinSavedKey = form_->Caption();
  kit_ = std::make_unique<core::KitFormSurface>(
      *form_, setup, [this](const uikit::KitControlEvent& event) { KitClicked(event); },
      [this](int, int) { Layout(); });
  kit_->Attach();
  kit_->AddBanner(32, 100);
  title_ = &kit_->DrawLabel("标题", core::BannerTitleLook(22, 250));
  title_->Move(16, 22, form_->Window()->width(), 30);
  uikit::LabelOptions labelLook;
  labelLook.TextColour = 0xFA000000;  // black, alpha 250
  labelLook.Font.Size = 12;
  labelLook.Alignment = 4;  // centred
  labels_.clear();
  for (const char* name : kPeriodLabels) labels_.push_back(&kit_->DrawLabel(name, labelLook));
  core::PeriodBoxLook boxLook;
  boxLook.borderStyle = static_cast<int>(uikit::ColorToArgb(0xFF8800, 220));  // the frame's colour
  periods_->Draw(kit_->Host(), boxLook);
  core::ImageButtonRowLook buttonLook;
  buttonLook.top = style_.buttonTop;
  buttonLook.width = kButtonWidth;
  buttonLook.textColour = style_.buttonTextColour;
  imageButtons_.Create(kit_->Host(), setup.programFolder, style_.buttons, buttonLook);
  // The form's buttons are hidden, not removed: KitClicked still sends its clicks through them.
  for (const std::string& button : style_.buttons) form_->SetVisible(button, false);
  uikit::ListOptions listLook;
  listLook.Font = style_.listFont;
  kit_->DrawList(kAccountListBox, style_.listColumn, style_.listWidth - style_.columnLess, listLook);
  if (style_.detailList)
    kit_->DrawList(kDetailListBox, style_.detailColumn, style_.listWidth - style_.columnLess, listLook);
  // The drawn list has a column heading of its own, so the separate caption would say it twice.
  form_->SetVisible("科目列表标题", false);
}

void LedgerWindowFrame::KitClicked(const uikit::KitControlEvent& event) {
  if (event.Kind == uikit::KindImageButton) {
    // NumberOf counts from 1, so number 1 is style_.buttons[0], and 0 means the control is none of
    // these buttons. Clicking the form's button runs the handler set by SetCommand, the same as
    // for a plain window.
    if (const int number = imageButtons_.NumberOf(event.ControlId); number > 0)
      form_->Click(style_.buttons[number - 1]);
  } else if (event.Kind == uikit::KindEdit) {
    periods_->Clicked(event.ControlId);
  }
}

// FillAccounts calls this after it has changed the rows, so that the drawn list follows the form's
// list.
void LedgerWindowFrame::ShowLists() {
  if (!kit_) return;
  kit_->ShowListRows(kAccountListBox);
  if (style_.detailList) kit_->ShowListRows(kDetailListBox);
}

// One command serves both the button and its menu item, so the two cannot drift apart.
void LedgerWindowFrame::SetCommand(const std::string& button, std::function<void()> command) {
  form_->On(button, EventKind::Click, [command](Event&) { command(); });
  form_->On("功能" + button, EventKind::Menu, [command](Event&) { command(); });
}

platform::report::ReportHandle LedgerWindowFrame::ShownWithLayout() const {
  platform::report::ReportViewer* viewer = form_->ReportViewer(kLedgerViewer);
  // A stopped viewer shows nothing, whatever report it held last: nothing is printed.
  platform::report::ReportHandle report = viewer && viewer->IsRunning() ? viewer->GetReport() : nullptr;
  // The page layout is applied at each print or preview, not when the ledger is shown. Until
  // UsePageLayout has named a section, the template's own layout stands.
  if (report && !layoutSection_.empty()) printing::ApplyPageLayout(*report, layoutIni_, layoutSection_, layoutDefault_);
  return report;
}

void LedgerWindowFrame::PrintShown() const {
  if (platform::report::ReportHandle report = ShownWithLayout()) PrintLedgerReport(*report, form_->Window());
}

void LedgerWindowFrame::PreviewShown() const {
  if (platform::report::ReportHandle report = ShownWithLayout()) platform::ReportPreview(report, form_->Window());
}

bool LedgerWindowFrame::Created() {
  // Comes first, because FillAccounts below passes its rows on to the drawn lists only if kit_
  // exists.
  AttachKit();
  form_->SetText(kYearBox, std::to_string(context_.year));
  form_->SetText(kFromMonthBox, std::to_string(context_.month));
  // Both month boxes start at the same month, so the first ledger covers that month alone.
  form_->SetText(kToMonthBox, std::to_string(context_.month));
  FillAccounts("");
  std::string error;
  platform::report::ReportHandle empty = MakeEmptyLedgerReport(templates_, &error);
  if (!empty) return false;
  Show(empty);
  Layout();
  if (kit_) core::ToggleMaximizeToWorkArea(*form_);
  return true;
}

std::optional<LedgerPeriod> LedgerWindowFrame::CheckPeriodAndAccount(const std::string& noAccount) {
  std::optional<LedgerPeriod> period = PeriodAndAccountGiven(noAccount);
  // Stopping the viewer keeps the previous account's ledger from being printed if the new run
  // fails before Show, since ShownWithLayout takes a stopped viewer as empty. After a refusal this
  // is not needed: Refuse has put up the empty ledger.
  if (period) StopViewer();
  return period;
}

// The tests run from the coarsest to the finest: an empty box, then a text that does not read,
// then a missing account. With the from-month empty and "13" as the to-month, the message is the
// one for a missing period and the box named is the from-month.
std::optional<LedgerPeriod> LedgerWindowFrame::PeriodAndAccountGiven(const std::string& noAccount) {
  const std::string year = YearText(), fromMonth = FromMonthText(), toMonth = ToMonthText();
  const std::optional<LedgerPeriod> period = LedgerPeriod::Read(year, fromMonth, toMonth);
  std::string why;
  if (year.empty() || fromMonth.empty() || toMonth.empty())
    why = kNoPeriodMessage;
  else if (!period)  // a month that is none ("abc", "13") would run the ledger over months no voucher has
    why = core::PeriodBoxesRefusal(year, {fromMonth, toMonth});
  else if (!ChosenAccount())
    why = noAccount;
  // An empty `noAccount` lets a missing account pass, as `why` then stays empty; the caller must
  // be ready for ChosenAccount to be null.
  if (why.empty()) return period;
  // The first period box that is empty or reads as none is where the user mends it.
  const char* named = !core::ReadTypedYear(year)         ? kYearBox
                      : !core::ReadTypedMonth(fromMonth) ? kFromMonthBox
                      : !core::ReadTypedMonth(toMonth)   ? kToMonthBox
                                                         : nullptr;
  // When only the account is missing, all three boxes read well, `named` is null and the message
  // points to no box.
  Refuse(why, named);
  return std::nullopt;
}

void LedgerWindowFrame::Refuse(const std::string& why, const char* box) {
  ShowEmptyLedger();  // first: the page behind the message shows no other account either
  if (box && periods_) return periods_->RefuseIn(periods_->IndexOf(box), [&] { Say(why); });
  Say(why);
}

void LedgerWindowFrame::ShowEmptyLedger() { Show(MakeEmptyLedgerReport(templates_)); }

void LedgerWindowFrame::StopViewer() {
  if (platform::report::ReportViewer* viewer = form_->ReportViewer(kLedgerViewer)) viewer->Stop();
}

void LedgerWindowFrame::UsePageLayout(std::string iniFile, std::string section, std::string defaultLayout) {
  layoutIni_ = std::move(iniFile);
  layoutSection_ = std::move(section);
  layoutDefault_ = std::move(defaultLayout);
}

void LedgerWindowFrame::FillAccounts(const std::string& shortcutPrefix) {
  form_->ListClear(kAccountListBox);
  listed_.clear();
  for (const core::AccountRow& row : context_.accounts) {
    // The prefix is matched at the start of column 2 and with regard to case: "ab" keeps "abc" but
    // drops "cab" and "Ab".
    if (!shortcutPrefix.empty() && row[2].compare(0, shortcutPrefix.size(), shortcutPrefix) != 0) continue;
    // listed_ runs in step with the list's items, so an item's index finds its row even when the
    // list is filtered. The pointers lead into context_.accounts, which must not be changed while
    // they are in use.
    listed_.push_back(&row);
    form_->ListAddItem(kAccountListBox, row[0]);
  }
  form_->SetListIndex(kAccountListBox, -1);
  ShowLists();
}

void LedgerWindowFrame::Layout() {
  // The client area: the viewer's holder, below the menu bar when it shows.
  const QWidget* client = form_->Control(kLedgerViewer)->parentWidget();
  const int w = client->width();
  const int h = client->height();
  std::vector<const char*> shown;
  // Buttons the form lacks are passed over, so the row closes up without gaps.
  for (const char* button : kToolButtons)
    if (form_->Has(button)) shown.push_back(button);
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    // For a width of 1100 and three buttons the left edges are 900, 962 and 1024, and the row ends
    // at 1086.
    const int left = w - 60 * count - 20 + kButtonWidth * i;
    form_->Move(shown[i], left, style_.buttonTop, kButtonWidth, 60);
    // The drawn button follows the hidden one, so both stay in the same place.
    imageButtons_.PlaceLeft(imageButtons_.NumberOf(shown[i]), left);
  }
  const int listWidth = style_.listWidth;
  const int viewerTop = style_.viewerTop;
  const int viewerHeight = h - viewerTop - 8;
  // The 24 is three gaps of 8: left of the viewer, between viewer and list, and right of the list.
  form_->Move(kLedgerViewer, 8, viewerTop, w - 24 - listWidth, viewerHeight);
  const int listLeft = w - listWidth - 8;
  const int searchHeight = form_->Has(kSearchBox) ? form_->Geometry(kSearchBox).height() : 0;
  form_->Move("科目列表标题", listLeft, viewerTop - 22, listWidth, 20);
  if (form_->Has(kDetailListBox)) {
    // Two thirds for the account list with the search box under it, a third for the detail accounts.
    const int listHeight = viewerHeight / 3 * 2 - 2 - searchHeight;
    // With a viewer height of 600 and a search box of 24, the account list is 374 high, the detail
    // list starts 402 below the top and is 198 high, so it ends level with the viewer.
    form_->Move(kAccountListBox, listLeft, viewerTop, listWidth, listHeight);
    if (form_->Has(kSearchBox)) form_->Move(kSearchBox, listLeft, viewerTop + listHeight, listWidth, searchHeight);
    form_->Move(kDetailListBox, listLeft, viewerTop + listHeight + searchHeight + 4, listWidth, viewerHeight / 3 - 2);
  } else if (form_->Has(kSearchBox)) {
    // The list gives up the search box's height and a gap of 4; the box then ends level with the
    // viewer.
    form_->Move(kAccountListBox, listLeft, viewerTop, listWidth, viewerHeight - searchHeight - 4);
    form_->Move(kSearchBox, listLeft, h - searchHeight - 8, listWidth, searchHeight);
  } else {
    form_->Move(kAccountListBox, listLeft, viewerTop, listWidth, viewerHeight);
  }
  // The editor is placed again after the move, so that it stays on the box being typed in.
  periods_->PlaceEditor();
  if (!kit_) return;
  for (const char* list : {kAccountListBox, kDetailListBox}) {
    if (!form_->Has(list)) continue;
    // The place is read back from the plain list, so the drawn one follows whichever branch above
    // has set it.
    const QRect place = form_->Geometry(list);
    kit_->PlaceList(list, place.x(), place.y(), place.width(), place.height());
  }
  kit_->StretchBanner(w);
  // At a width of 1100 with three buttons the title gets 882 from its left edge of 16 and ends at
  // 898, just before the first button at 900.
  if (title_) title_->Move({}, {}, style_.titleHalfWidth ? w / 2 : w - 32 - kButtonWidth * count);
}

std::string LedgerWindowFrame::YearText() const { return form_->Text(kYearBox); }
std::string LedgerWindowFrame::FromMonthText() const { return form_->Text(kFromMonthBox); }
std::string LedgerWindowFrame::ToMonthText() const { return form_->Text(kToMonthBox); }

const core::AccountRow* LedgerWindowFrame::ChosenAccount() const {
  const int index = form_->ListIndex(kAccountListBox);
  // Nothing chosen is index -1 and gives null, as does an index beyond the listed rows.
  return index >= 0 && index < static_cast<int>(listed_.size()) ? listed_[index] : nullptr;
}

void LedgerWindowFrame::Show(const platform::report::ReportHandle& report) {
  platform::report::ReportViewer* viewer = form_->ReportViewer(kLedgerViewer);
  // A null report is ignored and the viewer keeps what it has, so a caller need not test a failed
  // load first.
  if (!viewer || !report) return;
  platform::ReportViewerSetReport(*viewer, report);
  viewer->Refresh();
}

void LedgerWindowFrame::Say(const std::string& text) const {
  uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text);
}

// Takes over the form: it is deleted here when it could not be opened, and the caller must not use
// it afterwards in either case.
void RunLedgerWindow(platform::forms::Form* form) {
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
}

}  // namespace ledgers
