/*
 * Runs the fill window: its controls, its button and the state its handlers share. Opening it
 * loads the mode list, the bands and the linked sales factor. The button then either writes the
 * typed amount and steps to the next item column, or hands over to the commission fill, which
 * reads the sales lines, writes one column and closes. Cell writes go through the fill functions,
 * and the callbacks in the context keep the payroll window's totals in step.
 */
#include "payroll/commission_fill_window.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "core/money.h"
#include "core/stored_amount.h"
#include "core/typed_reading.h"
#include "payroll/commission.h"
#include "payroll/commission_fill.h"
#include "payroll/payroll_statistics_messages.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"

namespace payroll {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

constexpr int kIconQuestion = 32;
constexpr int kIconError = 16;

// One instance per open window, kept alive by the event handlers that capture it.
struct CommissionFillWindow {
  Form* form = nullptr;
  CommissionFillContext context;
  // Turns null when the grid is destroyed. The window is modeless and can outlast the sheet, so
  // handlers use this pointer and not the raw one in `context`.
  QPointer<platform::grid::GridControl> sheet;
  std::vector<CommissionBand> bands;
  double linkedFactor = 0;
  std::string unreadable;  // why the bands or the factor could not be read: no commission is computed then

  // A read failure is only remembered here, not shown, because filling plain amounts needs neither
  // the bands nor the factor.
  void Created() {
    form->ListClear(kFillModeBox);
    for (const std::string& item : FillModeItems(context.offerCommission)) form->ListAddItem(kFillModeBox, item);
    // Starts with no mode chosen, so that Fill asks for one instead of taking the first by
    // default.
    form->SetListIndex(kFillModeBox, -1);
    form->SetText(kFillTitleBox, context.columnTitle);
    if (ReadCommissionScheme(context.folders) == CommissionScheme::Bands)
      LoadTotalCommissionBands(context.folders, bands, &unreadable);
    // The first reason is the one kept: a refused factor is recorded only when the bands left no
    // message.
    const core::Reading<double> factor = LoadLinkedSalesFactor(context.folders);
    if (factor)
      linkedFactor = *factor;
    else if (unreadable.empty())
      unreadable = factor.Refusal();
  }

  // The list index is the FillMode value. A commission fill takes no typed amount, so the box is
  // disabled for that mode alone.
  void ModeChanged() { form->SetEnabled(kFillAmountBox, form->ListIndex(kFillModeBox) != kFillCommission); }

  void RowChanged(int row) const {
    if (context.rowChanged) context.rowChanged(row);
  }
  void SheetChanged() const {
    if (context.sheetChanged) context.sheetChanged();
  }

  // The mode is checked first and the sheet second, since both kinds of fill write through
  // `sheet`. The commission branches off before the amount box is read, so text left in that box
  // cannot stop it.
  void Fill() {
    const int mode = form->ListIndex(kFillModeBox);
    if (mode < 0) {
      SayInPayrollWindow(*form, "请选择增减类型，是增加还是减少");
      return;
    }
    if (!sheet) {  // the payroll window has gone
      platform::forms::CloseForm(form);
      return;
    }
    if (mode == kFillCommission) {
      FillCommission();
      return;
    }
    // The amount is read once, as the sheet's cells read it, or named and kept to be mended.
    const std::string typed = form->Text(kFillAmountBox);
    if (std::string why = core::StoredAmountRefusal("金额", typed); !why.empty()) {
      SayInPayrollWindow(*form, why, 0, "提示：", kIconError);
      return;
    }
    core::Money amount;
    core::ReadStoredAmount(typed, amount);
    // An empty box or one with only spaces means "no amount", which is different from a typed 0:
    // in mode 0 the first empties the cells and the second writes a zero amount.
    const bool blank = typed.find_first_not_of(' ') == std::string::npos;
    platform::grid::GridModel& model = sheet->model();
    FillPaySheetColumn(model, mode, context.fillColumn, blank ? std::nullopt : std::optional(amount),
                       [this](int row) { RowChanged(row); });
    ++context.fillColumn;
    // With 8 columns the last item column is 6; after filling it `fillColumn` is 7, the 合计 column,
    // and the window closes.
    if (context.fillColumn >= model.columnCount() - 1) {
      platform::forms::CloseForm(form);
    } else {
      const int row = platform::GridCurrentRow(*sheet);
      // The grid's current cell moves along with `fillColumn`, because FillCommission takes its
      // column from the grid. Without a current row the first employee row, 2, is used.
      platform::GridSetCurrentCell(*sheet, row < 0 ? 2 : row, context.fillColumn);
      // Row 1 of the sheet holds the column titles.
      form->SetText(kFillTitleBox, model.text(1, context.fillColumn));
      form->SetText(kFillAmountBox, "");
      form->Focus(kFillAmountBox);
    }
    SheetChanged();
  }

