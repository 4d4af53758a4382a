#include "voucher_window.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/busy_window.h"
#include "core/form_lists.h"
#include "core/kit_period_boxes.h"
#include "core/program_lifetime.h"
#include "core/quiet_change.h"
#include "core/stored_amount.h"
#include "core/table_walk.h"
#include "core/typed_period.h"
#include "core/typed_work.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/escape_closing.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "uikit/message_box.h"
#include "vouchers/account_pick.h"
#include "vouchers/allocation_markers.h"
#include "vouchers/allocation_request.h"
#include "vouchers/allocation_window.h"
#include "vouchers/summary_tables.h"
#include "vouchers/typed_amount.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_kit_surface.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_print_window.h"
#include "vouchers/voucher_session.h"

namespace vouchers {

namespace {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

constexpr int kGridColumns = 27;
constexpr int kHeadingRows = 2;
constexpr std::int64_t kHeadingColour = 0xFF8800;

enum class ListMode { Hidden, General, Detail };

constexpr const char* kDateLabels[3] = {"标签年", "标签月", "标签日"};
constexpr const char* kSignerLabels[4] = {"标签会计主管：", "标签出纳：", "标签审核：", "标签制单："};
constexpr const char* kSignerCaptions[4] = {"会计主管：", "出纳：", "审核：", "制单："};
constexpr const char* kLineButtons[4] = {"新建", "插入行", "删除行", "合计"};
constexpr const char* kFormImageButtons[3] = {"保存", "修改", "删除"};
constexpr int kCancelAndConfirm = 1;  // the kit's button set 取消, 确认
constexpr int kButtonTop = 149;
constexpr int kImageButtonTop = 32;

// The header boxes and their overlay editor, which lies exactly over the box it edits. The
// wheel counts the year without limit, the others up to 31 (the month too), none below 0.
std::unique_ptr<core::KitPeriodBoxes> MakeHeaderBoxes(Form& form) {
  std::vector<core::PeriodBox> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back({kHeaderBoxes[i], i == 0 ? 0 : 31});
  core::OverlayShape shape;
  shape.widthLess = 0;
  shape.fromClickedBox = true;
  return std::make_unique<core::KitPeriodBoxes>(form, kHeaderEditor, std::move(boxes), shape);
}

// Where the laid-out controls go (the form's and their drawn twins alike).
std::vector<std::pair<std::string, LayoutRect>> ControlPlaces(const VoucherWindowLayout& l, const Form& form) {
  std::vector<std::pair<std::string, LayoutRect>> places;
  for (int i = 0; i < 4; ++i) places.emplace_back(kLineButtons[i], LayoutRect{l.buttonX[i], kButtonTop, 80, 25});
  for (int i = 0; i < 3; ++i)
    places.emplace_back(kFormImageButtons[i], LayoutRect{l.imageButtonX[i], kImageButtonTop, 62, 30});
  for (int i = 0; i < 3; ++i) {
    places.emplace_back(kHeaderBoxes[i], l.dateRow[2 * i]);
    places.emplace_back(kDateLabels[i], l.dateRow[2 * i + 1]);
  }
  places.emplace_back(kHeaderBoxes[3], l.numberEdit);
  places.emplace_back("标签号", l.numberLabel);
  places.emplace_back(kHeaderBoxes[4], l.attachmentsEdit);
  places.emplace_back("标签附件", l.attachmentsLabel);
  places.emplace_back("标签张", l.sheetsLabel);
  places.emplace_back(kMonthList, l.monthList);
  places.emplace_back(kNumberList, l.numberList);
  places.emplace_back(kTotalsGrid, l.totalsGrid);
  places.emplace_back(kFindBox, l.findEdit);
  places.emplace_back("凭证号查询", l.findButton);
  // Each signer label ends where its box begins.
  for (int i = 0; i < 4; ++i) {
    const QRect box = form.Geometry(kSignerBoxes[i]);
    places.emplace_back(kSignerLabels[i], LayoutRect{box.x() - 70, box.y(), 70, box.height()});
  }
  return places;
}

struct VoucherWindow {
  Form* form = nullptr;
  VoucherWindowContext context;
  VoucherLines lines;
  std::vector<int> numbers;             // the month's number list
  bool numbersListed = false;           // false: the list could not be built (a folder that cannot be written)
  int listYear = 0;                     // the year the month and number lists were built for
  std::vector<std::string> directions;  // 方向 of each entry of the account list
  ListMode listMode = ListMode::Hidden;
  int listLine = -1;   // the line the account list is for
  bool quiet = false;  // lists filled by the window, not chosen by the operator
  // The voucher on display as it is stored, whatever the header boxes say since.
  std::optional<VoucherId> shownId;
  // The drawn surface; absent when no kit instance runs (the form's own controls serve then).
  std::unique_ptr<VoucherKitSurface> kit;
  // The header boxes take no typing: a click lays the overlay editor over one, and what is
  // typed or wheeled there goes into the box.
  std::unique_ptr<core::KitPeriodBoxes> headerBoxes;
  // The voucher's lines and header boxes as last shown from the books or saved.
  std::unique_ptr<core::TypedWork> typed;
  // "是否保存当前凭证？": asked by the window's close and by every switch that would replace
  // typed work (the month and number lists, 新建, the find).
  core::CloseQuestion question;
  // The month and number rows of what is on display: a switch answered 取消 shows them again.
  int shownMonthRow = -1;
  int shownNumberRow = -1;
  // The number 新建 proposed, while the 号 box still holds it: it follows a month typed after.
  std::string proposedNumber;
  bool takingMonth = false;  // TakeTypedMonth running (its message box takes the keyboard)

  // What the window shows now is what it last showed from the books or saved.
  void KeepAsShown() {
    typed->KeepAsSaved();
    shownMonthRow = form->ListIndex(kMonthList);
    shownNumberRow = form->ListIndex(kNumberList);
  }

  // Before a switch replaces what the window shows: the close's question over typed work,
  // asked with `list` (the list the switch was chosen in, if any) back on the shown voucher's
  // row. Going ahead, a cell's editor still open goes too (its text was saved by a 是, or
  // given up).
  bool MayReplaceShown(const std::string& list = {}) {
    const auto showShown = [&] {
      if (!list.empty()) Choose(list, list == kMonthList ? shownMonthRow : shownNumberRow);
    };
    if (!core::MayLeaveShownChoice(*form, question, showShown)) return false;
    form->Grid(kVoucherGrid)->cancelEdit();
    return true;
  }

  // The list's row chosen by the window, not the operator; its drawn twin follows.
  void Choose(const std::string& list, int row) {
    {
      const core::QuietChange quietly(quiet);
      form->SetListIndex(list, row);
    }
    ShowDrawnList(list);
  }

