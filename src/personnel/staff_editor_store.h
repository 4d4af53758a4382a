#pragma once
// The staff record editor's saves: a new record, a change of the shown record
// and its deletion, each all or nothing over the staff table and, while the
// roster shows a query result, the result table too.
#include <string>

#include "core/unit_books.h"
#include "personnel/staff_editor_record.h"

namespace personnel::editing {

// Where the editor writes: the staff table, and the query result the roster
// shows (empty when it shows the whole staff table).
struct StaffTables {
  core::UnitBooks books;  // opens the tables with the module password
  std::string staffTable;
  std::string queryResult;
};

enum class StaffEditOutcome { Done, Refused, Failed };

struct StaffEditResult {
  StaffEditOutcome outcome = StaffEditOutcome::Done;
  std::string message;  // what the user is told ("编号重复，请修改", "保存完成！", ...); empty: nothing
  int icon = 0;         // message icon: 16 error, 0 none
};

// "保存": appends the card as a new record, refused when the card has no number
// cell, when its number is empty (or blank) or taken, and when the staff table
// would not take the card (CardRefusal), before anything is written. The
// holders' number becomes the new record's.
StaffEditResult SaveNewStaffRecord(const StaffTables& tables, const CardPages& pages, const CardLocations& cells,
                                   StaffCardHolders& holders);
// "修改": writes the card over the record carrying the holders' number, refused
// when there is none, when the card's number is empty, when it belongs to
// another record and when the staff table would not take the card.
StaffEditResult UpdateStaffRecord(const StaffTables& tables, const CardPages& pages, const CardLocations& cells,
                                  StaffCardHolders& holders);
// "删除" (after the question): removes every record carrying the holders' number.
StaffEditResult DeleteStaffRecord(const StaffTables& tables, const StaffCardHolders& holders);

}  // namespace personnel::editing
