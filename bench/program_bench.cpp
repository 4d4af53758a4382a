// The whole program on a year of books: the main window started on a fresh
// program folder (first run, sign-in), the signed-in unit filled with a
// generated year of voucher lines, the demo staff and a payroll year; then
// every module window opened the way the main window opens it (its menu item,
// tile or link), each window's main command run, and each time printed. The
// goal is one second for every opening and every command; a row over it is
// marked SLOW, a window that did not open or a command that failed FAIL.
//
//   program_bench [voucher lines | --large] [screenshot folder]
//
// Default 100,000 lines, --large 1,000,000; files go to a folder of this run's own under the
// temporary directory, removed at the end. With a screenshot folder each
// window is saved there as a PNG after its commands. Exits non-zero when a
// window did not open or the books could not be made (never for time).
#include <sys/resource.h>
#include <zip.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "bench_size.h"
#include "core/installation_settings.h"
#include "core/password_hash_cost.h"
#include "core/program_identity.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "datamgmt/backup_window.h"
#include "datamgmt/cleanup_window.h"
#include "datamgmt/repair_window.h"
#include "datamgmt/transfer.h"
#include "datamgmt/transfer_window.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "ledger_bench_data.h"
#include "ledgers/carry_forward_window.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_report_hooks.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/multi_column_ledger_window.h"
#include "ledgers/opening_balances_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "operators/permission_window.h"
#include "operators/unit_import_window.h"
#include "operators/unit_window.h"
#include "payroll/payroll_window.h"
#include "personnel/roster_window.h"
#include "personnel/staff_editor_window.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/folders.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "program_bench_data.h"
#include "program_bench_driver.h"
#include "statements/auxiliary_reports_window.h"
#include "statements/designer_window.h"
#include "statements/statement_window.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_tab.h"
#include "uikit/dui_window_registry.h"
#include "vouchers/summary_tables.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;
using programbench::Clock;
using programbench::ProgramDriver;
using programbench::SecondsSince;

// The generated year as text, "2026", for the windows' edit boxes, which are set with strings.
// Where a number is needed the code goes back to ledgerbench::kYear, as in kYear - 1 for the
// opening balances, so both forms follow the one constant.
const std::string kYear = std::to_string(ledgerbench::kYear);
// The unit 核算单位设置 adds beside the signed-in one.
constexpr const char* kSecondUnitCode = "1002";
// Permissions() types this name into the unit window and looks for exactly the same text in the
// import list; SecondUnit() then hands it to the login. The three uses have to agree, or the
// operator is not given the unit and the sign-in to it fails.
constexpr const char* kSecondUnitName = "分公司";

// Set once in main() from the second argument, before a window exists. While it is empty,
// Screenshot() returns at once.
std::string screenshotFolder;

// Pending events are processed before the grab so that the picture shows the state after the last
// command. The calls stand outside the lambdas given to d_.Command, so saving a PNG is not part of
// a command's own time.
void Screenshot(Form& form, const std::string& name) {
  if (screenshotFolder.empty()) return;
  platform::forms::ProcessEvents();
  platform::forms::GrabWindow(form.Window(), screenshotFolder + "/" + name + ".png");
}

// The row of a list whose text is `item` or starts with it; -1 when none.
int ListRow(const Form& form, const std::string& list, const std::string& item) {
  // rfind(item, 0) can only match at position 0, which makes it a prefix test: "G001" finds a row
  // reading "G001 ..." but not one with the name further in. The first match wins, so a shorter
  // text such as "G01" would stop at "G010"; the generated general names all have one length and
  // cannot shadow each other.
  for (int i = 0; i < form.ListCount(list); ++i)
    if (form.ListItemText(list, i).rfind(item, 0) == 0) return i;
  return -1;
}

// Each window of the program with its main commands, in the order a user
// meets them over a year's work.
class Steps {
 public:
  // The driver, the main window and the books are held by reference and must outlive this object;
  // the run folder is the object's own copy. main() uses a temporary that lives just for the call
  // to Run().
  Steps(ProgramDriver& driver, app::MainWindow& main, const programbench::BenchBooks& books,
        std::filesystem::path runFolder)
      : d_(driver), main_(main), books_(books), runFolder_(std::move(runFolder)) {}

  // The order carries data from step to step. The voucher saved first is there when the months are
  // summarised, the ledgers and statements read those summaries, and Permissions() creates the
  // unit that SecondUnit() signs in to. DataWindows() comes last because it restores and imports
  // over the books, and it relies on SecondUnit() having returned to the first unit.
  void Run() {
    Vouchers();
    Summaries();
    Ledgers();
    Statements();
    Designer();
    OpeningBalances();
    AccountChart();
    Permissions();
    Documents();
    // The voucher lines the document and the payroll month posted are in the
    // window's copies already: its first open after them copies no year.
    VoucherWindowAgain("会计凭证 (单据凭证后)");
    Travel();
    Payroll();
    VoucherWindowAgain("会计凭证 (工资凭证后)");
    Personnel();
    SecondUnit();
    DataWindows();
  }

 private:
  // The main window's menu items, tiles, links and tools; nothing once the
  // program has ended (a login at 锁定 that ended without a sign-in).
  void Menu(const char* item) {
    if (main_.IsOpen()) main_.Form()->TriggerMenu(item);
  }
  void Tile(int n) {
    // NavClick takes the control's id together with its kind, and the two have to belong together:
    // tiles are image buttons, while links and tools are plain buttons.
    if (main_.IsOpen()) main_.NavClick(main_.Tile(n).GetId(), uikit::KindImageButton);
  }
  void Link(int n) {
    if (main_.IsOpen()) main_.NavClick(main_.Link(n).GetId(), uikit::KindButton);
  }
  void Tool(int n) {
    if (main_.IsOpen()) main_.NavClick(main_.Tool(n).GetId(), uikit::KindButton);
  }