  // The text still in a cell's editor goes into its cell before a save: false when the cell
  // refused it (which said why and opened the editor again).
  bool TakeOpenEdit() {
    platform::grid::GridControl* grid = form->Grid(kVoucherGrid);
    if (!grid->isEditing()) return true;
    return grid->commitEdit() && !grid->isEditing();
  }

  platform::grid::GridModel& Grid() const { return form->Grid(kVoucherGrid)->model(); }
  platform::grid::GridModel& Totals() const { return form->Grid(kTotalsGrid)->model(); }
  std::string Box(int i) const { return form->Text(kHeaderBoxes[i]); }

  int Say(const std::string& text, int buttons = 0, int icon = 0) const {
    if (core::GlobalsExist())
      return uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form->Handle(), text, buttons, "提示：", icon);
    return platform::forms::RuntimeMessageBox(text, 0, "提示：", form->Window());
  }

  // A question with 取消 beside 确认: true when it was answered 确认. 取消 is the first
  // button, so that a Return by habit says no (as Esc and the close button do).
  bool Confirm(const std::string& text) const {
    if (core::GlobalsExist())
      return uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form->Handle(), text, kCancelAndConfirm) ==
             uikit::MbConfirm;
    // Without the kit: the runtime's box, with 取消 so that Esc can say no.
    return platform::forms::RuntimeMessageBox(text, platform::forms::kButtonsOkCancel, "提示：", form->Window()) ==
           platform::forms::kResultOk;
  }

  VoucherHeaderBoxes Header() const {
    VoucherHeaderBoxes h{Box(0),
                         Box(1),
                         Box(2),
                         Box(3),
                         Box(4),
                         form->Text(kSignerBoxes[0]),
                         form->Text(kSignerBoxes[1]),
                         form->Text(kSignerBoxes[2]),
                         form->Text(kSignerBoxes[3])};
    // The month is the 月 box's: a month typed there is chosen in the month list first
    // (TakeTypedMonth), and a text that is no month is refused by the commands.
    return h;
  }

  void ShowHeader(const VoucherHeaderBoxes& h) {
    const std::string values[5] = {h.year, h.month, h.day, h.number, h.attachments};
    for (int i = 0; i < 5; ++i) form->SetText(kHeaderBoxes[i], values[i]);
    const std::string signers[4] = {h.chief, h.cashier, h.reviewer, h.maker};
    for (int i = 0; i < 4; ++i) form->SetText(kSignerBoxes[i], signers[i]);
  }

  static std::string AmountText(core::Money m) { return m == core::Money{} ? std::string() : m.ToText(); }
  // An amount cell: the typed text that was refused, until it is mended, else the amount.
  static std::string AmountCellText(core::Money m, const std::string& refused) {
    return refused.empty() ? AmountText(m) : refused;
  }

  void ShowLine(int index) {
    auto& grid = Grid();
    const VoucherLine& l = lines[index];
    const int row = index + kHeadingRows;
    const std::string texts[kGridColumns] = {l.year ? std::to_string(l.year) : "",
                                             l.month ? std::to_string(l.month) : "",
                                             l.day ? std::to_string(l.day) : "",
                                             l.number ? std::to_string(l.number) : "",
                                             l.lineNo ? std::to_string(l.lineNo) : "",
                                             l.kind,
                                             l.narration,
                                             l.account,
                                             l.bookedAccount,
                                             l.detailAccount,
                                             AmountCellText(l.debit, l.refusedDebit),
                                             AmountCellText(l.credit, l.refusedCredit),
                                             l.direction};
    for (int c = 0; c <= 12; ++c) grid.setText(row, c, texts[c]);
    grid.setText(row, 24, l.generated ? "1" : "");
    grid.updateFormats({row, kDebitColumn, row, kCreditColumn},
                       [&](platform::grid::CellFormat& f) { f.textColour = l.amountColour; });
    // A refused text shows as typed, not as the column's two decimals would make it.
    for (int column : {kDebitColumn, kCreditColumn}) {
      const bool refused = !(column == kDebitColumn ? l.refusedDebit : l.refusedCredit).empty();
      grid.updateFormats({row, column, row, column}, [refused](platform::grid::CellFormat& f) {
        f.cellType = refused ? platform::grid::kText : 0;
      });
    }
    grid.setPicture(row, kAllocationColumn,
                    l.kind != kAllocationLine ? std::string()
                    : l.fromStore             ? StoredAllocationMarker()
                                              : PendingAllocationMarker());
    // Accounts come only from the pick, the allocation column only from its window.
    for (int c : {kAccountColumn, 8, kDetailColumn, kAllocationColumn})
      grid.updateFormats({row, c, row, c}, [](platform::grid::CellFormat& f) { f.readOnly = true; });
  }

