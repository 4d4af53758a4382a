/*
 * Connects the print commands to the stored lines and the preview. PrintStoredVoucher reads one
 * voucher and hands it straight to OpenPrintPreview, or returns a message for its caller to show.
 * The batch window instead shows its own messages and keeps a BatchPrintWindow shared by its
 * button handlers. There, Query fills both the check list and the kept lines, and PrintTicked
 * matches the ticked rows against those lines, so a query must come first; PrintSpan depends on
 * neither and reads the table anew.
 */
#include "vouchers/voucher_print_window.h"

#include <limits>
#include <memory>
#include <optional>

#include "core/program_lifetime.h"
#include "core/typed_period.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/text/number_text.h"
#include "printing/voucher_print_setup_window.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_print_report.h"

namespace vouchers {

namespace {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

// The print host: the run's layout chosen by the unit's settings and the
// preview opened over `owner`. A print mode without a layout, or a layout
// that cannot be loaded, ends the print without a preview.
void OpenPrintPreview(VoucherPrintRun run, const core::UnitBooks& place, VoucherLines lines, Form& owner) {
  const auto job = VoucherPrintJobFor(run, place.Folder(), place.Name(), std::move(lines));
  if (job) PreviewVoucherPrint(*job, owner.Window());
}

// A message of the batch window, owned by it, with its icon.
void Say(Form& form, const std::string& text, int icon) {
  // The message kit is reached through the program's globals, so it can be used only while they
  // exist. The runtime's own box otherwise shows the same text, icon and title; note that the two
  // calls take the icon in different places.
  if (core::GlobalsExist()) {
    uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form.Handle(), text, 0, "提示：", icon);
  } else {
    platform::forms::RuntimeMessageBox(text, icon, "提示：", form.Window());
  }
}

// State of one batch window. The form and place must be set before a handler runs, as
// OpenVoucherBatchPrint does. The form is a plain pointer that this struct never deletes.
struct BatchPrintWindow {
  Form* form = nullptr;
  core::UnitBooks place;
  VoucherLines queried;  // the lines of the last 查询, whatever the boxes say since

  std::string Text(const char* box) const { return form->Text(box); }

  // Refusals in order; false when one was said.
  bool Accept(const BatchRefusal& refusal) {
    if (refusal.text.empty()) return true;
    Say(*form, refusal.text, refusal.icon);
    return false;
  }

  // The stored lines the test chooses; none (and said) when the voucher table
  // is empty or cannot be read.
  std::optional<VoucherLines> Stored(const std::function<bool(const VoucherLine&)>& chosen) {
    StoredPrintLines stored = ReadStoredPrintLines(place, chosen);
    // Must come before the count test: a failed read also reports zero records and would be
    // announced as an empty table. A table that did not open brings no text of its own, hence the
    // general message.
    if (!stored.opened) {
      Say(*form, stored.refusal.empty() ? "数据操作失败" : stored.refusal, 16);
      return std::nullopt;
    }
    // Records that exist but are not chosen are no error here: the caller then gets an empty list,
    // not nullopt.
    if (stored.tableRecords == 0) {
      Say(*form, kNoPrintRecords, 0);
      return std::nullopt;
    }
    // A member of a local is not moved on return by itself; the explicit move spares copying the
    // lines.
    return std::move(stored.lines);
  }

  void PrintSpan() {
    const BatchMonthsRead read = ReadPeriodBoxes(Text(kSpanYearBox), Text(kSpanFirstMonthBox), Text(kSpanLastMonthBox));
    // The months are already known to be missing, so the result of Accept is dropped and the call
    // serves to show the message.
    if (!read.months) return (void)Accept(read.refusal);
    const BatchMonths months = *read.months;
    auto lines = Stored([months](const VoucherLine& l) { return InMonthSpan(l, months); });
    // A span without vouchers still opens its (empty) preview.
    if (lines) OpenPrintPreview(VoucherPrintRun::Batch, place, std::move(*lines), *form);
  }

  void Query() {
    // List and kept lines are emptied together before anything can fail. Otherwise a refused month
    // would leave the earlier month's numbers on show, still ready to be printed.
    form->ListClear(kNumberCheckList);
    queried.clear();
    const BatchMonthsRead read = ReadMonthBoxes(Text(kQueryYearBox), Text(kQueryMonthBox));
    if (!read.months) return (void)Accept(read.refusal);
    const BatchMonths months = *read.months;
    auto lines = Stored([months](const VoucherLine& l) { return InMonthSpan(l, months); });
    if (!lines) return;
    queried = std::move(*lines);
    // A voucher of several lines gets one row: lines numbered 1, 1, 2 give the rows 1 and 2.
    // PrintTicked reads these texts back as numbers.
    for (int number : VoucherNumbersInOrder(queried)) form->ListAddItem(kNumberCheckList, platform::ToText(number));
  }

