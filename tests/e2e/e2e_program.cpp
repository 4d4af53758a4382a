#include "e2e_program.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include "core/password_hash_cost.h"
#include "core/program_lifetime.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/folders.h"
#include "platform/report/report_layout.h"
#include "platform/table/table.h"
#include "platform/win/win.h"
#include "uikit/dui_edit.h"
#include "uikit/message_box.h"

namespace e2e {

bool CopyShippedFiles(const testsupport::ScopedProgramFolder& folder) {
  return platform::CopyFolderTree(TAVRIN_BIN_DIR "/ys", folder / "ys") &&
         platform::CopyFolderTree(TAVRIN_BIN_DIR "/skin", folder / "skin");
}

bool LeaveOutDemoBooks(const testsupport::ScopedProgramFolder& folder) {
  for (const char* table : {"hsk/1001/pz.edb", "hsk/1001/zzk.edb", "hsk/1001/bb.edb", "hsk/1001/mxbb.edb",
                            "gzk/gzzt.edb", "gzk/gzjl.edb", "cwk/bjajcwltt.edb" /* the documents of 2010 */}) {
    const platform::TableHandle h =
        platform::TableOpen(folder / (std::string("ys/") + table), CheapSettings().tablePassword);
    const bool emptied = h != 0 && platform::TableClear(h);
    if (h != 0) platform::TableClose(h);
    if (!emptied) return false;
  }
  return true;
}

core::InstallationSettings CheapSettings() {
  core::InstallationSettings settings = core::DefaultInstallationSettings();
  settings.hashCost = core::PasswordHashCost::Minimum();
  return settings;
}

void SignInFirstOperator(const std::string& password) {
  operators::LoginWindow* login = operators::LoginWindow::Active();
  if (!login) return;
  login->Form().SetListIndex("用户组框", 0);
  login->Form().SetListIndex("姓名框", 0);
  login->Form().SetListIndex("单位组合框", 0);
  login->PasswordBox().Text(password);
  login->ClickButton(1);
}

std::unique_ptr<app::MainWindow> LoadMainWindow(const testsupport::ScopedProgramFolder& folder,
                                                const core::InstallationSettings& settings) {
  app::MainWindowSetup setup;
  setup.programFolder = folder.path();
  setup.settings = settings;
  auto window = std::make_unique<app::MainWindow>(std::move(setup));
  if (!window->Load()) return nullptr;
  platform::forms::ProcessEvents();
  return window;
}

FormDriver::FormDriver(std::string password)
    : password_(std::move(password)), handler_([this](const platform::forms::ModalRequest& r) {
        platform::forms::ModalAnswer answer;
        if (r.kind == platform::forms::ModalKind::KitMessageBox || r.kind == platform::forms::ModalKind::MessageBox) {
          messages.push_back(r.text);
          answer.button = uikit::MbConfirm;
          return answer;
        }
        if (r.kind != platform::forms::ModalKind::Form || !r.form) return answer;
        if (r.form->Name() == operators::kLoginWindowName) {
          SignInFirstOperator(password_);
          return answer;
        }
        platform::forms::ProcessEvents();
        driven.push_back(r.form->Name());
        if (drive) drive(*r.form);
        platform::forms::CloseForm(r.form);
        return answer;
      }) {}

std::vector<std::string> LaidTexts(const platform::report::LaidReport& laid, const std::string& name) {
  std::vector<std::string> texts;
  for (std::size_t form = 0; form < laid.forms.size(); ++form)
    for (const platform::report::LaidItem* item : laid.ItemsNamed(static_cast<int>(form), name))
      texts.push_back(item->text);
  return texts;
}

void ClickWindowAt(platform::forms::Form& form, int x, int y) {
  QWidget* host = platform::win::WidgetFromWindow(form.Handle());
  if (!host) return;
  const QPoint local(x, y);
  QCursor::setPos(host->mapToGlobal(local));
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), QPointF(host->mapToGlobal(local)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &event);
  }
  platform::forms::ProcessEvents();
}

}  // namespace e2e