  // 会计凭证: another month chosen, a voucher shown, a voucher typed and saved.
  void Vouchers() {
    const std::string w = "会计凭证";
    // The pattern of the modal steps: the row label, the form name the driver waits for, the
    // action that opens the window, and the work to do on its form. A nullptr in the last place
    // measures the opening alone.
    d_.Modal(
        w, vouchers::kVoucherWindowName, [&] { Menu("凭证制作"); },
        [&](Form& form) {
          // List rows count from 0, so row 5 is June and row 11 below is December.
          d_.Command(w, "选6月 (凭证号列表)", [&] { form.SetListIndex(vouchers::kMonthList, 5); });
          d_.Command(w, "显示一张凭证", [&] { form.SetListIndex(vouchers::kNumberList, 0); });
          d_.Command(w, "选12月", [&] { form.SetListIndex(vouchers::kMonthList, 11); });
          platform::grid::GridControl* grid = form.Grid(vouchers::kVoucherGrid);
          // Typing the voucher is left untimed; just the save further down is a command. The
          // voucher has two lines, 100 debit in row 2 and 100 credit in row 3, so its sides
          // balance when it is saved.
          vouchers::ClickVoucherButton("新建");
          vouchers::ClickVoucherButton("插入行");
          programbench::TypeIntoGridCell(grid, 2, vouchers::kNarrationColumn, "提现");
          PickAccount(form, 2, "kcxj");
          programbench::TypeIntoGridCell(grid, 2, vouchers::kDebitColumn, "100");
          vouchers::ClickVoucherButton("插入行");
          programbench::TypeIntoGridCell(grid, 3, vouchers::kNarrationColumn, "缴税");
          PickAccount(form, 3, "yjsf");
          // The cell must be current before Return is sent, because the key acts on the grid's
          // current cell. The second Return goes to the account list box and not to the grid,
          // since the detail accounts are offered there.
          grid->model().setCurrent(3, vouchers::kDetailColumn);
          programbench::SendKey(grid, Qt::Key_Return);  // the detail accounts; Enter takes the first
          programbench::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
          programbench::TypeIntoGridCell(grid, 3, vouchers::kCreditColumn, "100");
          // The save button is an image button picked by number, unlike 新建 and 插入行, which are
          // found by their caption.
          d_.Command(w, "保存凭证", [&] { vouchers::ClickVoucherImageButton(1); });
          Screenshot(form, "voucher_window");
        });
    // Opened again with the year's copy already made.
    d_.Modal(
        w + " (再次)", vouchers::kVoucherWindowName, [&] { Menu("凭证制作"); }, nullptr);
  }

  // Measures an opening without any command. The label says which posting came just before, so the
  // rows after the document voucher and after the payroll voucher can be set beside the first two
  // openings.
  void VoucherWindowAgain(const std::string& row) {
    d_.Modal(
        row, vouchers::kVoucherWindowName, [&] { Menu("凭证制作"); }, nullptr);
  }

  // 锁定, and the login window answered for the unit of that name, as a user
  // signs in to another unit; true when the sign-in is then for `code`.
  bool SignInToUnit(const std::string& name, const std::string& code) {
    // The name has to be with the driver before the tool is clicked, because the login window is
    // answered while that click is still being handled. It is cleared afterwards so that the
    // choice does not carry over to a later login.
    d_.SignInTo(name);
    Tool(2);
    platform::forms::ProcessEvents();
    d_.SignInTo({});
    // Success is read from the sign-in state and not from what the login window did. When the main
    // window has closed, the test stops there and the sign-in state is not looked at.
    return main_.IsOpen() && core::SignIn().unitCode == code;
  }

