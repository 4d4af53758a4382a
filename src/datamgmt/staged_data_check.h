#pragma once
// The check an unpacked archive passes before it may take the place of the
// data: its folders and files are of the right kind, every table every data
// folder holds is there (the system tables, each listed unit's books, the
// module folders' tables: `TablesEveryDataFolderHolds`), and the system tables
// and every table of every module folder open under the installation's table
// password and read to their last record. An archive that passes its ZIP
// checks can still hold nothing usable (an empty "hsk", a table sealed
// elsewhere, a table file of another format, a table left out); putting that
// in place would lose the books.
#include <string>
#include <vector>

namespace datamgmt {

// What an archive of one kind holds at its top level.
struct RestoreLayout {
  std::vector<std::string> folders;  // each must be there as a folder
  std::vector<std::string> files;    // each, when there, must be a file ("cdk.ini")
  // The system folder ("cdk") when the archive brings its own, else empty: the
  // units are then those of the installation's unit table.
  std::string systemFolder;
  std::string tablePassword;  // the installation's
};

// The names an archive of that layout may hold at its top level.
std::vector<std::string> LayoutTopNames(const RestoreLayout& layout);

// The unit codes ("1001") of the unit table at `path`, as the data will be
// signed in with them; empty when they can be had, else why not, to follow the
// table's name ("不能读取：…", "中没有核算单位").
std::string UnitsListedIn(const std::string& path, const std::string& password, std::vector<std::string>* units);

// Every table the check of that layout asks for in a data folder with those
// units, below the folder ("cdk/pswd.edb", "hsk/1001/zzk.edb", "rsk/hmc.edb"),
// in the order it asks.
std::vector<std::string> TablesAskedFor(const RestoreLayout& layout, const std::vector<std::string>& units);

// A file or folder of the books that the books themselves do not describe.
struct UndescribedBook {
  std::string place;  // below the data folder: "hsk/1002", "hsk/1001/某科目fzpz.edb"
  std::string why;    // to follow the place in a message
};

// What below the data folder (or unpacked archive) `folder` has a name of the
// books but is no part of them by their own tables: a unit folder "hsk/<code>"
// of a code `units` (its unit table) does not list, an account's table
// "hsk/<code>/<name>fzpz.edb" of a name that unit's chart does not hold, a
// year's table whose letters spell no year ("jbdacwltt.edb"). Nobody can sign
// in to such books, and they stand in the way of a unit or account added later
// by that name. A chart that cannot be read leaves its unit's tables to the
// table check, which names it.
std::vector<UndescribedBook> BooksNotDescribed(const std::string& folder, const std::vector<std::string>& units,
                                               const std::string& password);

// Empty when the unpacked copy `staged` holds whole, readable data; otherwise
// why not, naming the file (relative to the archive). `programFolder` gives
// the installation's unit table when the archive has no system folder. Every
// table opened here is closed again.
std::string StagedDataFault(const std::string& staged, const std::string& programFolder, const RestoreLayout& layout);

}  // namespace datamgmt
