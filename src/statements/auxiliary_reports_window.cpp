/*
 * Builds a two-page report form, fills its grids on demand and sends them to print.
 * OpenAuxiliaryReportsWindow creates the form from a definition, attaches an
 * AuxiliaryReportsWindow to handle its events, and opens it; the Created event then fills the date
 * boxes, grid headers and account lists. Each report command first passes PeriodTyped, then cuts
 * its grid back to the header, sets the title and adds the computed rows. Printing takes what the
 * grid holds at that moment. The flag filling_ keeps the program's own changes to the combo from
 * starting a report.
 */
#include "statements/auxiliary_reports_window.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/help_manual.h"
#include "core/program_lifetime.h"
#include "core/quiet_change.h"
#include "core/typed_period.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_operations.h"
#include "printing/column_print_setup_window.h"
#include "printing/grid_print.h"
#include "statements/auxiliary_accounts.h"
#include "statements/current_account_summary.h"
#include "statements/trial_balance.h"
#include "uikit/message_box.h"

namespace statements {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

constexpr platform::grid::Colour kSeparatorColour = 15527148;  // RGB(236, 236, 236)

platform::forms::FormDefinition AuxiliaryReportsWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kAuxiliaryReportsWindowName;
  d.caption = kAuxiliaryReportsWindowName;
  d.width = 790;
  d.height = 608;
  d.resizable = false;
  const ControlAdder add(d);
  // Taller than the pages' contents by the tab strip, which here takes room of its own.
  add(kReportTabs, ControlKind::TabBox, 7, 16, 775, 584, {{"tabs", "往来明细报表\n资产负债试算平衡表"}});
  // The date boxes lie over the right end of the tab strip.
  add("图片框1", ControlKind::PictureBox, 544, 0, 232, 40);
  // Positions from here on count from the picture box's corner, so the date controls move with it.
  const ControlAdder inDates(d, "图片框1");
  inDates(kYearBox, ControlKind::Edit, 8, 8, 48, 22);
  inDates(kMonthBox, ControlKind::Edit, 96, 8, 24, 22);
  inDates(kDayBox, ControlKind::Edit, 160, 8, 24, 22);
  const char* const dateLabels[] = {"年", "月", "日"};
  // The labels land at x = 80, 144 and 208; the last ends at 224, inside the box's width of 232.
  for (int i = 0; i < 3; ++i)
    inDates("透明标签" + std::to_string(i + 1), ControlKind::Label, 80 + 64 * i, 8, 16, 22, {{"text", dateLabels[i]}});
  // Page 1: the current-account reports.
  const ControlAdder reports(d, kReportTabs, 0);
  reports("标签32", ControlKind::Label, 8, 68, 52, 16, {{"text", "科目名称"}});
  reports(kAccountCombo, ControlKind::ComboBox, 81, 64, 328, 20);
  reports(kContinuousButton, ControlKind::Button, 562, 64, 66, 24, {{"text", "连续统计"}});
  reports(kSummarySetupButton, ControlKind::Button, 628, 64, 66, 24, {{"text", "打印设置"}});
  reports(kSummaryPrintButton, ControlKind::Button, 693, 64, 66, 24, {{"text", "打印"}});
  reports(kSummaryTitle, ControlKind::Label, 8, 104, 403, 24, {{"text", kSummaryIdleTitle}});
  reports(kSummaryGrid, ControlKind::Grid, 8, 128, 403, 416);
  reports("标签1", ControlKind::Label, 417, 104, 162, 24, {{"text", "连续统计项目"}});
  reports(kPickedList, ControlKind::ListBox, 417, 128, 162, 416);
  reports("标签2", ControlKind::Label, 594, 104, 162, 24, {{"text", "所有二级科目项目"}});
  reports(kUnpickedList, ControlKind::ListBox, 594, 128, 162, 416);
  // The gap between the lists runs from 579 to 594, narrower than the 32 of a button, so both
  // buttons overlap the edges of the two lists.
  reports(kPickButton, ControlKind::Button, 570, 320, 32, 24, {{"text", "←"}});
  reports(kGiveBackButton, ControlKind::Button, 570, 352, 32, 24, {{"text", "→"}});
  // Page 2: the balance tables.
  const ControlAdder balances(d, kReportTabs, 1);
  balances(kBalanceTitle, ControlKind::Label, 7, 38, 761, 24, {{"text", kBalanceIdleTitle}, {"align", "center"}});
  balances(kBalanceGrid, ControlKind::Grid, 7, 72, 761, 440);
  balances(kMonthTableButton, ControlKind::Button, 352, 520, 102, 22, {{"text", "当月合计"}});
  balances(kYearActualButton, ControlKind::Button, 456, 520, 102, 22, {{"text", "本年实际"}});
  balances(kCumulativeButton, ControlKind::Button, 560, 520, 102, 22, {{"text", "本年累计"}});
  balances(kBalancePrintButton, ControlKind::Button, 664, 520, 102, 22, {{"text", "打印"}});
  return d;
}