  // Every module window opened (and closed again) on the second unit of the
  // installation, the one 核算单位设置 added; then back to the first unit.
  void SecondUnit() {
    // Copies, taken before the switch: once the second unit is signed in, core::SignIn() describes
    // that unit and the way back would be lost.
    const std::string firstName = core::SignIn().unitName, firstCode = core::SignIn().unitCode;
    // A sign-in that does not land gives one failed row with the reason, and the whole list of
    // windows is skipped; opening them would measure the first unit under the second unit's
    // labels.
    if (!SignInToUnit(kSecondUnitName, kSecondUnitCode)) {
      d_.Record("第二单位", std::string("登录 ") + kSecondUnitCode, -1, LoginNote());
    } else {
      // One window to open. The modal flag decides between d_.Modal, where the driver sees the
      // window through, and d_.Modeless, which hands back a form that has to be closed here.
      struct Opening {
        const char* window;
        std::string formName;
        std::function<void()> trigger;
        bool modal;
        const char* screenshot = nullptr;  // modeless windows: saved before they close
      };
      // The triggers are the ones the steps for the first unit use, so a row such as "总分类账 (第二单位)"
      // can be compared directly with "总分类账".
      const std::vector<Opening> openings{
          {"会计凭证", vouchers::kVoucherWindowName, [&] { Menu("凭证制作"); }, true},
          {"凭证汇总", vouchers::kSummaryWindowName, [&] { Menu("凭证汇总"); }, true},
          {"总分类账", ledgers::kGeneralLedgerWindowName, [&] { Menu("一级科目分类账"); }, true},
          {"三栏明细账", ledgers::kThreeColumnLedgerWindowName, [&] { Menu("三栏科目分类账"); }, true},
          {"多栏明细账", ledgers::kMultiColumnLedgerWindowName, [&] { Menu("多栏科目分类账"); }, true},
          {"会计报表", statements::kStatementWindowName, [&] { Menu("综合报表"); }, true},
          {"辅助报表", statements::kAuxiliaryReportsWindowName, [&] { Menu("辅助报表"); }, true},
          {"报表设计", statements::kDesignerWindowName, [&] { Menu("报表设计"); }, true},
          {"余额初始化", ledgers::kOpeningBalancesWindowName, [&] { Menu("余额初始化"); }, true},
          {"科目设置", accounts::kAccountChartFormName, [&] { Menu("科目设置"); }, true},
          {"单位权限", operators::kPermissionWindowName, [&] { Link(10); }, true},
          {"单据中心", documents::kDocumentsWindowName, [&] { Tile(6); }, false, "documents_second_unit"},
          {"差旅专管", documents::kTravelWindowName, [&] { Link(9); }, false, "travel_second_unit"},
          {"工资管理", payroll::kPayrollWindowName, [&] { Tile(5); }, false, "payroll_second_unit"},
          {"人事档案", personnel::kRosterCaption, [&] { Tile(4); }, false, "roster_second_unit"},
      };
      for (const Opening& o : openings) {
        const std::string row = std::string(o.window) + " (第二单位)";
        if (o.modal) {
          d_.Modal(row, o.formName, o.trigger, nullptr);
        } else if (Form* form = d_.Modeless(row, o.formName, o.trigger)) {
          if (o.screenshot) Screenshot(*form, o.screenshot);
          platform::forms::CloseForm(form);
        }
      }
    }
    // Tried on both paths, even when the first switch failed, because the data windows that follow
    // are meant for the first unit. If the program has ended, SignInToUnit() returns false and
    // this adds a failed row as well.
    if (!SignInToUnit(firstName, firstCode)) d_.Record("第二单位", "回到 " + firstCode, -1, LoginNote());
  }

  // Why a sign-in at 锁定 did not land: the login's last message, or the end of the program.
  std::string LoginNote() const {
    // The closed window is checked first: the driver's last message could then come from an
    // earlier step and would give the wrong reason.
    if (!main_.IsOpen()) return "登录窗口没有登录就关闭，程序结束";
    return d_.Messages().empty() ? "" : d_.Messages().back();
  }

  // An account picked in a voucher line through its shortcut, as typed.
  static void PickAccount(Form& form, int row, const std::string& shortcut) {
    // Follows the keys a user presses, each sent to the control that has the turn: Return on the
    // account cell, the shortcut and Return in the follow box, then Return in the account list.
    // The row must exist already, so callers click 插入行 first.
    platform::grid::GridControl* grid = form.Grid(vouchers::kVoucherGrid);
    grid->model().setCurrent(row, vouchers::kAccountColumn);
    programbench::SendKey(grid, Qt::Key_Return);
    programbench::TypeLetters(form.Control(vouchers::kFollowBox), shortcut);
    programbench::SendKey(form.Control(vouchers::kFollowBox), Qt::Key_Return);
    programbench::SendKey(form.Control(vouchers::kAccountListBox), Qt::Key_Return);
  }

  // 凭证汇总: every month summarised over all of its voucher numbers and kept
  // (the ledgers and statements read the summaries), then the year-end
  // carry-forward of December.
  void Summaries() {
    const std::string w = "凭证汇总";
    d_.Modal(
        w, vouchers::kSummaryWindowName, [&] { Menu("凭证汇总"); },
        [&](Form& form) {
          // Eleven months of two commands each are folded into two rows that keep the slowest
          // time. The goal holds for every single command, so if the maximum is under a second all
          // eleven are.
          double slowestSummary = 0, slowestSave = 0;
          for (int month = 1; month <= 12; ++month) {
            const std::string m = std::to_string(month);
            const auto [first, last] = MonthNumbers(month);
            // The five boxes are the year, the month, the first and last voucher number, and the
            // month again. For a March with vouchers 1 to 840 they read "2026", "3", "1", "840",
            // "3".
            form.SetText(vouchers::kSummaryBoxes[0], kYear);
            form.SetText(vouchers::kSummaryBoxes[1], m);
            form.SetText(vouchers::kSummaryBoxes[2], std::to_string(first));
            form.SetText(vouchers::kSummaryBoxes[3], std::to_string(last));
            form.SetText(vouchers::kSummaryBoxes[4], m);
            // December's boxes are filled and the loop is left before the clicks, so the two
            // commands after the loop find the form ready and get rows of their own. December
            // therefore has to stay the last month.
            if (month == 12) break;
            // The driver's messages pile up over the whole run. Remembering the count lets the
            // check below look at the last message just when this month added one, and not at a
            // leftover from the month before.
            const std::size_t before = d_.Messages().size();
            Clock::time_point start = Clock::now();
            form.Click("汇总");
            slowestSummary = std::max(slowestSummary, SecondsSince(start));
            start = Clock::now();
            form.Click("保存");
            slowestSave = std::max(slowestSave, SecondsSince(start));
            // A failed month gets its own row with the message as its note; the loop goes on to
            // the next month, and its time still counts towards the maximum.
            if (d_.Messages().size() > before && d_.Messages().back() != "保存成功")
              d_.Record(w, "汇总 " + m + "月", -1, d_.Messages().back());
          }
          d_.Record(w, "汇总 1-11月 (最慢一月)", slowestSummary);
          d_.Record(w, "保存汇总 1-11月 (最慢一月)", slowestSave);
          d_.Command(w, "汇总 12月", [&] { form.Click("汇总"); });
          d_.Command(w, "保存汇总 12月", [&] { form.Click("保存"); });
          Screenshot(form, "summary_window");
          // Nested on purpose: 年末结转 is a button of the summary window, so the carry-forward opens
          // while that window is still up, and after December's summary has been saved.
          d_.Modal(
              "年末余额结转", ledgers::kCarryForwardWindowName, [&] { form.Click("年末结转"); },
              [&](Form& carry) {
                d_.Command("年末余额结转", "结转 12月", [&] { carry.Click(ledgers::kCarryStartButton); });
              });
        });
  }

