/*
 * Shows the manual's download form and runs the fetch on a background worker, so the window keeps
 * responding. A click leads through StartDownload to DownloadManual on the worker thread. Status
 * texts and the outcome come back as posted closures, and Finished then puts the controls back.
 * The timer moves the bar in the meantime. Closing stops the worker first, because its closures
 * point into this object and the form.
 */
#include "datamgmt/download_window.h"

#include <memory>

#include "core/help_manual.h"
#include "core/kit_form_surface.h"
#include "datamgmt/manual_download.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/thread/background_worker.h"

namespace datamgmt {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

platform::forms::FormDefinition DownloadWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kDownloadWindowName;
  d.caption = kDownloadWindowName;
  d.width = 520;
  d.height = 230;
  const ControlAdder add(d);
  add("透明标签1", ControlKind::Label, 24, 50, 80, 22, {{"text", "下载提示："}});
  add(kDownloadStatus, ControlKind::Label, 104, 50, 380, 22);
  add(kDownloadAddress, ControlKind::Edit, 24, 84, 470, 24, {{"readonly", "1"}});
  add(kDownloadProgress, ControlKind::ProgressBar, 24, 122, 470, 18, {{"min", "0"}, {"max", "100"}, {"value", "0"}});
  // Interval 0 leaves the timer idle; StartDownload sets it to 100 and Finished or StopDownload
  // puts it back to 0.
  add(kDownloadTimer, ControlKind::Timer, 0, 0, 0, 0, {{"interval", "0"}});
  add(kOpenManualButton, ControlKind::Button, 60, 164, 100, 30, {{"text", "打开"}});
  add(kDownloadButton, ControlKind::Button, 210, 164, 100, 30, {{"text", "下载更新"}});
  add(kDownloadExitButton, ControlKind::Button, 360, 164, 100, 30, {{"text", "退出"}});
  return d;
}

class DownloadWindow {
 public:
  DownloadWindow(platform::forms::Form* form, DownloadWindowSetup setup) : form_(form), setup_(std::move(setup)) {}

  // The handlers hold a bare `this`, so the object has to outlive the form's events; the closing
  // callback in OpenDownloadWindow holds the shared pointer that keeps it.
  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) { Created(); });
    form_->On("", EventKind::QueryClose, [this](Event&) { StopDownload(); });
    form_->On(kOpenManualButton, EventKind::Click, [this](Event&) { OpenManualOrDownload(); });
    form_->On(kDownloadButton, EventKind::Click, [this](Event&) { StartDownload(); });
    form_->On(kDownloadExitButton, EventKind::Click, [this](Event&) { platform::forms::CloseForm(form_); });
    form_->On(kDownloadTimer, EventKind::Timer, [this](Event&) { Tick(); });
  }

  void Closed() {
    worker_.Stop();
    if (kit_) kit_->Detach();
  }

 private:
  const std::string& Folder() const { return setup_.frame.place.programFolder; }

  void Created() {
    kit_ = AttachDataWindowFrame(*form_, setup_.frame);
    if (kit_) {
      uikit::LabelOptions look;
      look.TextColour = 0xFA000000;
      kit_->DrawLabel("透明标签1", look);
    }
    form_->SetText(kDownloadAddress, setup_.address);
    form_->SetText(kDownloadStatus, "等待下载。。。。。。");
  }

  void OpenManualOrDownload() {
    if (platform::FileExists(core::ManualPath(Folder()))) {
      // An empty std::function would throw when called, so a setup without a viewer does nothing
      // here.
      if (setup_.openManual) setup_.openManual(Folder(), setup_.helpPage);
      return;
    }
    platform::forms::RuntimeMessageBox("初次使用，需要下载说明书", 0, "", form_->Window());
    StartDownload();
  }

  // One download at a time: the commands that start one are off while it runs.
  void StartDownload() {
    if (worker_.Running()) return;
    // The result may go unchecked: DownloadManual makes the same folder again and reports a
    // failure.
    platform::CreateFolder(Folder() + "/update");
    form_->SetEnabled(kDownloadButton, false);
    form_->SetEnabled(kOpenManualButton, false);
    form_->SetTimerInterval(kDownloadTimer, 100);
    // The worker gets its own copies, so its thread never reads setup_.
    const std::string url = setup_.address;
    const std::string folder = Folder();
    worker_.Start(
        [this, url, folder](const std::atomic<bool>& cancelled, const platform::BackgroundWorker::Post& post) {
          const ManualDownloadOutcome outcome = DownloadManual(url, folder, cancelled, [&](const std::string& text) {
            // The text is captured by value, since the closure runs on the GUI thread after the
            // worker's status call may have returned.
            post([this, text] { form_->SetText(kDownloadStatus, text); });
          });
          post([this, outcome] { Finished(outcome); });
        });
  }

  // On the GUI thread, once the worker has its outcome.
  void Finished(const ManualDownloadOutcome& outcome) {
    // Stopped before the final value is set: a later tick would turn a finished bar's 100 into 101
    // and wrap it to 0.
    form_->SetTimerInterval(kDownloadTimer, 0);
    if (!outcome.ok) DataMessage(*form_, "下载失败");
    form_->SetText(kDownloadStatus, outcome.ok ? "下载完成！" : "下载失败！");
    form_->SetValue(kDownloadProgress, outcome.ok ? 100 : 0);
    form_->SetEnabled(kDownloadButton, true);
    form_->SetEnabled(kOpenManualButton, true);
  }

  // The bar shows only that work goes on, not how much is done: 98 becomes 99, then 0 again. The
  // full 100 is left to Finished for a success.
  void Tick() {
    int value = form_->Value(kDownloadProgress) + 1;
    if (value >= 100) value = 0;
    form_->SetValue(kDownloadProgress, value);
  }

  // The worker is asked to stop and waited for; what it posted is dropped.
  void StopDownload() {
    worker_.Stop();
    // With the posted closures dropped, Finished may never run to stop the timer, so it is stopped
    // here.
    form_->SetTimerInterval(kDownloadTimer, 0);
  }

  platform::forms::Form* form_;
  DownloadWindowSetup setup_;
  std::unique_ptr<core::KitFormSurface> kit_;
  // Declared last and so destroyed first, while the members above still exist.
  platform::BackgroundWorker worker_;
};

}  // namespace

// Handlers are wired before the form is opened, so that Created finds its handler in place.
platform::forms::Form* OpenDownloadWindow(const DownloadWindowSetup& setup, bool modal) {
  auto* form = new platform::forms::Form(DownloadWindowDefinition());
  auto window = std::make_shared<DownloadWindow>(form, setup);
  window->Wire();
  return OpenDataForm(form, setup.frame.owner, modal, [window] { window->Closed(); });
}

}  // namespace datamgmt
