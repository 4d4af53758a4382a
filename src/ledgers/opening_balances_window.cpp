/*
 * Builds and runs the window in which opening balances are entered, for general accounts in a grid
 * and for detail accounts in parallel lists. A period choice empties what its tab shows, opening
 * reads the stored figures, and a save goes through the checks, then the store, then the display,
 * so a refused figure changes neither grid nor lists. Both ways of entering a general figure, the
 * boxes and the grid cells, end in the same save. Each group of debit and credit boxes has a
 * record of its last filled or emptied state, which decides whether closing asks to save. The
 * detail lists also remember whose accounts they show, and a save for another account is refused.
 */
#include "ledgers/opening_balances_window.h"

#include <QObject>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/help_manual.h"
#include "core/program_lifetime.h"
#include "core/typed_work.h"
#include "ledgers/opening_store.h"
#include "platform/forms/control_adder.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_control.h"
#include "printing/column_print_setup_window.h"
#include "printing/grid_print.h"
#include "uikit/message_box.h"

namespace ledgers {

namespace {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

// The grid's columns: header, share of the grid's width in percent, amount or not.
struct GridColumn {
  const char* header;
  int share;
  bool amount;
};
// The shares add up to 97, leaving a little of the width unused. The right-hand captions end in a
// blank, so no two headers are the same text.
constexpr GridColumn kGridColumns[] = {{"资产类科目", 18, false}, {"借方额", 10, true},  {"贷方额", 10, true},
                                       {"余额", 10, true},        {"", 1, false},        {"负债权益类科目 ", 18, false},
                                       {"借方额 ", 10, true},     {"贷方额 ", 10, true}, {"余额 ", 10, true}};
// Must match the number of entries in kGridColumns, since Created indexes that table up to this
// count.
constexpr int kColumnCount = 9;

// What one half of the general tab is made of.
struct HalfControls {
  GridHalf half;
  int accountColumn;  // debit, credit and balance follow it
  const char* debitBox;
  const char* creditBox;
  const char* balanceBox;
  const char* accountLabel;
  const char* saveButton;
  const char* upButton;
  const char* downButton;
  const char* totalsCaption;
};
// The order counts: OpenGeneral takes the first entry for the assets and the second for the
// liabilities, and halvesTyped_ is indexed by position here. Assets fill columns 0 to 3 and
// liabilities 5 to 8, with column 4 as the gap between them.
constexpr HalfControls kHalves[] = {
    {GridHalf::Assets, 0, "编辑框31", "编辑框32", "编辑框6", "标签6", "按钮6", "按钮23", "按钮24", "资产合计"},
    {GridHalf::Liabilities, 5, "编辑框34", "编辑框35", "编辑框7", "标签7", "按钮7", "按钮25", "按钮26", "负债权益合计"},
};

// The detail tab's four parallel row lists.
constexpr const char* kDetailList = "明细列表框";
constexpr const char* kDebitList = "借方列表框";
constexpr const char* kCreditList = "贷方列表框";
constexpr const char* kBalanceList = "余额列表框";
// The same index in each of these lists is the same detail account, so they are cleared, filled
// and selected together.
constexpr const char* kRowLists[] = {kDetailList, kDebitList, kCreditList, kBalanceList};
constexpr const char* kOwnerList = "总账列表框";
constexpr const char* kAssetRadio = "单选框3";
constexpr const char* kLiabilityRadio = "单选框4";
constexpr const char* kChosenDetailLabel = "标签35";
constexpr const char* kDetailHint = "填写借贷方数";

// In the order debit, credit, balance, which the box arrays of both tabs follow.
constexpr const char* kEntryHints[] = {"↑填写借方累计", "↑填写贷方累计", "↑自动计算余额"};

// One tab's period choice: its two radio buttons, its year and month boxes.
struct PeriodControls {
  const char* closingRadio;
  const char* toDateRadio;
  const char* yearBox;
  const char* monthBox;
};
constexpr PeriodControls kGeneralPeriod{"上总单选框", "本总单选框", "编辑框4", "编辑框5"};
constexpr PeriodControls kDetailPeriod{"上明单选框", "本明单选框", "编辑框11", "编辑框12"};

void AddPeriodRow(platform::forms::FormDefinition& d, const PeriodControls& c, int page, const char* yearLabel,
                  const char* monthLabel) {
  // The page number makes the group name differ per tab ("期间0", "期间1"), so a choice on one tab
  // does not undo the choice on the other.
  const std::string group = std::string("期间") + std::to_string(page);
  const ControlAdder add(d, kOpeningTabs, page);
  add(c.closingRadio, ControlKind::RadioButton, 10, 12, 110, 24, {{"text", kLastYearClosingCaption}, {"group", group}});
  add(c.toDateRadio, ControlKind::RadioButton, 124, 12, 220, 24, {{"text", kYearToDateCaption}, {"group", group}});
  add(c.yearBox, ControlKind::Edit, 352, 12, 60, 24);
  add(yearLabel, ControlKind::Label, 414, 14, 20, 20, {{"text", "年"}});
  add(c.monthBox, ControlKind::Edit, 436, 12, 40, 24);
  add(monthLabel, ControlKind::Label, 478, 14, 20, 20, {{"text", "月"}});
}

// Lays out the three tab pages. The control names given here are the keys by which the window's
// handlers find their controls, so a renamed control must be renamed in both places.
platform::forms::FormDefinition OpeningBalancesWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kOpeningBalancesWindowName;
  d.caption = kOpeningBalancesWindowName;
  d.width = 1000;
  d.height = 660;
  d.resizable = false;
  const ControlAdder add(d);
  add(kOpeningTabs, ControlKind::TabBox, 8, 8, 984, 644,
      {{"tabs", "一级科目余额初始化\n明细科目余额初始化\n往来单位信息设置"}});

