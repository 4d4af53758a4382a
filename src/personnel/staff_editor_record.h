#pragma once
// A staff record shown on the registration card and written back from it.
// The record's fields are found by name: the card cell left of a value cell
// names the field, and the reference page tells what the value cell holds.
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "personnel/card_page.h"
#include "platform/table/table.h"

namespace personnel::editing {

inline constexpr const char* kStaffTableFile = "rsk/hmc.edb";
inline constexpr const char* kNumberField = "档案编号";
inline constexpr const char* kNameField = "姓名";
inline constexpr const char* kDepartmentField = "部门";
inline constexpr const char* kPhotoField = "照片";

// Cells found once on the reference page, rows and columns from 1 (0: not found):
// the first photo marker, the cell right of the first "档案编号" label, and the
// row of the first memo cell other than the department, where the clause
// fields start, and the department cell (right of the first "部门" label). The
// photo, the number and the department are found wherever they stand.
struct CardLocations {
  int photoRow = 0, photoColumn = 0;
  int numberRow = 0, numberColumn = 0;
  int clauseStartRow = 0;
  int departmentRow = 0, departmentColumn = 0;
};
CardLocations LocateCardCells(const platform::grid::GridModel& reference);

// What the card shows beside its cells: the number of the record shown (empty
// on a blank card), the photo file and the department's whole path.
struct StaffCardHolders {
  std::string number;
  std::string photoPath;
  std::string departmentPath;
};

// The bytes of a photo: only a regular image file (JPEG, BMP, GIF or PNG that
// decodes) is read; anything else (a folder, a device, a link, a missing or
// damaged file) gives none.
std::string ReadPhotoBytes(const std::string& path);

// The card page filled from the current record: every empty cell whose left
// neighbour names a field gets the field's value (the department its last
// level, empty dates nothing); the photo cell its picture; the holders the
// record's number, photo path and department path.
void FillCardFromRecord(CardPages& pages, platform::TableHandle table, const CardLocations& cells,
                        StaffCardHolders& holders);

// Why the card cannot be written into a record of `table`, "" when it can,
// naming the field: a text too long for it ("<字段>太长：最多N个字节（M个汉字）"),
// a text a date or number field cannot read (it would be stored as none or 0),
// or a field placed twice on the card whose copies differ.
std::string CardRefusal(const CardPages& pages, platform::TableHandle table, const StaffCardHolders& holders);

// The card written into the current record: every value cell marked with a type
// code whose label names a field (a date-time field takes the text as a date),
// then the photo path and the department path. False with the reason (as
// CardRefusal gives it, or the table's) when a value does not fit; the record
// is then unchanged.
bool WriteCardToRecord(const CardPages& pages, platform::TableHandle table, const StaffCardHolders& holders,
                       std::string* error);

// The department the card's 部门 cell stands for, from the tree's `paths`: the
// held path while the cell shows its last level, none when the cell is empty,
// else the one department whose own name the cell holds (a name typed there).
// False, and `path` unchanged, with the reason naming 部门 when no department
// or more than one has that name.
bool DepartmentOfCell(const std::string& shown, const std::vector<std::string>& paths, std::string& path,
                      std::string* why);

// The number typed into the card's number cell.
std::string CardNumber(const CardPages& pages, const CardLocations& cells);

}  // namespace personnel::editing
