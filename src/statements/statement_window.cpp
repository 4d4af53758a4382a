/*
 * Shows the unit's statements in a modal window and computes the clicked one into a grid for the
 * typed date and chosen source. The form's own controls hold the state (texts, list choices, the
 * grid) whether or not a kit runs; with a kit, a drawn surface lies over them and passes its
 * clicks back to them. OpenStatementWindow wires the handlers before the form opens, and the
 * Created event then attaches the kit, fills the boxes and lists, and lays everything out. Loading
 * and custom printing both go through StatementMonth, so neither runs with a date that cannot be
 * read.
 */
#include "statements/statement_window.h"

#include <QWidget>
#include <memory>

#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/program_lifetime.h"
#include "core/typed_period.h"
#include "core/typed_reading.h"
#include "core/window_helpers.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"
#include "printing/column_print_setup_window.h"
#include "printing/grid_print.h"
#include "statements/statement_loading.h"
#include "statements/statement_table.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window_registry.h"
#include "uikit/message_box.h"

namespace statements {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

// The definition and Layout both measure from this line, so the grid and the lists beside it start
// at the same height.
constexpr int kGridTop = 138;
constexpr int kListWidth = 158;
constexpr int kButtonWidth = 80;
constexpr int kMonthMaximum = 31;  // the wheel's limit of the month and day boxes
constexpr int kTitleLess = 339;    // the title is the window's width less this
// The order year, month, day is relied on by the labels in the definition and by the values set in
// Created.
const char* const kDateBoxes[] = {kStatementYearBox, kStatementMonthBox, kStatementDayBox};
// The position in this array plus one is the button's number in printButtons_, so the order ties
// drawing, placing and clicks together.
const char* const kPrintButtons[] = {kColourPrintButton, kCustomPrintButton, kPrintSetupButton};
// Seven numbers, one for each print parameter that ColourPrint sets.
constexpr const char* kColourPrintDefaults = "80,30,80,20,60,60,30";

// The places given here are only a start for the print buttons, the grid and the lists, which
// Layout moves to fit the window. The date boxes and their labels keep theirs: the boxes start at
// 8, 128 and 248, each with its label 80 further right.
platform::forms::FormDefinition StatementWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kStatementWindowName;
  d.caption = kStatementWindowName;
  d.width = 1100;
  d.height = 700;
  const ControlAdder add(d);
  add("标题", ControlKind::Label, 16, 39, 700, 30, {{"text", "Tavrin软件财务报告中心"}});
  for (int i = 0; i < 3; ++i)
    add(kPrintButtons[i], ControlKind::Button, 0, 32, kButtonWidth, 60, {{"text", kPrintButtons[i]}});
  const char* const labels[] = {"年", "月", "日"};
  for (int i = 0; i < 3; ++i) {
    add(kDateBoxes[i], ControlKind::Edit, 8 + 120 * i, 110, 80, 22);
    add(std::string("标签") + std::to_string(i + 1), ControlKind::Label, 88 + 120 * i, 110, 39, 22,
        {{"text", labels[i]}});
  }
  add("标签4", ControlKind::Label, 428, 110, 80, 22, {{"text", "数据来源"}});
  // The order of the items matters: LoadChosen takes index 1 as the vouchers.
  add(kSourceBox, ControlKind::ComboBox, 508, 110, 100, 22,
      {{"items", std::string(kSummariesSource) + "\n" + kVouchersSource}});
  add(kStatementGrid, ControlKind::Grid, 8, kGridTop, 900, 500);
  add("报表标题", ControlKind::Label, 0, kGridTop - 22, kListWidth, 20, {{"text", " 报表标题 "}});
  add(kStatementList, ControlKind::ListBox, 0, kGridTop, kListWidth, 300);
  add("报表附件", ControlKind::Label, 0, 450, kListWidth, 20, {{"text", " 报表附件 "}});
  add(kAttachmentList, ControlKind::ListBox, 0, 470, kListWidth, 150, {{"items", "经管人员一览表\n帐户目录"}});
  add(kStatementEditor, ControlKind::Edit, 8, 110, 72, 22, {{"visible", "0"}});
  return d;
}