  // Everything that can stop the fill comes before the first write, so an early return leaves the
  // column as it was and the window open.
  void FillCommission() {
    // Read again at each fill, so a scheme switched off while the window was open is noticed.
    const CommissionScheme scheme = ReadCommissionScheme(context.folders);
    // Answer 0 is the consent; any other answer ends the fill.
    if (SayInPayrollWindow(*form, "本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？", 1) != 0) return;
    if (scheme == CommissionScheme::Off) {
      SayInPayrollWindow(*form, "提成已经关闭，如果需要，请从提成设置中打开", 0, "提示", kIconQuestion);
      return;
    }
    SalesMonth sales;
    const std::string year = context.yearText ? context.yearText() : std::string();
    // Without a chosen month the value is 0, which SalesMonthBefore refuses, so the fill ends
    // without a message.
    if (!SalesMonthBefore(year, context.month ? context.month() : 0, sales)) return;
    std::vector<SalesLine> lines;
    bool present = false;
    std::string error;
    if (!ReadSalesLines(context.folders, sales.yearText, lines, &present, &error)) {
      SayInPayrollWindow(*form, error, 0, "提示：", kIconError);
      return;
    }
    if (!present) return;  // no sales recorded for that year: the sheet stays as it is
    // Bands or a factor read in part would fill commissions of 0 without a word.
    if (scheme == CommissionScheme::Bands && !unreadable.empty()) {
      SayInPayrollWindow(*form, unreadable, 0, "提示：", kIconError);
      return;
    }
    // An Unknown scheme writes nothing, but the window still closes and SheetChanged still runs.
    if (scheme == CommissionScheme::Bands || scheme == CommissionScheme::StoredAmounts) {
      FillPaySheetColumnBy(
          sheet->model(), platform::GridCurrentColumn(*sheet),
          [&](const std::string& name) {
            return scheme == CommissionScheme::Bands
                       ? CommissionForPerson(lines, sales.month, name, bands, linkedFactor)
                       : StoredCommission(lines, sales.month, name);
          },
          [this](int row) { RowChanged(row); });
    }
    // Unlike a fill with an amount, a commission fill does not step to the next column.
    platform::forms::CloseForm(form);
    SheetChanged();
  }
};

// The control names used here are the ones the handlers look up, so both sides must use the same
// constants.
platform::forms::FormDefinition CommissionFillWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kCommissionFillName;
  d.caption = kCommissionFillName;
  d.width = 300;
  d.height = 206;
  d.frameless = true;
  d.resizable = false;
  const platform::forms::ControlAdder add(d);
  add("分组框1", ControlKind::GroupBox, 8, 8, 284, 190);
  add("标签4", ControlKind::Label, 20, 18, 260, 26,
      {{"text", "自动填列数据"}, {"align", "center"}, {"bold", "1"}, {"fontsize", "16"}});
  add("标签3", ControlKind::Label, 24, 58, 70, 24, {{"text", "增减类型"}});
  add(kFillModeBox, ControlKind::ComboBox, 100, 56, 172, 26);
  add("标签1", ControlKind::Label, 24, 92, 70, 24, {{"text", "项目名称"}});
  add(kFillTitleBox, ControlKind::Edit, 100, 90, 172, 26, {{"readonly", "1"}});
  add("标签2", ControlKind::Label, 24, 126, 70, 24, {{"text", "金额"}});
  add(kFillAmountBox, ControlKind::Edit, 100, 124, 172, 26);
  add(kFillButton, ControlKind::Button, 100, 158, 90, 28, {{"text", "输入"}, {"default", "1"}});
  return d;
}

}  // namespace

// When the window is already open, the new `context` is dropped and the open window goes on with
// its own column and callbacks.
Form* OpenCommissionFillWindow(CommissionFillContext context) {
  if (Form* open = platform::forms::FindForm(kCommissionFillName)) {
    platform::forms::ShowForm(open);
    return open;
  }
  auto* form = new Form(CommissionFillWindowDefinition());
  auto window = std::make_shared<CommissionFillWindow>();
  window->form = form;
  // Must come before the move on the next line, which leaves `context` unfit to read; the owner is
  // likewise taken from `window->context` further down.
  window->sheet = context.sheet;
  window->context = std::move(context);
  form->On("", EventKind::Created, [window, form](Event&) {
    window->Created();
    form->Focus(kFillAmountBox);
  });
  form->On(kFillModeBox, EventKind::Change, [window](Event&) { window->ModeChanged(); });
  form->On(kFillButton, EventKind::Click, [window](Event&) { window->Fill(); });
  // Handlers are attached before opening so that the Created handler can fill the controls. If
  // opening fails the form is deleted here and the caller gets null.
  if (!platform::forms::OpenForm(form, window->context.owner, false)) {
    delete form;
    return nullptr;
  }
  return form;
}

}  // namespace payroll