  // 一级科目余额初始化
  AddPeriodRow(d, kGeneralPeriod, 0, "透明标签1", "透明标签2");
  const ControlAdder general(d, kOpeningTabs, 0);
  general("按钮9", ControlKind::Button, 520, 10, 70, 28, {{"text", "打开"}});
  general("按钮12", ControlKind::Button, 596, 10, 80, 28, {{"text", "重新设置"}});
  general("按钮21", ControlKind::Button, 682, 10, 80, 28, {{"text", "打印设置"}});
  general("按钮20", ControlKind::Button, 768, 10, 70, 28, {{"text", "打印"}});
  general(kOpeningGrid, ControlKind::Grid, 10, 46, 958, 420);
  const char* const nameLabels[] = {"标签1", "标签8"};
  const char* const hintLabels[][3] = {{"标签9", "标签12", "标签13"}, {"标签34", "标签31", "标签16"}};
  for (int i = 0; i < 2; ++i) {
    const HalfControls& h = kHalves[i];
    // The assets start at 10 and the liabilities at 494; the rest of a half is placed relative to
    // this.
    const int x = 10 + 484 * i;
    general(nameLabels[i], ControlKind::Label, x, 476, 70, 22, {{"text", "科目名称："}});
    general(h.accountLabel, ControlKind::Label, x + 72, 476, 200, 22);
    const char* const boxes[] = {h.debitBox, h.creditBox, h.balanceBox};
    for (int b = 0; b < 3; ++b) {
      general(boxes[b], ControlKind::Edit, x + 96 * b, 502, 92, 24);
      general(hintLabels[i][b], ControlKind::Label, x + 96 * b, 528, 92, 20, {{"text", kEntryHints[b]}});
    }
    general(h.saveButton, ControlKind::Button, x + 292, 500, 56, 28, {{"text", "添加"}});
    general(h.upButton, ControlKind::Button, x + 354, 500, 28, 28, {{"text", "↑"}});
    general(h.downButton, ControlKind::Button, x + 386, 500, 28, 28, {{"text", "↓"}});
  }

  // 明细科目余额初始化
  AddPeriodRow(d, kDetailPeriod, 1, "透明标签3", "透明标签4");
  const ControlAdder detail(d, kOpeningTabs, 1);
  detail("按钮15", ControlKind::Button, 520, 10, 70, 28, {{"text", "打开"}});
  struct ListColumn {
    const char* heading;
    const char* title;
    const char* list;
    int x, width;
  };
  const ListColumn lists[] = {{"标签3", "一级科目", kOwnerList, 10, 170},
                              {"标签4", "二级科目", kDetailList, 190, 230},
                              {"标签37", "借方金额", kDebitList, 430, 170},
                              {"标签38", "贷方金额", kCreditList, 610, 170},
                              {"标签11", "余额", kBalanceList, 790, 170}};
  for (const ListColumn& l : lists) {
    detail(l.heading, ControlKind::Label, l.x, 48, l.width, 20, {{"text", l.title}});
    detail(l.list, ControlKind::ListBox, l.x, 70, l.width, 380);
  }
  detail(kChosenDetailLabel, ControlKind::Label, 190, 462, 230, 22, {{"text", kDetailHint}});
  const char* const detailBoxes[] = {"编辑框51", "编辑框52", "编辑框53"};
  const char* const detailHints[] = {"标签39", "标签40", "标签41"};
  for (int b = 0; b < 3; ++b) {
    detail(detailBoxes[b], ControlKind::Edit, 430 + 180 * b, 460, 170, 24);
    detail(detailHints[b], ControlKind::Label, 430 + 180 * b, 486, 170, 20, {{"text", kEntryHints[b]}});
  }
  detail("按钮13", ControlKind::Button, 790, 514, 60, 28, {{"text", "合计"}});
  // Read-only because the figure comes from SumDetails and is never typed.
  detail("合计编辑框", ControlKind::Edit, 856, 516, 104, 24, {{"readonly", "1"}});
  detail("分组框4", ControlKind::GroupBox, 190, 510, 400, 60, {{"text", "科目方向"}});
  // The parent is the group box rather than the tab page, so these positions count from the box.
  const ControlAdder side(d, "分组框4");
  side(kAssetRadio, ControlKind::RadioButton, 12, 24, 90, 24, {{"text", "资产类"}, {"group", "方向"}});
  side(kLiabilityRadio, ControlKind::RadioButton, 108, 24, 110, 24, {{"text", "负债权益类"}, {"group", "方向"}});
  side("按钮19", ControlKind::Button, 280, 20, 100, 30, {{"text", "添加修改"}});

  // 往来单位信息设置: never available (the window disables the tab when it opens).
  const ControlAdder partners(d, kOpeningTabs, 2);
  partners("往来列表", ControlKind::ListBox, 10, 12, 170, 440);
  partners("往来明细表框", ControlKind::ListBox, 190, 12, 230, 440);
  partners("往来科目框", ControlKind::ComboBox, 10, 462, 170, 24);
  const char* const details[] = {"单位编码",       "单位地址",  "单位电话",  "联系人",    "联系人电话",
                                 "联系人手机号码", "开户银行1", "开户账号1", "开户银行2", "开户账号2"};
  for (int i = 0; i < 10; ++i) {
    partners(std::string("往来标签") + std::to_string(i + 1), ControlKind::Label, 440, 12 + 34 * i, 110, 24,
             {{"text", details[i]}});
    partners(std::string("往来编辑框") + std::to_string(i + 1), ControlKind::Edit, 556, 12 + 34 * i, 300, 24);
  }
  partners("往来查询框1", ControlKind::Edit, 440, 372, 200, 24);
  partners("往来查询框2", ControlKind::Edit, 656, 372, 200, 24);
  const char* const buttons[] = {"添加", "删除", "保存", "查询"};
  for (int i = 0; i < 4; ++i)
    partners(std::string("往来按钮") + std::to_string(i + 1), ControlKind::Button, 440 + 86 * i, 412, 80, 28,
             {{"text", buttons[i]}});
  return d;
}

// Holds the state between events: the period kinds chosen, the side being entered, the owner whose
// details are listed and the typed work. The year and month are not kept but read from their boxes
// at each action, so a year typed after the radio click counts.
class OpeningBalancesWindow {
 public:
  OpeningBalancesWindow(Form* form, LedgerWindowContext context)
      : form_(form),
        context_(std::move(context)),
        halvesTyped_{core::TypedWork(*form, {kHalves[0].debitBox, kHalves[0].creditBox}),
                     core::TypedWork(*form, {kHalves[1].debitBox, kHalves[1].creditBox})},
        detailTyped_(*form, {"编辑框51", "编辑框52"}) {}