// A report grid: read-only, the header row fixed, no fixed column.
void SetUpReportGrid(platform::grid::GridControl& grid, const std::vector<std::string>& titles) {
  platform::GridSetEditable(grid, false);
  platform::GridSetColumnCount(grid, static_cast<int>(titles.size()));
  // One row is the empty state of both report grids: the header in row 0 stays, and a report is
  // cleared by setting the row count back to 1.
  platform::GridSetRowCount(grid, 1);
  platform::GridSetFixedRows(grid, 1);
  platform::GridSetFixedColumns(grid, 0);
  const int last = static_cast<int>(titles.size()) - 1;
  for (int c = 0; c <= last; ++c) platform::GridSetCell(grid, 0, c, titles[c]);
  platform::GridRangeAlignment(grid, 0, 0, 0, last, platform::grid::kAlignCentre);
}

// Handles the events of one form. The handlers capture this, so the object has to live as long as
// the form can raise events; OpenAuxiliaryReportsWindow sees to that. The lists on the form and
// the vectors here hold the same items in the same order, which lets one index serve both.
class AuxiliaryReportsWindow {
 public:
  AuxiliaryReportsWindow(platform::forms::Form* form, AuxiliaryReportsContext context)
      : form_(form), context_(std::move(context)) {}

  // Has to run before the form is opened, or the Created event would find no handler and the
  // window would stay unfilled.
  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    form_->On("", EventKind::Resized, [this](Event&) { ResizeBalanceColumns(); });
    // The tab box covers the same area as the date boxes, so they are raised again after a page
    // change to stay visible and usable on both pages.
    form_->On(kReportTabs, EventKind::Change, [this](Event&) { form_->BringToFront("图片框1"); });
    form_->On(kAccountCombo, EventKind::Change, [this](Event&) {
      if (!filling_) ShowAccountDetail(form_->Text(kAccountCombo));
    });
    form_->On(kUnpickedList, EventKind::Click, [this](Event&) { ShowDetailFromList(); });
    form_->On(kPickButton, EventKind::Click,
              [this](Event&) { Move(kUnpickedList, kPickedList, kNothingToAddMessage); });
    form_->On(kGiveBackButton, EventKind::Click,
              [this](Event&) { Move(kPickedList, kUnpickedList, kNothingToRemoveMessage); });
    form_->On(kContinuousButton, EventKind::Click, [this](Event&) { RunContinuousSummary(); });
    form_->On(kSummarySetupButton, EventKind::Click, [this](Event&) { SetUpSummaryPrint(); });
    form_->On(kSummaryPrintButton, EventKind::Click, [this](Event&) {
      printing::OpenGridPrint(SummaryPrintRequest(context_.books), Grid(kSummaryGrid).model(), form_->Window());
    });
    form_->On(kMonthTableButton, EventKind::Click, [this](Event&) { ShowBalance(BalanceReport::Month); });
    form_->On(kYearActualButton, EventKind::Click, [this](Event&) { ShowBalance(BalanceReport::YearActual); });
    form_->On(kCumulativeButton, EventKind::Click, [this](Event&) { ShowBalance(BalanceReport::Cumulative); });
    // The title is read from the label at the click, so the printed heading is that of the table
    // now shown, even if the date boxes have been edited since.
    form_->On(kBalancePrintButton, EventKind::Click, [this](Event&) {
      printing::OpenGridPrint(BalancePrintRequest(context_.books, form_->Text(kBalanceTitle)),
                              Grid(kBalanceGrid).model(), form_->Window());
    });
  }

 private:
  // The pointer is not checked: name must be one of the grids in the form definition.
  platform::grid::GridControl& Grid(const char* name) const { return *form_->Grid(name); }

  void Say(const std::string& text) const {
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form_->Handle(), text);
  }

  void Created() {
    form_->SetText(kYearBox, std::to_string(context_.year));
    form_->SetText(kMonthBox, std::to_string(context_.month));
    form_->SetText(kDayBox, std::to_string(context_.day));
    form_->SetTabIndex(kReportTabs, 0);

    platform::grid::GridControl& summary = Grid(kSummaryGrid);
    SetUpReportGrid(summary, {"总账科目", "明细科目", "往来余额"});
    const int width = platform::GridWidth(summary);
    // Whole-number shares of 30, 30 and 35 per cent: a width of 403 gives 120, 120 and 141,
    // leaving 22 pixels free.
    for (int c = 0; c < 3; ++c) platform::GridSetColumnWidth(summary, c, width * (c == 2 ? 35 : 30) / 100);
    // The current-account grid takes the window's background.
    platform::grid::GridSettings settings = platform::GridGetSettings(summary);
    const QColor back = form_->Window()->palette().color(QPalette::Window);
    // Red is the low byte, green the second and blue the third, the same packing as
    // kSeparatorColour: 236 | 236 << 8 | 236 << 16 = 15527148. The shifts bind tighter than the |
    // signs.
    settings.backColour = back.red() | back.green() << 8 | back.blue() << 16;
    platform::GridSetSettings(summary, settings);

    platform::grid::GridControl& balance = Grid(kBalanceGrid);
    const BalanceTableRow titles = BalanceTableTitles();
    SetUpReportGrid(balance, {titles.begin(), titles.end()});
    platform::GridRangeFontStyle(balance, 0, 0, 0, kBalanceTableColumns - 1, platform::grid::kBold);
    ResizeBalanceColumns();

    std::string error;
    // A failed read is reported and the window carries on: unpicked_ is left empty, so the list
    // and the combo get no accounts, while the balance page does not depend on them.
    if (!ReadCurrentAccounts(context_.books, &unpicked_, &error)) Say(error);
    // Holds until the end of the method, so neither the added items nor the reset of the index
    // below sets off a report while the window is being filled.
    const core::QuietChange quietly(filling_);
    // The list box gets the items in the order of unpicked_, as Move requires. The combo gets the
    // same accounts but is not touched by Move, so it goes on offering the picked ones too.
    for (const std::string& account : unpicked_) {
      form_->ListAddItem(kUnpickedList, account);
      form_->ListAddItem(kAccountCombo, account);
    }
    // No account is chosen at the start, so the first report waits for the user.
    form_->SetListIndex(kAccountCombo, -1);
  }

  // Works from the grid's present width, so it can be called again after each change of size; the
  // cells are not touched.
  void ResizeBalanceColumns() {
    platform::grid::GridControl& balance = Grid(kBalanceGrid);
    const std::vector<int> widths = BalanceColumnWidths(platform::GridWidth(balance));
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) platform::GridSetColumnWidth(balance, c, widths[c]);
  }

  // Moves the current item of one list to the end of the other; the lists'
  // items and the window's copies change together.
  void Move(const char* from, const char* to, const char* nothingChosen) {
    // Making one side a std::string compares the characters; two plain pointers would compare
    // addresses. When the source is not kUnpickedList it is taken to be the picked list.
    std::vector<std::string>& source = from == std::string(kUnpickedList) ? unpicked_ : picked_;
    std::vector<std::string>& target = from == std::string(kUnpickedList) ? picked_ : unpicked_;
    const int index = form_->ListIndex(from);
    int next = -1;
    // With nothing selected the index is negative and MoveListItem refuses before either vector
    // changes, so the controls need no undoing.
    if (!MoveListItem(source, target, index, &next)) {
      Say(nothingChosen);
      return;
    }
    // The vectors have already changed: the moved name is now target.back(). The index still fits
    // the list box, which has not yet lost the item.
    form_->ListAddItem(to, target.back());
    form_->ListDeleteItem(from, index);
    // next counts positions after the removal, so it is set last. With the third of three items
    // moved, next is 1, the new last item, and the button can be pressed again at once.
    form_->SetListIndex(from, next);
  }

  void ShowDetailFromList() {
    const int index = form_->ListIndex(kUnpickedList);
    // A click that leaves no item current shows nothing and keeps the present report.
    if (index < 0) return;
    const std::string account = form_->ListItemText(kUnpickedList, index);
    // The combo is changed quietly and the report is then asked for directly; letting the Change
    // event do it as well would compute it twice.
    ChooseInCombo(account);
    ShowAccountDetail(account);
  }

  // Shows the account in the combo without running its report. The guard ends with the method, so
  // the user's next choice is answered again.
  void ChooseInCombo(const std::string& account) {
    const core::QuietChange quietly(filling_);
    form_->SetText(kAccountCombo, account);
  }

  // The year and month boxes give a period; else it is said and the report's grid is emptied
  // and its title is the page's own again (no table of another period, or of zeros, stays
  // under the boxes, nor the title of a report no longer shown).
  // The boxes are read once, here: the reports are handed the period as values.
  std::optional<core::YearMonth> PeriodTyped(const char* grid) {
    const std::string year = form_->Text(kYearBox), month = form_->Text(kMonthBox);
    const std::string why = ReportPeriodRefusal(year, month);
    // Reached only with texts that ReportPeriodRefusal accepts, so Read is not given an empty box
    // or a month such as 13.
    if (why.empty()) return core::YearMonth::Read(year, month);
    platform::GridSetRowCount(Grid(grid), 1);
    // The grid's name decides which page's title is reset; as in Move, the texts are compared, not
    // the pointers.
    const bool balances = grid == std::string(kBalanceGrid);
    form_->SetText(balances ? kBalanceTitle : kSummaryTitle, balances ? kBalanceIdleTitle : kSummaryIdleTitle);
    // The message comes last, so the grid and the title are already reset while the box is open.
    Say(why);
    return std::nullopt;
  }

  void ShowAccountDetail(const std::string& account) {
    const std::optional<core::YearMonth> period = PeriodTyped(kSummaryGrid);
    if (!period) return;
    // AppendBlocks adds below the rows it finds, so the earlier report has to go first.
    platform::GridSetRowCount(Grid(kSummaryGrid), 1);
    form_->SetText(kSummaryTitle, CurrentAccountTitle(form_->Text(kYearBox), form_->Text(kMonthBox), account));
    AppendBlocks(*period, {account});
  }

  void RunContinuousSummary() {
    const std::optional<core::YearMonth> period = PeriodTyped(kSummaryGrid);
    if (!period) return;
    form_->SetText(kSummaryTitle, ContinuousSummaryTitle(form_->Text(kYearBox), form_->Text(kMonthBox)));
    platform::GridSetRowCount(Grid(kSummaryGrid), 1);
    // With no account picked the run ends here, with the new title over an empty grid and no
    // message.
    if (picked_.empty()) return;
    // The list and the combo are set to the last picked account, whose block ends the report.
    // ChooseInCombo keeps this quiet; otherwise the combo's handler would start a report for that
    // account alone.
    form_->SetListIndex(kPickedList, static_cast<int>(picked_.size()) - 1);
    ChooseInCombo(picked_.back());
    AppendBlocks(*period, picked_);
  }

  // The blocks of the accounts below the grid's rows; a message instead when
  // the boxes are empty or a table cannot be read.
  void AppendBlocks(core::YearMonth period, const std::vector<std::string>& accounts) {
    const std::string year = form_->Text(kYearBox), month = form_->Text(kMonthBox);
    // Each account is checked before anything is computed, so one refusal stops the whole run with
    // no rows added.
    for (const std::string& account : accounts) {
      if (const std::string refusal = CheckCurrentAccountRequest(year, month, account); !refusal.empty()) {
        Say(refusal);
        return;
      }
    }
    std::vector<CurrentAccountBlock> blocks;
    std::string error;
    // The blocks are gathered in full before the grid is touched; an error in a later account does
    // not leave the earlier ones on show.
    if (!ComputeCurrentAccountBlocks(context_.books, accounts, period, &blocks, &error)) {
      Say(error);
      return;
    }
    platform::grid::GridControl& grid = Grid(kSummaryGrid);
    for (const CurrentAccountBlock& block : blocks) {
      for (const SummaryGridRow& row : CurrentAccountGridRows(block)) {
        // The old row count is the index of the new row: with just the header the count is 1, the
        // grid grows to 2 and the cells go into row 1.
        const int r = platform::GridRowCount(grid);
        platform::GridSetRowCount(grid, r + 1);
        for (int c = 0; c < 3; ++c) platform::GridSetCell(grid, r, c, row.cells[c]);
        platform::GridRangeAlignment(grid, r, 2, r, 2, platform::grid::kAlignRight);
        if (row.total) platform::GridRangeFontStyle(grid, r, 0, r, 2, platform::grid::kBold);
      }
    }
  }

  void SetUpSummaryPrint() {
    printing::ColumnPrintSetup setup;
    // File and section are the pair that SummaryPrintRequest names; a change to either has to be
    // made in both places.
    setup.iniFile = context_.books.Path("dycc.ini");
    setup.section = "往来汇总";
    setup.defaultLayout = " ";
    // The setup receives addresses, not copies: the widths live in this object and the grid on the
    // form, and both outlast this method.
    setup.currentWidths = &summaryPrintWidths_;
    setup.grid = &Grid(kSummaryGrid);
    setup.fixedColumns = 1;
    printing::OpenColumnPrintSetup(setup);
  }

  void ShowBalance(BalanceReport report) {
    const std::optional<core::YearMonth> period = PeriodTyped(kBalanceGrid);
    if (!period) return;
    const std::string year = form_->Text(kYearBox), month = form_->Text(kMonthBox);
    form_->SetText(kBalanceTitle, BalanceReportTitle(report, year, month));
    platform::grid::GridControl& grid = Grid(kBalanceGrid);
    // Cleared before the computation, so a failure leaves the header alone and not the rows of an
    // earlier report under the new title.
    platform::GridSetRowCount(grid, 1);
    TwoSidedBalance balance;
    std::string error;
    if (!ComputeBalanceReport(context_.books, report, *period, &balance, &error)) {
      Say(error);
      return;
    }
    const std::vector<BalanceTableRow> rows = BalanceTableRows(balance);
    platform::GridSetRowCount(grid, static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < kBalanceTableColumns; ++c) platform::GridSetCell(grid, r + 1, c, rows[r][c]);
    // Row 0 is the header, so the number of data rows is also the index of the last one: 12 rows
    // fill 1 to 12.
    const int last = static_cast<int>(rows.size());
    // Column 4 parts the two halves of the table, columns 0 to 3 and 5 to 8, and is coloured from
    // the header down.
    platform::GridRangeBackColour(grid, 0, 4, last, 4, kSeparatorColour);
    // Amounts line up on the right, as on paper.
    platform::GridRangeAlignment(grid, 1, 1, last, 3, platform::grid::kAlignRight);
    // The right half repeats the left one five columns on: 1 to 3 become 6 to 8.
    platform::GridRangeAlignment(grid, 1, 6, last, 8, platform::grid::kAlignRight);
  }

  // Not owned: this class neither creates nor deletes the form.
  platform::forms::Form* form_;
  AuxiliaryReportsContext context_;
  // An account is in one of the two at a time. The order of picked_ is the order of the blocks in
  // the continuous report, and a moved item goes to the end, so a name given back does not return
  // to its sorted place.
  std::vector<std::string> unpicked_, picked_;  // the items of the two lists
  std::vector<std::string> summaryPrintWidths_;
  bool filling_ = false;  // the program, not the user, is changing the combo
};

