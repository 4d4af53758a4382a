#include "personnel/personnel_tables_made_on_demand.h"

#include "core/data_folders.h"
#include "personnel/department_tree.h"
#include "personnel/personnel_files.h"
#include "personnel/staff_table.h"

namespace personnel {

core::TablesMadeOnDemand PersonnelTablesMadeOnDemand(const std::string& dataFolder,
                                                     const core::ModuleTablePassword& password) {
  const PersonnelFiles files =
      PersonnelFilesFor(core::DataSubfolder(dataFolder, core::kPersonnelFolder), password, dataFolder);
  const PersonnelFiles places = PersonnelFilesFor(core::kPersonnelFolder, {}, {});
  return {{places.StaffTable(), [files](std::string* error) { return EnsureStaffTable(files, error); }},
          {places.Departments(), [files](std::string* error) { return EnsureDepartmentTable(files, error); }}};
}

}  // namespace personnel
