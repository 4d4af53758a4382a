#pragma once
// A small program folder with data in some module folders, the encrypted
// settings file under a test password, and ways to look at folders and
// archives byte for byte.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/book_registry.h"
#include "datamgmt/backup.h"

namespace datamgmt_test {

void PutFile(const std::string& path, const std::string& bytes);
// Every file below a folder with its bytes, and every folder as "name/" -> "".
std::map<std::string, std::string> FolderSnapshot(const std::string& folder);
// The files below a folder with their bytes, without the folders themselves
// (an archive brings empty module folders along) and without the settings
// file "cdk.ini" (it records the backups themselves).
std::map<std::string, std::string> DataFiles(const std::string& folder);
// The entry names of an archive, as stored.
std::vector<std::string> ArchiveNames(const std::string& archive);
// The top-level names of an archive (folders end in "/").
std::vector<std::string> ArchiveTopNames(const std::string& archive);
// An archive made by hand with the names stored byte for byte.
void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// The table password of the test installation.
inline constexpr const char* kArchiveTablePassword = "datamgmt-test-tables";

// The data place of a program folder with the test's settings and table passwords.
datamgmt::DataPlace PlaceOf(const std::string& programFolder);
// A small sealed table at `path` with one record per text (field "名称").
void PutTable(const std::string& path, const std::vector<std::string>& names,
              const std::string& password = kArchiveTablePassword);
// A small sealed table at `path` named after its file, unless something is there.
void PutTableIfMissing(const std::string& path);
// The operator and unit tables ("cdk/pswd.edb", "cdk/hsdw.edb" with unit 1001),
// unit 1001's vouchers and chart (the account "管理费用" of BookFileExample), a table each in "hsk", "rsk" and "gzk", a
// plain file in "gzk", the settings file, and a small table for each other
// table every data folder holds (datamgmt::TablesEveryDataFolderHolds).
void FillProgramFolder(const std::string& programFolder);
// The chart of a unit ("hsk/<code>/zzkm.edb") with these general accounts.
void PutChart(const std::string& programFolder, const std::string& unitCode, const std::vector<std::string>& accounts);
// A small table for each book of a unit that is not there yet.
void PutUnitBooks(const std::string& programFolder, const std::string& unitCode);
// The unit table "cdk/hsdw.edb" with these unit codes.
void PutUnitTable(const std::string& programFolder, const std::vector<int>& codes,
                  const std::string& password = kArchiveTablePassword);

// The path below the data folder of an example of that file of the books, in
// unit 1001 or its folder (a pattern named with the account "管理费用" or the
// year letters "bjbd").
std::string BookFileExample(const core::BookFile& file);
// That example (BookFileExample) in the data folder: a table with
// the layout the program gives it and one record holding `text`, an empty
// marker, or `text` itself. Its path below the data folder.
std::string PutBookFile(const std::string& programFolder, const core::BookFile& file, const std::string& text);

// The shipped skin pictures "skin/bk/<n>.jpg" in the program folder, so the windows show their skin.
void CopySkins(const std::string& programFolder);

}  // namespace datamgmt_test