  // The first and last voucher number of a month, as the voucher window lists them.
  std::pair<int, int> MonthNumbers(int month) const {
    // Read from the signed-in unit's books at the time of the call, so the voucher typed earlier
    // in the run is counted.
    const core::Reading<vouchers::SummaryLines> lines =
        vouchers::ReadMonthLines(core::SignIn().books, ledgerbench::kYear, month);
    // A failed read and a month without lines both give the range 1 to 1, which still leaves valid
    // numbers for the boxes.
    if (!lines || lines->empty()) return {1, 1};
    // Minimum and maximum are searched for, so the lines need not be sorted: numbers 7, 3, 12
    // start as {7, 7}, become {3, 7} and end as {3, 12}.
    int first = lines->front().number, last = first;
    for (const vouchers::SummaryLine& line : *lines) {
      first = std::min(first, line.number);
      last = std::max(last, line.number);
    }
    return {first, last};
  }

  // Sets the ledger window's period to the whole generated year.
  static void WholeYear(Form& form) {
    // The three ledger windows share these box names. The period has to be set before
    // RunAccount(), whose command computes the account for whatever the boxes hold.
    form.SetText(ledgers::kYearBox, kYear);
    form.SetText(ledgers::kFromMonthBox, "1");
    form.SetText(ledgers::kToMonthBox, "12");
  }

  void RunAccount(const std::string& w, Form& form, const std::string& list, const std::string& account) {
    // An account missing from the list becomes a failed row (time -1) and no click is made, so a
    // wrong chart shows up in the table and is not timed on some other row.
    const int row = ListRow(form, list, account);
    if (row < 0) {
      d_.Record(w, account + " 不在列表中", -1);
      return;
    }
    // Choosing the row and clicking the list are both inside the timed action; the click is what a
    // user's selection would send.
    d_.Command(w, "打开 " + account + " 1-12月", [&] {
      form.SetListIndex(list, row);
      form.Click(list);
    });
  }

  // The busiest account is the worst case for each ledger, so if it keeps to the goal the others
  // should too. The three-column ledger opens the general account before its detail account, and
  // the multi-column ledger has an account of its own chosen by the books.
  void Ledgers() {
    d_.Modal(
        "总分类账", ledgers::kGeneralLedgerWindowName, [&] { Menu("一级科目分类账"); },
        [&](Form& form) {
          WholeYear(form);
          RunAccount("总分类账", form, ledgers::kAccountListBox, books_.busiestAccount);
          Screenshot(form, "general_ledger");
        });
    d_.Modal(
        "三栏明细账", ledgers::kThreeColumnLedgerWindowName, [&] { Menu("三栏科目分类账"); },
        [&](Form& form) {
          WholeYear(form);
          RunAccount("三栏明细账", form, ledgers::kAccountListBox, books_.busiestAccount);
          RunAccount("三栏明细账", form, ledgers::kDetailListBox, books_.busiestDetail);
          Screenshot(form, "three_column_ledger");
        });
    d_.Modal(
        "多栏明细账", ledgers::kMultiColumnLedgerWindowName, [&] { Menu("多栏科目分类账"); },
        [&](Form& form) {
          WholeYear(form);
          RunAccount("多栏明细账", form, ledgers::kAccountListBox, books_.multiColumnAccount);
          Screenshot(form, "multi_column_ledger");
        });
  }

  void Statements() {
    const std::string w = "会计报表";
    d_.Modal(
        w, statements::kStatementWindowName, [&] { Menu("综合报表"); },
        [&](Form& form) {
          form.SetText(statements::kStatementYearBox, kYear);
          form.SetText(statements::kStatementMonthBox, "12");
          // From the summaries (the default source), then from the voucher lines.
          for (int source = 0; source < 2; ++source) {
            // Source 0 is the summaries, source 1 the voucher lines. Each statement in the list is
            // computed once per source and labelled with it, so a list of 4 statements gives 8
            // rows. The summaries kept by Summaries() must exist for the first pass.
            form.SetListIndex(statements::kSourceBox, source);
            const std::string from = source == 0 ? " (汇总)" : " (凭证)";
            for (int i = 0; i < form.ListCount(statements::kStatementList); ++i)
              d_.Command(w, "计算 " + form.ListItemText(statements::kStatementList, i) + " 12月" + from, [&] {
                // The loop counter is captured by reference, so Command has to run the action
                // before it returns; kept for later, it would see a different i.
                form.SetListIndex(statements::kStatementList, i);
                form.Click(statements::kStatementList);
              });
          }
          Screenshot(form, "statements");
        });
    const std::string a = "辅助报表";
    d_.Modal(
        a, statements::kAuxiliaryReportsWindowName, [&] { Menu("辅助报表"); },
        [&](Form& form) {
          // Year and month are set once and serve all three reports. These boxes belong to the
          // auxiliary window and are not the ones the statement window uses.
          form.SetText(statements::kYearBox, kYear);
          form.SetText(statements::kMonthBox, "12");
          d_.Command(a, "当月余额表 12月", [&] { form.Click(statements::kMonthTableButton); });
          d_.Command(a, "本年实际 12月", [&] { form.Click(statements::kYearActualButton); });
          d_.Command(a, "本年累计试算平衡表 12月", [&] { form.Click(statements::kCumulativeButton); });
          Screenshot(form, "auxiliary_reports");
        });
  }

