#pragma once
// What every end-to-end test sets up before the main window starts: the kit
// instances, a program folder with the shipped files, cheap operator hashes,
// and the default operator's sign-in through the login window; and what the
// tests do with the windows as a user: clicks and the wheel on the drawn
// surface, the texts a report or grid shows, the main window closed.
#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "support/kit_start.h"
#include "support/test_support.h"

class QWidget;

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridControl;
}
namespace platform::report {
struct LaidReport;
}
namespace uikit {
class DuiControl;
class DuiList;
}  // namespace uikit

namespace e2e {

// The program's globals and kit instances, started once per test program.
using testsupport::StartKitsOnce;

// Copies the template folder "ys" and the skins from beside the program into
// the folder, as the build lays them down; false when a copy failed.
bool CopyShippedFiles(const testsupport::ScopedProgramFolder& folder);

// Empties the demo books of the folder's copy of the template (the demo unit's
// balances, vouchers and summaries, the payroll sets and months, the financial
// documents), for a test that starts from a unit with no figures; false when a
// table cannot be emptied.
bool LeaveOutDemoBooks(const testsupport::ScopedProgramFolder& folder);

// The built-in settings with the cheapest operator password hashes.
core::InstallationSettings CheapSettings();

// Answers the open login window as a user would: the first group, operator and
// unit, the given password, 登录. Nothing when no login window is open.
void SignInFirstOperator(const std::string& password);

// The main window on the folder with these settings, loaded (start-up, first
// run, the login through the modal handler in force); null when Load failed.
std::unique_ptr<app::MainWindow> LoadMainWindow(const testsupport::ScopedProgramFolder& folder,
                                                const core::InstallationSettings& settings);

// The texts of every laid item of that name, page after page.
std::vector<std::string> LaidTexts(const platform::report::LaidReport& laid, const std::string& name);

// The texts of the grid's rows under its header row, cell by cell.
std::vector<std::vector<std::string>> GridRows(platform::grid::GridControl& grid);

// The mouse moved onto a point of the window's drawn surface, pressed and released there.
void ClickWindowAt(platform::forms::Form& form, int x, int y);
// The same at the middle of one of the window's drawn controls (a tile, a link, a button).
void ClickDrawn(platform::forms::Form& form, const uikit::DuiControl& drawn);
// The middle of row `row` (from 0) of a drawn list, scrolled into view, in the window's coordinates.
QPoint DrawnRowPlace(uikit::DuiList& list, int row);
// Row `row` (from 0) of a drawn list, scrolled into view and clicked.
void ClickDrawnRow(platform::forms::Form& form, uikit::DuiList& list, int row);
// Drives the modeless window of that name a click just opened, then closes it
// and lets the close run. False when no such window is open.
bool DriveOpenWindow(const std::string& name, const std::function<void(platform::forms::Form&)>& work);
// The mouse wheel turned over the widget, one notch at a time: up for a
// positive count, down for a negative one.
void TurnWheel(QWidget* widget, int notches);

// The local date the program takes as today (the month its vouchers go into).
struct Date {
  int year, month, day;
};
Date Today();

// The main window closed as a user does at the end, answering the close question 是;
// a window still holding typed work is left without saving it (否).
void CloseMainWindow(app::MainWindow& window);

}  // namespace e2e