  void Wire();

 private:
  platform::grid::GridModel& Grid() const { return form_->Grid(kOpeningGrid)->model(); }
  void Say(const std::string& text) const {
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text);
  }
  // Any answer other than the confirm button, such as closing the box, counts as no.
  bool Ask(const std::string& text) const {
    return uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text, 1) == uikit::MbConfirm;
  }

  void Created();
  OpeningKind ChoosePeriod(const PeriodControls& controls, const std::string& clicked);
  void ComputeBalanceBox(const char* box, const char* debitBox, const char* creditBox, const std::string& side);

  // The general tab.
  void OpenGeneral();
  void ResetGeneral();
  void ShowGridRowInEntryBoxes();
  void ShowRowInHalf(int row, const HalfControls& half);
  void MoveGridRow(int step);
  // The half's 添加: its boxes saved for the grid's current row.
  bool SaveHalf(const HalfControls& half);
  // The one save of a half, for the boxes and the grid alike: the row's debit and credit
  // checked, stored and shown in the grid (its totals following), the half's boxes emptied.
  // False once the refusal was said; the grid and the boxes keep what they held.
  bool SaveHalfFigures(const HalfControls& half, int row, const std::string& debitText, const std::string& creditText);
  // A figure typed into the grid: saved with the row's other figure as the grid shows it.
  bool StoreTypedCell(int row, int column, const std::string& text);
  void OpenTypedCells(int totalsRow, const std::vector<GeneralGridEntry>& half, const HalfControls& h);
  void Print();
  void PrintSetup();

  // The detail tab.
  void ListOwners();
  void ShowDetails();
  void SelectDetailRow(const char* clicked);
  void SumDetails();
  void SaveDetail();
  void ClearDetailLists(bool withOwners);

  // Amounts typed into the entry boxes and not saved yet; a close saves each part holding some.
  bool Unsaved() const;
  void SaveTyped();
  // The index comes from the address, so h must be an element of kHalves itself; a copy of one
  // would give a meaningless index.
  core::TypedWork& HalfTyped(const HalfControls& h) { return halvesTyped_[&h - kHalves]; }

  Form* form_;
  LedgerWindowContext context_;
  // Set by the last click on a radio button of the tab; the period boxes may have been retyped
  // since.
  OpeningKind generalKind_ = OpeningKind::None;
  OpeningKind detailKind_ = OpeningKind::None;
  // Empty until a save or a listed owner sets it. While it is empty, focusing the detail balance
  // box computes nothing.
  std::string currentSide_;              // of the account being entered
  // Runs parallel to the owner list: filled in the same loop and cleared in the same place, so a
  // list index is also an index here.
  std::vector<std::string> ownerSides_;  // the 方向 of each owner in the list
  // Empty when no details are listed. SaveDetail compares it with the selected owner before
  // storing.
  std::string listedOwner_;              // the account whose details the row lists show
  std::vector<std::string> printWidths_;
  // The debit and credit boxes as the window last filled or emptied them.
  std::array<core::TypedWork, 2> halvesTyped_;
  // Like the halves, it watches the debit and credit only; the balance is computed and so is no
  // typed work of its own.
  core::TypedWork detailTyped_;
};

// Connects the controls to the methods. The handlers keep a plain pointer to this object, so it
// has to live as long as the form can raise events.
void OpeningBalancesWindow::Wire() {
  form_->On("", EventKind::Created, [this](Event&) { Created(); });
  // The captured pointers lead to constants at namespace scope, so they stay good after the loop
  // has ended.
  for (const PeriodControls* c : {&kGeneralPeriod, &kDetailPeriod})
    for (const char* radio : {c->closingRadio, c->toDateRadio})
      form_->On(radio, EventKind::Click, [this, c, radio](Event&) {
        // Figures on show belong to the former choice. The grid is cut back to its header, and the
        // detail lists are emptied, so that they cannot be saved under the new period.
        if (c == &kGeneralPeriod) {
          generalKind_ = ChoosePeriod(*c, radio);
          Grid().setRowCount(1);
        } else {
          ClearDetailLists(true);
          detailKind_ = ChoosePeriod(*c, radio);
        }
      });
  for (const HalfControls& h : kHalves) {
    // h refers to an element of kHalves, not to a loop copy, so capturing it by reference outlasts
    // the loop.
    form_->On(h.balanceBox, EventKind::FocusIn,
              [this, &h](Event&) { ComputeBalanceBox(h.balanceBox, h.debitBox, h.creditBox, HalfSide(h.half)); });
    form_->On(h.upButton, EventKind::Click, [this](Event&) { MoveGridRow(-1); });
    form_->On(h.downButton, EventKind::Click, [this](Event&) { MoveGridRow(1); });
    form_->On(h.saveButton, EventKind::Click, [this, &h](Event&) {
      // After a successful save the cursor goes back to the debit for the next figure; after a
      // refusal it is left alone.
      if (SaveHalf(h)) form_->Focus(h.debitBox);
    });
  }
  // The side is passed when the event comes, not when the handler is connected, so it is the one
  // current at that moment.
  form_->On("编辑框53", EventKind::FocusIn,
            [this](Event&) { ComputeBalanceBox("编辑框53", "编辑框51", "编辑框52", currentSide_); });
  form_->On("按钮9", EventKind::Click, [this](Event&) { OpenGeneral(); });
  form_->On("按钮12", EventKind::Click, [this](Event&) { ResetGeneral(); });
  form_->On("按钮20", EventKind::Click, [this](Event&) { Print(); });
  form_->On("按钮21", EventKind::Click, [this](Event&) { PrintSetup(); });
  form_->On("按钮15", EventKind::Click, [this](Event&) { ListOwners(); });
  form_->On(kOwnerList, EventKind::Click, [this](Event&) { ShowDetails(); });
  for (const char* list : kRowLists) form_->On(list, EventKind::Click, [this, list](Event&) { SelectDetailRow(list); });
  form_->On("按钮13", EventKind::Click, [this](Event&) { SumDetails(); });
  form_->On("按钮19", EventKind::Click, [this](Event&) { SaveDetail(); });
  // SaveTyped returns nothing: whether the saving worked shows in Unsaved, which stays true for a
  // part that was refused.
  core::AskBeforeClosing(*form_, {"是否保存当前科目余额？", [this] { return Unsaved(); }, [this] { SaveTyped(); }});
}

