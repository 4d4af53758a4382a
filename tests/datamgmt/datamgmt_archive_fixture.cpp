/*
 * Builds program folders with sealed tables, plain files and settings, and turns folders and zip
 * archives back into maps and lists that tests can compare. Most tables go through PutTable, which
 * looks up the program's own layout by path; the unit table and the chart are made from their
 * definitions directly. FillProgramFolder writes the tables with chosen contents first and then
 * fills the gaps through PutTableIfMissing. A failed ASSERT leaves just the helper it stands in,
 * so the caller goes on and the test is marked as failed.
 */
#include "datamgmt_archive_fixture.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/data_folders.h"
#include "core/unit_tables.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/data_folder_tables.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace datamgmt_test {

namespace fs = std::filesystem;

void PutFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::WriteFileBytes(path, bytes)) << path;
}

std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    // Names are relative to the folder, so snapshots of two folders in different places can be
    // compared. The map sorts them, which makes the order of the directory walk irrelevant.
    const std::string rel = fs::relative(e.path(), folder).string();
    if (e.is_directory()) {
      // The trailing slash keeps folders apart from files and lets empty ones show: "cwk/empty" is
      // entered as "cwk/empty/".
      out[rel + "/"] = "";
    } else {
      std::string bytes;
      // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
      // An unreadable file still gets an entry.
      EXPECT_TRUE(platform::ReadFileBytes(e.path().string(), bytes));
      out[rel] = bytes;
    }
  }
  return out;
}

// Just the "cdk.ini" at the top is left out; a file of that name in a subfolder has a longer
// relative name and is kept.
std::map<std::string, std::string> DataFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : FolderSnapshot(folder))
    if (name.back() != '/' && name != "cdk.ini") files[name] = bytes;
  return files;
}

std::vector<std::string> ArchiveNames(const std::string& archive) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  // An archive that cannot be opened gives an empty list, the same as one without entries.
  if (za == nullptr) return names;
  // The names are copied into strings because libzip's pointers do not outlive the archive handle.
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.emplace_back(zip_get_name(za, i, 0));
  zip_discard(za);
  return names;
}

std::vector<std::string> ArchiveTopNames(const std::string& archive) {
  std::set<std::string> tops;
  for (const std::string& name : ArchiveNames(archive)) {
    const auto slash = name.find('/');
    // "hsk/1001/pz.edb" and "hsk/" both give "hsk/", which the set keeps once; a name without a
    // slash is kept whole. The result is sorted, not in archive order.
    tops.insert(slash == std::string::npos ? name : name.substr(0, slash + 1));
  }
  return {tops.begin(), tops.end()};
}

void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr);
  for (const auto& [name, bytes] : entries) {
    // The 0 leaves the bytes with the caller. libzip reads them as late as zip_close, so the
    // entries must live until then, which the reference parameter ensures.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    // A name given twice fails here, since adding without the overwrite flag refuses an existing
    // entry.
    ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_GUESS), 0) << name;
  }
  ASSERT_EQ(zip_close(za), 0);
}

datamgmt::DataPlace PlaceOf(const std::string& programFolder) {
  datamgmt::DataPlace place;
  place.programFolder = programFolder;
  place.settingsPassword = [] { return std::string("datamgmt-test-settings"); };
  // The same password PutTable uses by default, so the code under test can open the tables made
  // here.
  place.tablePassword = [] { return std::string(kArchiveTablePassword); };
  return place;
}

namespace {

// The layout the program makes the table at `path` with, found by the path
// below the data folder (from its last system or module folder on); empty
// when none.
std::vector<platform::FieldDef> ProgramLayoutOf(const std::string& path) {
  const fs::path whole(path);
  const std::vector<fs::path> parts(whole.begin(), whole.end());
  const std::vector<std::string>& modules = datamgmt::ModuleFolders();
  // The search runs from the file name upwards, so a folder higher up that happens to be called
  // like a module does not count. With "hsk" as a module, "/tmp/x/hsk/1001/pz.edb" gives
  // "hsk/1001/pz.edb".
  for (std::size_t i = parts.size(); i-- > 0;) {
    if (parts[i] != core::kSystemFolder &&
        std::find(modules.begin(), modules.end(), parts[i].string()) == modules.end())
      continue;
    fs::path relative;
    for (std::size_t j = i; j < parts.size(); ++j) relative /= parts[j];
    return datamgmt::BookTableLayout(relative.generic_string());
  }
  return {};
}

}  // namespace

void PutTable(const std::string& path, const std::vector<std::string>& names, const std::string& password) {
  fs::create_directories(fs::path(path).parent_path());
  // A table of the books has the layout the program gives it, the texts in its widest text field.
  std::vector<platform::FieldDef> fields = ProgramLayoutOf(path);
  // A path the program has no layout for gets a single text field.
  if (fields.empty()) fields = {{"名称", platform::FieldType::Text, 40}};
  // Of several text fields of the same width the first wins. With no text field at all this stays
  // at end(), and the records below are added blank, one for each name.
  auto text = fields.end();
  for (auto f = fields.begin(); f != fields.end(); ++f)
    if (f->type == platform::FieldType::Text && (text == fields.end() || f->width > text->width)) text = f;
  ASSERT_TRUE(platform::TableCreate(path, fields, password)) << platform::TableLastError();
  const platform::TableHandle h = platform::TableOpen(path, password);
  ASSERT_NE(h, 0) << platform::TableLastError();
  for (const std::string& name : names) {
    ASSERT_TRUE(platform::TableAppendBlank(h)) << platform::TableLastError();
    if (text != fields.end()) {
      ASSERT_TRUE(platform::TableWriteField(h, text->name, platform::Value(name))) << platform::TableLastError();
    }
  }
  ASSERT_TRUE(platform::TableClose(h)) << platform::TableLastError();
}

