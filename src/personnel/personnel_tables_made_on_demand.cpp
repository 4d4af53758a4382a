/*
 * Describes the personnel module's files to code that handles whole data folders. One function
 * pairs each table made on first use with the call that makes it; the other lists the module's
 * files with their kinds and fields. Both take file names from PersonnelFiles, so a renamed table
 * changes in one place.
 */
#include "personnel/personnel_tables_made_on_demand.h"

#include <string>
#include <vector>

#include "core/data_folders.h"
#include "personnel/card_page.h"
#include "personnel/department_tree.h"
#include "personnel/option_list.h"
#include "personnel/personnel_files.h"
#include "personnel/staff_columns.h"
#include "personnel/staff_table.h"

namespace personnel {

namespace {

// "rsk/hmc.edb" -> "hmc.edb".
std::string NameIn(const std::string& place) { return place.substr(place.rfind('/') + 1); }

// The fixed fields of every staff-table design, in their order (StaffFieldsFor).
std::vector<platform::FieldDef> StaffFixedFields() {
  using platform::FieldType;
  const std::vector<std::string>& names = FixedColumnNames();  // 档案编号, 姓名, 部门, 照片, 应收款
  // Types are matched to names by position, so the order of FixedColumnNames must not change
  // without this list.
  return {{names[0], FieldType::Text, 10},
          {names[1], FieldType::Text, 20},
          {names[2], FieldType::Memo},
          {names[3], FieldType::Memo},
          {names[4], FieldType::Double}};
}

}  // namespace

core::TablesMadeOnDemand PersonnelTablesMadeOnDemand(const std::string& dataFolder,
                                                     const core::ModuleTablePassword& password) {
  // Two sets of paths: `files` carries the real folder and password and is copied into the
  // callbacks, while `places` only supplies names relative to the data folder, such as
  // "rsk/hmc.edb".
  const PersonnelFiles files =
      PersonnelFilesFor(core::DataSubfolder(dataFolder, core::kPersonnelFolder), password, dataFolder);
  const PersonnelFiles places = PersonnelFilesFor(core::kPersonnelFolder, {}, {});
  return {{places.StaffTable(), [files](std::string* error) { return EnsureStaffTable(files, error); }},
          {places.Departments(), [files](std::string* error) { return EnsureDepartmentTable(files, error); }}};
}

core::BookFiles PersonnelBookFiles() {
  const PersonnelFiles places = PersonnelFilesFor(core::kPersonnelFolder, {}, {});
  const char* folder = core::kPersonnelFolder;
  core::BookFiles files{
      core::BookTable(folder, {NameIn(places.Departments()), TreeRowFields()}),
      core::BookTable(folder, {NameIn(places.StaffTable()), StaffFixedFields()}, core::BookLayout::Holds)};
  // Runs while the list holds just the department tree and the staff table. Files added below keep
  // their own setting, so the order matters.
  for (core::BookFile& file : files) file.everyDataFolder = true;
  files.push_back(core::BookTable(folder, {NameIn(editing::kOptionTableFile), TreeRowFields()}));
  files.push_back(core::BookOtherFile(folder, NameIn(places.Settings()), core::BookFileKind::Settings));
  for (const char* page : {editing::kCardFile, editing::kReferenceFile})
    files.push_back(core::BookOtherFile(folder, NameIn(page), core::BookFileKind::PageFile));
  return files;
}

}  // namespace personnel
