#pragma once
// What the backup, transfer and manual download windows share: the values
// their openers hand over, the drawn frame (the skin of the owner's key, white
// theme, close button only, square corners) and their message boxes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamgmt/backup.h"
#include "platform/text/date_time.h"

namespace platform::forms {
class Form;
}
namespace core {
class KitFormSurface;
struct KitFormSurfaceSetup;
}  // namespace core

namespace datamgmt {

struct DataWindowSetup {
  DataPlace place;
  platform::forms::Form* owner = nullptr;  // the main window; its caption's first 8 bytes key the skin
  // After a restore or an import replaced the data: the program takes the new
  // operators, units and charts over (signs in again).
  std::function<void()> dataReplaced;
  // Whether the window may still act: the sign-in it was opened under lasts
  // and its operator holds the window's right (says why not). Empty: always.
  std::function<bool()> mayAct;
  // Before a restore or an import replaces the data: the program's other
  // windows close (asked first, as their close buttons would ask), all but
  // `replacing`. False leaves the data as it is. Empty: nothing to close.
  std::function<bool(platform::forms::Form& replacing)> closeOtherWindows;
  std::function<platform::DateTime()> now = [] { return platform::CurrentTime(); };
};

// The skin key of a data window: the first 8 bytes of its owner's caption.
std::string DataWindowSkinKey(const platform::forms::Form* owner);

// The frame every data window is drawn with: the system group's kit, the skin
// under `skinKey` stretched over the window, white theme, close button only,
// square corners.
core::KitFormSurfaceSetup DataWindowSurfaceSetup(const std::string& programFolder, const std::string& skinKey);

// The drawn frame over `form`; null when no kit runs (the form's own controls show then).
std::unique_ptr<core::KitFormSurface> AttachDataWindowFrame(platform::forms::Form& form, const DataWindowSetup& setup);

// A message of the system windows' kit owned by `form` (title "提示："); the
// pressed button's code.
int DataMessage(platform::forms::Form& form, const std::string& text, int icon = 0, int buttonSet = 0);
// Asks with "取消"/"确认"; true for "确认".
bool DataConfirm(platform::forms::Form& form, const std::string& text);

// Opens `form` over `owner`; `closed` runs once the form is gone (the window
// object it captures lives until then). Null when the form could not open, or
// for a modal form, once it has closed.
platform::forms::Form* OpenDataForm(platform::forms::Form* form, platform::forms::Form* owner, bool modal,
                                    std::function<void()> closed);
// After a restore or an import: the window closes (what it shows was read from the data
// just replaced) and the program takes the new data over through the setup's `dataReplaced`.
void CloseOverReplacedData(platform::forms::Form& form, const DataWindowSetup& setup);
// Whether the window may act now (the setup's `mayAct`).
bool MayAct(const DataWindowSetup& setup);
// Whether a restore or an import may replace the data now: the window may
// act and every other window of the program has closed.
bool ReadyToReplaceData(platform::forms::Form& form, const DataWindowSetup& setup);
// While `busy` the window refuses to close; its exit button closes it otherwise.
void WireClosing(platform::forms::Form& form, const std::string& exitButton, const bool& busy);

// Runs `work` with the window's commands disabled and its close refused, so
// that nothing re-enters it; `step` (handed to the work) lets timers and
// painting run but no clicks or keys. Returns what `work` returns.
class BusyGuard {
 public:
  BusyGuard(platform::forms::Form& form, std::vector<std::string> commands, bool& busy);
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  // Lets the window's timers and paints run, but no user input.
  static void Step();

 private:
  platform::forms::Form& form_;
  std::vector<std::string> commands_;
  std::vector<bool> wasEnabled_;
  bool& busy_;
};

}  // namespace datamgmt