  void Designer() {
    const std::string w = "报表设计";
    d_.Modal(
        w, statements::kDesignerWindowName, [&] { Menu("报表设计"); },
        [&](Form& form) {
          // Opening comes first because the save acts on the open template. It is saved back
          // without changes, so the command measures the writing and leaves the design as it was.
          d_.Command(w, "打开报表 " + form.ListItemText(statements::kTemplateList, 0), [&] {
            form.SetListIndex(statements::kTemplateList, 0);
            form.Click(statements::kTemplateList);
          });
          d_.Command(w, "保存报表", [&] { form.Click(statements::StatementButtonName(3)); });
          Screenshot(form, "designer");
        });
  }

  void OpeningBalances() {
    const std::string w = "余额初始化";
    d_.Modal(
        w, ledgers::kOpeningBalancesWindowName, [&] { Menu("余额初始化"); },
        [&](Form& form) {
          // Year 2025 and month 12 name the last December before the generated year, the period
          // for which the generator writes opening rows.
          d_.Command(w, "上年结余 上年12月", [&] {
            form.Click("上总单选框");
            form.SetText("编辑框4", std::to_string(ledgerbench::kYear - 1));
            form.SetText("编辑框5", "12");
            form.Click("按钮9");
          });
          // The box says 12 while the label says 11: this choice runs from the start of the year
          // to the month before the one entered.
          d_.Command(w, "本年至上月 11月", [&] {
            form.Click("本总单选框");
            form.SetText("编辑框4", kYear);
            form.SetText("编辑框5", "12");
            form.Click("按钮9");
          });
          d_.Command(w, "保存一行 (资产方)", [&] {
            platform::grid::GridControl* grid = form.Grid(ledgers::kOpeningGrid);
            // Starts at 1 to pass over the heading row and looks for "G001". setCurrent changes
            // the model; the signal is then emitted on the grid by hand so that whatever is
            // connected to it learns of the new row before the amounts are typed.
            for (int r = 1; r < grid->model().rowCount(); ++r)
              if (grid->model().text(r, 0) == ledgerbench::GeneralName(1)) {
                grid->model().setCurrent(r, 0);
                emit grid->currentCellChanged(r, 0);
              }
            form.SetText("编辑框31", "5000");
            form.SetText("编辑框32", "2000");
            form.Click("按钮6");
          });
          // The detail accounts are on the second tab, with boxes and a button of their own (11,
          // 12 and 15 in place of 4, 5 and 9). Switching is not timed.
          form.SetTabIndex(ledgers::kOpeningTabs, 1);
          d_.Command(w, "明细科目 上年结余", [&] {
            form.Click("上明单选框");
            form.SetText("编辑框11", std::to_string(ledgerbench::kYear - 1));
            form.SetText("编辑框12", "12");
            form.Click("按钮15");
          });
          d_.Command(w, "明细科目 " + books_.busiestAccount, [&] {
            form.SetListIndex("总账列表框", ListRow(form, "总账列表框", books_.busiestAccount));
            form.Click("总账列表框");
          });
          Screenshot(form, "opening_balances");
        });
  }

  void AccountChart() {
    const std::string w = "科目设置";
    d_.Modal(
        w, accounts::kAccountChartFormName, [&] { Menu("科目设置"); },
        [&](Form&) {
          // The fields are on the editor's form and not on the one passed in, so the window object
          // is fetched to reach it. Without a window or an editor the body ends and adds no
          // command row.
          accounts::AccountChartWindow* chart = accounts::AccountChartWindow::Active();
          if (chart == nullptr || chart->Editor() == nullptr) return;
          Form& editor = *chart->Editor()->Form();
          // The number, shortcut, name and kind have to be in place before 按钮1 takes them over as
          // a new account.
          d_.Command(w, "添加总账科目", [&] {
            editor.SetText("编号框", "9919");
            editor.SetText("快捷框", "cszh");
            editor.SetText("名称框", "测试账户");
            editor.SetChecked("单选框1", true);
            editor.Click("单选框1");
            editor.Click("按钮1");
          });
          Screenshot(chart->Form(), "account_chart");
        });
  }

  void Permissions() {
    const std::string w = "单位权限";
    d_.Modal(
        w, operators::kPermissionWindowName, [&] { Link(10); },
        [&](Form& form) {
          // The buttons are pressed through the window object. Just the first 保存 is timed; the
          // later presses only prepare the second unit.
          operators::PermissionWindow* p = operators::PermissionWindow::Active();
          if (p == nullptr) return;
          d_.Command(w, "保存", [&] { p->ClickButton("保存"); });
          Screenshot(form, "permissions");
          const std::string u = "核算单位设置";
          // Opened from inside the permission window, which stays up meanwhile. The unit added
          // here is the one imported further down, so this has to come first.
          d_.Modal(
              u, operators::kUnitWindowName, [&] { p->ClickButton("核算单位设置"); },
              [&](Form& units) {
                d_.Command(u, "添加单位 1002", [&] {
                  units.SetText("代码编辑框", kSecondUnitCode);
                  units.SetText("名称编辑框", kSecondUnitName);
                  units.Click("按钮23");
                });
              });
          // The signed-in operator may now sign in to it: 导入单位 ticks it, 保存 keeps it.
          d_.Drive(operators::kUnitImportWindowName, [](Form& import) {
            // The name is compared in full here, not by its beginning. The ticks are set first and
            // 添加钮 then takes the ticked rows in one go.
            for (int i = 0; i < import.ListCount("选择列表框1"); ++i)
              if (import.ListItemText("选择列表框1", i) == kSecondUnitName)
                import.SetListItemChecked("选择列表框1", i, true);
            import.Click("添加钮");
          });
          // The answer for the import window is already registered, since 导入单位 opens it during the
          // press. The row must be chosen before that, because the units go to the operator
          // selected; without the final 保存 the second sign-in would be refused.
          p->SelectNameRow(1);
          p->Press("导入单位");
          p->Press("保存");
          // Takes the answer away again, so a later opening of the import window is not filled in
          // by this step.
          d_.Drive(operators::kUnitImportWindowName, nullptr);
        });
  }