  void ShowLines() {
    Grid().setRowCount(kHeadingRows + static_cast<int>(lines.size()));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) ShowLine(i);
  }

  void HidePopups() {
    form->SetVisible(kFollowBox, false);
    form->SetVisible(kAccountListBox, false);
    listMode = ListMode::Hidden;
  }

  // The totals grid (blank without lines), as money like the amount cells above it.
  void ShowTotals(const VoucherTotalsResult& totals) {
    Totals().setText(0, 1, lines.empty() ? std::string() : core::CentsText(totals.debit));
    Totals().setText(0, 2, lines.empty() ? std::string() : core::CentsText(totals.credit));
  }

  // Sums, account lines and the totals grid.
  VoucherTotalsResult FollowTotals() {
    const VoucherTotalsResult totals = VoucherTotals(lines);
    ShowLines();
    ShowTotals(totals);
    return totals;
  }

  // FollowTotals; false when unbalanced, with the difference on the clipboard (and said).
  bool RunTotals(bool say) {
    const VoucherTotalsResult totals = FollowTotals();
    if (totals.balanced) return true;
    platform::forms::SetClipboardText(totals.clipboard);
    if (say) Say(totals.message);
    return false;
  }

  void ShowMonthNumbers() {
    const int month = form->ListIndex(kMonthList) + 1;
    if (month < 1) return;
    HidePopups();
    lines.clear();
    shownId.reset();
    FollowTotals();
    form->SetText(kHeaderBoxes[1], std::to_string(month));
    form->SetText(kHeaderBoxes[3], "");  // no voucher is shown, so no number either
    proposedNumber.clear();
    headerBoxes->Close();
    const std::string failed = ListMonthNumbers();
    KeepAsShown();
    if (!failed.empty()) Say(failed, 0, 16);
  }

  // The number list for the chosen month of the year in the 年 box; why not, when it cannot
  // be built (to say once the window is settled).
  std::string ListMonthNumbers() {
    listYear = HeaderNumber(Box(0));
    const std::optional<std::vector<int>> built =
        BuildMonthTable(context.books, listYear, form->ListIndex(kMonthList) + 1);
    const std::string why = built ? std::string() : platform::TableLastError();
    numbersListed = built.has_value();
    numbers = built.value_or(std::vector<int>{});
    {
      const core::QuietChange quietly(quiet);
      form->ListClear(kNumberList);
      for (int n : numbers) form->ListAddItem(kNumberList, std::to_string(n));
    }
    ShowDrawnList(kNumberList);
    if (built) return {};
    return "本月的凭证无法列出" + (why.empty() ? std::string() : "：" + why);
  }

  // A month typed into the 月 box is chosen as a click on the month list chooses it, with the
  // lines and the header typed so far kept (so nothing is lost and nothing asked): the month's
  // numbers are listed, and the number 新建 proposed becomes the next one of that month. The
  // voucher is then saved in the month the window shows. A stored voucher on display keeps its
  // month unless it is saved anew (`asNew`): 修改 refuses to move it. A text that is no month
  // changes nothing here; the save refuses it.
  void TakeTypedMonth(bool asNew = false) {
    const std::optional<int> typed = core::ReadTypedMonth(Box(1));
    if (takingMonth || !typed || *typed == form->ListIndex(kMonthList) + 1 || (Shown() && !asNew)) return;
    const core::QuietChange taking(takingMonth);
    headerBoxes->Close();
    HidePopups();
    const bool followProposal = !Shown() && !proposedNumber.empty() && Box(3) == proposedNumber;
    shownId.reset();  // saved anew: the stored voucher stays as it is
    Choose(kMonthList, *typed - 1);
    form->SetText(kHeaderBoxes[1], std::to_string(*typed));
    const std::string failed = ListMonthNumbers();
    if (followProposal) {
      proposedNumber = std::to_string(NextVoucherNumber(TakenNumbers()));
      form->SetText(kHeaderBoxes[3], proposedNumber);
    }
    // Apportionings prepared under the month left carry that month: the save asks for them again.
    ClearAllocationWork(context.books);
    ShowLines();
    FollowTyping();
    // Typed work still: a later switch answered 取消 comes back to this month.
    shownMonthRow = form->ListIndex(kMonthList);
    shownNumberRow = -1;
    if (!failed.empty()) Say(failed, 0, 16);
  }

  // The numbers a new voucher's number follows: the list, or without it the
  // month's highest number in the voucher lines, so that a folder that cannot be
  // written is told at the save rather than a number already taken proposed.
  std::vector<int> TakenNumbers() const {
    if (numbersListed) return numbers;
    const core::Reading<int> highest = HighestVoucherNumber(context.books, listYear, form->ListIndex(kMonthList) + 1);
    return highest ? std::vector<int>{*highest} : std::vector<int>{};
  }

  // The drawn twin of a list shows the form list's rows and chosen row.
  void ShowDrawnList(const std::string& list) {
    if (kit) kit->ShowListRows(list, core::FormListItems(*form, list), form->ListIndex(list));
  }

  // A row chosen in a list, drawn or not: the month list rebuilds the month's numbers, the
  // number list shows the voucher. A click beside the rows keeps the choice; so does 取消
  // to the question over typed work, and the list shows the old choice again.
  void ListClicked(const std::string& list, int row) {
    headerBoxes->Close();
    if (row < 0 || row >= form->ListCount(list)) {
      ShowDrawnList(list);
      return;
    }
    // A 是 saves first, which may add to the number list: the row is found again by its text.
    const std::string chosen = form->ListItemText(list, row);
    if (!MayReplaceShown(list)) return;
    row = FindNumberRow(core::FormListItems(*form, list), chosen);
    if (row < 0) {
      ShowDrawnList(list);
      return;
    }
    Choose(list, row);
    if (list == kMonthList) {
      ShowMonthNumbers();
    } else {
      ShowVoucher();
    }
  }

  // Enter in the 月 box's editor: the month taken and the keyboard back in the grid; a text
  // that is no month is said, and stays in the box to be mended.
  void MonthEntered() {
    if (!core::ReadTypedMonth(Box(1)))
      return headerBoxes->RefuseIn(VoucherHeaderBoxes::kMonth, [this] { Say(core::kWrongMonthMessage); });
    TakeTypedMonth();
    headerBoxes->Close();
    form->Focus(kVoucherGrid);
  }

  void ShowVoucher() {
    HidePopups();
    lines.clear();
    proposedNumber.clear();
    const int index = form->ListIndex(kNumberList);
    if (index >= 0) {
      // The lists' year, whatever the 年 box says since.
      const VoucherId id{listYear, form->ListIndex(kMonthList) + 1,
                         HeaderNumber(form->ListItemText(kNumberList, index))};
      lines = ReadVoucher(context.books, id);
      shownId.reset();
      if (!lines.empty()) {
        shownId = id;
        const VoucherLine& first = lines.front();
        ShowHeader({std::to_string(first.year), std::to_string(first.month), std::to_string(first.day),
                    form->ListItemText(kNumberList, index), std::to_string(first.attachments), first.chief,
                    first.cashier, first.reviewer, first.maker});
      }
    }
    if (lines.empty()) {
      FollowTotals();
    } else {
      RunTotals(true);
    }
    KeepAsShown();
  }

  void SelectNumber(int index) {
    Choose(kNumberList, index);
    ShowVoucher();
  }

  std::optional<VoucherId> Shown() const { return form->ListIndex(kNumberList) >= 0 ? shownId : std::nullopt; }

  // A refusal about the voucher's lines (one another part of the program made): said, and the
  // keyboard back in the grid, where a key typed as the message closes lands too, never in a
  // header box.
  void RefuseOnLines(const std::string& why) {
    platform::forms::RefuseIn(form->Grid(kVoucherGrid), [&] { Say(why); });
  }

  // A refusal about a header box puts the keyboard in that box, its text selected.
  void SayAll(const VoucherCommandResult& r) {
    const auto say = [&] {
      for (std::size_t i = 0; i < r.messages.size(); ++i)
        Say(r.messages[i], 0, r.error && i + 1 == r.messages.size() ? 16 : 0);
    };
    if (r.refusedBox == VoucherHeaderBoxes::kNoHeaderBox || r.messages.empty()) return say();
    headerBoxes->RefuseIn(r.refusedBox, say);
  }

  // 新建, its menu item and shortcut: a new voucher in place of the one on display.
  // Without a month chosen NewVoucher only says so: nothing is replaced, nothing asked.
  void StartNewVoucher() {
    if (form->ListIndex(kMonthList) >= 0 && !MayReplaceShown()) return;
    NewVoucher();
  }

  void NewVoucher() {
    if (form->ListIndex(kMonthList) < 0) {
      Say("请选择月份");
      return;
    }
    HidePopups();
    shownId.reset();
    lines.clear();
    TakeTypedMonth();  // the new voucher goes into the month the 月 box shows
    const VoucherHeaderBoxes header =
        NewVoucherHeader(Header(), TakenNumbers(), context.books.Folder(), context.operatorName, context.day);
    ShowHeader(header);
    proposedNumber = header.number;
    FollowTotals();
    ClearAllocationWork(context.books);
    KeepAsShown();
    form->Focus(kVoucherGrid);
  }

  void Save() {
    if (!TakeOpenEdit()) return;
    HidePopups();
    TakeTypedMonth(true);
    const VoucherCommandResult r = SaveVoucher(context.books, Header(), lines, context.operatorName);
    // The totals grid shows what was checked; an unbalanced voucher also puts
    // the difference on the clipboard.
    RunTotals(false);
    SayAll(r);
    if (!r.done) return;
    if (r.written.year != listYear || r.written.month != form->ListIndex(kMonthList) + 1) {
      // Saved into another year (or month): the lists are rebuilt for it.
      Choose(kMonthList, r.written.month - 1);
      ShowMonthNumbers();
      const auto at = std::find(numbers.begin(), numbers.end(), r.written.number);
      if (at != numbers.end()) SelectNumber(static_cast<int>(at - numbers.begin()));
      return;
    }
    shownId = r.written;
    numbers.push_back(r.written.number);
    {
      const core::QuietChange quietly(quiet);
      form->ListAddItem(kNumberList, std::to_string(r.written.number));
      form->SetListIndex(kNumberList, form->ListCount(kNumberList) - 1);
      ShowDrawnList(kNumberList);
    }
    KeepAsShown();
  }

  void Modify() {
    if (!TakeOpenEdit()) return;
    HidePopups();
    const auto shown = Shown();
    if (!shown) {
      Say("凭证号不存在，请先保存");
      return;
    }
    if (std::string why = LineCommandRefusal(lines); !why.empty()) return RefuseOnLines(why);
    const VoucherCommandResult r = ModifyVoucher(context.books, Header(), lines, *shown, context.operatorName);
    FollowTotals();
    SayAll(r);
    if (r.done) {
      shownId = r.written;
      const int index = form->ListIndex(kNumberList);
      numbers[index] = r.written.number;
      form->ListSetItemText(kNumberList, index, std::to_string(r.written.number));
      ShowDrawnList(kNumberList);
      KeepAsShown();
    }
  }

  // What a close, a switch's 是 and the menu's 保存 (Ctrl+S) save: the voucher on display
  // as changed (修改), or the new one (保存).
  void SaveTyped() {
    if (Shown())
      Modify();
    else
      Save();
  }

  void Delete() {
    HidePopups();
    const auto shown = Shown();
    if (!shown) return;
    const VoucherLines stored = ReadVoucher(context.books, *shown);
    if (!stored.empty() && !stored.front().generated && stored.front().maker == context.operatorName &&
        !Confirm("将要删除" + std::to_string(shown->number) + "号凭证，请确认。"))
      return;
    const VoucherCommandResult r = DeleteVoucher(context.books, *shown, context.operatorName);
    SayAll(r);
    if (!r.done) return;
    shownId.reset();
    const int index = form->ListIndex(kNumberList);
    numbers.erase(numbers.begin() + index);
    {
      const core::QuietChange quietly(quiet);
      form->ListDeleteItem(kNumberList, index);
    }
    ShowDrawnList(kNumberList);
    if (numbers.empty()) {
      NewVoucher();
    } else {
      SelectNumber(index < static_cast<int>(numbers.size()) ? index : -1);
    }
  }

  void InsertLine() {
    if (std::string why = LineCommandRefusal(lines); !why.empty()) return RefuseOnLines(why);
    lines.emplace_back();
    ShowLines();
    Grid().setCurrent(Grid().rowCount() - 1, kNarrationColumn);
    form->Focus(kVoucherGrid);
  }

  void DeleteLine() {
    const int index = Grid().currentRow() - kHeadingRows;
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    if (std::string why = LineCommandRefusal(lines); !why.empty()) return RefuseOnLines(why);
    lines.erase(lines.begin() + index);
    FollowTotals();
  }

  void Find() {
    const std::string number = form->Text(kFindBox);
    if (FindNumberRow(core::FormListItems(*form, kNumberList), number) < 0 || !MayReplaceShown()) return;
    // Found again: a 是 may have added to the list.
    const int index = FindNumberRow(core::FormListItems(*form, kNumberList), number);
    if (index >= 0) SelectNumber(index);
  }

  // A cell the operator typed into.
  void CellEdited(int row, int column) {
    const int index = row - kHeadingRows;
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    VoucherLine& l = lines[index];
    const std::string text = Grid().text(row, column);
    if (column == kNarrationColumn) l.narration = text;
    if (column != kDebitColumn && column != kCreditColumn) return;
    const std::optional<core::Money> amount = core::StoredAmountOf(text);
    if (!amount) {
      AmountRefused(row, column, text);
      return;
    }
    (column == kDebitColumn ? l.refusedDebit : l.refusedCredit).clear();
    (column == kDebitColumn ? l.debit : l.credit) = *amount;
    if (l.kind == kAccountLine && !l.account.empty()) {
      l.amountColour = kAccountLineColour;
    } else if (l.kind == kAllocationLine) {
      l.amountColour = kAllocationColour;
    } else {
      l.kind = kOrdinaryLine;
      l.amountColour = kOrdinaryColour;
    }
    ShowLine(index);
    FollowTyping();
  }

  // The 合计 row follows the typing; the account lines take their details' sums at 合计 and the writes.
  void FollowTyping() {
    VoucherLines summed = lines;
    ShowTotals(VoucherTotals(summed));
  }

  // Typed text that is no amount to store: kept in the cell and on its line (which then
  // cannot be written) and left out of the 合计, said by line and column, and the cell's
  // editor opened again with it.
  void AmountRefused(int row, int column, const std::string& text) {
    const int index = row - kHeadingRows;
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    VoucherLine& l = lines[index];
    (column == kDebitColumn ? l.refusedDebit : l.refusedCredit) = text;
    (column == kDebitColumn ? l.debit : l.credit) = core::Money{};
    ShowLine(index);
    FollowTyping();
    Say(RefusedCellMessage(index + 1, Grid().text(0, column), text));
    ReopenForCorrection(form->Grid(kVoucherGrid), row, column, text);
  }

  bool AboveIsOpenAccountLine(int index) const {
    return index > 0 && lines[index - 1].kind == kAccountLine && lines[index - 1].detailAccount.empty();
  }

  void FillList(const std::vector<std::pair<std::string, std::string>>& entries, ListMode mode, int index) {
    form->ListClear(kAccountListBox);
    directions.clear();
    for (const auto& [name, direction] : entries) {
      form->ListAddItem(kAccountListBox, name);
      directions.push_back(direction);
    }
    listMode = mode;
    listLine = index;
    form->SetVisible(kAccountListBox, true);
    form->BringToFront(kAccountListBox);
  }

  std::vector<std::pair<std::string, std::string>> GeneralAccounts(const std::string& prefix) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : context.accounts)
      if (row[2].compare(0, prefix.size(), prefix) == 0 && row[2].size() >= prefix.size())
        out.emplace_back(row[0], row[1]);
    return out;
  }

  void PlaceBelowRow(const char* control, int row, int x, int width, int height) {
    const QRect grid = form->Geometry(kVoucherGrid);
    const auto& model = Grid();
    const int top = grid.y() + model.rowTop(row) + model.rowHeight(row);
    form->Move(control, x, top, width, height);
  }

  void GridEnter() {
    const int row = Grid().currentRow();
    const int index = row - kHeadingRows;
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    const QRect grid = form->Geometry(kVoucherGrid);
    const auto columns = VoucherColumnWidths(grid.x(), grid.width());
    if (Grid().currentColumn() == kAccountColumn) {
      form->Move(kFollowBox, columns.followBoxX, grid.y() + Grid().rowTop(row), columns.followBoxWidth,
                 Grid().rowHeight(row));
      PlaceBelowRow(kAccountListBox, row, columns.followBoxX, columns.followBoxWidth, 200);
      form->SetVisible(kAccountListBox, false);
      form->SetText(kFollowBox, "");
      form->SetVisible(kFollowBox, true);
      form->BringToFront(kFollowBox);
      form->Focus(kFollowBox);
      listLine = index;
    } else if (Grid().currentColumn() == kDetailColumn) {
      form->SetVisible(kFollowBox, false);
      ListDetailAccounts(index);
    } else if (Grid().currentColumn() == kAllocationColumn) {
      HidePopups();
      if (lines[index].kind == kAllocationLine) AllocateLine(index);
    }
  }

  // Keys the grid leaves to the window (true when taken): Enter on the picker and 分摊 cells;
  // Enter or Tab past the last line's last cell, or on a grid without lines, adds a line
  // (Down too on an empty grid), so that a voucher is typed line after line from the keys.
  bool GridKey(int key) {
    const int row = Grid().currentRow();
    const int column = Grid().currentColumn();
    const bool enterOrTab = key == 13 || key == 9;
    const bool lastLineEnd = !lines.empty() && row == Grid().rowCount() - 1 && column == kAllocationColumn &&
                             (key == 9 || lines[row - kHeadingRows].kind != kAllocationLine);
    if ((lines.empty() && (enterOrTab || key == 40)) || (enterOrTab && lastLineEnd)) {
      InsertLine();
      return true;
    }
    if (key == 13 && (column == kAccountColumn || column == kDetailColumn || column == kAllocationColumn)) {
      GridEnter();
      return true;
    }
    return false;
  }

  // Typing into a 总账科目 cell starts the follow box with what was typed (the
  // account's shortcut); into a 明细科目 cell it drops the detail list.
  bool GridTyped(const std::string& text) {
    const int column = Grid().currentColumn();
    const int index = Grid().currentRow() - kHeadingRows;
    if (index < 0 || index >= static_cast<int>(lines.size())) return false;
    if (column == kAccountColumn) {
      GridEnter();
      form->SetText(kFollowBox, text);
      form->MoveCaretToEnd(kFollowBox);
      return true;
    }
    if (column == kDetailColumn) {
      GridEnter();
      return true;
    }
    return false;
  }

  // A double click on the grid acts as Enter; below the last line it only hides the follow
  // box. The busy timer marks the action running: a second double click meanwhile (the
  // allocation window is modal) is ignored, and the busy popup shows until it is back to 0.
  void GridDoubleClick(int row) {
    if (row < 0) {
      form->SetVisible(kFollowBox, false);
      return;
    }
    if (form->TimerInterval(kBusyTimer) != 0) return;
    form->SetTimerInterval(kBusyTimer, 500);
    core::ShowBusyWindow(form, kBusyTimer, form);
    GridEnter();
    form->SetTimerInterval(kBusyTimer, 0);
  }

  // The allocation window for an allocation line; what it saves stays in the
  // work table until the voucher is saved.
  void AllocateLine(int index) {
    bool silent = false;
    if (std::string why = CheckAllocatable(context.books, lines, index, silent); !why.empty() || silent) {
      if (!why.empty()) Say(why);
      return;
    }
    VoucherLine& line = lines[index];
    line.amountColour = kAllocationColour;
    ShowLine(index);
    const AllocationShared shared{line.account,         line.debit,           line.credit,
                                  line.direction,       HeaderNumber(Box(0)), form->ListIndex(kMonthList) + 1,
                                  HeaderNumber(Box(2)), HeaderNumber(Box(3)), line.lineNo,
                                  line.narration};
    if (!PrepareAllocationWork(context.books, shared)) {
      Say("数据操作失败", 0, 16);
      return;
    }
    OpenAllocationWindow(context.books, shared);
  }

  void ListDetailAccounts(int index) {
    std::string account = lines[index].account;
    for (int i = index - 1; account.empty() && i >= 0; --i) {
      if (lines[i].detailAccount.empty() && lines[i].account.empty()) break;
      if (lines[i].detailAccount.empty()) account = lines[i].account;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& table : {context.books.DetailAccounts(), context.books.MultiColumnAccounts()}) {
      if (account.empty() || !entries.empty()) break;
      const core::ScopedTable chart = context.books.Open(table);
      if (!chart) continue;
      const core::Reading<std::size_t> walk = core::WalkTable(*chart, [&](const platform::Record& r) {
        if (r.Text("总账科目") == account) entries.emplace_back(r.Text("明细科目"), r.Text("方向"));
      });
      // A list of part of the detail accounts would offer a choice of some as of all.
      if (!walk) {
        HidePopups();
        Say(walk.Refusal(), 0, 16);
        return;
      }
    }
    if (entries.empty()) {
      HidePopups();
      return;
    }
    const QRect grid = form->Geometry(kVoucherGrid);
    const auto columns = VoucherColumnWidths(grid.x(), grid.width());
    const int row = index + kHeadingRows;
    PlaceBelowRow(kAccountListBox, row, grid.x() + Grid().columnLeft(kDetailColumn),
                  static_cast<int>(columns.detailColumnWidth), 200);
    FillList(entries, ListMode::Detail, index);
    form->Focus(kAccountListBox);
    form->SetListIndex(kAccountListBox, 0);
  }

  void FollowBoxChanged() {
    const std::string text = form->Text(kFollowBox);
    if (listLine < 0 || AboveIsOpenAccountLine(listLine) || text.empty()) return;
    FillList(GeneralAccounts(text), ListMode::General, listLine);
  }

  // Esc in the follow box or the account list: the typing is dropped, the list closes and the
  // cell shows its line's account again, with the keyboard back in the grid.
  void LeaveAccountTyping() {
    form->SetText(kFollowBox, "");
    HidePopups();
    if (listLine >= 0 && listLine < static_cast<int>(lines.size())) ShowLine(listLine);
    form->Focus(kVoucherGrid);
  }

  void FollowBoxEnter() {
    if (form->Visible(kAccountListBox)) {
      form->Focus(kAccountListBox);
      form->SetListIndex(kAccountListBox, 0);
      form->SetVisible(kFollowBox, false);
      return;
    }
    ShowAccountList();
  }

  // The whole general list (Enter in the follow box without a list, or a double click on it);
  // none under an account line still without details or under an empty line.
  void ShowAccountList() {
    if (listLine < 0 || AboveIsOpenAccountLine(listLine)) return;
    if (listLine > 0 && lines[listLine - 1].account.empty() && lines[listLine - 1].detailAccount.empty()) return;
    form->SetVisible(kFollowBox, false);
    FillList(GeneralAccounts(""), ListMode::General, listLine);
    form->Focus(kAccountListBox);
    form->SetListIndex(kAccountListBox, 0);
  }

  // Arrows leave the follow box: down into the account list when it offers
  // accounts, otherwise up and down to the same column of the line above or
  // below (none past the first or last line), left to 摘要, right to 明细科目.
  void FollowBoxArrow(int key) {
    if (key == 40 && form->Visible(kAccountListBox) && form->ListCount(kAccountListBox) > 0) {
      FollowBoxEnter();  // down into the offered accounts
      return;
    }
    const int row = Grid().currentRow();
    const int column = Grid().currentColumn();
    int target = row;
    int targetColumn = column;
    if (key == 38) target = row - 1;
    if (key == 40) target = row + 1;
    if (key == 37) targetColumn = kNarrationColumn;
    if (key == 39) targetColumn = kDetailColumn;
    if (target < kHeadingRows || target >= Grid().rowCount()) return;
    form->SetText(kFollowBox, "");
    HidePopups();
    Grid().setCurrent(target, targetColumn);
    form->Focus(kVoucherGrid);
  }

  void Pick() {
    const int entry = form->ListIndex(kAccountListBox);
    const ListMode mode = listMode;
    HidePopups();
    if (entry < 0 || listLine < 0 || listLine >= static_cast<int>(lines.size())) return;
    const std::string chosen = form->ListItemText(kAccountListBox, entry);
    if (mode == ListMode::General) {
      const int attribute = AccountAttribute(context.books, chosen);
      if (PickGeneralAccount(lines, listLine, chosen, directions[entry], attribute))
        ClearLineApportioning(context.books, chosen, lines[listLine].lineNo);
    } else if (mode == ListMode::Detail) {
      PickDetailAccount(lines, listLine, chosen);
    }
    ShowLines();
    // A pick changes which lines count in the 合计 (an account line's own amount does not).
    FollowTyping();
    form->Focus(kVoucherGrid);
  }

  void SetUpGrids() {
    auto& grid = Grid();
    grid.setColumnCount(kGridColumns);
    grid.setRowCount(kHeadingRows);
    grid.setFixedRows(kHeadingRows);
    grid.setFixedColumns(0);
    grid.merge({0, 7, 0, 9});
    for (int c : {kNarrationColumn, kDebitColumn, kCreditColumn, kAllocationColumn}) grid.merge({0, c, 1, c});
    grid.setText(0, kNarrationColumn, "摘        要");
    grid.setText(0, kAccountColumn, "会 计 科 目");
    grid.setText(1, kAccountColumn, "总账科目");
    grid.setText(1, 8, "总账科目");
    grid.setText(1, kDetailColumn, "明细科目");
    grid.setText(0, kDebitColumn, "借方金额");
    grid.setText(0, kCreditColumn, "贷方金额");
    grid.setText(0, kAllocationColumn, "分摊");
    grid.updateFormats({0, 0, 1, kGridColumns - 1}, [](platform::grid::CellFormat& f) {
      f.fontStyle = 1;
      f.alignment = platform::grid::kAlignCentre;
      f.textColour = kHeadingColour;
    });
    grid.updateColumnFormat(kAllocationColumn,
                            [](platform::grid::ColumnFormat& f) { f.type = platform::grid::kPicture; });
    // Amounts show with two decimals whatever was typed.
    for (int c : {kDebitColumn, kCreditColumn})
      grid.updateColumnFormat(c, [](platform::grid::ColumnFormat& f) {
        f.type = platform::grid::kNumber;
        f.decimals = 2;
      });

    // Typing into a cell starts its edit; Enter and Tab go on to the next cell, except where
    // Enter picks an account or opens the allocation (the grid's key handler takes it first).
    // The account cells are read-only, typed into through the follow box: they stay in the order.
    form->Grid(kVoucherGrid)->setDataEntry({.on = true, .passReadOnly = false});

    // The widths fit the grid: no sideways scrolling, and the one totals row shows whole.
    for (const char* name : {kVoucherGrid, kTotalsGrid})
      form->Grid(name)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->Grid(kTotalsGrid)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto& totals = Totals();
    totals.setAllRowHeights(24);
    totals.setColumnCount(4);
    totals.setRowCount(1);
    totals.setFixedRows(0);
    SetColumnWidths();
    totals.setText(0, 0, "合         计");
    totals.updateFormats({0, 0, 0, 2}, [](platform::grid::CellFormat& f) {
      f.fontStyle = 1;
      f.alignment = platform::grid::kAlignCentre;
    });
  }

  // The grid's and the totals grid's column widths for the grid's width.
  void SetColumnWidths() {
    const QRect rect = form->Geometry(kVoucherGrid);
    const auto widths = VoucherColumnWidths(rect.x(), rect.width());
    for (int c = 0; c < kGridColumns; ++c) Grid().setColumnWidth(c, widths.columns[c]);
    if (Totals().columnCount() == 4)
      for (int c = 0; c < 4; ++c) Totals().setColumnWidth(c, widths.totals[c]);
  }

  // Every control at its place for a window `width` wide (also the drawn twins); the grid
  // itself stays where the form has it.
  void LayOut(int width) {
    SetColumnWidths();
    const QRect g = form->Geometry(kVoucherGrid);
    const VoucherWindowLayout layout = LayoutVoucherWindow(width, {g.x(), g.y(), g.width(), g.height()});
    for (const auto& [name, place] : ControlPlaces(layout, *form)) {
      // A header box moves with its twin, and the overlay editor follows the box it edits.
      if (const int box = headerBoxes->IndexOf(name); box >= 0) {
        headerBoxes->Place(box, place.x, place.y, place.width, place.height);
        continue;
      }
      form->Move(name, place.x, place.y, place.width, place.height);
      if (kit) kit->Place(name, place);
    }
    if (kit) kit->LayOut(width, layout);
  }

  // The stored lines of the voucher on display, not the grid's.
  void Print() {
    if (const std::string why = PrintStoredVoucher(context.books, Shown(), *form); !why.empty()) Say(why);
  }

  void ImageButton(int number) {
    if (number == 1) Save();
    if (number == 2) Modify();
    if (number == 3) Delete();
    if (number == 4) Print();
    if (number == 5) OpenVoucherBatchPrint(context.books, *form);
    if (number == 6) ShowVoucherPrintSetup(context.books);
  }

  void AttachKit() {
    if (!core::GlobalsExist()) return;
    VoucherSurfaceEvents events;
    events.imageButton = [this](int n) { ImageButton(n); };
    events.listClicked = [this](const std::string& name, int row) { ListClicked(name, row); };
    events.sized = [this](int width) { LayOut(width); };
    kit = std::make_unique<VoucherKitSurface>(*form, platform::ProgramFolder(), std::move(events));
    kit->Attach();
    // The drawn caption lies where the menu bar would: the bar hides and its items' shortcuts
    // stay with the window.
    if (auto* bar = form->Window()->findChild<QMenuBar*>()) {
      bar->hide();
      for (QAction* item : bar->findChildren<QAction*>())
        if (!item->shortcut().isEmpty()) form->Window()->addAction(item);
    }
    form->SetVisible("标题", false);
    for (const char* drawn : kFormImageButtons) form->SetVisible(drawn, false);
    for (const char* button : kLineButtons) kit->DrawButton(button);
    kit->DrawButton("凭证号查询");
    for (const char* label : kDateLabels) kit->DrawLabel(label);
    for (const char* label : {"标签号", "标签附件", "标签张"}) kit->DrawLabel(label);
    for (const char* label : kSignerLabels) kit->DrawLabel(label, 5);
    kit->DrawHeaderBoxes(*headerBoxes);
    kit->DrawList(kMonthList, "月份", 45);
    kit->DrawList(kNumberList, " 凭证号 ", 72);
  }

  void Created() {
    AttachKit();
    SetUpGrids();
    LayOut(form->Window()->width());
    CreateFolderForWork();
    ShowHeader({std::to_string(context.year), std::to_string(context.month), std::to_string(context.day), "", "", "",
                "", "", context.operatorName});
    {
      const core::QuietChange quietly(quiet);
      form->SetListIndex(kMonthList, context.month - 1);
    }
    ShowMonthNumbers();
    if (!numbers.empty()) SelectNumber(static_cast<int>(numbers.size()) - 1);
  }

  void CreateFolderForWork() { ClearAllocationWork(context.books); }
};

