#include "vouchers/summary_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/drop_list_closing.h"
#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/program_lifetime.h"
#include "core/quiet_change.h"
#include "core/typed_period.h"
#include "core/typed_reading.h"
#include "core/window_helpers.h"
#include "ledgers/summary_reading.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/report/report_api.h"
#include "platform/report/report_viewer.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"
#include "printing/column_print_setup_window.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_color.h"
#include "uikit/message_box.h"
#include "vouchers/summary_print.h"
#include "vouchers/summary_tables.h"

namespace vouchers {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

std::function<void(const core::UnitBooks&, int, int)>& CarryForwardHook() {
  static std::function<void(const core::UnitBooks&, int, int)> hook;
  return hook;
}

constexpr const char* kPrompts[6] = {"年度", "月份", "从第", "号 到第", "号 汇", "号"};
constexpr const char* kSummarySignerLabels[4] = {"会计主管", "出纳", "审核", "制单"};
constexpr int kYearBox = 0, kMonthBox = 1, kNumberBox = 4;
constexpr int kBoxTop = 96, kBoxWidth = 50, kBoxHeight = 22;
constexpr int kRestoredWidth = 1040;
constexpr int kViewerTop = 130;
constexpr int kNoticeHeight = 24;  // the viewer moves down by it while the notice shows
constexpr int kListWidth = 184;
constexpr int kButtonWidth = 60, kButtonHeight = 40;
constexpr int kSignerLabelWidth = 64;
// Our own refusals where the stored summaries would otherwise be harmed.
constexpr const char* kNoSummaryNumber = "汇总号不能空";
constexpr const char* kSummariseFirst = "汇总结果与年月汇总号不符，请重新汇总";
// The kit's 否 and 是, 否 first: the first button has the keyboard when the box opens.
constexpr int kAskNoFirst = 4;

std::string DeleteQuestion(int number) { return "是否删除汇" + std::to_string(number) + "号汇总?"; }

enum class ShownSummary { Computed = 1, Stored = 2 };

std::string SignerBoxLabel(int i) { return std::string("签字标签") + std::to_string(i + 1); }
std::string PromptLabel(int i) { return std::string("提示标签") + std::to_string(i + 1); }

platform::forms::FormDefinition SummaryWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kSummaryWindowName;
  d.caption = kSummaryWindowName;
  // Wide enough that the tool row, laid out from the right edge, stays clear of the period
  // boxes on the left when the window is restored.
  d.width = kRestoredWidth;
  d.height = 600;
  const ControlAdder add(d);
  add("标题", ControlKind::Label, 0, 22, kRestoredWidth, 34,
      {{"text", kSummaryCaption}, {"align", "center"}, {"font", "黑体"}, {"fontsize", "26"}});
  add(kSummaryCountLabel, ControlKind::Label, 10, 64, 300, 20, {{"bold", "1"}});
  for (int i = 0; i < 7; ++i)
    add(kSummaryButtons[i], ControlKind::Button, 0, 60, kButtonWidth, kButtonHeight, {{"text", kSummaryButtons[i]}});
  for (int i = 0; i < 6; ++i)
    add(PromptLabel(i), ControlKind::Label, 10 + 100 * i, kBoxTop, kBoxWidth, kBoxHeight,
        {{"text", kPrompts[i]}, {"align", "center"}});
  for (int i = 0; i < 5; ++i)
    add(kSummaryBoxes[i], ControlKind::Edit, 60 + 100 * i, kBoxTop, kBoxWidth, kBoxHeight, {{"input", "integer"}});
  std::string months;
  for (int m = 1; m <= 12; ++m) months += std::to_string(m) + (m < 12 ? "\n" : "");
  add(kMonthPicker, ControlKind::ListBox, 160, kBoxTop + kBoxHeight, kBoxWidth, 160,
      {{"items", months}, {"visible", "0"}});
  add(kSummaryList, ControlKind::ListBox, 584, kViewerTop, kListWidth, 224);
  add(kSummaryViewer, ControlKind::ReportViewer, 8, kViewerTop, 560, 304);
  add(kSummaryNotice, ControlKind::Label, 8, kViewerTop, 560, kNoticeHeight - 2, {{"bold", "1"}, {"visible", "0"}});
  add(kSummaryEditor, ControlKind::Edit, 8, 104, 64, 4, {{"visible", "0"}});
  for (int i = 0; i < 4; ++i) {
    add(SignerBoxLabel(i), ControlKind::Label, 0, 0, 64, 22, {{"text", kSummarySignerLabels[i]}, {"align", "right"}});
    add(kSummarySigners[i], ControlKind::Edit, 0, 0, 82, 22, {{"font", "仿宋_GB2312"}});
  }
  return d;
}

