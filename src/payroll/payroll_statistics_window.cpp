/*
 * Runs the statistics window: the operator picks a period, a set and perhaps an employee, and a
 * toolbar command or a double click fills the grid. Both routes go through Command, which reads
 * the dates, clears the grid and passes on to one statistic; that one loads the saved months, has
 * them collected and laid out, and then records the heading. Printing takes that heading together
 * with the grid as it stands. The handlers share one StatisticsWindow object, and the form is
 * found again by its name, so a second opening shows the window already there.
 */
#include "payroll/payroll_statistics_window.h"

#include <QWidget>
#include <memory>

#include "payroll/payroll_statistics_messages.h"
#include "payroll/staff_filter.h"
#include "payroll/staff_filter_window.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "printing/grid_print.h"

namespace payroll {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

constexpr int kPanelWidth = 230;
constexpr int kToolbarHeight = 30;

// One heading for the whole program, kept outside the window object so that it can still be read
// after the window is closed.
StatisticsHeading& Heading() {
  static StatisticsHeading heading;
  return heading;
}

// The form's event handlers hold this object through a shared pointer and so keep it alive; form
// points back without owning.
struct StatisticsWindow {
  Form* form = nullptr;
  PayrollStatisticsContext context;

  platform::grid::GridControl& Grid() const { return *form->Grid(kStatisticsGrid); }
  std::string Selected(const char* list) const {
    const int index = form->ListIndex(list);
    return index < 0 ? std::string() : form->ListItemText(list, index);
  }

  void Created() {
    for (const std::string& name : context.setNames) form->ListAddItem(kStatisticsSets, name);
    std::vector<StaffMember> staff;
    std::string error;
    // A failed staff read is reported but does not stop the setup: the sets are already listed,
    // and the dates are still filled in below.
    if (!ReadStaff(context.folders, staff, &error)) SayInPayrollWindow(*form, error, 0, "提示：", 16);
    for (const StaffMember& member : staff) form->ListAddItem(kStatisticsStaff, member.name);
    const platform::DateTime today = platform::DateOnly(platform::CurrentTime());
    form->SetDateValue(kStatisticsStart, platform::MakeDateTime(today.year, 1, 1));
    form->SetDateValue(kStatisticsEnd, today);
  }

  void Laid(int width, int height) const {
    // The grid starts 8 to the right of the panel and ends 8 before the edge: a client width of
    // 960 puts it at 238 with a width of 714, ending at 952. The lower limit of 100 keeps the size
    // positive in a very small window.
    form->Move(kStatisticsGrid, kPanelWidth + 8, kToolbarHeight + 8, std::max(100, width - kPanelWidth - 16),
               std::max(100, height - kToolbarHeight - 16));
  }

  void Command(int index) {
    // Printing comes before the dates are read, because it uses the grid and heading of the last
    // statistic and not what the boxes say now.
    if (index == kPrintStatistics) return Print();
    // A period that is none would show an empty 累计 row as if nothing had been paid.
    const core::Reading<StatisticsDates> dates =
        ReadStatisticsDates(form->Text(kStatisticsStart), form->Text(kStatisticsEnd));
    if (!dates) {
      SayInPayrollWindow(*form, dates.Refusal());
      return;
    }
    // Cleared only once the dates are accepted, so a refused period leaves the former statistic on
    // screen.
    platform::GridClear(Grid());
    switch (index) {
      case kTotalOverAllSets: TotalOverAllSets(*dates); break;
      case kSetStatistics: MonthStatisticsOf(*dates, {}); break;
      case kPersonStatistics: PersonStatistics(*dates); break;
      default: break;
    }
  }

  bool ReadMonths(std::vector<PayrollMonth>& months) {
    std::string error;
    if (LoadAllPayrollMonths(context.folders, months, &error)) return true;
    SayInPayrollWindow(*form, error, 0, "提示：", 16);
    return false;
  }