// The window open now (it is modal: one at a time), for the image-button test seam.
VoucherWindow*& VoucherWindowSlot() {
  static VoucherWindow* open = nullptr;
  return open;
}

platform::forms::FormDefinition VoucherWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kVoucherWindowName;
  d.caption = kVoucherCaption;
  d.width = kVoucherWindowWidth;
  d.height = kVoucherWindowHeight;
  const VoucherWindowLayout l = LayoutVoucherWindow(kVoucherWindowWidth);
  const LayoutRect g = kVoucherGridRect;
  auto add = [&](const std::string& name, ControlKind kind, const LayoutRect& r,
                 std::map<std::string, std::string> properties = {}) {
    d.controls.emplace_back(name, kind, r.x, r.y, r.width, r.height, std::move(properties));
  };
  add("标题", ControlKind::Label, {8, 50, 500, 46}, {{"text", "  Tavrin软件电子凭证"}});
  for (int i = 0; i < 3; ++i)
    add(kFormImageButtons[i], ControlKind::Button, {l.imageButtonX[i], kImageButtonTop, 62, 30},
        {{"text", kFormImageButtons[i]}});
  for (int i = 0; i < 4; ++i)
    add(kLineButtons[i], ControlKind::Button, {l.buttonX[i], kButtonTop, 80, 25}, {{"text", kLineButtons[i]}});
  const char* labels[3] = {"年", "月", "日"};
  for (int i = 0; i < 3; ++i) {
    add(kHeaderBoxes[i], ControlKind::Edit, l.dateRow[2 * i]);
    add(kDateLabels[i], ControlKind::Label, l.dateRow[2 * i + 1], {{"text", labels[i]}});
  }
  add(kHeaderBoxes[3], ControlKind::Edit, l.numberEdit);
  add("标签号", ControlKind::Label, l.numberLabel, {{"text", "第号："}});
  add(kHeaderBoxes[4], ControlKind::Edit, l.attachmentsEdit);
  add("标签附件", ControlKind::Label, l.attachmentsLabel, {{"text", "附件"}});
  add("标签张", ControlKind::Label, l.sheetsLabel, {{"text", "张"}});
  add(kVoucherGrid, ControlKind::Grid, g);
  add(kTotalsGrid, ControlKind::Grid, l.totalsGrid);
  std::string months;
  for (int m = 1; m <= 12; ++m) months += std::to_string(m) + (m < 12 ? "\n" : "");
  add(kMonthList, ControlKind::ListBox, l.monthList, {{"items", months}});
  add(kNumberList, ControlKind::ListBox, l.numberList);
  add(kFindBox, ControlKind::Edit, l.findEdit);
  add("凭证号查询", ControlKind::Button, l.findButton, {{"text", "凭证号查询"}});
  const int signerX[4] = {181, 329, 477, 630};
  for (int i = 0; i < 4; ++i) {
    add(kSignerLabels[i], ControlKind::Label, {signerX[i] - 70, 616, 70, 22},
        {{"text", kSignerCaptions[i]}, {"align", "right"}});
    add(kSignerBoxes[i], ControlKind::Edit, {signerX[i], 616, 82, 22});
  }
  using platform::forms::MenuDefinition;
  d.menus = {MenuDefinition("功能键", "功能键", "", false,
                            {MenuDefinition("&新建", "&新建", "Ctrl+N"), MenuDefinition("&插入", "&插入", "Ctrl+I"),
                             MenuDefinition("&删除", "&删除", "Ctrl+D"), MenuDefinition("&保存", "&保存", "Ctrl+S"),
                             MenuDefinition("&修改", "&修改", "Ctrl+M"), MenuDefinition("&打印", "&打印", "Ctrl+P")})};
  add(kFollowBox, ControlKind::Edit, {128, 240, 92, 24});
  add(kAccountListBox, ControlKind::ListBox, {272, 248, 128, 272});
  add(kHeaderEditor, ControlKind::Edit, {32, 64, 64, 4});
  add(kBusyTimer, ControlKind::Timer, {}, {{"interval", "0"}});
  return d;
}

}  // namespace