std::vector<core::PeriodBox> SummaryBoxList() {
  std::vector<core::PeriodBox> boxes;
  // The wheel has no upper limit here but in the month box.
  for (int i = 0; i < 5; ++i) boxes.push_back({kSummaryBoxes[i], i == kMonthBox ? 12 : 0, true});
  return boxes;
}

// The editor lies inside the box it edits, its whole text chosen.
constexpr core::OverlayShape kSummaryEditorShape{0, 1, 2, true};

class SummaryWindow : public std::enable_shared_from_this<SummaryWindow> {
 public:
  SummaryWindow(Form* form, SummaryWindowContext context)
      : form_(form),
        context_(std::move(context)),
        boxes_(*form, kSummaryEditor, SummaryBoxList(), kSummaryEditorShape) {}

  void Wire();
  SummarySurface Surface();
  void Closed() {
    if (kit_) kit_->Detach();
  }

 private:
  void AttachKit();
  void KitClicked(const uikit::KitControlEvent& event);
  void ToggleMonthPicker();
  void ChooseMonthAfterClick();
  void ShowMonthPicker(bool shown);
  bool EditingMonth() const;
  void MonthKey(Event& e);
  void HighlightMonth(int row);
  void TakeTypedMonth();
  void MonthLeftForTheWindow();
  // A refusal that names box `box`: said, the keyboard in that box, its text selected.
  void Refuse(int box, const std::string& why);
  QRect MonthBoxOnScreen() const;
  void ShowCount(const std::string& text);
  void ShowNotice(const std::string& text);
  bool Created();
  void Layout();
  void PlaceViewer();
  void Say(const std::string& text, int icon = 0) const;
  // A question answered 是 (its default answer, the one Return gives, is 否).
  bool Ask(const std::string& question) const;

  SummaryBoxes Boxes() const;
  void SetBoxes(const SummaryBoxes& boxes);
  std::string Box(int i) const { return form_->Text(kSummaryBoxes[i]); }
  void ShowMonth();
  // The month's summaries listed; why they cannot be, or cannot be judged, else "".
  std::string FillSummaryList();
  void Refresh();
  SummaryPrintout Printout() const;

  void PickMonth();
  void Summarise();
  void Save();
  void Modify();
  void Delete();
  void ShowKeptAgain(int number);
  void ShowStoredSummary();
  void Print();
  void PrintSetup();
  void CarryForward();

  Form* form_;
  SummaryWindowContext context_;
  std::vector<SummaryPosting> computed_;  // the summary last computed here
  std::vector<SummaryPosting> stored_;    // the stored summary last chosen in the list
  ShownSummary shown_ = ShownSummary::Computed;
  printing::LayoutFields layout_;
  platform::report::ReportHandle report_;
  bool quiet_ = false;      // the list changed by the window, not chosen by the operator
  bool refusing_ = false;   // a refusal's message shows: the editor losing the keyboard to it takes nothing
  std::string shownMonth_;  // the month whose count and summaries show
  std::unique_ptr<core::DropListClosing> pickerClosing_;
  core::KitPeriodBoxes boxes_;
  // The drawn surface; absent when no kit runs (the form's own controls show then).
  std::unique_ptr<core::KitFormSurface> kit_;
  core::KitImageButtonRow buttons_;
  uikit::DuiLabel* title_ = nullptr;
  uikit::DuiLabel* count_ = nullptr;
  uikit::DuiLabel* notice_ = nullptr;
  bool noticeShown_ = false;
  bool readingRefused_ = false;  // the notice says why the month's tables could not be read
  std::vector<uikit::DuiLabel*> prompts_, signers_;
};

SummaryWindow*& SummaryWindowSlot() {
  static SummaryWindow* open = nullptr;
  return open;
}

SummarySurface SummaryWindow::Surface() {
  SummarySurface surface;
  if (!kit_) return surface;
  surface.kit = kit_.get();
  surface.boxes = &boxes_;
  surface.buttons = &buttons_;
  surface.title = title_;
  surface.count = count_;
  surface.notice = notice_;
  surface.prompts.assign(prompts_.begin(), prompts_.end());
  surface.signers.assign(signers_.begin(), signers_.end());
  return surface;
}