  // 财务单据 is modeless, as 差旅专管 is.
  void Documents() {
    const std::string w = "单据中心";
    Form* form = d_.Modeless(w, documents::kDocumentsWindowName, [&] { Tile(6); });
    // A modeless opening returns the form and leaves the work and the closing to the caller. Null
    // means that it did not open, and there is nothing to run commands on.
    if (form == nullptr) return;
    form->SetListIndex("单据类型选择框", 4);  // 付货款
    form->SetText("实际发生金额", "1680.32");
    form->SetText("单位名称框", "安达公司");
    form->SetText("用途框", "三月货款");
    form->SetText("会计框", "李主管");
    form->SetListIndex("组合框6", 0);  // 现金
    // The document is issued before the voucher is made from it. The new voucher lines are what
    // the next opening of the voucher window has to take in.
    d_.Command(w, "开单", [&] { form->Click("按钮2"); });
    d_.Command(w, "制作凭证", [&] { form->Click("按钮4"); });
    Screenshot(*form, "documents");
    platform::forms::CloseForm(form);
  }

  void Travel() {
    const std::string w = "差旅专管";
    Form* form = d_.Modeless(w, documents::kTravelWindowName, [&] { Link(9); });
    if (form == nullptr) return;
    platform::grid::GridControl* grid = form->Grid(documents::kClaimGrid);
    documents::ClickTravelButton("插入行");
    // Pairs of column and text for row 2, which exists once 插入行 has been clicked. Column 6 is left
    // out, so nothing is typed there.
    for (const auto& [column, text] : std::vector<std::pair<int, const char*>>{
             {0, "5"}, {1, "6"}, {2, "广州"}, {3, "深圳"}, {4, "75.5"}, {5, "260"}, {7, "3"}, {8, "40"}})
      programbench::TypeIntoGridCell(grid, 2, column, text);
    form->SetText(documents::kClaimNumberBox, "12");
    form->SetText(documents::kNameBox, "李四");
    form->SetText(documents::kDepartmentBox, "销售部");
    form->SetText(documents::kPurposeBox, "客户回访");
    form->SetText(documents::kAdvanceBox, "300");
    d_.Command(w, "保存报销单", [&] { documents::ClickTravelButton("保存"); });
    Screenshot(*form, "travel");
    platform::forms::CloseForm(form);
  }

  // The payroll window is modeless, as 差旅专管 and 人事档案 are.
  void Payroll() {
    const std::string w = "工资管理";
    Form* form = d_.Modeless(w, payroll::kPayrollWindowName, [&] { Tile(5); });
    if (form == nullptr) return;
    // The set the books were made with, by its name: the demo's own set comes first.
    int setRow = 0;
    // Row 0 stands for "not found". The names count from 0 and the rows from 1, so a set at index
    // 1 is row 2. Without a payroll session the row stays 0 and the step ends as a failure.
    if (const payroll::PayrollSession* session = payroll::OpenPayrollSession()) {
      const std::vector<std::string>& names = session->SetNames();
      const auto found = std::find(names.begin(), names.end(), books_.payrollSet);
      if (found != names.end()) setRow = static_cast<int>(found - names.begin()) + 1;
    }
    if (setRow == 0) {
      d_.Record(w, "选帐套 " + books_.payrollSet, -1, "没有这个帐套");
      platform::forms::CloseForm(form);
      return;
    }
    // Set, then month, then save: each click works on what the one before selected. The number of
    // staff is in the label because the save's time depends on it.
    d_.Command(w, "选帐套 " + books_.payrollSet, [&] { payroll::ClickPayrollSetRow(setRow); });
    d_.Command(w, "选12月", [&] { payroll::ClickPayrollMonthRow(12); });
    d_.Command(w, "保存 12月 (" + std::to_string(books_.staff) + "人)", [&] { payroll::ClickPayrollCommand(5); });
    Screenshot(*form, "payroll");
    platform::forms::CloseForm(form);
  }

  void Personnel() {
    const std::string w = "人事档案";
    Form* roster = d_.Modeless(w, personnel::kRosterCaption, [&] { Tile(4); });
    if (roster == nullptr) return;
    Screenshot(*roster, "roster");
    const std::string e = "花名册编辑";
    // The editor is opened by a command of the roster, so the roster stays open until the editor
    // is done. It is closed at the end even when the editor did not open.
    Form* editor = d_.Modeless(e, personnel::editing::kStaffEditorName, [&] { personnel::RosterCommand(2); });
    if (editor != nullptr) {
      // Moves to another card first, so that 修改 then saves a card reached by browsing.
      d_.Command(e, "下一个", [&] { personnel::editing::ClickStaffEditorButton("下一个"); });
      d_.Command(e, "修改 (保存卡片)", [&] { personnel::editing::ClickStaffEditorButton("修改"); });
      Screenshot(*editor, "staff_editor");
      platform::forms::CloseForm(editor);
    }
    platform::forms::CloseForm(roster);
  }

