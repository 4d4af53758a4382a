/*
 * Shows a frameless notice that polls a timer control of another form and closes itself once that
 * timer's interval is 0 or the form is gone. What it watches sits in one file-wide state, so a
 * single popup serves whoever called last.
 */
#include "busy_window.h"

#include <algorithm>

#include "platform/forms/escape_closing.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::EventKind;
using platform::forms::Form;

namespace core {

namespace {

constexpr const char* kClock = "本地时钟";

struct BusyState {
  Form* watched = nullptr;
  std::string timer;
};
BusyState g_busy;

// Compares addresses only, so a pointer to a form already destroyed is looked up without being
// dereferenced.
bool StillOpen(Form* form) {
  const std::vector<Form*> open = platform::forms::OpenForms();
  return std::find(open.begin(), open.end(), form) != open.end();
}

void Tick(Form* popup) {
  // A watched form that has gone can no longer say it is busy.
  if (StillOpen(g_busy.watched) && g_busy.watched->TimerInterval(g_busy.timer) != 0) return;
  // The polling stops before the close, so that no further tick asks to close the popup again.
  popup->SetTimerInterval(kClock, 0);
  platform::forms::CloseForm(popup);
}

}  // namespace

void ShowBusyWindow(Form* watched, const std::string& watchedTimer, Form* owner) {
  // Has to come before the loaded check: a popup already showing reads this state at its next
  // tick.
  g_busy = {watched, watchedTimer};
  if (platform::forms::FormIsLoaded(kBusyWindowName)) return;
  platform::forms::FormDefinition definition;
  definition.name = kBusyWindowName;
  definition.caption = kBusyWindowName;
  definition.width = 500;
  definition.height = 30;
  definition.frameless = true;
  definition.resizable = false;
  definition.controls = {
      ControlDefinition(kClock, ControlKind::Timer, 0, 0, 0, 0, {{"interval", "500"}}),
      ControlDefinition("提示", ControlKind::Label, 0, 0, 500, 30,
                        {{"text", "正在处理，请稍候……"}, {"align", "center"}}),
  };
  auto* popup = new Form(definition);
  platform::forms::KeepEscape(*popup);  // a notice of work under way, gone when the work ends
  popup->On("", EventKind::Created, [](platform::forms::Event&) { platform::forms::BeginUpdate(); });
  popup->On("", EventKind::Destroyed, [](platform::forms::Event&) { platform::forms::EndUpdate(); });
  popup->On(kClock, EventKind::Timer, [popup](platform::forms::Event&) { Tick(popup); });
  if (!platform::forms::OpenForm(popup, owner, false)) delete popup;
}

}  // namespace core