void PutTableIfMissing(const std::string& path) {
  if (!fs::exists(path)) PutTable(path, {fs::path(path).filename().string()});
}

void PutUnitTable(const std::string& programFolder, const std::vector<int>& codes, const std::string& password) {
  const std::string path = operators::UnitTablePath(programFolder);
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::TableCreate(path, operators::UnitTableDef().fields, password)) << platform::TableLastError();
  const platform::TableHandle h = platform::TableOpen(path, password);
  ASSERT_NE(h, 0) << platform::TableLastError();
  // Code 1001 becomes the record 1001, "单位1001".
  for (int code : codes)
    ASSERT_TRUE(
        platform::TableAppendRecord(h, {platform::Value(code), platform::Value("单位" + std::to_string(code))}));
  ASSERT_TRUE(platform::TableClose(h)) << platform::TableLastError();
}

void FillProgramFolder(const std::string& programFolder) {
  PutTable(programFolder + "/hsk/1001/pz.edb", {"vouchers of 1001"});
  PutChart(programFolder, "1001", {"管理费用"});
  PutTable(programFolder + "/hsk/slkm.edb", {"root detail accounts"});
  PutTable(programFolder + "/rsk/hmc.edb", {"staff"});
  PutTable(programFolder + "/gzk/gzjl.edb", {"payroll months"});
  PutFile(programFolder + "/rsk/dycc.ini", "plain settings");
  PutTable(operators::OperatorTablePath(programFolder), {"operators"});
  PutUnitTable(programFolder, {1001});
  // An empty folder leaves no file behind, so it shows in FolderSnapshot but not in DataFiles.
  fs::create_directories(programFolder + "/cwk/empty");
  ASSERT_TRUE(datamgmt::WriteDataSetting(PlaceOf(programFolder), "是否开机备份", "1", "0"));
  // The rest of what every data folder holds, so that an archive of it restores.
  PutUnitBooks(programFolder, "1001");
  // Filling the gaps comes last, so the tables written above keep their records.
  const datamgmt::DataFolderTables& every = datamgmt::TablesEveryDataFolderHolds();
  for (const std::string& name : every.system) PutTableIfMissing(operators::SystemFolder(programFolder) + "/" + name);
  for (const std::string& table : every.folders) PutTableIfMissing(programFolder + "/" + table);
}

// Unlike PutTable, this writes the names to 总账科目 by name and not to the widest text field, so they
// really are accounts of the chart.
void PutChart(const std::string& programFolder, const std::string& unitCode, const std::vector<std::string>& accounts) {
  const std::string path = programFolder + "/hsk/" + unitCode + "/" + core::AccountTableDef().file;
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::TableCreate(path, core::AccountTableDef().fields, kArchiveTablePassword))
      << platform::TableLastError();
  const platform::TableHandle h = platform::TableOpen(path, kArchiveTablePassword);
  ASSERT_NE(h, 0) << platform::TableLastError();
  for (const std::string& account : accounts) {
    ASSERT_TRUE(platform::TableAppendBlank(h)) << platform::TableLastError();
    ASSERT_TRUE(platform::TableWriteField(h, "总账科目", platform::Value(account))) << platform::TableLastError();
  }
  ASSERT_TRUE(platform::TableClose(h)) << platform::TableLastError();
}

void PutUnitBooks(const std::string& programFolder, const std::string& unitCode) {
  for (const std::string& name : datamgmt::TablesEveryDataFolderHolds().unitBooks)
    PutTableIfMissing(programFolder + "/hsk/" + unitCode + "/" + name);
}

std::string BookFileExample(const core::BookFile& file) {
  // The change is made on a copy. A name of "fzpz.edb" becomes "管理费用fzpz.edb" for an account
  // pattern, and "cwltt.edb" becomes "bjbdcwltt.edb" for a year pattern; other namings keep
  // theirs.
  core::BookFile example = file;
  if (file.naming == core::BookNaming::AnyAccount) example.name = "管理费用" + file.name;
  if (file.naming == core::BookNaming::YearLetters) example.name = "bjbd" + file.name;
  return core::BookFilePlace(example, "1001");
}

std::string PutBookFile(const std::string& programFolder, const core::BookFile& file, const std::string& text) {
  const std::string relative = BookFileExample(file);
  const std::string path = programFolder + "/" + relative;
  // An earlier file is removed first, so the table is created afresh; nothing happens when there
  // is none.
  fs::remove(path);
  if (file.kind == core::BookFileKind::Table)
    PutTable(path, {text});
  else
    PutFile(path, file.kind == core::BookFileKind::Marker ? std::string() : text);
  return relative;
}

void CopySkins(const std::string& programFolder) {
  // The copy makes "bk" but not its parent, so "skin" has to exist first. Overwriting allows a
  // second call on the same folder.
  fs::create_directories(programFolder + "/skin");
  fs::copy(std::string(TAVRIN_SOURCE_DIR) + "/resources/skin/bk", programFolder + "/skin/bk",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace datamgmt_test
