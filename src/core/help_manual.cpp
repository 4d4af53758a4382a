/*
 * Builds the manual's path under the program folder, hands the file to the desktop's opener when
 * it exists, and ties F1 in a form's window to that same call, with a message box when the file is
 * missing.
 */
#include "core/help_manual.h"

#include <QKeyEvent>
#include <QWidget>

#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"

namespace core {

namespace {

class F1OpensManual : public QObject {
 public:
  F1OpensManual(QWidget* window, std::string programFolder)
      : QObject(window), programFolder_(std::move(programFolder)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    if (!OpenManual(programFolder_))
      platform::forms::RuntimeMessageBox(kManualMissingMessage, 0, "", static_cast<QWidget*>(parent()));
    // The key press ends here whether or not the manual was found, since the message box has
    // already answered it.
    return true;
  }

 private:
  std::string programFolder_;
};

}  // namespace

std::string ManualPath(const std::string& programFolder) { return programFolder + "/软件说明/Tavrin软件说明书.chm"; }

// By absolute path, through the viewer's absolute path: no command is run by a bare name.
bool OpenManual(const std::string& programFolder) {
  const std::string manual = ManualPath(programFolder);
  if (!platform::FileExists(manual)) return false;
  platform::forms::RunProgram("/usr/bin/xdg-open", {manual});
  return true;
}

void OpenManualOnF1(platform::forms::Form& form, const std::string& programFolder) {
  QWidget* window = form.Window();
  // The window is the filter's parent: Qt deletes the filter with it, and the message box gets its
  // owner from parent().
  window->installEventFilter(new F1OpensManual(window, programFolder));
}

}  // namespace core
