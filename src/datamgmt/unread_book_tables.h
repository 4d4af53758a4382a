#pragma once
// Every table of a data folder's books read whole, each one that does not
// named: what 数据修复 reports besides what it repairs, so that books a report
// or a ledger refuses are never called sound.
#include <functional>
#include <string>
#include <vector>

namespace datamgmt {

struct UnreadBookFile {
  std::string name;     // below the data folder: "hsk/1001/pz.edb"; the folder for an entry that stopped its walk
  std::string message;  // "“hsk/1001/pz.edb”不能读取：数据表文件的记录已被改动"
};

// Opens and reads to its last record every table of the books below the
// folders the books are kept in (`core::BookFiles`), sub-folders too, under
// `password`, and returns each that fails, in the walk's order (folders by
// name). An entry that is no folder or file (a link to nothing) ends the walk
// of its folder and is returned too. `onTable` runs after each table.
std::vector<UnreadBookFile> UnreadBookTables(const std::string& dataFolder, const std::string& password,
                                             const std::function<void()>& onTable = {});

}  // namespace datamgmt
