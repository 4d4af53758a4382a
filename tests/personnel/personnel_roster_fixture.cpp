/*
 * Sets up a program folder for the roster and department tests, fills its staff table and reads it
 * back as text. The constructor makes only the folder and the file paths, so a test calls
 * MakeStaffTable before it reads staff. Rows are maps from field name to text in both directions:
 * MakeStaffTable turns the text into the type of the field, and ReadStaff turns the stored values
 * back. The tables made and read here share kPassword, which the constructor also puts into the
 * files it hands to the code under test.
 */
#include "personnel_roster_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"

namespace personnel_roster {

PersonnelFolder::PersonnelFolder() {
  std::filesystem::create_directories(program_.path() + "/rsk");
  core::InstallationSettings settings;
  settings.tablePassword = kPassword;
  files_ = personnel::PersonnelFilesFor(program_.path() + "/rsk",
                                        core::CopyTablePassword(core::BuildPasswordStore(settings)), program_.path());
}

// The body runs before the members are destroyed, so the tables are closed while the folder object
// still exists. It closes the tables of other folders too.
PersonnelFolder::~PersonnelFolder() { platform::TableCloseAll(); }

void PersonnelFolder::MakeStaffTable(const personnel::ColumnDesign& design, const std::vector<StaffRow>& rows) const {
  const std::vector<platform::FieldDef> fields = personnel::StaffFieldsFor(design);
  platform::TableCreate(files_.StaffTable(), fields, kPassword);
  const platform::TableHandle h = platform::TableOpen(files_.StaffTable(), kPassword);
  for (const StaffRow& row : rows) {
    // A blank record comes first and then takes the named fields one at a time, so a row may leave
    // out fields, and those stay blank.
    platform::TableAppendBlank(h);
    for (const auto& [name, text] : row) {
      // Text is the default, and only date and number fields are converted. std::stod throws on
      // text that is not a number, so a Double field without a value should be left out of the
      // row, not given as "".
      platform::FieldValue value = text;
      for (const platform::FieldDef& f : fields) {
        if (f.name != name) continue;
        if (f.type == platform::FieldType::DateTime) value = platform::ToDateTime(text);
        if (f.type == platform::FieldType::Double) value = std::stod(text);
      }
      platform::TableWriteField(h, name, value);
    }
  }
  platform::TableClose(h);
}

std::vector<StaffRow> PersonnelFolder::ReadStaff() const {
  std::vector<StaffRow> rows;
  const platform::TableHandle h = platform::TableOpen(files_.StaffTable(), kPassword);
  // A table that cannot be opened gives no rows, just as an empty one does.
  if (!h) return rows;
  const std::vector<platform::FieldDef> fields = platform::TableFields(h);
  EXPECT_TRUE(platform::TableForEachRecord(h, [&](const platform::Record& r) {
    StaffRow row;
    // Goes through the fields of the table, so a row has an entry even for a blank field and
    // callers can use at().
    for (const platform::FieldDef& f : fields) {
      const platform::FieldValue v = r.Value(f.name);
      row[f.name] = std::holds_alternative<platform::DateTime>(v)
                        ? platform::DateToText(std::get<platform::DateTime>(v))
                        : platform::ValueToText(v);
    }
    rows.push_back(row);
  })) << platform::TableLastError();
  platform::TableClose(h);
  return rows;
}

std::vector<std::string> PersonnelFolder::StaffFieldNames() const {
  std::vector<std::string> names;
  const platform::TableHandle h = platform::TableOpen(files_.StaffTable(), kPassword);
  for (const platform::FieldDef& f : platform::TableFields(h)) names.push_back(f.name);
  platform::TableClose(h);
  return names;
}

// The result of the read is not passed on, so a caller that compares two contents should first
// check that they are not empty.
std::string PersonnelFolder::FileBytes(const std::string& path) const {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// Three columns and one entry in the second list. The 部门 that tests fill in is not among them;
// StaffFieldsFor adds it when the table is made.
personnel::ColumnDesign SmallDesign() {
  return {{{"岗位", false, "10"}, {"手机号码", false, "15"}, {"出生年月", true, "14"}}, {"个人简历"}};
}

}  // namespace personnel_roster
