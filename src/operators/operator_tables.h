#pragma once
// The tables of the operators module: the operator table "pswd.edb", the group
// tree "ztfl.edb" (shipped in the template folder as "spk\flsz.edb") and the
// unit table "hsdw.edb", all in the system folder "cdk" below the program folder.
#include <string>
#include <vector>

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

// The tables this module ships in the template folder "ys", each with its path
// relative to that folder in `file`.
std::vector<platform::TableDef> OperatorTemplateTables();

}  // namespace operators
