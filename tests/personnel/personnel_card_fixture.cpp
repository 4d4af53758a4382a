/*
 * Builds a program folder with a small staff table on disk and reads tables back for the tests.
 * The constructor makes the unit's books over the folder, creates the subfolders and the table,
 * then appends the given people. Numbers and Read open whatever table they are given through those
 * same books, so it has to share their password. Both scan to the end and fail the running test
 * when the scan fails.
 */
#include "personnel_card_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/installation_settings.h"
#include "core/password_store.h"

namespace personnelcard {

namespace {

core::UnitBooks MakeBooks(const std::string& programFolder) {
  core::InstallationSettings settings;
  settings.tablePassword = "人事测试";
  return core::UnitBooks(programFolder, "演示单位", "1001", core::CopyTablePassword(core::BuildPasswordStore(settings)),
                         programFolder);
}

// The order matters: the constructor appends its values by position. It gives six for these nine
// fields, with NoValue holding the place of 入本单位时间, so a field inserted before 部门 needs a value
// there too.
std::vector<platform::FieldDef> StaffFields() {
  using platform::FieldType;
  return {{"档案编号", FieldType::Text, 10},
          {"姓名", FieldType::Text, 20},
          {"文化程度", FieldType::Text, 10},
          {"出生年月", FieldType::DateTime, 0},
          {"入本单位时间", FieldType::DateTime, 0},
          {"部门", FieldType::Memo, 0},
          {"照片", FieldType::Memo, 0},
          {"个人简历", FieldType::Memo, 0},
          {"应收款", FieldType::Double, 0}};
}

}  // namespace

// books_ is built from the path of folder_, so folder_ must stay declared before it in the class.
StaffFolder::StaffFolder(const std::vector<Staff>& staff) : books_(MakeBooks(folder_.path())) {
  // Both subfolders are made before any table: rsk takes the staff table created next, lsk the
  // result table.
  std::filesystem::create_directories(folder_ / "rsk");
  std::filesystem::create_directories(folder_ / "lsk");
  books_.Create(staffTable(), StaffFields());
  core::ScopedTable table = books_.Open(staffTable());
  for (const Staff& s : staff)
    platform::TableAppendRecord(*table,
                                {platform::Value(s.number), platform::Value(s.name), platform::Value(s.education),
                                 platform::Value(s.born), platform::NoValue(), platform::Value(s.department)});
}

// Copies without an overwrite option, so a second call on the same folder throws because the files
// are already there.
void StaffFolder::CopySkins() const {
  std::filesystem::copy(std::string(TAVRIN_SOURCE_DIR) + "/resources/skin", folder_ / "skin",
                        std::filesystem::copy_options::recursive);
}

std::vector<std::string> StaffFolder::Numbers(const std::string& table) const {
  std::vector<std::string> numbers;
  core::ScopedTable t = books_.Open(table);
  EXPECT_TRUE(platform::TableForEachRecord(*t, [&](const platform::Record& r) {
    numbers.push_back(r.Text("档案编号"));
  })) << platform::TableLastError();
  return numbers;
}

// Gives the first non-empty value among the records with this number; with duplicates, a later
// record fills in for an earlier empty one. An unknown number and an empty field both give an
// empty string.
std::string StaffFolder::Read(const std::string& table, const std::string& number, const std::string& field) const {
  std::string value;
  core::ScopedTable t = books_.Open(table);
  EXPECT_TRUE(platform::TableForEachRecord(*t, [&](const platform::Record& r) {
    if (r.Text("档案编号") == number && value.empty()) value = r.Text(field);
  })) << platform::TableLastError();
  return value;
}

}  // namespace personnelcard