  void PrintTicked() {
    const int count = form->ListCount(kNumberCheckList);
    // An empty list is told to the user, unlike a filled list with no ticks, which ends silently
    // below.
    if (count == 0) {
      Say(*form, kNothingListed, 0);
      return;
    }
    std::vector<int> ticked;
    for (int i = 0; i < count; ++i)
      if (form->ListItemChecked(kNumberCheckList, i))
        if (const std::optional<int> number =
                core::ReadTypedWholeNumber(form->ListItemText(kNumberCheckList, i), 0, std::numeric_limits<int>::max()))
          ticked.push_back(*number);
    // Taken from the last query rather than a new read, so changing the month box afterwards does
    // not change what the ticks mean.
    VoucherLines lines = LinesOfNumbers(queried, ticked);
    // Nothing ticked prints nothing, without a word.
    if (!lines.empty()) OpenPrintPreview(VoucherPrintRun::Batch, place, std::move(lines), *form);
  }
};

platform::forms::FormDefinition BatchDefinition() {
  platform::forms::FormDefinition d;
  d.name = kBatchPrintWindowName;
  d.caption = kBatchPrintWindowName;
  d.width = 320;
  d.height = 320;
  d.resizable = false;
  auto label = [](const std::string& name, int x, int y, int width, const std::string& text) {
    return ControlDefinition(name, ControlKind::Label, x, y, width, 22, {{"text", text}});
  };
  auto box = [](const std::string& name, int x, int y, int width, const std::string& range) {
    return ControlDefinition(name, ControlKind::Edit, x, y, width, 22, {{"spin", range}});
  };
  // The upper controls serve the query and the ticked print, the lower ones the span. Handlers are
  // bound by the header's name constants, so a control renamed here alone would lose its handler.
  // The list ends at 48 + 160 = 208, clear of the span row at 232, and the buttons end at 208 + 90
  // = 298 within the width of 320.
  d.controls = {
      box(kQueryYearBox, 16, 16, 64, "2000,3000"),
      label("标签年1", 84, 16, 20, "年"),
      box(kQueryMonthBox, 106, 16, 48, "1,12"),
      label("标签月1", 158, 16, 20, "月"),
      ControlDefinition(kQueryButton, ControlKind::Button, 208, 14, 90, 26, {{"text", "查询"}}),
      ControlDefinition(kNumberCheckList, ControlKind::CheckListBox, 16, 48, 170, 160),
      ControlDefinition(kPrintTickedButton, ControlKind::Button, 208, 48, 90, 26, {{"text", "选择打印"}}),
      box(kSpanYearBox, 16, 232, 64, "2000,3000"),
      label("标签年", 84, 232, 20, "年"),
      box(kSpanFirstMonthBox, 106, 232, 40, "1,12"),
      label("标签起月", 150, 232, 52, "月   到"),
      box(kSpanLastMonthBox, 204, 232, 40, "1,12"),
      label("标签终月", 248, 232, 20, "月"),
      ControlDefinition(kPrintSpanButton, ControlKind::Button, 208, 270, 90, 26, {{"text", "全部连打"}}),
  };
  return d;
}

}  // namespace

std::string PrintStoredVoucher(const core::UnitBooks& place, const std::optional<VoucherId>& selected, Form& owner) {
  if (!selected) return kVoucherNotSaved;
  StoredPrintLines stored = ReadStoredPrintLines(place, [&](const VoucherLine& l) { return InVoucher(l, *selected); });
  // A walk that broke off also leaves no lines, so its text must be returned before the empty test
  // calls the voucher unsaved.
  if (!stored.refusal.empty()) return stored.refusal;
  if (stored.lines.empty()) return kVoucherNotSaved;
  OpenPrintPreview(VoucherPrintRun::Single, place, std::move(stored.lines), owner);
  return "";
}

void OpenVoucherBatchPrint(const core::UnitBooks& place, Form& owner) {
  auto* form = new Form(BatchDefinition());
  // The click handlers share this state and keep it alive after this function returns. It points
  // back to the form without owning it, so there is no ownership cycle.
  auto window = std::make_shared<BatchPrintWindow>();
  window->form = form;
  window->place = place;
  form->On(kPrintSpanButton, EventKind::Click, [window](Event&) { window->PrintSpan(); });
  form->On(kQueryButton, EventKind::Click, [window](Event&) { window->Query(); });
  form->On(kPrintTickedButton, EventKind::Click, [window](Event&) { window->PrintTicked(); });
  // The wheel steps a box's number without bounds (the spin ranges hold for the arrows only).
  for (const char* name : {kSpanYearBox, kSpanFirstMonthBox, kSpanLastMonthBox, kQueryYearBox})
    form->On(name, EventKind::Wheel, [form, name](Event& e) {
      // The captured name points at a constant of the header, so it stays valid after the loop.
      // Stepping "3000" by 1 gives "3001", past the arrows' range.
      e.handled = true;
      form->SetText(name, WheelStepped(form->Text(name), e.delta));
    });
  // A form that did not open is still owned here and must be deleted; after a successful opening
  // this function leaves it alone.
  if (!platform::forms::OpenForm(form, &owner, true)) delete form;
}

void ShowVoucherPrintSetup(const core::UnitBooks& place) {
  // The same file and section that SignersFixed and VoucherPrintLayout read.
  printing::OpenVoucherPrintSetup(place.Folder() + "/" + kVoucherPrintSettings, printing::kVoucherSection);
}

}  // namespace vouchers