std::vector<core::PeriodBox> DateBoxes() {
  return {{kStatementYearBox, 0}, {kStatementMonthBox, kMonthMaximum}, {kStatementDayBox, kMonthMaximum}};
}

// Ties the form, its optional drawn surface and the statement functions together for one open
// window. The handlers hold a plain pointer to this object, so it has to live as long as they can
// be called.
class StatementWindow {
 public:
  StatementWindow(platform::forms::Form* form, StatementWindowContext context)
      : form_(form), context_(std::move(context)), dates_(*form, kStatementEditor, DateBoxes(), {8, 0, 0, false}) {}

  // Has to run before the form is opened, or the Created event would find no handler and the
  // window would stay unfilled.
  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    // With a kit, resizing reaches Layout through the callback given in AttachKit, so this handler
    // leaves it alone to avoid laying out twice.
    form_->On("", EventKind::Resized, [this](Event&) {
      if (!kit_) Layout();
    });
    form_->On(kStatementList, EventKind::Click, [this](Event&) { LoadChosen(); });
    form_->On(kAttachmentList, EventKind::Click, [this](Event&) {
      const int index = form_->ListIndex(kAttachmentList);
      if (index >= 0) Say("没有找到报表附件“" + form_->ListItemText(kAttachmentList, index) + "”");
    });
    form_->On(kColourPrintButton, EventKind::Click, [this](Event&) { ColourPrint(); });
    form_->On(kCustomPrintButton, EventKind::Click, [this](Event&) { CustomPrint(); });
    form_->On(kPrintSetupButton, EventKind::Click, [this](Event&) { PrintSetup(); });
    dates_.Wire();
  }

  // The pointers lead into this object and its kit, so they are good only while the window is
  // open. Without a kit the surface stays empty.
  StatementSurface Surface() {
    StatementSurface surface;
    if (!kit_) return surface;
    surface.kit = kit_.get();
    surface.dateBoxes = &dates_;
    surface.printButtons = &printButtons_;
    surface.title = title_;
    surface.labels.assign(labels_.begin(), labels_.end());
    surface.sourcePlace = sourcePlace_.get();
    return surface;
  }

  // Detaches the surface when the form is destroyed, as the kit was built on that form.
  void Closed() {
    if (kit_) kit_->Detach();
  }

 private:
  // Leaves kit_ null when the program's globals do not exist. The other methods take that null as
  // the sign to work with the form's plain controls.
  void AttachKit() {
    if (!core::GlobalsExist()) return;
    const core::KitFormSurfaceSetup setup =
        core::ModuleWindowSetup(context_.programFolder, kStatementWindowName, 5, 0xFFFFFF, "点我可以换肤哟");
    // From here on Layout can see a kit whose title and source box are not made yet, which is why
    // it tests title_ and sourcePlace_ separately.
    kit_ = std::make_unique<core::KitFormSurface>(
        *form_, setup, [this](const uikit::KitControlEvent& event) { KitClicked(event); },
        [this](int, int) { Layout(); });
    kit_->Attach();
    const int width = form_->Window()->width();
    kit_->AddBanner(32, 100);
    title_ = &kit_->DrawLabel("标题", core::BannerTitleLook(22, 200));
    title_->Move(16, 39, width - kTitleLess, 30);
    core::ImageButtonRowLook buttonLook;
    buttonLook.width = 94;
    buttonLook.height = 80;
    buttonLook.fontSize = 16;
    buttonLook.textColour = 0xC8FFFFFF;  // white, alpha 200
    printButtons_.Create(kit_->Host(), context_.programFolder, {std::begin(kPrintButtons), std::end(kPrintButtons)},
                         buttonLook);
    // Hidden but not removed: KitClicked forwards a click on a drawn button to the form button of
    // the same name, whose handler does the work.
    for (const char* button : kPrintButtons) form_->SetVisible(button, false);
    uikit::LabelOptions labelLook;
    labelLook.TextColour = 0xFA000000;  // black, alpha 250
    labelLook.Font.Size = 12;
    labelLook.Alignment = 4;  // centred
    for (const char* name : {"标签1", "标签2", "标签3", "标签4"}) labels_.push_back(&kit_->DrawLabel(name, labelLook));
    core::PeriodBoxLook boxLook;
    boxLook.borderStyle = static_cast<int>(uikit::ColorToArgb(0xFF8800, 220));  // the frame's colour
    dates_.Draw(kit_->Host(), boxLook);
    // The fourth box only marks the place the source combo box lies on.
    const QRect source = form_->Geometry(kSourceBox);
    uikit::EditOptions sourceLook;
    sourceLook.Font.Size = boxLook.fontSize;
    sourceLook.BorderStyle = boxLook.borderStyle;
    sourceLook.Mode = uikit::DuiEdit::ModeReadOnly;
    // Read-only and without text, since the choice itself stays in the combo box. Layout later
    // reads this box's rectangle to place the combo box.
    sourcePlace_ = std::make_unique<uikit::DuiEdit>(kit_->Host().Kit());
    sourcePlace_->Create(kit_->Host(), "", source.x(), source.y(), 100, source.height(), sourceLook);
    kit_->DrawList(kStatementList, " 报表标题 ", kListWidth - 4);
    kit_->DrawList(kAttachmentList, " 报表附件 ", kListWidth - 4);
    // These two labels serve the plain form only; the drawn lists were given the same titles
    // above.
    form_->SetVisible("报表标题", false);
    form_->SetVisible("报表附件", false);
  }

  void KitClicked(const uikit::KitControlEvent& event) {
    if (event.Kind == uikit::KindImageButton) {
      // Numbers count from 1, and 0 or less means no print button was hit. Number 2, for example,
      // clicks kPrintButtons[1], the custom print.
      if (const int number = printButtons_.NumberOf(event.ControlId); number > 0)
        form_->Click(kPrintButtons[number - 1]);
    } else if (event.Kind == uikit::KindEdit) {
      dates_.Clicked(event.ControlId);
    }
  }

  // The kit is attached first because the later steps fill and place what it draws. A list that
  // cannot be read is reported last, when the window is already laid out and usable.
  void Created() {
    AttachKit();
    const int values[] = {context_.year, context_.month, context_.day};
    for (int i = 0; i < 3; ++i) form_->SetText(kDateBoxes[i], std::to_string(values[i]));
    form_->SetListIndex(kSourceBox, 0);
    std::string error;
    // Stays empty when either step fails, with the reason from that step in error. An empty list
    // of names is not a failure and brings no message.
    std::optional<std::vector<std::string>> names;
    if (EnsureStatementTable(context_.books, &error)) names = ReadStatementNames(context_.books, &error);
    form_->ListClear(kStatementList);
    if (names)
      for (const std::string& name : *names) form_->ListAddItem(kStatementList, name);
    // Leaves just the heading row until a statement is chosen.
    Grid().model().setRowCount(1);
    if (kit_) kit_->ShowListRows(kStatementList);
    Layout();
    if (kit_) core::ToggleMaximizeToWorkArea(*form_);
    if (!names) Say("报表目录无法读取：" + error);
  }

  // Places everything from the client size. At 1100 by 700 the grid is 926 wide and 554 high, the
  // lists start at 934, and the statement list is 554 * 2 / 3 - 6 = 363 high. The attachments then
  // start at 507 with a kit; without one their label takes 507 and their list runs from 529 to
  // 692, the grid's lower edge.
  void Layout() {
    const QWidget* client = form_->Control(kStatementGrid)->parentWidget();
    const int w = client->width();
    const int h = client->height();
    const int gridHeight = h - kGridTop - 8;
    form_->Move(kStatementGrid, 8, kGridTop, w - kListWidth - 16, gridHeight);
    for (int i = 0; i < 3; ++i) {
      // At a width of 1100 the buttons start at 810, 890 and 970. Each is four narrower than its
      // step, which leaves a gap between them.
      form_->Move(kPrintButtons[i], w - 290 + i * kButtonWidth, 32, kButtonWidth - 4, 60);
      printButtons_.PlaceLeft(i + 1, w - 290 + i * kButtonWidth);
    }
    const int listLeft = w - kListWidth - 8;
    const int listHeight = gridHeight * 2 / 3 - 6;
    if (kit_) {
      // The drawn lists carry their titles: the statement list over two thirds, the attachments under it.
      form_->Move(kStatementList, listLeft, kGridTop, kListWidth, listHeight);
      form_->Move(kAttachmentList, listLeft, kGridTop + listHeight + 6, kListWidth, gridHeight / 3);
      // The form's lists are moved first and the drawn ones then take over their geometry, so the
      // two cannot drift apart.
      for (const char* list : {kStatementList, kAttachmentList}) {
        const QRect place = form_->Geometry(list);
        kit_->PlaceList(list, place.x(), place.y(), place.width(), place.height());
      }
      kit_->StretchBanner(w);
      if (title_) title_->Move({}, {}, w - kTitleLess);
      if (sourcePlace_) {
        // The combo box follows the drawn box in place and width but keeps its own height.
        const uikit::KitRect place = sourcePlace_->GetRect();
        form_->Move(kSourceBox, int(place.x), int(place.y), int(place.width), form_->Geometry(kSourceBox).height());
      }
    } else {
      form_->Move("报表标题", listLeft, kGridTop - 22, kListWidth, 20);
      form_->Move(kStatementList, listLeft, kGridTop, kListWidth, listHeight);
      form_->Move("报表附件", listLeft, kGridTop + listHeight + 6, kListWidth, 20);
      form_->Move(kAttachmentList, listLeft, kGridTop + listHeight + 28, kListWidth, gridHeight - listHeight - 28);
    }
    // Comes last in both cases, so the typing overlay is placed after the other controls have
    // moved.
    dates_.PlaceEditor();
  }

  platform::grid::GridControl& Grid() const { return *form_->Grid(kStatementGrid); }

  // Empty when nothing is selected. LoadChosen then does nothing, while the print commands go on
  // with an empty title.
  std::string ChosenName() const {
    const int index = form_->ListIndex(kStatementList);
    return index >= 0 ? form_->ListItemText(kStatementList, index) : std::string();
  }

  // The statement's month as the year, month and day boxes give it, or why they give no date.
  core::Reading<core::YearMonth> StatementMonth() const {
    // Year and month are read first because the day is checked against them: 31 is a day in May
    // but not in April. A refused period keeps its own message, and the day is then not looked at.
    core::Reading<core::YearMonth> period =
        core::ReadPeriodBoxes(form_->Text(kStatementYearBox), form_->Text(kStatementMonthBox));
    if (period && !core::ReadTypedDay(form_->Text(kStatementDayBox), period->Year(), period->Month()))
      return core::Reading<core::YearMonth>::Refused(core::kWrongDayMessage);
    return period;
  }

  // Checks the name and date before touching the grid, so a refused date leaves the statement
  // shown before in place.
  void LoadChosen() {
    const std::string name = ChosenName();
    if (name.empty()) return;
    // A statement of no month ("abc", "13") would show empty lines as if computed.
    const core::Reading<core::YearMonth> period = StatementMonth();
    if (!period) {
      Say(period.Refusal());
      return;
    }
    StatementRequest request;
    request.name = name;
    request.period = {static_cast<double>(period->Year()), static_cast<double>(period->Month())};
    // Any index other than 1, including -1 for no choice, means the summaries.
    request.source = form_->ListIndex(kSourceBox) == 1 ? StatementSource::Vouchers : StatementSource::Summaries;
    std::string error;
    bool detailTermsOverSummaries = false;
    const bool loaded = LoadStatement(Grid().model(), context_.books, request, &error, &detailTermsOverSummaries);
    if (!loaded) {
      Say("报表“" + name + "”无法计算：" + error);
      return;
    }
    // A computed statement can bring two messages in turn, this one about its detail terms and the
    // next about the state of the summaries. Neither takes back the result in the grid.
    if (detailTermsOverSummaries) Say(DetailTermsOverSummariesMessage(name));
    if (const std::string notice = StatementSourceNotice(context_.books, request); !notice.empty()) Say(notice);
  }

  // The grid's own printout: the statement's name as its heading, the seven
  // print settings kept in the program's "dycc.ini", then its preview.
  void ColourPrint() {
    const std::string name = ChosenName();
    platform::grid::GridControl& grid = Grid();
    platform::GridPrintHeading(grid, name, "黑体", 20, false, 2);
    const std::string settings =
        platform::IniRead(context_.programFolder + "/dycc.ini", "会计报表", "边距文本", kColourPrintDefaults);
    const std::vector<std::string> values = platform::SplitText(settings, ",");
    // Exactly seven parameters are set, numbered from 1. A stored "50,20" gives 50 and 20 and then
    // five zeros; values after the seventh are ignored.
    for (int i = 0; i < 7; ++i)
      platform::GridPrintParameter(
          grid, i + 1, i < static_cast<int>(values.size()) ? static_cast<int>(platform::ToNumber(values[i])) : 0);
    platform::GridPrintPreview(grid);
  }

  // The date is put together from the raw box texts, as in "2024年5月31日", so CustomPrint has to
  // check the boxes first. The ini file and section must stay the same as in PrintSetup, or the
  // printout would not find the settings made there.
  printing::GridPrintRequest PrintRequest() const {
    printing::GridPrintRequest request;
    request.title = ChosenName();
    request.leftHeader = "核算单位：" + context_.books.Name();
    request.centreHeader = form_->Text(kStatementYearBox) + "年" + form_->Text(kStatementMonthBox) + "月" +
                           form_->Text(kStatementDayBox) + "日";
    request.iniFile = context_.books.Path("dycc.ini");
    request.section = kStatementWindowName;
    return request;
  }

  // The printout's heading gives the statement's date: a box that gives none is named first.
  void CustomPrint() {
    if (const core::Reading<core::YearMonth> period = StatementMonth(); !period) return Say(period.Refusal());
    printing::OpenGridPrint(PrintRequest(), Grid().model(), form_->Window());
  }

  void PrintSetup() {
    printing::ColumnPrintSetup setup;
    setup.iniFile = context_.books.Path("dycc.ini");
    setup.section = kStatementWindowName;
    // Points at a member rather than a local, so the widths last from one opening of the set-up to
    // the next while this window lives.
    setup.currentWidths = &widths_;
    setup.grid = &Grid();
    printing::OpenColumnPrintSetup(setup);
  }

  void Say(const std::string& text) const {
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text);
  }

  // Not owned here: OpenStatementWindow creates the form and deletes it when it cannot be opened.
  platform::forms::Form* form_;
  StatementWindowContext context_;
  std::vector<std::string> widths_;
  core::KitPeriodBoxes dates_;
  // The drawn surface; absent when no kit runs (the form's own controls show then).
  std::unique_ptr<core::KitFormSurface> kit_;
  // Declared after kit_, so this row and sourcePlace_ are destroyed before the surface they were
  // created on.
  core::KitImageButtonRow printButtons_;
  // Points to a label drawn by the kit, as do the entries of labels_; none of them is deleted
  // here.
  uikit::DuiLabel* title_ = nullptr;
  std::vector<uikit::DuiLabel*> labels_;
  std::unique_ptr<uikit::DuiEdit> sourcePlace_;
};

// Returns a reference so that OpenStatementWindow can set and clear the one slot. The pointer owns
// nothing and is null while no window is open.
StatementWindow*& StatementWindowSlot() {
  static StatementWindow* open = nullptr;
  return open;
}

}  // namespace

std::string DetailTermsOverSummariesMessage(const std::string& name) {
  return "报表“" + name + "”有按明细科目取的数，数据来源“总分类账”没有明细科目，这些数只含期初余额，请改选“凭证”";
}

void OpenStatementWindow(const StatementWindowContext& context) {
  auto* form = new platform::forms::Form(StatementWindowDefinition());
  auto window = std::make_shared<StatementWindow>(form, context);
  window->Wire();
  // The handler keeps a share of the window object, so the plain pointers captured in Wire stay
  // good even if the form outlives this function.
  form->On("", EventKind::Destroyed, [window](Event&) { window->Closed(); });
  // Set before the modal call and cleared after it, so OpenStatementSurface finds the window only
  // while that call runs.
  StatementWindowSlot() = window.get();
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
  StatementWindowSlot() = nullptr;
}

StatementSurface OpenStatementSurface() {
  StatementWindow* window = StatementWindowSlot();
  return window ? window->Surface() : StatementSurface{};
}

}  // namespace statements
