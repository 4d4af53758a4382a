#pragma once
// The roster window "花名册", the personnel module's main window: every staff
// record (or the last query's result) as a report, a toolbar of eight image
// buttons, five link buttons and the menus that open the design windows.
//
//   personnel::OpenPersonnelModule({files, registeredUnitName});   // modeless, no owner
//   personnel::SetRosterOpeners({...});   // the windows the roster opens but does not own
//   personnel::RefreshRoster();           // after a record changed
#include <functional>
#include <string>

#include "personnel/personnel_files.h"
#include "personnel/roster_report.h"

namespace platform::forms {
class Form;
}

namespace personnel {

inline constexpr char kRosterCaption[] = "花名册";
inline constexpr char kRosterViewer[] = "人事显示器";

struct PersonnelContext {
  PersonnelFiles files;
  std::string registeredUnitName;
  // Asked before each command (the sign-in the roster was opened under lasts,
  // its operator holds the right; it says why not); empty: always.
  std::function<bool()> mayAct;
};

// Windows the roster opens through its buttons and menus that live beside
// it: the staff editor "花名册编辑" (new record or the current one), the query
// window, the card designer, the pick lists and the birthday reminder. An
// opener not set leaves its button without effect.
struct RosterOpeners {
  std::function<void(platform::forms::Form& roster, bool newRecord)> staffEditor;
  std::function<void(platform::forms::Form& roster)> query;
  std::function<void(platform::forms::Form& roster)> cardDesigner;
  std::function<void(platform::forms::Form& roster)> optionLists;
  std::function<void(platform::forms::Form& roster)> birthday;
  // The roster's current record changed (the open editor follows it).
  std::function<void(int row)> currentRecordChanged;
};
void SetRosterOpeners(RosterOpeners openers);

// Keeps the entry values and opens the roster (again in front when it is open).
void OpenPersonnelModule(const PersonnelContext& context);

// The open roster: its form, its view (mode, query text, columns) and the
// selected row (from 0, -1 for none); null / -1 when it is closed.
platform::forms::Form* OpenRosterForm();
RosterView* OpenRosterView();
int RosterSelectedRow();
// The viewer generated again from the tables (the view's mode, columns and
// flags as they are now), the selected row kept.
void RefreshRoster();
// The roster's report built again (the columns changed), then refreshed.
void RebuildRoster();

// Test seams: a toolbar command (1 to 8) and a link button (1 to 5) as a click gives them.
void RosterCommand(int n);
void OpenRosterSettingWindow(int n);

}  // namespace personnel
