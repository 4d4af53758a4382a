/*
 * Prepares a program folder, loads the main window on it and works its windows from inside the
 * test process. A test copies the shipped folders first, may then empty tables in that copy, and
 * loads the main window from it. Clicks and wheel turns are Qt events sent straight to a widget,
 * and the helpers for drawn controls and list rows work out a point and pass it to ClickWindowAt.
 * CloseMainWindow ends the run and answers the questions that closing raises.
 */
#include "e2e_program.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "core/password_hash_cost.h"
#include "core/program_lifetime.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_layout.h"
#include "platform/table/table.h"
#include "platform/win/win.h"
#include "uikit/dui_control.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"

namespace e2e {

bool CopyShippedFiles(const testsupport::ScopedProgramFolder& folder) {
  return platform::CopyFolderTree(TAVRIN_BIN_DIR "/ys", folder / "ys") &&
         platform::CopyFolderTree(TAVRIN_BIN_DIR "/skin", folder / "skin");
}

// Needs CopyShippedFiles first, since it empties the tables of the copy. It stops at the first
// table that fails, with the earlier ones already emptied.
bool LeaveOutDemoBooks(const testsupport::ScopedProgramFolder& folder) {
  for (const char* table : {"hsk/1001/pz.edb", "hsk/1001/zzk.edb", "hsk/1001/bb.edb", "hsk/1001/mxbb.edb",
                            "gzk/gzzt.edb", "gzk/gzjl.edb", "cwk/bjajcwltt.edb" /* the documents of 2010 */}) {
    const platform::TableHandle h =
        platform::TableOpen(folder / (std::string("ys/") + table), CheapSettings().tablePassword);
    const bool emptied = h != 0 && platform::TableClear(h);
    // A table that opened is closed even when clearing it failed.
    if (h != 0) platform::TableClose(h);
    if (!emptied) return false;
  }
  return true;
}

// Only the hash cost differs from the defaults, so password hashing takes little of a test's time.
core::InstallationSettings CheapSettings() {
  core::InstallationSettings settings = core::DefaultInstallationSettings();
  settings.hashCost = core::PasswordHashCost::Minimum();
  return settings;
}

// Without an active login window this returns silently, so the caller must check that the sign-in
// happened.
void SignInFirstOperator(const std::string& password) {
  operators::LoginWindow* login = operators::LoginWindow::Active();
  if (!login) return;
  login->Form().SetListIndex("用户组框", 0);
  login->Form().SetListIndex("姓名框", 0);
  login->Form().SetListIndex("单位组合框", 0);
  login->PasswordBox().Text(password);
  login->ClickButton(1);
}

// Null when loading fails; otherwise events queued by the load are handled before the caller gets
// the window.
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

std::vector<std::string> LaidTexts(const platform::report::LaidReport& laid, const std::string& name) {
  std::vector<std::string> texts;
  for (std::size_t form = 0; form < laid.forms.size(); ++form)
    for (const platform::report::LaidItem* item : laid.ItemsNamed(static_cast<int>(form), name))
      texts.push_back(item->text);
  return texts;
}

// Row 0 is left out, so the first entry returned is grid row 1.
std::vector<std::vector<std::string>> GridRows(platform::grid::GridControl& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 1; row < platform::GridRowCount(grid); ++row) {
    rows.emplace_back();
    for (int c = 0; c < platform::GridColumnCount(grid); ++c)
      rows.back().push_back(platform::GridGetCell(grid, row, c));
  }
  return rows;
}

void ClickWindowAt(platform::forms::Form& form, int x, int y) {
  QWidget* host = platform::win::WidgetFromWindow(form.Handle());
  if (!host) return;
  const QPoint local(x, y);
  // The real pointer moves too, for code that asks QCursor instead of the event.
  QCursor::setPos(host->mapToGlobal(local));
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt's held buttons describe the state after the event, so a release lists none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), QPointF(host->mapToGlobal(local)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &event);
  }
  platform::forms::ProcessEvents();
}

void ClickDrawn(platform::forms::Form& form, const uikit::DuiControl& drawn) {
  const uikit::KitRect r = drawn.GetRect();
  ClickWindowAt(form, int(r.x + r.width / 2), int(r.y + r.height / 2));
}

QPoint DrawnRowPlace(uikit::DuiList& list, int row) {
  // Scrolling comes before FirstVisibleRow is read, because it can change that value.
  list.EnsureRowVisible(row + 1);
  const uikit::KitRect r = list.GetRect();
  // Rows are counted from 0 here and from 1 in the list. With top 100, header 30, row height 20
  // and first visible row 3, row 4 gives 100 + 30 + (5 - 3) * 20 + 10 = 180.
  const int y = int(r.y) + list.HeaderHeight() + (row + 1 - std::max(list.FirstVisibleRow(), 1)) * list.RowHeight() +
                list.RowHeight() / 2;
  return {int(r.x + r.width / 2), y};
}

void ClickDrawnRow(platform::forms::Form& form, uikit::DuiList& list, int row) {
  const QPoint at = DrawnRowPlace(list, row);
  ClickWindowAt(form, at.x(), at.y());
}

bool DriveOpenWindow(const std::string& name, const std::function<void(platform::forms::Form&)>& work) {
  platform::forms::ProcessEvents();
  platform::forms::Form* form = platform::forms::FindForm(name);
  if (!form) return false;
  work(*form);
  // The work may have closed the form itself, so it is looked up again before closing.
  if (platform::forms::FindForm(name) == form) platform::forms::CloseForm(form);
  platform::forms::ProcessEvents();
  return true;
}

void TurnWheel(QWidget* widget, int notches) {
  for (int n = 0; n < std::abs(notches); ++n) {
    // Qt counts 120 per wheel notch; -3 notches send three events of -120 each.
    QWheelEvent wheel(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
  }
}

Date Today() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return {today.tm_year + 1900, today.tm_mon + 1, today.tm_mday};
}

void CloseMainWindow(app::MainWindow& window) {
  platform::forms::ScopedModalHandler yes([](const platform::forms::ModalRequest& request) {
    platform::forms::ModalAnswer answer;
    // Only a question that begins with these words gets No; every other one gets Yes, so closing
    // goes on without saving.
    answer.button = request.text.rfind("是否保存", 0) == 0 ? uikit::MbNo : uikit::MbYes;
    return answer;
  });
  platform::forms::CloseForm(window.Form());
  platform::forms::ProcessEvents();
}

}  // namespace e2e