void OpenVoucherWindow(const VoucherWindowContext& context) {
  auto* form = new Form(VoucherWindowDefinition());
  platform::forms::KeepEscape(*form);  // Esc leaves a cell's editor; it never drops the lines typed so far
  auto window = std::make_shared<VoucherWindow>();
  window->form = form;
  window->context = context;
  window->headerBoxes = MakeHeaderBoxes(*form);
  std::vector<std::string> typedControls{kVoucherGrid};
  typedControls.insert(typedControls.end(), std::begin(kHeaderBoxes), std::end(kHeaderBoxes));
  typedControls.insert(typedControls.end(), std::begin(kSignerBoxes), std::end(kSignerBoxes));
  window->typed = std::make_unique<core::TypedWork>(*form, std::move(typedControls));
  window->question = {"是否保存当前凭证？", [window = window.get()] { return window->typed->Unsaved(); },
                      [window = window.get()] { window->SaveTyped(); }};
  core::AskBeforeClosing(*form, window->question);
  form->SetVisible(kFollowBox, false);
  form->SetVisible(kAccountListBox, false);
  form->SetReadOnly(kSignerBoxes[3], true);
  form->SetVisible(kHeaderEditor, false);
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  form->On("", EventKind::Destroyed, [window](Event&) {
    if (window->kit) window->kit->Detach();
  });
  // A list chosen with the mouse or the keys; the drawn twin follows every change.
  for (const char* list : {kMonthList, kNumberList})
    form->On(list, EventKind::Change, [window, list](Event&) {
      window->ShowDrawnList(list);
      if (!window->quiet) window->ListClicked(list, window->form->ListIndex(list));
    });
  const std::vector<std::pair<const char*, void (VoucherWindow::*)()>> commands{
      {"新建", &VoucherWindow::StartNewVoucher},
      {"插入行", &VoucherWindow::InsertLine},
      {"删除行", &VoucherWindow::DeleteLine},
      {"凭证号查询", &VoucherWindow::Find},
      {"保存", &VoucherWindow::Save},
      {"修改", &VoucherWindow::Modify},
      {"删除", &VoucherWindow::Delete}};
  for (const auto& [button, command] : commands)
    form->On(button, EventKind::Click, [window, command = command](Event&) { ((*window).*command)(); });
  form->On("合计", EventKind::Click, [window](Event&) { window->RunTotals(true); });
  // The menu's 删除 removes a grid line, not the voucher; its 保存 (Ctrl+S) saves as a close's
  // 是 does, so that a voucher is typed and saved from the keys alone.
  const std::vector<std::pair<const char*, void (VoucherWindow::*)()>> menuItems{
      {"&新建", &VoucherWindow::StartNewVoucher}, {"&插入", &VoucherWindow::InsertLine},
      {"&删除", &VoucherWindow::DeleteLine},      {"&保存", &VoucherWindow::SaveTyped},
      {"&修改", &VoucherWindow::Modify},          {"&打印", &VoucherWindow::Print}};
  for (const auto& [item, command] : menuItems)
    form->On(item, EventKind::Menu, [window, command = command](Event&) { ((*window).*command)(); });
  // Without the drawn surface the form's boxes show: a press on one lays the editor over it.
  for (const char* box : kHeaderBoxes) form->SetReadOnly(box, true);
  window->headerBoxes->Wire();
  // A month typed into the 月 box is taken when its typing ends: Enter there, or the keyboard
  // leaving the editor (not the window closing).
  form->On(kHeaderEditor, EventKind::KeyDown, [window](Event& e) {
    if (e.key != 13 || window->headerBoxes->Active() != 1 || !window->form->Visible(kHeaderEditor)) return;
    e.handled = true;
    window->MonthEntered();
  });
  form->On(kHeaderEditor, EventKind::FocusOut, [window](Event&) {
    if (window->form->Window()->isVisible()) window->TakeTypedMonth();
  });
  form->On("", EventKind::Resized, [window](Event&) {
    if (!window->kit) window->LayOut(window->form->Window()->width());
  });
  form->On(kVoucherGrid, EventKind::Change, [window](Event& e) { window->CellEdited(e.row, e.column); });
  QObject::connect(form->Grid(kVoucherGrid), &platform::grid::GridControl::entryRefused, form->Window(),
                   [window](int row, int column, const std::string& text) {
                     if (column == kDebitColumn || column == kCreditColumn) window->AmountRefused(row, column, text);
                   });
  form->On(kVoucherGrid, EventKind::KeyDown, [window](Event& e) { e.handled = window->GridKey(e.key); });
  form->On(kVoucherGrid, EventKind::Char, [window](Event& e) { e.handled = window->GridTyped(e.text); });
  form->On(kVoucherGrid, EventKind::DoubleClick, [window](Event& e) { window->GridDoubleClick(e.row); });
  form->On(kFollowBox, EventKind::Change, [window](Event&) { window->FollowBoxChanged(); });
  form->On(kFollowBox, EventKind::DoubleClick, [window](Event&) { window->ShowAccountList(); });
  form->On(kFollowBox, EventKind::KeyDown, [window](Event& e) {
    if (e.key == 13) {
      e.handled = true;
      window->FollowBoxEnter();
    } else if (e.key >= 37 && e.key <= 40) {
      e.handled = true;
      window->FollowBoxArrow(e.key);
    } else if (e.key == 27) {
      e.handled = true;
      window->LeaveAccountTyping();
    }
  });
  form->On(kAccountListBox, EventKind::KeyDown, [window](Event& e) {
    if (e.key == 13) {
      e.handled = true;
      window->Pick();
    } else if (e.key == 27) {
      e.handled = true;
      window->LeaveAccountTyping();
    }
  });
  form->On(kAccountListBox, EventKind::DoubleClick, [window](Event&) { window->Pick(); });
  VoucherWindowSlot() = window.get();
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
  VoucherWindowSlot() = nullptr;
}

bool ClickVoucherButton(const std::string& name) {
  VoucherWindow* window = VoucherWindowSlot();
  return window && window->kit && window->kit->ClickButton(name);
}

bool ClickVoucherSkinButton() {
  VoucherWindow* window = VoucherWindowSlot();
  if (!window || !window->kit) return false;
  window->kit->ClickSkinButton();
  return true;
}

VoucherKitSurface* OpenVoucherSurface() {
  VoucherWindow* window = VoucherWindowSlot();
  return window ? window->kit.get() : nullptr;
}

bool ClickVoucherImageButton(int number) {
  VoucherWindow* window = VoucherWindowSlot();
  if (!window || !window->kit) return false;
  window->kit->ClickImageButton(number);
  return true;
}

}  // namespace vouchers