void SummaryWindow::AttachKit() {
  if (!core::GlobalsExist()) return;
  const core::KitFormSurfaceSetup setup =
      core::ModuleWindowSetup(platform::ProgramFolder(), kSummaryWindowName, 5, 0, "点我可以换肤哟");
  kit_ = std::make_unique<core::KitFormSurface>(
      *form_, setup, [this](const uikit::KitControlEvent& event) { KitClicked(event); },
      [this](int, int) { Layout(); });
  kit_->Attach();
  const int width = form_->Window()->width();
  kit_->AddBanner(32, 100);
  uikit::LabelOptions titleLook = core::BannerTitleLook(26, 200);
  titleLook.Font.Style = 4;  // underlined
  titleLook.Alignment = 4;   // centred
  title_ = &kit_->AddLabel(kSummaryCaption, 0, 22, width, 32, titleLook);
  form_->SetVisible("标题", false);
  uikit::LabelOptions countLook;
  countLook.TextColour = 0xDC000000;  // black, alpha 220
  countLook.Font.Size = 12;
  countLook.Font.Style = 1;  // bold
  count_ = &kit_->DrawLabel(kSummaryCountLabel, countLook);
  count_->Move(152, 65, 232, 18);
  uikit::LabelOptions noticeLook = countLook;
  noticeLook.TextColour = uikit::ColorToArgb(0x0000FF, 255);  // red, on a light strip whatever the skin
  noticeLook.GradientMode = 0;
  noticeLook.GradientStart = noticeLook.GradientEnd = uikit::ColorToArgb(0xFFFFFF, 230);
  notice_ = &kit_->DrawLabel(kSummaryNotice, noticeLook);
  notice_->ShowOnScreen(false);
  core::ImageButtonRowLook buttonLook;
  buttonLook.top = 68;
  buttonLook.width = 68;
  buttonLook.height = 52;
  buttonLook.textColour = 0xC8FFFFFF;  // white, alpha 200
  buttons_.Create(kit_->Host(), setup.programFolder, {std::begin(kSummaryButtons), std::end(kSummaryButtons)},
                  buttonLook);
  for (const char* button : kSummaryButtons) form_->SetVisible(button, false);
  uikit::LabelOptions promptLook;
  promptLook.TextColour = uikit::ColorToArgb(0x008000, 220);  // green
  promptLook.GradientMode = 1;
  promptLook.GradientStart = uikit::ColorToArgb(0xECEDEC, 80);  // light grey
  promptLook.GradientEnd = uikit::ColorToArgb(0xFF8800, 80);    // blue
  promptLook.Alignment = 4;
  for (int i = 0; i < 6; ++i) {
    prompts_.push_back(&kit_->AddLabel(kPrompts[i], 10 + 100 * i, kBoxTop, kBoxWidth, kBoxHeight, promptLook));
    form_->SetVisible(PromptLabel(i), false);
  }
  core::PeriodBoxLook boxLook;
  boxLook.background = uikit::ColorToArgb(0xFFFFFF, 120);
  boxLook.borderStyle = static_cast<int>(uikit::ColorToArgb(0xFF8800, 220));  // blue
  boxes_.Draw(kit_->Host(), boxLook);
  uikit::LabelOptions signerLook;
  signerLook.TextColour = 0xC8FFFFFF;  // white, alpha 200
  signerLook.Alignment = 5;
  for (int i = 0; i < 4; ++i) {
    signers_.push_back(&kit_->AddLabel(kSummarySignerLabels[i], 0, 0, kSignerLabelWidth, kBoxHeight, signerLook));
    form_->SetVisible(SignerBoxLabel(i), false);
  }
}

void SummaryWindow::KitClicked(const uikit::KitControlEvent& event) {
  if (event.Kind == uikit::KindImageButton) {
    if (const int number = buttons_.NumberOf(event.ControlId); number > 0) form_->Click(kSummaryButtons[number - 1]);
  } else if (event.Kind == uikit::KindEdit) {
    if (boxes_.Clicked(event.ControlId) == kMonthBox) ToggleMonthPicker();
  }
}

void SummaryWindow::ToggleMonthPicker() { ShowMonthPicker(!form_->Visible(kMonthPicker)); }

// The editor puts its caret where it was clicked once the click's handlers are done: the month
// is chosen after that.
void SummaryWindow::ChooseMonthAfterClick() {
  if (auto* editor = qobject_cast<QLineEdit*>(form_->Control(kSummaryEditor)))
    QTimer::singleShot(0, editor, [editor] { editor->selectAll(); });
}

// The picker drops under the month box, its month marked; the keys stay in the box's
// editor, where a month is typed or walked through the picker by the arrows.
void SummaryWindow::ShowMonthPicker(bool shown) {
  if (shown == form_->Visible(kMonthPicker)) return;
  form_->SetVisible(kMonthPicker, shown);
  if (!shown) return;
  form_->BringToFront(kMonthPicker);
  bool ok = false;
  const int month = QString::fromStdString(Box(kMonthBox)).toInt(&ok);
  const core::QuietChange quietly(quiet_);
  form_->SetListIndex(kMonthPicker, ok && month >= 1 && month <= 12 ? month - 1 : -1);
}

bool SummaryWindow::EditingMonth() const { return boxes_.Active() == kMonthBox && form_->Visible(kSummaryEditor); }

// The month box's editor: Return takes the month typed (and no button hears it), the
// arrows walk the picker, Esc closes the picker before it would close the window.
void SummaryWindow::MonthKey(Event& e) {
  if (!EditingMonth()) return;
  const int row = form_->ListIndex(kMonthPicker);
  switch (e.key) {
    case 13: TakeTypedMonth(); break;
    case 38: HighlightMonth(row <= 0 ? 0 : row - 1); break;
    case 40: HighlightMonth(row < 0 ? 0 : row + 1); break;
    case 27:
      if (!form_->Visible(kMonthPicker)) return;
      ShowMonthPicker(false);
      break;
    default: return;
  }
  e.handled = true;
}