bool OpeningBalancesWindow::Unsaved() const {
  return halvesTyped_[0].Unsaved() || halvesTyped_[1].Unsaved() || detailTyped_.Unsaved();
}

// Each part in turn; the first refused keeps the rest (the window stays open with them).
void OpeningBalancesWindow::SaveTyped() {
  for (const HalfControls& h : kHalves) {
    if (!HalfTyped(h).Unsaved()) continue;
    // The result can be ignored because the next line asks the typed work itself: a stored half
    // was marked as saved, a refused one was not.
    SaveHalf(h);
    if (HalfTyped(h).Unsaved()) return;
  }
  if (detailTyped_.Unsaved()) SaveDetail();
}

// Prepares the empty grid once the form's controls exist: columns, header row, typing into cells
// and the link from the grid to the entry boxes. The account rows come later, from OpenGeneral.
void OpeningBalancesWindow::Created() {
  platform::grid::GridControl* control = form_->Grid(kOpeningGrid);
  platform::grid::GridModel& grid = control->model();
  grid.updateSettings([](platform::grid::GridSettings& s) { s.displaySwitch[0] = true; });
  grid.setColumnCount(kColumnCount);
  grid.setRowCount(1);
  grid.setFixedRows(1);
  const int width = control->width();
  for (int c = 0; c < kColumnCount; ++c) {
    // Whole-number arithmetic: at a width of 958 a share of 18 gives 17244 / 100 = 172 pixels, the
    // fraction dropped.
    grid.setColumnWidth(c, width * kGridColumns[c].share / 100);
    grid.setText(0, c, kGridColumns[c].header);
    // Amounts are numbers, shown right-aligned.
    if (kGridColumns[c].amount)
      grid.updateColumnFormat(c, [](platform::grid::ColumnFormat& f) { f.type = platform::grid::kNumber; });
  }
  // The range reads first row, first column, last row, last column, so this is the header row over
  // its full width.
  grid.updateFormats({0, 0, 0, kColumnCount - 1}, [](platform::grid::CellFormat& f) {
    f.fontStyle = platform::grid::kBold;
    f.alignment = platform::grid::kAlignCentre;
    f.readOnly = true;
  });
  // The debit and credit of an account row take typed figures, stored at once as its half's
  // 添加 stores them; Tab and Enter go on past the names, balances and totals.
  control->setDataEntry({.on = true});
  control->storeHook = [this](int row, int column, const std::string& text) {
    return StoreTypedCell(row, column, text);
  };
  // The form's window is the context object, so Qt drops the connection when that window is
  // destroyed and the lambda cannot run afterwards.
  QObject::connect(control, &platform::grid::GridControl::currentCellChanged, form_->Window(),
                   [this](int, int) { ShowGridRowInEntryBoxes(); });
  // The third tab is never offered.
  form_->SetTabEnabled(kOpeningTabs, 2, false);
  form_->SetTabIndex(kOpeningTabs, 0);
  // Takes the boxes as they stand now as the saved state, so a window closed without typing asks
  // nothing.
  for (core::TypedWork& half : halvesTyped_) half.KeepAsSaved();
  detailTyped_.KeepAsSaved();
}

// A click on one of a tab's radio buttons: the period boxes of its choice.
// Only the clicked button's state counts.
OpeningKind OpeningBalancesWindow::ChoosePeriod(const PeriodControls& controls, const std::string& clicked) {
  // Stays None when the clicked button is not checked, and PeriodBoxesFor then gives two empty
  // texts that blank the boxes.
  OpeningKind kind = OpeningKind::None;
  if (form_->Checked(clicked))
    kind = clicked == controls.closingRadio ? OpeningKind::LastYearClosing : OpeningKind::YearToDate;
  // Counted from the context's year and month. For 2025-03 the closing balances give 2024 and 12,
  // the year to date 2025 and 2.
  const PeriodBoxes boxes = PeriodBoxesFor(kind, context_.year, context_.month);
  form_->SetText(controls.yearBox, boxes.year);
  form_->SetText(controls.monthBox, boxes.month);
  // The filled year is selected, so a year typed next replaces it.
  form_->Focus(controls.yearBox);
  // The year is plain digits, so its size in bytes is also its number of characters.
  form_->SetEditSelection(controls.yearBox, 0, static_cast<int>(boxes.year.size()));
  return kind;
}