  // Backup and transfer are checked as round trips: the books are read from disk once the archive
  // is written, the archive is read back in, and the files are compared. Reading and comparing
  // stay outside the timed commands.
  void DataWindows() {
    const std::string b = "数据备份";
    if (Form* form = d_.Modeless(b, datamgmt::kBackupWindowName, [&] { Menu("数据备份"); })) {
      const std::filesystem::path target = runFolder_ / "backup";
      std::filesystem::create_directories(target);
      form->SetText(datamgmt::kBackupFolderEdit, target.string());
      d_.Command(b, "备份", [&] { form->Click(datamgmt::kBackupButton); });
      // The backup wrote back and closed every table: the files are the books it holds.
      const programbench::BooksOnDisk backedUp = programbench::ReadBooksOnDisk(runFolder_ / "program");
      PrintArchive("backup", target / "main.fg");
      Screenshot(*form, "backup");
      form->Grid(datamgmt::kBackupGrid)->model().setText(datamgmt::kManualRow, 2, "1");  // 从中恢复: 上次手动备份
      d_.Command(b, "恢复 (上次手动备份)", [&] { form->Click(datamgmt::kRestoreButton); });
      CompareBooks("restore", backedUp);
      // A restore may have closed the window itself, which would leave the pointer stale. It is
      // looked up by name, and closed only if the same form is still registered.
      if (platform::forms::FindForm(datamgmt::kBackupWindowName) == form) platform::forms::CloseForm(form);
    }
    const std::string t = "数据转移";
    if (Form* form = d_.Modeless(t, datamgmt::kTransferWindowName, [&] { Menu("数据转移"); })) {
      const std::filesystem::path target = runFolder_ / "transfer";
      std::filesystem::create_directories(target);
      form->SetText(datamgmt::kExportFolderEdit, target.string());
      d_.Command(t, "导出", [&] { form->Click(datamgmt::kExportButton); });
      const programbench::BooksOnDisk exported = programbench::ReadBooksOnDisk(runFolder_ / "program");
      PrintArchive("export", target / datamgmt::kTransferArchiveName);
      // The import boxes are on another page, which has to be shown before its folder is filled
      // in. The folder is the one just exported to, so the import should change nothing.
      datamgmt::OpenTransferSurface().tab->SelectByProgram(datamgmt::kImportPage);
      form->SetText(datamgmt::kImportFolderEdit, target.string());
      d_.Command(t, "导入", [&] { form->Click(datamgmt::kImportButton); });
      CompareBooks("import", exported);
      if (platform::forms::FindForm(datamgmt::kTransferWindowName) == form) platform::forms::CloseForm(form);
    }
    const std::string r = "数据修复";
    if (Form* form = d_.Modeless(r, datamgmt::kRepairWindowName, [&] { Menu("数据修复"); })) {
      d_.Command(r, "修复", [&] { form->Click("按钮2"); });
      platform::forms::CloseForm(form);
    }
    // Its commands empty the books: only opened.
    if (Form* form = d_.Modeless("数据清理", datamgmt::kCleanupWindowName, [&] { Menu("数据清理"); })) {
      Screenshot(*form, "cleanup");
      platform::forms::CloseForm(form);
    }
  }

  // What the archive holds: its size, and its entries stored and deflated.
  static void PrintArchive(const char* what, const std::filesystem::path& archive) {
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (za == nullptr) {
      std::printf("  %s: %s cannot be opened\n", what, archive.c_str());
      return;
    }
    std::uintmax_t stored = 0, deflated = 0, deflatedFrom = 0;
    int storedEntries = 0, deflatedEntries = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
      zip_stat_t st;
      // Entries that cannot be read and empty ones, such as folder entries, are left out of both
      // the counts and the sizes.
      if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.size == 0) continue;
      if (st.comp_method == ZIP_CM_STORE) {
        ++storedEntries;
        // A stored entry takes its full size in the archive, so one sum is enough. A deflated one
        // needs two: 8,000,000 bytes packed to 2,000,000 print as "2.0 MB from 8.0 MB".
        stored += st.size;
      } else {
        ++deflatedEntries;
        deflated += st.comp_size;
        deflatedFrom += st.size;
      }
    }
    // Closes the archive without writing anything back, as it was just read.
    zip_discard(za);
    std::printf("  %s archive: %.1f MB; %d entries stored (%.1f MB), %d deflated (%.1f MB from %.1f MB)\n", what,
                std::filesystem::file_size(archive) / 1e6, storedEntries, stored / 1e6, deflatedEntries, deflated / 1e6,
                deflatedFrom / 1e6);
  }

  // Whether the books on disk are the ones the archive was made of.
  void CompareBooks(const char* what, const programbench::BooksOnDisk& before) {
    // Reads the program folder again and compares it with the earlier snapshot. Differing files
    // are listed by name, but together they make one failed row, which is enough for a non-zero
    // exit.
    const std::vector<std::string> differ =
        programbench::DifferingFiles(before, programbench::ReadBooksOnDisk(runFolder_ / "program"));
    std::printf("  %s gave back %s (%zu files)\n", what, differ.empty() ? "the same books" : "OTHER BOOKS",
                before.size());
    for (const std::string& name : differ) std::printf("    differs: %s\n", name.c_str());
    if (!differ.empty()) d_.Record(what, "gives back other books", -1);
  }

  ProgramDriver& d_;
  app::MainWindow& main_;
  const programbench::BenchBooks& books_;
  // The parent of "program", where the books are, and of the "backup" and "transfer" folders the
  // data windows write to.
  std::filesystem::path runFolder_;
};

