/*
 * Connects the roster to the card and editing windows through two sets of callbacks. The link
 * callbacks look the open roster up at each call instead of holding a pointer to it, so a link may
 * outlive the roster; the table name and row count then come back empty and 0. The openers that
 * start a window first take the books and the program folder from the open roster, and do nothing
 * without one.
 */
#include "personnel/card_window_openers.h"

#include "personnel/birthday_window.h"
#include "personnel/card_designer_window.h"
#include "personnel/option_list_window.h"
#include "personnel/roster_query_window.h"
#include "personnel/staff_editor_window.h"
#include "platform/forms/form.h"
#include "platform/report/report_viewer.h"

namespace personnel::editing {

namespace {

platform::report::ReportViewer* RosterViewer() {
  platform::forms::Form* roster = OpenRosterForm();
  return roster ? roster->ReportViewer(kRosterViewer) : nullptr;
}

// The personnel folder's books and the program folder of the open roster.
bool RosterFiles(PersonnelFiles& files) {
  // On false `files` is left untouched, so callers return before using it.
  const RosterView* view = OpenRosterView();
  if (!view) return false;
  files = view->files;
  return true;
}

}  // namespace

RosterLink LinkToOpenRoster() {
  RosterLink link;
  link.sourceTable = [] {
    const RosterView* view = OpenRosterView();
    return view ? view->SourceTable() : std::string();
  };
  link.queryMode = [] {
    const RosterView* view = OpenRosterView();
    return view && view->mode == 2;
  };
  // The viewer lists the table's records in their order.
  link.currentRecord = [] {
    // Rows count from 0 and records from 1: row 4 is record 5, and a negative row gives 0 for no
    // record. The sign is tested before the cast, since a negative value would turn into a huge
    // unsigned one.
    const int row = RosterSelectedRow();
    return row < 0 ? std::size_t{0} : static_cast<std::size_t>(row) + 1;
  };
  link.selectedRow = [] { return RosterSelectedRow(); };
  link.rowCount = [] {
    platform::report::ReportViewer* viewer = RosterViewer();
    return viewer ? viewer->RowCount() : 0;
  };
  link.selectRow = [](int row) {
    if (platform::report::ReportViewer* viewer = RosterViewer()) viewer->SelectRow(row);
  };
  link.refresh = [] { RefreshRoster(); };
  return link;
}

RosterOpeners CardWindowOpeners() {
  RosterOpeners openers;
  openers.staffEditor = [](platform::forms::Form& roster, bool newRecord) {
    PersonnelFiles files;
    if (!RosterFiles(files)) return;
    // A false result for an existing record passes the request on to the editor already open; for
    // a new record nothing further happens.
    if (!OpenStaffEditor(files.books, files.books.ProgramFolder(), LinkToOpenRoster(), newRecord, &roster) &&
        !newRecord)
      ShowStaffCardInEditor();  // already open: it shows the row asked for
  };
  openers.query = [](platform::forms::Form& roster) {
    PersonnelFiles files;
    if (!RosterFiles(files)) return;
    OpenRosterQueryWindow({files.books, files.StaffTable(), files.QueryResults()}, files.books.ProgramFolder(), &roster,
                          [](int mode, const std::string& description) {
                            // Looked up again because the roster may have closed since the query
                            // window opened. Mode and description are set before the refresh, so
                            // that it finds the new values.
                            if (RosterView* view = OpenRosterView()) {
                              view->mode = mode;
                              view->query = description;
                              RefreshRoster();
                            }
                          });
  };
  openers.cardDesigner = [](platform::forms::Form& roster) {
    PersonnelFiles files;
    if (RosterFiles(files)) OpenCardDesigner(files.books, files.books.ProgramFolder(), files.StaffTable(), &roster);
  };
  openers.optionLists = [](platform::forms::Form& roster) {
    PersonnelFiles files;
    if (RosterFiles(files)) OpenOptionListWindow(files.books, files.books.ProgramFolder(), &roster);
  };
  openers.birthday = [](platform::forms::Form& roster) {
    PersonnelFiles files;
    if (RosterFiles(files))
      OpenBirthdayReminder(files.books, files.books.ProgramFolder(), &roster, platform::CurrentTime());
  };
  // The argument is unused: the editor is called without a row.
  openers.currentRecordChanged = [](int) { ShowStaffCardInEditor(); };
  return openers;
}

}  // namespace personnel::editing