// The picker's row marked (not picked) and its month put into the box's editor.
void SummaryWindow::HighlightMonth(int row) {
  row = std::clamp(row, 0, form_->ListCount(kMonthPicker) - 1);
  ShowMonthPicker(true);
  {
    const core::QuietChange quietly(quiet_);
    form_->SetListIndex(kMonthPicker, row);
  }
  if (EditingMonth()) {
    form_->SetText(kSummaryEditor, form_->ListItemText(kMonthPicker, row));
    form_->SetEditSelection(kSummaryEditor, 0, static_cast<int>(form_->Text(kSummaryEditor).size()));
  }
}

// The month typed takes effect: its count and summaries show. A text that is no month is
// named and stays in the box to be mended, the keyboard in it.
void SummaryWindow::TakeTypedMonth() {
  ShowMonthPicker(false);
  bool ok = false;
  const int month = QString::fromStdString(Box(kMonthBox)).toInt(&ok);
  if (!ok || month < 1 || month > 12) return Refuse(kMonthBox, core::kWrongMonthMessage);
  form_->SetText(kSummaryBoxes[kMonthBox], std::to_string(month));
  if (Box(kMonthBox) != shownMonth_) ShowMonth();
}

// The month box's editor left for the window itself (Tab, a click on another drawn box or on
// the page), once that move is done: what it took the editor to is undone by a refusal, which
// brings the keyboard back to the month. Nothing when the month is back in its box already.
void SummaryWindow::MonthLeftForTheWindow() {
  const QWidget* editor = form_->Control(kSummaryEditor);
  if (refusing_ || Box(kMonthBox) == shownMonth_ || (EditingMonth() && editor->hasFocus())) return;
  TakeTypedMonth();
}

void SummaryWindow::Refuse(int box, const std::string& why) {
  const core::QuietChange refusing(refusing_);
  boxes_.RefuseIn(box, [&] { Say(why); });
}

QRect SummaryWindow::MonthBoxOnScreen() const {
  const QRect box = form_->Geometry(kSummaryBoxes[kMonthBox]);
  const QWidget* client = form_->Control(kMonthPicker)->parentWidget();
  return QRect(client->mapToGlobal(box.topLeft()), box.size());
}

void SummaryWindow::ShowCount(const std::string& text) {
  form_->SetText(kSummaryCountLabel, text);
  if (count_) count_->Text(text);
}

void SummaryWindow::ShowNotice(const std::string& text) {
  const bool shown = !text.empty();
  form_->SetText(kSummaryNotice, text);
  if (notice_) {
    notice_->Text(text);
    notice_->ShowOnScreen(shown);
  } else {
    form_->SetVisible(kSummaryNotice, shown);
  }
  if (shown == noticeShown_) return;
  noticeShown_ = shown;
  PlaceViewer();
  // The viewer's move repaints the window under it without the drawn controls.
  if (kit_) kit_->Host().RedrawControls(std::nullopt, 1);
}

void SummaryWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) {
    if (!Created()) platform::forms::CloseForm(form_);
  });
  form_->On("", EventKind::Resized, [this](Event&) {
    if (!kit_) Layout();
  });
  const std::vector<void (SummaryWindow::*)()> commands{
      &SummaryWindow::Print, &SummaryWindow::PrintSetup, &SummaryWindow::Modify,      &SummaryWindow::Delete,
      &SummaryWindow::Save,  &SummaryWindow::Summarise,  &SummaryWindow::CarryForward};
  for (int i = 0; i < 7; ++i)
    form_->On(kSummaryButtons[i], EventKind::Click, [this, command = commands[i]](Event&) { (this->*command)(); });
  boxes_.Wire();
  // A click on the month box opens its editor and shows or hides the picker under it.
  form_->On(kSummaryBoxes[kMonthBox], EventKind::MouseDown, [this](Event& e) {
    if (e.button != 1) return;
    boxes_.Open(kMonthBox);
    ToggleMonthPicker();
  });
  form_->On(kMonthPicker, EventKind::Change, [this](Event&) {
    if (!quiet_) PickMonth();
  });
  // A click on the month already marked picks it too (no change tells of it).
  form_->On(kMonthPicker, EventKind::Click, [this](Event&) {
    if (form_->Visible(kMonthPicker)) PickMonth();
  });
  // The wheel over the open picker scrolls it, also where it can go no further: the page
  // behind it stays.
  form_->On(kMonthPicker, EventKind::Wheel, [this](Event& e) {
    e.handled = true;
    if (auto* picker = qobject_cast<QAbstractScrollArea*>(form_->Control(kMonthPicker)))
      picker->verticalScrollBar()->setValue(picker->verticalScrollBar()->value() -
                                            e.delta * picker->verticalScrollBar()->singleStep());
  });
  form_->On(kSummaryEditor, EventKind::KeyDown, [this](Event& e) { MonthKey(e); });
  // The editor lies over the month box once it was typed into: a click there is the box's, and
  // chooses the month again for the next one typed. A quick second click comes as a double
  // click, with no press before it: the same click.
  const auto monthEditorClicked = [this](Event& e) {
    if (e.button != 1 || !EditingMonth()) return;
    ToggleMonthPicker();
    ChooseMonthAfterClick();
  };
  form_->On(kSummaryEditor, EventKind::MouseDown, monthEditorClicked);
  form_->On(kSummaryEditor, EventKind::DoubleClick, monthEditorClicked);
  form_->On(kSummaryEditor, EventKind::FocusOut, [this](Event&) {
    if (refusing_ || !EditingMonth() || Box(kMonthBox) == shownMonth_) return;
    // The window took the keyboard on its way to another drawn box (Tab, a click), which
    // takes the editor there next: the month waits for that.
    if (QApplication::focusWidget() == form_->Window()) {
      QTimer::singleShot(0, form_->Control(kSummaryEditor), [this] { MonthLeftForTheWindow(); });
      return;
    }
    TakeTypedMonth();
  });
  form_->On(kSummaryList, EventKind::Change, [this](Event&) {
    if (!quiet_) ShowStoredSummary();
  });
  // The entry chosen already is shown again, as the list's hint offers (after a 汇总, say).
  form_->On(kSummaryList, EventKind::DoubleClick, [this](Event&) { ShowStoredSummary(); });
}

bool SummaryWindow::Created() {
  AttachKit();
  if (!platform::FileExists(context_.books.VoucherLines())) {
    platform::forms::RuntimeMessageBox(kNoVouchersMessage, 0, "", form_->Window());
    return false;
  }
  form_->SetText(kSummaryBoxes[kYearBox], std::to_string(context_.year));
  form_->SetText(kSummaryBoxes[kMonthBox], std::to_string(context_.month));
  // The picker never takes the keyboard: the month box's editor keeps it.
  if (QWidget* picker = form_->Control(kMonthPicker)) {
    picker->setFocusPolicy(Qt::NoFocus);
    pickerClosing_ = std::make_unique<core::DropListClosing>(
        picker, [this] { return MonthBoxOnScreen(); }, [this] { ShowMonthPicker(false); });
  }
  form_->SetEnabled(kSummarySigners[3], false);
  form_->SetColours(kSummaryNotice, 0x0000FF, -1);  // red
  EnsurePostingTable(context_.books);
  ShowMonth();
  layout_ = SummaryPageLayout(context_.books.Folder() + "/dycc.ini");
  // A preview may outlive the window: the report asks the window only while it lives.
  report_ = MakeSummaryReport([self = weak_from_this()] {
    const std::shared_ptr<SummaryWindow> window = self.lock();
    return window ? window->Printout() : SummaryPrintout{};
  });
  if (!report_) return false;
  if (platform::report::ReportViewer* viewer = form_->ReportViewer(kSummaryViewer)) {
    viewer->SetRowsPickedByClick(false);  // a page to read: a click marks no row
    platform::ReportViewerSetReport(*viewer, report_);
    platform::ReportViewerStart(*viewer);
  }
  Layout();
  if (kit_) core::ToggleMaximizeToWorkArea(*form_);
  return true;
}

void SummaryWindow::Layout() {
  const QWidget* client = form_->Control(kSummaryViewer)->parentWidget();
  const int cw = client->width();
  const int ch = client->height();
  form_->Move("标题", 0, 22, cw, 34);
  const int viewerWidth = std::max(100, cw - 24 - kListWidth);
  if (kit_) {
    // The signers stand centred under the viewer as this layout places it.
    const int c = (viewerWidth - 584) / 2 + 16;
    const int w = form_->Window()->width();
    kit_->StretchBanner(cw);
    if (title_) title_->Move({}, {}, cw);
    for (int n = 1; n <= 6; ++n) buttons_.PlaceLeft(n, w - 460 + 60 * (n - 1));
    buttons_.PlaceLeft(7, w - 79);
    const int signerTop = ch - 60;
    for (int i = 0; i < 4; ++i) {
      const int left = c + 146 * i;
      signers_[i]->Move(left, signerTop);
      form_->Move(SignerBoxLabel(i), left, signerTop, kSignerLabelWidth, kBoxHeight);
      form_->Move(kSummarySigners[i], left + kSignerLabelWidth, signerTop, 82, 22);
    }
  } else {
    // The signers' place follows the viewer's width before it moves.
    const int c = (form_->Geometry(kSummaryViewer).width() - 584) / 2 + 16;
    for (int i = 0; i < 7; ++i)
      form_->Move(kSummaryButtons[i], cw - 8 - kButtonWidth * (7 - i), 60, kButtonWidth, kButtonHeight);
    const int signerTop = ch - 32;
    for (int i = 0; i < 4; ++i) {
      const int left = std::max(8, c) + 146 * i;
      form_->Move(SignerBoxLabel(i), left, signerTop, kSignerLabelWidth, 22);
      form_->Move(kSummarySigners[i], left + kSignerLabelWidth, signerTop, 82, 22);
    }
  }
  PlaceViewer();
  const QRect month = form_->Geometry(kSummaryBoxes[kMonthBox]);
  form_->Move(kMonthPicker, month.x(), month.y() + month.height(), month.width(), 160);
  boxes_.PlaceEditor();
}

