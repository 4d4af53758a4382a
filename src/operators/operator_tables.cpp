/*
 * Describes the operator module's tables, builds their paths and lists its files for the book
 * registry. The definitions are built on first call and shared by reference afterwards. Creating a
 * table, appending records and registering files all rest on the same definitions, so a change to
 * one reaches each of these uses.
 */
#include "operator_tables.h"

#include <string>

#include "core/data_folders.h"

namespace operators {

using platform::FieldType;

// The field order is a contract: the first-run set-up and the permission save append their seven
// values by position, so moving or inserting a field means changing both.
const platform::TableDef& OperatorTableDef() {
  static const platform::TableDef def{"pswd.edb",
                                      {{"分组", FieldType::Text, 30},
                                       {"姓名", FieldType::Memo},
                                       {"密码", FieldType::Memo},
                                       {"名称", FieldType::Memo},
                                       {"权限", FieldType::Memo},
                                       {"备用", FieldType::ByteSet},
                                       {"单位", FieldType::Memo}}};
  return def;
}

// FillGroupTree appends its six values in this order.
const platform::TableDef& OperatorGroupTableDef() {
  static const platform::TableDef def{"ztfl.edb",
                                      {{"标题", FieldType::Text, 60},
                                       {"图片索引", FieldType::Integer},
                                       {"选中图片", FieldType::Integer},
                                       {"项目数值", FieldType::Integer},
                                       {"标志", FieldType::Integer},
                                       {"层次", FieldType::Integer}}};
  return def;
}

// Code and name must stay in front, because WriteUnitTable passes just these two values.
const platform::TableDef& UnitTableDef() {
  static const platform::TableDef def{"hsdw.edb",
                                      {{"单位代码", FieldType::Integer},
                                       {"单位名称", FieldType::Text, 60},
                                       {"单位地址", FieldType::Text, 100},
                                       {"法人代表", FieldType::Text, 30},
                                       {"单位税号", FieldType::Text, 30}}};
  return def;
}

std::string SystemFolder(const std::string& programFolder) { return programFolder + "/" + kDataStem; }
std::string OperatorTablePath(const std::string& programFolder) { return SystemFolder(programFolder) + "/pswd.edb"; }
std::string OperatorGroupTablePath(const std::string& programFolder) {
  return SystemFolder(programFolder) + "/ztfl.edb";
}
std::string UnitTablePath(const std::string& programFolder) { return SystemFolder(programFolder) + "/hsdw.edb"; }
// The template ships the group tree under another file name; the first run copies it to
// "ztfl.edb".
std::string GroupTemplatePath(const std::string& templateRoot) {
  return core::DataSubfolder(templateRoot, core::kGoodsFolder) + "/flsz.edb";
}

core::BookFiles OperatorBookFiles() {
  core::BookFiles files;
  // The three tables of the system folder are registered from the same definitions that name their
  // files and fields.
  for (const platform::TableDef* def : {&OperatorTableDef(), &UnitTableDef(), &OperatorGroupTableDef()}) {
    files.push_back(core::BookTable(kDataStem, *def));
    files.back().everyDataFolder = true;
  }
  // Works on a copy, since the shared definition must keep the name "ztfl.edb". Only the file name
  // differs; the fields are the same.
  platform::TableDef groups = OperatorGroupTableDef();
  groups.file = "flsz.edb";
  files.push_back(core::BookTable(core::kGoodsFolder, groups));
  files.back().everyDataFolder = files.back().inTemplate = true;
  // The marker ends in ".edb" like the tables but is registered as a marker, without a field list.
  files.push_back(core::BookOtherFile(kDataStem, std::string(kDataStem) + ".edb", core::BookFileKind::Marker));
  files.push_back(core::BookOtherFile(kDataStem, std::string(kDataStem) + ".ini", core::BookFileKind::Settings));
  return files;
}

}  // namespace operators