void OpeningBalancesWindow::ComputeBalanceBox(const char* box, const char* debitBox, const char* creditBox,
                                              const std::string& side) {
  // A side that is neither debit nor credit gives no text, and the box keeps what it held.
  // Otherwise a balance typed by hand is overwritten on focus.
  if (const auto text = BalanceBoxText(form_->Text(debitBox), form_->Text(creditBox), side)) form_->SetText(box, *text);
}

// ---- the general tab -------------------------------------------------------------

void OpeningBalancesWindow::OpenGeneral() {
  platform::grid::GridModel& grid = Grid();
  // Cleared before any check, so a refusal leaves just the header and no rows of an earlier
  // period.
  grid.setRowCount(1);
  const std::string yearText = form_->Text(kGeneralPeriod.yearBox);
  const std::string monthText = form_->Text(kGeneralPeriod.monthBox);
  const std::optional<OpeningPeriod> period = ReadOpeningPeriod(generalKind_, yearText, monthText);
  if (!period) {
    Say(PeriodRefusal(yearText, monthText, kFillYearMessage));
    return;
  }
  // ReadOpeningPeriod looks at the boxes alone and passes with no choice made, so the missing
  // choice is tested separately here.
  if (generalKind_ == OpeningKind::None) return;
  const GeneralOpenings openings = OpenGeneralOpenings(context_.books, *period);
  if (!openings.error.empty()) {
    Say(openings.error);
    return;
  }
  // The count takes in the header and the totals row, so the totals are in row rows - 1 and the
  // accounts lie between.
  const int rows = openings.RowCount();
  const int totalsRow = rows - 1;
  grid.setRowCount(rows);
  // Entry i goes to row i + 1, below the header. The halves share their rows, so the shorter one
  // has blank cells between its last account and the totals.
  auto fillHalf = [&](const std::vector<GeneralGridEntry>& half, const OpeningAmounts& totals, const HalfControls& h) {
    for (std::size_t i = 0; i < half.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      grid.setText(row, h.accountColumn, half[i].account);
      // An account without stored figures keeps blank cells, not "0.00", and its entry boxes then
      // come up blank as well.
      if (!half[i].amounts) continue;
      grid.setText(row, h.accountColumn + 1, AmountText(half[i].amounts->debit));
      grid.setText(row, h.accountColumn + 2, AmountText(half[i].amounts->credit));
      grid.setText(row, h.accountColumn + 3, AmountText(half[i].amounts->balance));
    }
    grid.setText(totalsRow, h.accountColumn, h.totalsCaption);
    grid.setText(totalsRow, h.accountColumn + 1, AmountText(totals.debit));
    grid.setText(totalsRow, h.accountColumn + 2, AmountText(totals.credit));
    grid.setText(totalsRow, h.accountColumn + 3, AmountText(totals.balance));
    grid.updateFormats({1, h.accountColumn, totalsRow, h.accountColumn},
                       [](platform::grid::CellFormat& f) { f.alignment = platform::grid::kAlignLeft; });
  };
  fillHalf(openings.assets, openings.assetTotals, kHalves[0]);
  fillHalf(openings.liabilities, openings.liabilityTotals, kHalves[1]);
  // Locks the whole body first; the two calls below then open the cells for typing. The other way
  // round, this would close them again.
  grid.updateFormats({1, 0, totalsRow, kColumnCount - 1}, [](platform::grid::CellFormat& f) { f.readOnly = true; });
  OpenTypedCells(totalsRow, openings.assets, kHalves[0]);
  OpenTypedCells(totalsRow, openings.liabilities, kHalves[1]);
}

// The debit and credit cells of the half's account rows; the totals row stays closed.
void OpeningBalancesWindow::OpenTypedCells(int totalsRow, const std::vector<GeneralGridEntry>& half,
                                           const HalfControls& h) {
  // With 3 accounts in this half and the totals in row 6, rows 1 to 3 are opened. The upper limit
  // keeps the totals row out in any case.
  const int last = std::min(static_cast<int>(half.size()), totalsRow - 1);
  // A half without accounts would otherwise give a range ending above its first row.
  if (last < 1) return;
  Grid().updateFormats({1, h.accountColumn + 1, last, h.accountColumn + 2},
                       [](platform::grid::CellFormat& f) { f.readOnly = false; });
}

// Runs from the grid's storeHook when a cell's text is to be stored; false refuses the text.
// Another row than the current one is refused outright, since the entry boxes and labels show the
// current row.
bool OpeningBalancesWindow::StoreTypedCell(int row, int column, const std::string& text) {
  if (row != Grid().currentRow()) return false;
  for (const HalfControls& h : kHalves) {
    // Lets through columns 1 and 2 for the assets and 6 and 7 for the liabilities. Names, balances
    // and the gap match neither half and end at the final false.
    if (column != h.accountColumn + 1 && column != h.accountColumn + 2) continue;
    // The row's other amount as the grid shows it, whatever its box held.
    const bool debit = column == h.accountColumn + 1;
    const std::string other = EntryBoxText(Grid().text(row, debit ? h.accountColumn + 2 : h.accountColumn + 1));
    // The figures are passed as debit, then credit, whichever of them was typed. A credit typed
    // into column 2 thus goes with the debit shown in column 1.
    if (debit ? SaveHalfFigures(h, row, text, other) : SaveHalfFigures(h, row, other, text)) return true;
    ShowRowInHalf(row, h);  // the refused text goes back to the grid's editor, not into the boxes
    return false;
  }
  return false;
}