// The notice, the viewer under it (lower while the notice shows) and the list
// beside both.
void SummaryWindow::PlaceViewer() {
  const QWidget* client = form_->Control(kSummaryViewer)->parentWidget();
  const int cw = client->width();
  const int ch = client->height();
  const int width = std::max(100, cw - 24 - kListWidth);
  const int top = noticeShown_ ? kViewerTop + kNoticeHeight : kViewerTop;
  const int signersRoom = kit_ ? 68 : 40;
  form_->Move(kSummaryNotice, 8, kViewerTop, width, kNoticeHeight - 2);
  if (notice_) notice_->Move(8, kViewerTop, width, kNoticeHeight - 2);
  form_->Move(kSummaryViewer, 8, top, width, std::max(100, ch - top - signersRoom));
  const int viewerBottom = form_->Geometry(kSummaryViewer).bottom() + 1;
  form_->Move(kSummaryList, cw - kListWidth - 8, kViewerTop, kListWidth, viewerBottom - kViewerTop);
}

void SummaryWindow::Say(const std::string& text, int icon) const {
  if (core::GlobalsExist())
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text, 0, "提示：", icon);
  else
    platform::forms::RuntimeMessageBox(text, icon, "提示：", form_->Window());
}

bool SummaryWindow::Ask(const std::string& question) const {
  if (core::GlobalsExist())
    return uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), question, kAskNoFirst, "提示：",
                                 platform::forms::kIconQuestion) == uikit::MbYes;
  return platform::forms::RuntimeMessageBox(question, platform::forms::kButtonsYesNo | platform::forms::kSecondDefault,
                                            "提示：", form_->Window()) == platform::forms::kResultYes;
}

SummaryBoxes SummaryWindow::Boxes() const {
  SummaryBoxes boxes{Box(0), Box(1), Box(2), Box(3), Box(4), {}};
  for (int i = 0; i < 4; ++i) boxes.signers[i] = form_->Text(kSummarySigners[i]);
  return boxes;
}

void SummaryWindow::SetBoxes(const SummaryBoxes& boxes) {
  const std::string texts[5] = {boxes.year, boxes.month, boxes.first, boxes.last, boxes.summaryNumber};
  for (int i = 0; i < 5; ++i) form_->SetText(kSummaryBoxes[i], texts[i]);
  for (int i = 0; i < 4; ++i) form_->SetText(kSummarySigners[i], boxes.signers[i]);
}

void SummaryWindow::ShowMonth() {
  shownMonth_ = Box(kMonthBox);
  // Over voucher lines that cannot be read whole there is no count: the line says so, and the
  // strip above the summary, as wide as the viewer, says why, naming the file (the count
  // line holds no more than a count). So it does for summaries that cannot be read or judged.
  const core::Reading<std::string> count = MonthCountLine(context_.books, Box(kYearBox), Box(kMonthBox));
  ShowCount(count ? *count : kUncountedMonth);
  const std::string listed = FillSummaryList();
  const std::string refusal = count ? listed : count.Refusal();
  if (!refusal.empty())
    ShowNotice(refusal);
  else if (readingRefused_)
    ShowNotice("");
  readingRefused_ = !refusal.empty();
}

std::string SummaryWindow::FillSummaryList() {
  const core::QuietChange quietly(quiet_);
  form_->ListClear(kSummaryList);
  form_->ListAddItem(kSummaryList, kSummaryListHint);
  form_->ListAddItem(kSummaryList, "");
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(Box(kYearBox), Box(kMonthBox));
  if (!period) return {};
  // A summary its vouchers no longer give is marked; over unreadable lines none is, and that is said.
  std::vector<SummaryPosting> postings;
  std::vector<int> outdated;
  std::string refusal;
  if (const core::Reading<MonthSummaries> month = ReadMonthSummaries(context_.books, period->Year(), period->Month())) {
    postings = month->postings;
    outdated = month->outdated;
  } else if (const core::Reading<std::vector<SummaryPosting>> stored =
                 ReadPostings(context_.books, period->Year(), period->Month())) {
    postings = *stored;
    refusal = ledgers::kCannotJudgeSummaries + month.Refusal();
  } else {
    refusal = "无法读取汇总表：" + stored.Refusal();
  }
  for (const std::string& entry : SummaryListEntries(postings, outdated)) form_->ListAddItem(kSummaryList, entry);
  return refusal;
}