// mkdtemp replaces the X's inside the string it is given, so afterwards `pattern` is the path of
// the new folder. The name is unique, which keeps runs side by side apart. An empty path reports
// failure.
std::filesystem::path MakeRunFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-program-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The machine's load average over the last minute: other work beside the run slows every row.
std::string LoadAverage() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  char text[64] = "?";
  if (file != nullptr) {
    // Just the first field is taken: "0.52 0.58 0.59 ..." gives "0.52". The width 63 leaves room
    // for the terminator, and "?" stands in when the file is missing or empty.
    if (std::fscanf(file, "%63s", text) != 1) text[0] = '?', text[1] = '\0';
    std::fclose(file);
  }
  return text;
}

// Linux reports ru_maxrss in kilobytes, so 524288 gives 512. It is the peak of the whole process,
// with the making of the books included.
long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already chosen in the environment, so the windows can be
  // watched on a real display. It has to be set before QApplication is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::optional<std::size_t> size = benchsize::OneSize(
      argc > 1 ? argv[1] : nullptr, 100000, 1000000, "program_bench [voucher lines | --large] [screenshot folder]");
  // Exit code 2 is for a size that could not be used, 1 for a failed run. The screenshot folder is
  // the second argument, so a size has to be given before it.
  if (!size) return 2;
  const std::size_t lines = *size;
  if (argc > 2) screenshotFolder = argv[2];
  QApplication application(argc, argv);
  platform::gdip::InstallFontSubstitutes();
  platform::forms::SetDefaultMessageBoxTitle(core::kProgramTitle);
  core::InitializeAll();
  core::StartKitInstances();
  ledgers::RegisterLedgerReportHooks();

  const std::filesystem::path run = MakeRunFolder();
  if (run.empty()) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path program = run / "program";
  // The modules that look the program folder up find this one.
  setenv("TAVRIN_HOME", program.c_str(), 1);
  // The run works on its own copies of the shipped folders. A failed copy ends the run and removes
  // the folder again.
  for (const char* shipped : {"ys", "skin", "grf"})
    if (!platform::CopyFolderTree(std::string(TAVRIN_BIN_DIR) + "/" + shipped, (program / shipped).string())) {
      std::fprintf(stderr, "copy %s from %s failed\n", shipped, TAVRIN_BIN_DIR);
      std::filesystem::remove_all(run);
      return 1;
    }

  core::InstallationSettings settings = core::DefaultInstallationSettings();
  settings.hashCost = core::PasswordHashCost::Minimum();  // the sign-in is not what is measured
  ProgramDriver driver(settings.defaultOperatorPassword);
  // Modal windows are answered by the driver from here on. The handler must be in place before
  // Load(), whose sign-in already needs an answer, and it is declared after the driver so that it
  // is gone before the driver it refers to.
  platform::forms::ScopedModalHandler handler([&](const auto& request) { return driver.Answer(request); });

  int status = 0;
  {
    // The inner block ends the main window's life before the tables are closed and the run folder
    // is removed.
    app::MainWindowSetup setup;
    setup.programFolder = program.string();
    setup.settings = settings;
    app::MainWindow main(std::move(setup));
    // The clock includes the event processing after Load(), so the first painting counts as part
    // of the start.
    Clock::time_point start = Clock::now();
    const bool loaded = main.Load();
    platform::forms::ProcessEvents();
    driver.Record("主窗口", "启动 (首次运行, 登录)", loaded ? SecondsSince(start) : -1);

    programbench::BenchBooks books;
    std::string error;
    start = Clock::now();
    // The books are filled only after a successful load, because they go into the unit that was
    // signed in.
    if (!loaded || !programbench::FillBenchBooks(core::SignIn(), program.string(), run.string(), lines, books, error)) {
      std::fprintf(stderr, "the books could not be made: %s\n",
                   loaded ? error.c_str() : "the main window did not load");
      status = 1;
    } else {
      std::printf(
          "books made in %.1f s: %zu voucher lines, %zu general accounts, %zu staff with a payroll year; busiest "
          "account %s, detail %s\n",
          SecondsSince(start), books.voucherLines, books.accounts, books.staff, books.busiestAccount.c_str(),
          books.busiestDetail.c_str());
      std::printf("  year generated %.1f s, chart %.1f s, demo staff %.1f s, payroll year %.1f s\n", books.generating,
                  books.chart, books.staffSeeding, books.payrollYear);
      std::printf("load average before the windows: %s (%u cores)\n", LoadAverage().c_str(),
                  std::thread::hardware_concurrency());
      // Flushed so that these lines are visible during the long run, even when the output goes to
      // a pipe.
      std::fflush(stdout);
      Steps(driver, main, books, run).Run();
    }
    if (main.IsOpen()) platform::forms::CloseForm(main.Form());  // the close question is answered yes
    platform::forms::ProcessEvents();
  }
  // The tables are closed before their files are deleted with the run folder below.
  platform::TableCloseAll();
  driver.PrintTable(1.0);
  std::printf("%d rows over 1 s, %d failed; peak memory %ld MB; load average after: %s\n", driver.SlowRows(1.0),
              driver.FailedRows(), PeakMegabytes(), LoadAverage().c_str());
  // Failed rows alone change the exit code; slow ones are marked and counted but leave it as it
  // is.
  if (driver.FailedRows() > 0) status = 1;
  std::filesystem::remove_all(run);
  core::FinalizeAll();
  return status;
}
