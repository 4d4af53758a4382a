#pragma once
// The staff table "hmc.edb" and the roster column list that describes it.
//
//   core::TextTable columns;                       // name, width, shown[, ""]
//   if (!LoadRosterColumns(files, &columns, &why)) ...
//   if (!SaveColumnDesign(files, design, &columns, &why)) ...   // nothing changed, `why` says why
//   if (!SaveRosterColumns(files, columns, &why)) ...           // the shown flags
//
// A design save rebuilds the table in "lsk/lsrssjk.edb", carrying every record
// over field by field by name, and puts it in place of "hmc.edb" only when
// every record arrived; the three design keys of the settings file are written
// with it, so the table and its description never disagree.
#include <string>

#include "core/text_table.h"
#include "personnel/personnel_files.h"
#include "personnel/staff_columns.h"

namespace personnel {

// Creates "hmc.edb" for the stored design (the default one when the stored
// design is damaged) when the personnel folder has none yet.
bool EnsureStaffTable(const PersonnelFiles& files, std::string* error);

// The roster column rows of "字段名" (four cells a row, the fourth empty).
// When the key is missing or empty the rows are derived from the staff
// table's fields and written back. False (with the reason) when the staff
// table cannot be read then; `rows` is left as it was.
bool LoadRosterColumns(const PersonnelFiles& files, core::TextTable* rows, std::string* error);

// Writes the rows back under "字段名" (the shown flags changed).
bool SaveRosterColumns(const PersonnelFiles& files, const core::TextTable& rows, std::string* error);

// Validates the design, rebuilds the staff table for it and writes "表格字段",
// "条款字段" and "字段名". On success `rosterColumns` receives the new rows
// (three cells a row). On failure the staff table, the settings file and
// `rosterColumns` stay as they were and `error` says why.
bool SaveColumnDesign(const PersonnelFiles& files, const ColumnDesign& design, core::TextTable* rosterColumns,
                      std::string* error);

// The value `value` of an old record becomes in a field of the new layout;
// false when it does not fit (a text longer than the field, a text that is no
// date for a date field, a kind the field cannot hold). Blank values fit.
bool CarryValue(const platform::FieldValue& value, const platform::FieldDef& field, platform::FieldValue* carried);

}  // namespace personnel