void SummaryWindow::Refresh() {
  if (platform::report::ReportViewer* viewer = form_->ReportViewer(kSummaryViewer))
    platform::ReportViewerRefresh(*viewer);
}

SummaryPrintout SummaryWindow::Printout() const {
  return {Boxes(), context_.books.Name(), layout_, shown_ == ShownSummary::Computed ? computed_ : stored_};
}

void SummaryWindow::PickMonth() {
  const int index = form_->ListIndex(kMonthPicker);
  if (index < 0) return;
  form_->SetText(kSummaryBoxes[kMonthBox], form_->ListItemText(kMonthPicker, index));
  ShowMonth();
  ShowMonthPicker(false);
  // No month stays chosen, so that picking the same month again counts anew.
  const core::QuietChange quietly(quiet_);
  form_->SetListIndex(kMonthPicker, -1);
}

void SummaryWindow::Summarise() {
  shown_ = ShownSummary::Computed;
  ShowNotice("");
  int refusedBox = -1;
  const core::Reading<SummaryRequest> request = SummaryRequest::Read(Boxes(), &refusedBox);
  if (!request) return Refuse(refusedBox, request.Refusal());  // the box named, not the pressed icon
  const core::Reading<SummaryLines> lines = ReadMonthLines(context_.books, request->Key().year, request->Key().month);
  if (!lines) {
    Say("无法读取凭证表：" + lines.Refusal(), platform::forms::kIconError);
    return;
  }
  SummaryResult result = SummariseVouchers(*request, *lines, context_.day);
  if (!result.message.empty()) return Refuse(result.refusedBox, result.message);  // the box named, not the pressed icon
  computed_ = std::move(result.postings);
  Refresh();
}

void SummaryWindow::Save() {
  const SummaryBoxes boxes = Boxes();
  const core::Reading<SummaryKey> read = ReadSummaryKey(boxes);
  if (!read) return Say(read.Refusal());
  const SummaryKey key = *read;
  if (key.number == 0) return Say(kNoSummaryNumber);
  if (computed_.empty() || KeyOf(computed_.front()) != key) {
    // Stored already? That answer comes first, as for any save.
    const auto stored = ReadSummary(context_.books, key);
    return Say(stored && !stored->empty() ? "汇总号重复，请修改" : kSummariseFirst);
  }
  switch (SaveSummary(context_.books, computed_)) {
    case SummarySave::Saved:
      form_->ListAddItem(kSummaryList, SummaryListEntry(boxes.summaryNumber, computed_.front().memo));
      return Say("保存成功");
    case SummarySave::Duplicate: return Say("汇总号重复，请修改");
    case SummarySave::Failed: return Say("保存失败", platform::forms::kIconError);
  }
}

void SummaryWindow::Modify() {
  const core::Reading<SummaryKey> read = ReadSummaryKey(Boxes());
  if (!read) return Say(read.Refusal());
  const SummaryKey key = *read;
  // A stored summary shown from the list and not summarised again is kept as it is, as long as
  // its vouchers still give it; one they no longer give is summarised again before it is kept,
  // or the ledgers would go on reading figures no voucher holds.
  const bool computedOfKey = !computed_.empty() && KeyOf(computed_.front()) == key;
  if (!computedOfKey && shown_ == ShownSummary::Stored && !stored_.empty() && KeyOf(stored_.front()) == key) {
    const auto still = ReadSummary(context_.books, key);
    if (!still || still->empty()) return Say("汇总号不存在，请先保存");
    const core::Reading<SummaryLines> lines = ReadMonthLines(context_.books, key.year, key.month);
    if (!lines) return Say("无法读取凭证表：" + lines.Refusal(), platform::forms::kIconError);
    if (!SummaryStillAgrees(*still, *lines)) {
      ShowNotice(OutdatedSummaryNotice(key.number));
      return Say(OutdatedSummaryNotice(key.number));
    }
    return Say("修改成功");
  }
  switch (ModifySummary(context_.books, key, computed_)) {
    case SummaryChange::Done: ShowKeptAgain(key.number); return Say("修改成功");
    case SummaryChange::Missing: return Say("汇总号不存在，请先保存");
    case SummaryChange::Mismatch: return Say(kSummariseFirst);
    case SummaryChange::Failed: return Say("修改失败", platform::forms::kIconError);
  }
}

// A summary kept again agrees with its vouchers: its entry loses its mark, and the notice above it goes.
void SummaryWindow::ShowKeptAgain(int number) {
  for (int i = 2; i < form_->ListCount(kSummaryList); ++i)
    if (SummaryNumberOfEntry(form_->ListItemText(kSummaryList, i)) == number) {
      const core::QuietChange quietly(quiet_);
      form_->ListSetItemText(kSummaryList, i, SummaryListEntry(platform::ToText(number), computed_.front().memo));
    }
}