  void TotalOverAllSets(const StatisticsDates& dates) {
    std::vector<PayrollMonth> months;
    if (!ReadMonths(months)) return;
    // The namespace is needed: inside this struct the bare name finds the member function and not
    // the collector.
    LayOutSetTotals(Grid(), payroll::TotalOverAllSets(months, PeriodOf(dates.start, dates.end)));
    Heading() = {"工资总体累计表", "", "", PeriodText(dates.start, dates.end)};
  }

  void PersonStatistics(const StatisticsDates& dates) {
    // The selection must be tested here, since Selected gives an empty text when nothing is chosen
    // and MonthStatisticsOf takes an empty person as the whole set.
    if (form->ListIndex(kStatisticsStaff) < 0) {
      SayInPayrollWindow(*form, "请选择一个职工姓名");
      return;
    }
    MonthStatisticsOf(dates, Selected(kStatisticsStaff));
  }

  // `person` empty: the set's month totals.
  void MonthStatisticsOf(const StatisticsDates& dates, const std::string& person) {
    // A set is needed for an employee's statistic too: its items give the columns, and only its
    // months are searched for the name.
    if (form->ListIndex(kStatisticsSets) < 0) {
      SayInPayrollWindow(*form, "请选择统计帐套");
      return;
    }
    const std::string set = Selected(kStatisticsSets);
    PayrollSetItems items;
    std::string error;
    std::vector<PayrollMonth> months;
    // The columns come from the set's design as it is stored now, not from the saved months.
    if (!ReadPayrollSetItems(context.folders, set, items, &error)) {
      SayInPayrollWindow(*form, error, 0, "提示：", 16);
      return;
    }
    if (!ReadMonths(months)) return;
    LayOutMonthStatistics(Grid(), CollectMonthStatistics(months, set, items, PeriodOf(dates.start, dates.end), person));
    const std::string span = PeriodText(dates.start, dates.end);
    if (person.empty())
      Heading() = {"工资统计表", "指定帐套", "帐套：" + set, span};
    else
      Heading() = {"工资统计表", "指定职工", "职工：" + person, span};
  }

  void Print() const {
    const StatisticsHeading& heading = Heading();
    printing::GridPrintRequest request;
    request.title = heading.title;
    request.subtitle = heading.subtitle;
    request.leftHeader = heading.leftHeader;
    request.rightHeader = heading.periodText;
    request.orientation = 2;
    // Taken from the grid because the layouts differ: one fixed row after the totals over all
    // sets, two after the month statistics.
    request.spare = platform::GridFixedRows(Grid());
    printing::OpenGridPrint(request, Grid().model(), form->Window());
  }