void OpeningBalancesWindow::ResetGeneral() {
  // Tested before the question, so nobody is asked to confirm a deletion for which no period kind
  // was chosen.
  if (!form_->Checked(kGeneralPeriod.closingRadio) && !form_->Checked(kGeneralPeriod.toDateRadio)) {
    Say(kChooseResetPeriodMessage);
    return;
  }
  if (!Ask(kResetQuestion)) return;
  const std::string yearText = form_->Text(kGeneralPeriod.yearBox);
  const std::string monthText = form_->Text(kGeneralPeriod.monthBox);
  // Still ahead of the reset: with unreadable boxes nothing is deleted, even after the question
  // was confirmed.
  const std::optional<OpeningPeriod> period = ReadOpeningPeriod(generalKind_, yearText, monthText);
  if (!period) {
    Say(PeriodRefusal(yearText, monthText, kFillYearMessage));
    return;
  }
  const StoreOutcome reset = ResetGeneralOpenings(context_.books, *period);
  if (!reset.ok) {
    Say(reset.message);
    return;
  }
  // Fills the grid by reading the store again, so it shows what the reset left there. A failed
  // reset returns earlier and leaves the grid as it was.
  OpenGeneral();
}

void OpeningBalancesWindow::ShowGridRowInEntryBoxes() {
  const platform::grid::GridModel& grid = Grid();
  const int row = grid.currentRow();
  // The grid may have no current row (-1), or one beyond its end after the rows were cut; neither
  // has cells to show.
  if (row < 0 || row >= grid.rowCount()) return;
  for (const HalfControls& h : kHalves) ShowRowInHalf(row, h);
}

void OpeningBalancesWindow::ShowRowInHalf(int row, const HalfControls& h) {
  const platform::grid::GridModel& grid = Grid();
  form_->SetText(h.debitBox, EntryBoxText(grid.text(row, h.accountColumn + 1)));
  form_->SetText(h.creditBox, EntryBoxText(grid.text(row, h.accountColumn + 2)));
  form_->SetText(h.balanceBox, EntryBoxText(grid.text(row, h.accountColumn + 3)));
  form_->SetText(h.accountLabel, grid.text(row, h.accountColumn));
  // These texts came from the grid, not from the operator. Without this, merely stepping through
  // the rows would count as unsaved typing and closing would ask about it.
  HalfTyped(h).KeepAsSaved();
}

// Up stops at the first account row; down reaches the totals row.
void OpeningBalancesWindow::MoveGridRow(int step) {
  platform::grid::GridModel& grid = Grid();
  const int row = grid.currentRow();
  if (row < 0) return;
  const int target = row + step;
  // From row 1 a step up would reach the header at 0 and is ignored; from the last row a step down
  // is ignored too.
  if (target < 1 || target > grid.rowCount() - 1) return;
  grid.setCurrent(target, 0);
  form_->Grid(kOpeningGrid)->scrollToCell(target, 0);
  // Called directly, so the boxes follow the move even if the grid reports no change of cell.
  ShowGridRowInEntryBoxes();
}

bool OpeningBalancesWindow::SaveHalf(const HalfControls& h) {
  // Passes the current row unchecked: -1 is handled by SaveHalfFigures and refused by
  // CheckGeneralEntry with a message.
  return SaveHalfFigures(h, Grid().currentRow(), form_->Text(h.debitBox), form_->Text(h.creditBox));
}

// Works in a fixed order: check, work out the new totals, store, then change the grid and empty
// the boxes. Each step that can fail comes before the first change to the grid, so a false return
// leaves the figures there untouched.
bool OpeningBalancesWindow::SaveHalfFigures(const HalfControls& h, int row, const std::string& debitText,
                                            const std::string& creditText) {
  platform::grid::GridModel& grid = Grid();
  GeneralEntryInput input;
  input.half = h.half;
  input.kind = generalKind_;
  input.yearText = form_->Text(kGeneralPeriod.yearBox);
  input.monthText = form_->Text(kGeneralPeriod.monthBox);
  input.currentRow = row;
  input.rowCount = grid.rowCount();
  // Without a current row there is no cell to read; the empty account then leads to the refusal.
  input.account = row >= 0 ? grid.text(row, h.accountColumn) : std::string();
  input.debitText = debitText;
  input.creditText = creditText;
  input.balanceText = form_->Text(h.balanceBox);
  const EntryCheck check = CheckGeneralEntry(input);
  // Set before the outcome is looked at, so the operator sees the computed balance next to the
  // refusal.
  form_->SetText(h.balanceBox, check.balanceText);
  if (!check.entry) {
    Say(check.message);
    return false;
  }
  currentSide_ = check.entry->side;
  const int totalsRow = grid.rowCount() - 1;
  // Reads a row's amounts back from the text shown. Blank cells count as 0, so the first save for
  // an account adds its full amount to the totals.
  auto cells = [&](int r) {
    return OpeningAmounts{AmountOrZero(grid.text(r, h.accountColumn + 1)),
                          AmountOrZero(grid.text(r, h.accountColumn + 2)),
                          AmountOrZero(grid.text(r, h.accountColumn + 3))};
  };
  const OpeningAmounts saved{check.entry->debit, check.entry->credit, check.entry->balance};
  // Done before storing, so that a total out of range stops the save while nothing has been
  // written. If the row's debit goes from 100.00 to 150.00, a debit total of 500.00 becomes
  // 550.00.
  const std::optional<OpeningAmounts> totals = ReplaceInTotals(cells(totalsRow), cells(row), saved);
  if (!totals) {
    Say(kGeneralEntryWrongMessage);
    return false;
  }
  // The grid changes only once the record is stored.
  const StoreOutcome outcome = SaveOpening(context_.books, *check.entry);
  if (!outcome.ok) {
    Say(outcome.message);
    return false;
  }
  // The check has already refused the totals row as an entry row, so these are two different rows
  // and neither overwrites the other.
  for (const auto& [r, amounts] : {std::pair{totalsRow, *totals}, std::pair{row, saved}}) {
    grid.setText(r, h.accountColumn + 1, AmountText(amounts.debit));
    grid.setText(r, h.accountColumn + 2, AmountText(amounts.credit));
    grid.setText(r, h.accountColumn + 3, AmountText(amounts.balance));
  }
  form_->SetText(h.balanceBox, "");
  form_->SetText(h.debitBox, "");
  form_->SetText(h.creditBox, "");
  // The emptied boxes become the saved state. SaveTyped relies on this to see that the half was
  // stored.
  HalfTyped(h).KeepAsSaved();
  return true;
}

