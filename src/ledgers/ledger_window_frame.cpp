#include "ledgers/ledger_window_frame.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "core/spin_number.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/runtime.h"
#include "printing/apply_page_layout.h"
#include "platform/report/report_api.h"
#include "uikit/message_box.h"

namespace ledgers {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

constexpr int kListWidth = 160;
constexpr int kViewerTop = 138;
constexpr int kButtonWidth = 62;
const char* const kPeriodBoxes[] = {kYearBox, kFromMonthBox, kToMonthBox};
const char* const kButtons[] = {kPrintButton, kPreviewButton, kFetchButton, kOpenButton};
// Every tool button a ledger window may have, in the order they stand.
const char* const kToolButtons[] = {kPrintButton, kPageSetupButton, kPreviewButton, kFetchButton, kOpenButton};

}  // namespace

platform::forms::FormDefinition LedgerWindowFrame::Definition(const std::string& caption, const std::string& title,
                                                              bool withDetailList) {
  LedgerFrameStyle style;
  if (withDetailList) {
    style.buttons = {kPrintButton, kPreviewButton, kOpenButton};
    style.detailList = true;
  }
  return Definition(caption, title, style);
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
  for (int i = 0; i < 4; ++i)
    add(std::string("标签") + std::to_string(i + 1), ControlKind::Label, 8 + 120 * i, 110, 39, 22,
        {{"text", labels[i]}});
  for (int i = 0; i < 3; ++i) add(kPeriodBoxes[i], ControlKind::Edit, 48 + 120 * i, 110, 80, 22);
  for (const std::string& button : style.buttons)
    add(button, ControlKind::Button, 0, 32, kButtonWidth, 60, {{"text", button}});
  if (style.detailList) add(kDetailListBox, ControlKind::ListBox, 0, 400, kListWidth, 200);
  add("科目列表标题", ControlKind::Label, 0, 116, kListWidth, 20, {{"text", "科目列表"}});
  add(kAccountListBox, ControlKind::ListBox, 0, kViewerTop, kListWidth, 400);
  if (style.searchBox) add(kSearchBox, ControlKind::Edit, 0, 600, kListWidth, 24);
  add(kLedgerViewer, ControlKind::ReportViewer, 8, kViewerTop, 800, 500);
  platform::forms::MenuDefinition menu("功能", "功能");
  for (const std::string& button : style.buttons) menu.items.emplace_back("功能" + button, button);
  d.menus.push_back(menu);
  return d;
}

LedgerWindowFrame::LedgerWindowFrame(platform::forms::Form* form, LedgerWindowContext context,
                                     LedgerTemplates templates)
    : form_(form), context_(std::move(context)), templates_(templates) {}

void LedgerWindowFrame::Wire(std::function<void()> open, std::function<void()> accountClicked) {  platform::forms::Form* form = form_;
  form->On("", EventKind::Created, [this](Event&) {
    if (!Created()) platform::forms::CloseForm(form_);
  });
  form->On("", EventKind::Resized, [this](Event&) { Layout(); });
  const std::function<void()> commands[] = {[this] { PrintShown(); }, [this] { PreviewShown(); }, [] {}, open};
  for (int i = 0; i < 4; ++i) SetCommand(kButtons[i], commands[i]);
  form->On(kAccountListBox, EventKind::Click, [accountClicked](Event&) { accountClicked(); });
  form->On(kSearchBox, EventKind::MouseDown, [this](Event& e) {
    if (e.button != 1) return;
    FillAccounts("");
    form_->SetText(kSearchBox, "");
    form_->Focus(kSearchBox);
  });
  form->On(kSearchBox, EventKind::Change, [this](Event&) {
    const std::string typed = form_->Text(kSearchBox);
    if (typed.empty() || (filterOnlyWithoutChoice_ && ChosenAccount())) return;
    FillAccounts(typed);
  });
  form->On(kSearchBox, EventKind::KeyDown, [this](Event& e) {
    if (filterOnlyWithoutChoice_ && e.key == 13) form_->SetListIndex(kAccountListBox, -1);
  });
  for (int i = 0; i < 3; ++i) {
    const std::string box = kPeriodBoxes[i];
    form->On(box, EventKind::Wheel, [this, box, year = i == 0](Event& e) {
      form_->SetText(box, core::SpinNumberText(form_->Text(box), e.delta, year ? 0 : 31));
      e.handled = true;
    });
  }
}

void LedgerWindowFrame::SetCommand(const std::string& button, std::function<void()> command) {
  form_->On(button, EventKind::Click, [command](Event&) { command(); });
  form_->On("功能" + button, EventKind::Menu, [command](Event&) { command(); });
}