// Holds what both reports share when printed, so that they differ in title and section alone.
printing::GridPrintRequest PrintRequest(const core::UnitBooks& books, const std::string& title,
                                        const std::string& section) {
  printing::GridPrintRequest request;
  request.title = title;
  request.rightHeader = "核算单位：" + books.Name();
  request.orientation = 1;
  request.spare = 1;
  request.iniFile = books.Path("dycc.ini");
  request.section = section;
  return request;
}

}  // namespace

printing::GridPrintRequest BalancePrintRequest(const core::UnitBooks& books, const std::string& title) {
  return PrintRequest(books, title, "平衡表");
}

printing::GridPrintRequest SummaryPrintRequest(const core::UnitBooks& books) {
  return PrintRequest(books, "往来汇总", "往来汇总");
}

// The shares add up to 96 per cent. Multiplying before dividing loses less than a pixel per
// column: a width of 761 gives 121, 76, 76, 76, 30, 121, 76, 76 and 76, together 728.
std::vector<int> BalanceColumnWidths(int width) {
  static const int kPercent[kBalanceTableColumns] = {16, 10, 10, 10, 4, 16, 10, 10, 10};
  std::vector<int> widths;
  for (int percent : kPercent) widths.push_back(width * percent / 100);
  return widths;
}

void OpenAuxiliaryReportsWindow(const AuxiliaryReportsContext& context) {
  auto* form = new platform::forms::Form(AuxiliaryReportsWindowDefinition());
  auto window = std::make_shared<AuxiliaryReportsWindow>(form, context);
  window->Wire();
  // The handler does nothing itself; its captured shared_ptr keeps the window object alive as long
  // as the form keeps its handlers. Without it the object would be gone when this function
  // returns, and the other handlers hold just a bare pointer to it.
  form->On("", EventKind::Destroyed, [window](Event&) {});
  core::OpenManualOnF1(*form, platform::ProgramFolder());
  // A form that could not be opened is still this function's to delete, and its handlers go with
  // it, releasing the window object. After a successful opening it must not be deleted here.
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
}

}  // namespace statements