void OpeningBalancesWindow::Print() {
  // Read from the buttons as they stand, the closing balances first. With neither checked the kind
  // stays None, and the printout gets no title or left header.
  OpeningKind shown = OpeningKind::None;
  if (form_->Checked(kGeneralPeriod.closingRadio))
    shown = OpeningKind::LastYearClosing;
  else if (form_->Checked(kGeneralPeriod.toDateRadio))
    shown = OpeningKind::YearToDate;
  const printing::GridPrintRequest request = OpeningGridPrintRequest(
      context_, shown, form_->Text(kGeneralPeriod.yearBox), form_->Text(kGeneralPeriod.monthBox));
  // Prints the grid as it is on the screen; nothing is read from the store again.
  printing::OpenGridPrint(request, Grid(), form_->Window());
}

void OpeningBalancesWindow::PrintSetup() {
  printing::ColumnPrintSetup setup;
  // The same file and section that OpeningGridPrintRequest names, so the layout set here is the
  // one a printout is directed to. Changing one means changing the other.
  setup.iniFile = context_.books.Path("dycc.ini");
  setup.section = kOpeningPrintSection;
  setup.defaultLayout = " ";
  // Handed over by address, which is why the widths are a member and not a local of this method.
  setup.currentWidths = &printWidths_;
  setup.grid = form_->Grid(kOpeningGrid);
  setup.fixedColumns = 1;
  printing::OpenColumnPrintSetup(setup);
}

// ---- the detail tab --------------------------------------------------------------

void OpeningBalancesWindow::ClearDetailLists(bool withOwners) {
  // The owners go together with their sides. Emptying one without the other would break the shared
  // index that ShowDetails uses.
  if (withOwners) {
    form_->ListClear(kOwnerList);
    ownerSides_.clear();
  }
  for (const char* list : kRowLists) form_->ListClear(list);
  // With no owner recorded, SaveDetail refuses to store for any selected account until details are
  // listed again.
  listedOwner_.clear();
}

void OpeningBalancesWindow::ListOwners() {
  // Only the kind is needed here; the year and month are first read when an owner is clicked.
  if (detailKind_ == OpeningKind::None) {
    Say(kChooseDataKindMessage);
    return;
  }
  ClearDetailLists(true);
  std::string error;
  for (const DetailOwner& owner : ListDetailOwners(context_.books, &error)) {
    form_->ListAddItem(kOwnerList, owner.account);
    ownerSides_.push_back(owner.side);
  }
  // Said after the loop, so owners returned along with an error are still listed.
  if (!error.empty()) Say(error);
}

void OpeningBalancesWindow::ShowDetails() {
  const int index = form_->ListIndex(kOwnerList);
  // Protects the lookup in ownerSides_ below against a click with nothing selected.
  if (index < 0 || index >= static_cast<int>(ownerSides_.size())) return;
  const std::string yearText = form_->Text(kDetailPeriod.yearBox);
  const std::string monthText = form_->Text(kDetailPeriod.monthBox);
  const std::optional<OpeningPeriod> period = ReadOpeningPeriod(detailKind_, yearText, monthText);
  // Returns before the lists are cleared. The selection has then moved to the new owner while the
  // rows and listedOwner_ still belong to the former one, which SaveDetail checks for.
  if (!period) {
    Say(PeriodRefusal(yearText, monthText, kFillPeriodMessage));
    return;
  }
  // Keeps the owners and their sides, so the clicked selection survives and the reference taken
  // next stays valid.
  ClearDetailLists(false);
  const std::string& side = ownerSides_[index];
  // An owner with any other side leaves the radio buttons and currentSide_ as they were, and the
  // details are opened with that earlier side.
  if (side == kDebitSide || side == kCreditSide) {
    currentSide_ = side;
    form_->SetChecked(kAssetRadio, side == kDebitSide);
    form_->SetChecked(kLiabilityRadio, side == kCreditSide);
  }
  if (detailKind_ == OpeningKind::None) return;
  const DetailOpenings openings =
      OpenDetailOpenings(context_.books, *period, form_->ListItemText(kOwnerList, index), currentSide_);
  if (!openings.error.empty()) {
    Say(openings.error);
    return;
  }
  // Recorded only after the details were read without error; after a failure it stays empty, as
  // cleared above.
  listedOwner_ = form_->ListItemText(kOwnerList, index);
  for (const DetailOpeningRow& row : openings.rows) {
    form_->ListAddItem(kDetailList, row.detail);
    form_->ListAddItem(kDebitList, AmountText(row.amounts.debit));
    form_->ListAddItem(kCreditList, AmountText(row.amounts.credit));
    form_->ListAddItem(kBalanceList, AmountText(row.amounts.balance));
  }
  if (openings.stored) SumDetails();
}

