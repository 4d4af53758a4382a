#pragma once
// The tables of the operators module: the operator table "pswd.edb", the group
// tree "ztfl.edb" (shipped in the template folder as "spk\flsz.edb") and the
// unit table "hsdw.edb", all in the system folder "cdk" below the program folder.
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "platform/table/table_types.h"

namespace operators {

// The system folder's name below the program folder.
inline constexpr const char* kDataStem = core::kSystemFolder;

// Field lists; `file` is the bare file name.
const platform::TableDef& OperatorTableDef();       // "pswd.edb"
const platform::TableDef& OperatorGroupTableDef();  // "ztfl.edb"
const platform::TableDef& UnitTableDef();           // "hsdw.edb"

// Native paths below a program folder.
std::string SystemFolder(const std::string& programFolder);
std::string OperatorTablePath(const std::string& programFolder);
std::string OperatorGroupTablePath(const std::string& programFolder);
std::string UnitTablePath(const std::string& programFolder);
// The group tree as the template folder ships it ("<root>/spk/flsz.edb").
std::string GroupTemplatePath(const std::string& templateRoot);

// The system folder's files (its three tables, the marker the first run
// writes last and the first run's settings) and the group tree the template
// folder "ys" ships.
core::BookFiles OperatorBookFiles();

}  // namespace operators
