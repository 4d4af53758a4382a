/*
 * Shows a small window with a year and a month box and runs the carry-forward for them at a click.
 * The opening function fills the boxes and ties the button to Run, which reads them, does the work
 * within the click and reports the result. While the work runs, the timer's interval tells the
 * busy popup to stay.
 */
#include "ledgers/carry_forward_window.h"

#include <optional>

#include "core/busy_window.h"
#include "core/help_manual.h"
#include "core/typed_period.h"
#include "ledgers/carry_forward.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/program_folder.h"

namespace ledgers {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

// No handler is attached to this timer here; its interval serves as the busy signal.
constexpr const char* kBusyTimer = "时钟1";

// The wide labels start at 24 and are 372 wide, ending at 396, which leaves the same margin of 24
// in the width of 420.
platform::forms::FormDefinition CarryForwardWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kCarryForwardWindowName;
  d.caption = kCarryForwardWindowName;
  d.width = 420;
  d.height = 220;
  const ControlAdder add(d);
  add("透明标签5", ControlKind::Label, 24, 20, 372, 24, {{"text", "说明：每年只需操作一次，为下一年提供初始数据"}});
  add("透明标签3", ControlKind::Label, 24, 70, 70, 24, {{"text", "结转年度"}});
  add(kCarryYearBox, ControlKind::Edit, 96, 68, 90, 26, {{"input", "integer"}});
  add("透明标签4", ControlKind::Label, 214, 70, 70, 24, {{"text", "结转月份"}});
  add(kCarryMonthBox, ControlKind::Edit, 286, 68, 90, 26, {{"input", "integer"}});
  add("透明标签1", ControlKind::Label, 24, 110, 372, 20);
  add("透明标签2", ControlKind::Label, 24, 134, 372, 20);
  // Interval 0 keeps the timer idle until Run starts it.
  add(kBusyTimer, ControlKind::Timer, 0, 0, 0, 0, {{"interval", "0"}});
  add(kCarryStartButton, ControlKind::Button, 150, 160, 120, 32, {{"text", "开始结转"}});
  return d;
}

void Run(platform::forms::Form& form, const core::UnitBooks& books) {
  // The busy popup watches the timer until the work sets it back to 0.
  form.SetTimerInterval(kBusyTimer, 500);
  core::ShowBusyWindow(&form, kBusyTimer, &form);
  // A box that does not read as a year or a month ("abc", "2026.5", "13") is
  // passed as 0, which the carry-forward refuses naming the box.
  const std::optional<int> year = core::ReadTypedYear(form.Text(kCarryYearBox));
  const std::optional<int> month = core::ReadTypedMonth(form.Text(kCarryMonthBox));
  // The year is checked first: with both boxes unreadable, the message names only the year.
  const CarryForwardResult result = CarryForwardBalances(books, year.value_or(0), month.value_or(0));
  // Reset on success and failure alike, and before the message box, which would otherwise open
  // with the busy signal still on.
  form.SetTimerInterval(kBusyTimer, 0);
  platform::forms::RuntimeMessageBox(result.message, result.ok ? 0 : platform::forms::kIconError, "", form.Window());
}

}  // namespace

void OpenCarryForwardWindow(const core::UnitBooks& books, int year, int month) {
  // On the heap because the handlers keep this pointer and run after this function has returned.
  auto* form = new platform::forms::Form(CarryForwardWindowDefinition());
  // Attached before the form is opened, so that the handler is in place when the window is
  // created. Year and month are captured by value, as the parameters are gone by the time of later
  // events.
  form->On("", EventKind::Created, [form, year, month](Event&) {
    form->SetText(kCarryYearBox, std::to_string(year));
    form->SetText(kCarryMonthBox, std::to_string(month));
  });
  // Captures its own copy of the books, so a click does not depend on the caller's object still
  // existing.
  form->On(kCarryStartButton, EventKind::Click, [form, books](Event&) { Run(*form, books); });
  core::OpenManualOnF1(*form, platform::ProgramFolder());
  // The form is deleted here only when it could not be opened; once open, it must outlive this
  // call.
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
}

}  // namespace ledgers