void OpeningBalancesWindow::SelectDetailRow(const char* clicked) {
  const int index = form_->ListIndex(clicked);
  if (index < 0) return;
  // The comparison is between pointers, not texts. It works because Wire hands over the very
  // pointers held in kRowLists.
  for (const char* list : kRowLists)
    if (list != clicked) form_->SetListIndex(list, index);
  form_->SetText(kChosenDetailLabel, form_->ListItemText(kDetailList, index));
  // The lists show thousands separators, the boxes do not: "1,000.00" arrives as "1000.00".
  form_->SetText("编辑框51", EntryBoxText(form_->ListItemText(kDebitList, index)));
  form_->SetText("编辑框52", EntryBoxText(form_->ListItemText(kCreditList, index)));
  form_->SetText("编辑框53", EntryBoxText(form_->ListItemText(kBalanceList, index)));
  // Figures taken from the lists are not typed work, so selecting a row does not make closing ask.
  detailTyped_.KeepAsSaved();
}

void OpeningBalancesWindow::SumDetails() {
  core::Money sum;
  // Adds up the texts shown, so the sum covers the rows listed at this moment; an entry that is no
  // amount counts as 0. An empty list gives a total of zero.
  for (int i = 0; i < form_->ListCount(kBalanceList); ++i) sum += AmountOrZero(form_->ListItemText(kBalanceList, i));
  form_->SetText("合计编辑框", AmountText(sum));
}

// Checks the boxes, then that the lists belong to the selected owner, then stores, and only after
// that changes the lists. Each refusal returns early and leaves the typed debit and credit in
// their boxes.
void OpeningBalancesWindow::SaveDetail() {
  DetailEntryInput input;
  input.assetSide = form_->Checked(kAssetRadio);
  input.liabilitySide = form_->Checked(kLiabilityRadio);
  input.kind = detailKind_;
  input.yearText = form_->Text(kDetailPeriod.yearBox);
  input.monthText = form_->Text(kDetailPeriod.monthBox);
  const int owner = form_->ListIndex(kOwnerList);
  const int row = form_->ListIndex(kDetailList);
  input.account = owner >= 0 ? form_->ListItemText(kOwnerList, owner) : std::string();
  // One list is enough to find the row, because selecting in any of the four moves the others
  // along.
  input.detail = row >= 0 ? form_->ListItemText(kDetailList, row) : std::string();
  input.debitText = form_->Text("编辑框51");
  input.creditText = form_->Text("编辑框52");
  input.balanceText = form_->Text("编辑框53");
  const EntryCheck check = CheckDetailEntry(input);
  // Follows the radio buttons when exactly one is checked, even if the save is refused afterwards,
  // so the balance box is computed by the same side on its next focus.
  if (input.assetSide != input.liabilitySide) currentSide_ = input.assetSide ? kDebitSide : kCreditSide;
  form_->SetText("编辑框53", check.balanceText);
  if (!check.entry) {
    Say(check.message);
    return;
  }
  // Another account chosen while its details could not be listed (a refused
  // period) leaves the former account's details in the lists.
  if (input.account != listedOwner_) {
    Say(kDetailsOfAnotherAccountMessage);
    return;
  }
  const StoreOutcome outcome = SaveOpening(context_.books, *check.entry);
  if (!outcome.ok) {
    Say(outcome.message);
    return;
  }
  // The row is valid here: without a selected detail account the check has already refused. The
  // texts are replaced in place, so the four lists stay parallel.
  form_->ListSetItemText(kDebitList, row, AmountText(check.entry->debit));
  form_->ListSetItemText(kCreditList, row, AmountText(check.entry->credit));
  form_->ListSetItemText(kBalanceList, row, AmountText(check.entry->balance));
  // The next detail account is ready; after the last one the selection stays.
  const int next = row + 1 < form_->ListCount(kDetailList) ? row + 1 : row;
  // Of 5 accounts, saving index 2 moves on to 3, while saving the last, index 4, stays at 4.
  for (const char* list : kRowLists) form_->SetListIndex(list, next);
  form_->SetText(kChosenDetailLabel, form_->ListItemText(kDetailList, next));
  // Emptied after the selection has moved, so the boxes end up blank for the next account rather
  // than holding the figures just saved.
  for (const char* box : {"编辑框51", "编辑框52", "编辑框53"}) form_->SetText(box, "");
  // Comes after the emptying: it makes the blank boxes the saved state, and Unsaved then reports
  // nothing for this tab.
  detailTyped_.KeepAsSaved();
  form_->Focus("编辑框51");
}

}  // namespace

printing::GridPrintRequest OpeningGridPrintRequest(const LedgerWindowContext& context, OpeningKind kind,
                                                   const std::string& yearText, const std::string& monthText) {
  printing::GridPrintRequest request;
  // The box texts are used as typed, without a check: "2024" and "12" give "2024年12月".
  const std::string period = yearText + "年" + monthText + "月";
  if (kind == OpeningKind::LastYearClosing) {
    request.title = "上年总账科目余额结转表--上年初始化";
    request.leftHeader = "结转年度：" + period;
  } else if (kind == OpeningKind::YearToDate) {
    request.title = "本年上月总账科目实际发生额累计表";
    // With no kind chosen neither branch runs, and the title and left header keep their initial
    // values; the settings below apply in each case.
    request.leftHeader = "结转月份：" + period;
  }
  request.rightHeader = "核算单位：" + context.books.Name();
  request.orientation = 2;
  request.spare = 1;
  request.iniFile = context.books.Path("dycc.ini");
  request.section = kOpeningPrintSection;
  return request;
}

void OpenOpeningBalancesWindow(const LedgerWindowContext& context) {
  auto* form = new Form(OpeningBalancesWindowDefinition());
  auto window = std::make_shared<OpeningBalancesWindow>(form, context);
  // Connected before the window runs, so the Created handler is in place to set up the grid.
  window->Wire();
  // The empty handler exists for its capture: it holds a shared reference to the window object.
  // The other handlers have just a plain pointer, and without this one the object would end with
  // this function's own reference.
  form->On("", EventKind::Destroyed, [window](Event&) {});
  core::OpenManualOnF1(*form, platform::ProgramFolder());
  RunLedgerWindow(form);
}

}  // namespace ledgers