  void EditStaff() {
    // The picker works on copies of both lists. They are written back only when it returns true,
    // so otherwise the window's lists stay as they are.
    std::vector<std::string> names, numbers;
    for (int i = 0; i < form->ListCount(kStatisticsStaff); ++i)
      names.push_back(form->ListItemText(kStatisticsStaff, i));
    for (int i = 0; i < form->ListCount(kStatisticsNumbers); ++i)
      numbers.push_back(form->ListItemText(kStatisticsNumbers, i));
    if (!OpenStaffPicker(context.folders, names, numbers)) return;
    form->ListClear(kStatisticsStaff);
    form->ListClear(kStatisticsNumbers);
    for (const std::string& name : names) form->ListAddItem(kStatisticsStaff, name);
    for (const std::string& number : numbers) form->ListAddItem(kStatisticsNumbers, number);
  }
};

platform::forms::FormDefinition PayrollStatisticsWindowDefinition() {
  platform::forms::FormDefinition d;
  // FindForm looks for this same name when the window is opened again; a different one here would
  // let a second window open.
  d.name = kStatisticsName;
  d.caption = kStatisticsName;
  d.width = 960;
  d.height = 620;
  const platform::forms::ControlAdder add(d);
  // The click handler passes the item's index straight to Command, so the order of these items has
  // to agree with the command constants.
  add(kStatisticsToolbar, ControlKind::ToolBar, 0, 0, d.width, kToolbarHeight,
      {{"items", "总体累计\n单帐套累计\n单人累计\n-\n打印"}});
  add("分组框1", ControlKind::GroupBox, 8, 38, kPanelWidth - 8, 92, {{"text", "指定时段"}});
  const platform::forms::ControlAdder period(d, "分组框1");
  period("标签1", ControlKind::Label, 10, 22, 64, 24, {{"text", "开始时间"}});
  period(kStatisticsStart, ControlKind::DateBox, 78, 20, 130, 26);
  period("标签2", ControlKind::Label, 10, 56, 64, 24, {{"text", "结束时间"}});
  period(kStatisticsEnd, ControlKind::DateBox, 78, 54, 130, 26);
  add("分组框2", ControlKind::GroupBox, 8, 136, kPanelWidth - 8, 120, {{"text", "指定帐套"}});
  // Positions inside a group box count from the box: the left edge 10 and the width 202 end at
  // 212, leaving 10 free in a box 222 wide.
  add(kStatisticsSets, ControlKind::ListBox, 10, 20, kPanelWidth - 28, 90, {{"parent", "分组框2"}});
  add("分组框3", ControlKind::GroupBox, 8, 262, kPanelWidth - 8, 220, {{"text", "指定职工"}});
  const platform::forms::ControlAdder staff(d, "分组框3");
  staff(kStatisticsStaff, ControlKind::ListBox, 10, 20, 120, 156);
  staff(kStatisticsNumbers, ControlKind::ListBox, 134, 20, kPanelWidth - 152, 156);
  staff("按钮2", ControlKind::Button, 10, 182, 90, 28, {{"text", "清空"}});
  staff("按钮4", ControlKind::Button, 110, 182, 90, 28, {{"text", "编辑"}});
  add("分组框4", ControlKind::GroupBox, 8, 488, kPanelWidth - 8, 120, {{"text", "指定栏目"}});
  const platform::forms::ControlAdder columns(d, "分组框4");
  columns("列表框1", ControlKind::ListBox, 10, 20, 96, 90);
  columns("列表框2", ControlKind::ListBox, 112, 20, 96, 90);
  // The same margins as in Laid, which sets them again on each resize; change both together.
  add(kStatisticsGrid, ControlKind::Grid, kPanelWidth + 8, kToolbarHeight + 8, d.width - kPanelWidth - 16,
      d.height - kToolbarHeight - 16);
  return d;
}

}  // namespace

// Refers to the live heading, so its texts change with the next statistic; they are empty until
// the first one has been laid out. Copy it to keep it.
const StatisticsHeading& LastStatisticsHeading() { return Heading(); }

Form* OpenPayrollStatisticsWindow(PayrollStatisticsContext context) {
  // The new context is dropped when the window is already open: it keeps the folders and set names
  // it was first opened with.
  if (Form* open = platform::forms::FindForm(kStatisticsName)) {
    platform::forms::ShowForm(open);
    return open;
  }
  auto* form = new Form(PayrollStatisticsWindowDefinition());
  auto window = std::make_shared<StatisticsWindow>();
  window->form = form;
  window->context = std::move(context);
  // The handlers are attached before OpenForm, so that events raised while the form opens already
  // find them.
  form->On("", EventKind::Created, [window](Event&) { window->Created(); });
  // The grid is laid out in the client area, below the caption and the menu bar.
  form->On("", EventKind::Resized, [window, form](Event&) {
    const QWidget* client = form->Control(kStatisticsGrid)->parentWidget();
    window->Laid(client->width(), client->height());
  });
  form->On(kStatisticsToolbar, EventKind::Click, [window](Event& e) { window->Command(e.index); });
  form->On(kStatisticsSets, EventKind::DoubleClick, [window](Event&) { window->Command(kSetStatistics); });
  form->On(kStatisticsStaff, EventKind::DoubleClick, [window](Event&) { window->Command(kPersonStatistics); });
  form->On("按钮2", EventKind::Click, [form](Event&) { form->ListClear(kStatisticsStaff); });
  form->On("按钮4", EventKind::Click, [window](Event&) { window->EditStaff(); });
  // A form that could not be opened is still owned here and has to be deleted; callers must expect
  // a null result.
  if (!platform::forms::OpenForm(form, window->context.owner, false)) {
    delete form;
    return nullptr;
  }
  return form;
}

}  // namespace payroll