platform::report::ReportHandle LedgerWindowFrame::ShownWithLayout() const {
  platform::report::ReportViewer* viewer = form_->ReportViewer(kLedgerViewer);
  platform::report::ReportHandle report = viewer ? viewer->GetReport() : nullptr;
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
  form_->SetText(kYearBox, std::to_string(context_.year));
  form_->SetText(kFromMonthBox, std::to_string(context_.month));
  form_->SetText(kToMonthBox, std::to_string(context_.month));
  FillAccounts("");
  std::string error;
  platform::report::ReportHandle empty = MakeEmptyLedgerReport(templates_, &error);
  if (!empty) return false;
  Show(empty);
  Layout();
  return true;
}

bool LedgerWindowFrame::CheckPeriodAndAccount(const std::string& noAccount) {
  if (!PeriodAndAccountGiven(noAccount)) return false;
  StopViewer();
  return true;
}

bool LedgerWindowFrame::PeriodAndAccountGiven(const std::string& noAccount) {
  if (YearText().empty() || FromMonthText().empty() || ToMonthText().empty()) {
    Say(kNoPeriodMessage);
    return false;
  }
  if (!ChosenAccount()) {
    Say(noAccount);
    return false;
  }
  return true;
}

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
    if (!shortcutPrefix.empty() && row[2].compare(0, shortcutPrefix.size(), shortcutPrefix) != 0) continue;
    listed_.push_back(&row);
    form_->ListAddItem(kAccountListBox, row[0]);
  }
  form_->SetListIndex(kAccountListBox, -1);
}

void LedgerWindowFrame::Layout() {
  // The client area: the viewer's holder, below the menu bar.
  const QWidget* client = form_->Control(kLedgerViewer)->parentWidget();
  const int w = client->width();
  const int h = client->height();
  std::vector<const char*> shown;
  for (const char* button : kToolButtons)
    if (form_->Has(button)) shown.push_back(button);
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) form_->Move(shown[i], w - 60 * count - 20 + kButtonWidth * i, 32, kButtonWidth, 60);
  const int viewerHeight = h - kViewerTop - 8;
  form_->Move(kLedgerViewer, 8, kViewerTop, w - 24 - kListWidth, viewerHeight);
  const int searchHeight = form_->Has(kSearchBox) ? form_->Geometry(kSearchBox).height() : -4;
  form_->Move("科目列表标题", w - kListWidth - 8, kViewerTop - 22, kListWidth, 20);
  const int listsHeight = viewerHeight - searchHeight - 4;
  if (form_->Has(kDetailListBox)) {
    form_->Move(kAccountListBox, w - kListWidth - 8, kViewerTop, kListWidth, listsHeight / 2 - 2);
    form_->Move(kDetailListBox, w - kListWidth - 8, kViewerTop + listsHeight / 2 + 2, kListWidth, listsHeight / 2 - 2);
  } else {
    form_->Move(kAccountListBox, w - kListWidth - 8, kViewerTop, kListWidth, listsHeight);
  }
  if (form_->Has(kSearchBox)) form_->Move(kSearchBox, w - kListWidth - 8, h - searchHeight - 8, kListWidth, searchHeight);
}

std::string LedgerWindowFrame::YearText() const { return form_->Text(kYearBox); }
std::string LedgerWindowFrame::FromMonthText() const { return form_->Text(kFromMonthBox); }
std::string LedgerWindowFrame::ToMonthText() const { return form_->Text(kToMonthBox); }

const core::AccountRow* LedgerWindowFrame::ChosenAccount() const {
  const int index = form_->ListIndex(kAccountListBox);
  return index >= 0 && index < static_cast<int>(listed_.size()) ? listed_[index] : nullptr;
}

void LedgerWindowFrame::Show(const platform::report::ReportHandle& report) {
  platform::report::ReportViewer* viewer = form_->ReportViewer(kLedgerViewer);
  if (!viewer || !report) return;
  platform::ReportViewerSetReport(*viewer, report);
  viewer->Refresh();
}

void LedgerWindowFrame::Say(const std::string& text) const {
  uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text);
}

bool ReadUnitTable(const LedgerWindowContext& context, const std::string& path,
                   const std::function<void(platform::TableHandle)>& read, std::string* error) {
  return ReadTableIfPresent(context.openTable, path, read, error);
}

void RunLedgerWindow(platform::forms::Form* form) {
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
}

}  // namespace ledgers