void SummaryWindow::Delete() {
  const core::Reading<SummaryKey> read = ReadSummaryKey(Boxes());
  if (!read) return Say(read.Refusal());
  const SummaryKey key = *read;
  // A stored month leaves the general ledger and every statement on it: one Return by habit
  // must not do that, so the question's default answer is 否.
  if (const auto stored = ReadSummary(context_.books, key);
      stored && !stored->empty() && !Ask(DeleteQuestion(key.number)))
    return;
  switch (DeleteSummary(context_.books, key)) {
    case SummaryChange::Missing: return Say("汇总号不存在");
    case SummaryChange::Mismatch:
    case SummaryChange::Failed: return Say("删除失败", platform::forms::kIconError);
    case SummaryChange::Done: break;
  }
  std::erase_if(computed_, [&](const SummaryPosting& p) { return KeyOf(p) == key; });
  // The list entry of the summary just deleted goes; a neighbour is shown.
  int deleted = -1;
  for (int i = 2; i < form_->ListCount(kSummaryList) && deleted < 0; ++i)
    if (SummaryNumberOfEntry(form_->ListItemText(kSummaryList, i)) == key.number) deleted = i;
  int next = kNoSummaryLeft;
  {
    const core::QuietChange quietly(quiet_);
    if (deleted >= 0) form_->ListDeleteItem(kSummaryList, deleted);
    next = EntryAfterDelete(deleted, form_->ListCount(kSummaryList));
    form_->SetListIndex(kSummaryList, next == kNoSummaryLeft ? -1 : next);
  }
  if (next == kNoSummaryLeft) {
    if (platform::report::ReportViewer* viewer = form_->ReportViewer(kSummaryViewer))
      platform::ReportViewerStop(*viewer);
    ShowNotice("");
    form_->SetText(kSummaryBoxes[kNumberBox], "");
  } else {
    ShowStoredSummary();
  }
  Say("删除成功");
}

void SummaryWindow::ShowStoredSummary() {
  const int index = form_->ListIndex(kSummaryList);
  if (index < 2) return;
  const int number = SummaryNumberOfEntry(form_->ListItemText(kSummaryList, index));
  const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(Box(kYearBox), Box(kMonthBox));
  if (!period) return Say(period.Refusal());
  const SummaryKey key{period->Year(), period->Month(), number};
  const core::Reading<std::vector<SummaryPosting>> postings = ReadSummary(context_.books, key);
  if (!postings) {
    Say("无法读取汇总表：" + postings.Refusal(), platform::forms::kIconError);
    return;
  }
  stored_ = *postings;
  shown_ = ShownSummary::Stored;
  // The stored summary stays as it was kept; whether its vouchers still give it is told above it.
  const core::Reading<SummaryLines> lines = ReadMonthLines(context_.books, key.year, key.month);
  if (!lines)
    ShowNotice(ledgers::kCannotJudgeSummaries + lines.Refusal());
  else
    ShowNotice(SummaryStillAgrees(stored_, *lines) ? "" : OutdatedSummaryNotice(number));
  // The boxes take the stored summary, so that 修改 and 删除 act on what is shown.
  if (!stored_.empty()) SetBoxes(BoxesOfSummary(stored_.front()));
  Refresh();
}

void SummaryWindow::Print() {
  if (report_) platform::ReportPreview(report_, form_->Window());
}

void SummaryWindow::PrintSetup() {
  printing::ColumnPrintSetup setup;
  setup.iniFile = context_.books.Folder() + "/dycc.ini";
  setup.section = kSummaryCaption;
  printing::OpenColumnPrintSetup(setup);
  layout_ = SummaryPageLayout(setup.iniFile);
  Refresh();
}

void SummaryWindow::CarryForward() {
  if (CarryForwardHook()) CarryForwardHook()(context_.books, context_.year, context_.month);
}

}  // namespace

void SetYearEndCarryForward(std::function<void(const core::UnitBooks&, int, int)> open) {
  CarryForwardHook() = std::move(open);
}

void OpenSummaryWindow(const SummaryWindowContext& context) {
  auto* form = new Form(SummaryWindowDefinition());
  auto window = std::make_shared<SummaryWindow>(form, context);
  window->Wire();
  // The form keeps the window alive until it is destroyed.
  form->On("", EventKind::Destroyed, [window](Event&) { window->Closed(); });
  SummaryWindowSlot() = window.get();
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
  SummaryWindowSlot() = nullptr;
}

SummarySurface OpenSummarySurface() {
  SummaryWindow* window = SummaryWindowSlot();
  return window ? window->Surface() : SummarySurface{};
}

}  // namespace vouchers
