/*
 * Converts the staff table design between the packed texts of the settings file, the ColumnDesign
 * struct, and the field and roster rows built from it. ReadColumnDesign loads and parses the
 * texts, ValidateColumnDesign checks an edited design, and the Format functions pack it again.
 * StaffFieldsFor and RosterColumnsFor walk the design in the same order, so fields and roster rows
 * line up. Packing escapes nothing, so a design has to pass validation before it is formatted.
 */
#include "personnel/staff_columns.h"

#include <algorithm>
#include <cmath>

#include "core/typed_period.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace personnel {

// Date entries carry a length too, but no width comes of it: "出生年月!8!14" gives a date-time field
// of width 0 and a roster row of width 18.
const char kDefaultColumnList[] =
    "在职职位!10!10&文化程度!10!10&所学专业!10!10&岗位!10!10&性别!10!6&出生年月!8!14&职称!10!10&民族!10!10&"
    "婚况!10!10&籍贯!10!10&身高!10!6&体重!10!6&入本单位时间!8!18&参加工作时间!8!18&原工作单位!10!30&"
    "毕业学校!10!24&银行帐号!10!20&养老保险帐号!10!20&医疗保险帐号!10!20&身份证号码!10!22&手机号码!10!15&"
    "电子邮件!10!20&住宅电话!10!14&家庭住址!10!30&户口所在地!10!16";
const char kDefaultClauses[] = "个人简历&家庭成员&奖惩记录&培训记录";

namespace {

constexpr char kRowSeparator[] = "&";
constexpr char kCellSeparator[] = "!";
constexpr char kDateTypeCode[] = "8";
constexpr char kTextTypeCode[] = "10";
constexpr char kHiddenWidth[] = "18";

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Quoted(const std::string& name) { return "“" + name + "”"; }

}  // namespace

std::vector<DesignedColumn> ParseColumnList(const std::string& columnList) {
  std::vector<DesignedColumn> columns;
  if (columnList.empty()) return columns;
  // Cells 0 to 2 are indexed without a size check, so this relies on the split giving three cells
  // for each entry. Other codes are not remembered: an entry read with code 3 would be written
  // back with 10.
  for (const std::vector<std::string>& cells : core::SplitTo2D(columnList, kRowSeparator, kCellSeparator, 0, 2))
    columns.push_back(DesignedColumn{cells[0], cells[1] == kDateTypeCode, cells[2]});
  return columns;
}

std::string FormatColumnList(const std::vector<DesignedColumn>& columns) {
  std::string columnList;
  for (const DesignedColumn& c : columns) {
    if (!columnList.empty()) columnList += kRowSeparator;
    columnList += c.name + kCellSeparator + (c.isDate ? kDateTypeCode : kTextTypeCode) + kCellSeparator + c.length;
  }
  return columnList;
}

std::vector<std::string> ParseClauses(const std::string& clauses) {
  return platform::SplitText(clauses, kRowSeparator);
}

std::string FormatClauses(const std::vector<std::string>& clauses) {
  std::string text;
  // The emptiness test depends on clauses having names: an empty first clause would leave no trace
  // in the text. ValidateColumnDesign refuses empty names.
  for (const std::string& c : clauses) text += (text.empty() ? "" : kRowSeparator) + c;
  return text;
}

ColumnDesign ReadColumnDesign(const std::string& settingsPath) {
  // A missing key gives the defaults; a key that is there but empty is an
  // empty design (every column deleted), so the fallbacks only serve absent keys.
  constexpr char kAbsent[] = "\x01";
  std::string columnList = platform::IniRead(settingsPath, kDesignSection, kColumnListKey, kAbsent);
  std::string clauses = platform::IniRead(settingsPath, kDesignSection, kClausesKey, kAbsent);
  // Each key falls back on its own, so a stored column list can be paired with the default
  // clauses.
  if (columnList == kAbsent) columnList = kDefaultColumnList;
  if (clauses == kAbsent) clauses = kDefaultClauses;
  return ColumnDesign{ParseColumnList(columnList), ParseClauses(clauses)};
}

int TextColumnWidth(const std::string& lengthCell) {
  const std::string cell = platform::Trim(lengthCell);
  if (cell.empty()) return 0;
  const double value = std::trunc(platform::ToNumber(cell));
  // The range is tested before the cast because converting an oversized double to int is
  // undefined; the negated comparison also turns away NaN. "12.9" gives 12, "0.5" gives 0 and
  // "1000.5" still gives 1000.
  if (!(value >= 1) || value > kLongestTextColumn) return 0;
  return static_cast<int>(value);
}

bool IsColumnNameTaken(const ColumnDesign& design, const std::string& name, int exceptColumn, int exceptClause) {
  if (Contains(FixedColumnNames(), name)) return true;
  for (std::size_t i = 0; i < design.columns.size(); ++i)
    if (static_cast<int>(i) != exceptColumn && design.columns[i].name == name) return true;
  for (std::size_t i = 0; i < design.clauses.size(); ++i)
    if (static_cast<int>(i) != exceptClause && design.clauses[i] == name) return true;
  return false;
}

namespace {

std::string NameProblem(const std::string& name) {
  if (name.empty()) return "栏目名称不能为空";
  if (name.find_first_of("!&") != std::string::npos) return "栏目名称" + Quoted(name) + "不能含有“!”或“&”";
  if (platform::Trim(name) != name) return "栏目名称" + Quoted(name) + "的前后不能有空格";
  return {};
}

}  // namespace

std::string ColumnLengthRefusal(const std::string& name, const std::string& length) {
  return core::WholeNumberRefusal("栏目" + Quoted(name) + "的长度", length, 1, kLongestTextColumn);
}

std::string ValidateColumnDesign(const ColumnDesign& design) {
  for (std::size_t i = 0; i < design.columns.size(); ++i) {
    const DesignedColumn& c = design.columns[i];
    if (std::string why = NameProblem(c.name); !why.empty()) return why;
    // The column's own row is left out, or it would clash with itself. Later rows are searched
    // too, so for A, B, A the first A is already refused.
    if (IsColumnNameTaken(design, c.name, static_cast<int>(i), -1))
      return std::string(kDuplicateNameMessage) + "：" + Quoted(c.name);
    // Date lengths are checked for separators as well, since FormatColumnList writes them; their
    // size is left open because no field width depends on it.
    if (c.length.find_first_of("!&") != std::string::npos) return "栏目" + Quoted(c.name) + "的长度不能含有“!”或“&”";
    if (std::string why = ColumnLengthRefusal(c.name, c.length); !c.isDate && !why.empty()) return why;
  }
  for (std::size_t i = 0; i < design.clauses.size(); ++i) {
    const std::string& name = design.clauses[i];
    if (std::string why = NameProblem(name); !why.empty()) return why;
    if (IsColumnNameTaken(design, name, -1, static_cast<int>(i)))
      return std::string(kDuplicateNameMessage) + "：" + Quoted(name);
  }
  return {};
}

std::vector<platform::FieldDef> StaffFieldsFor(const ColumnDesign& design) {
  using platform::FieldType;
  std::vector<platform::FieldDef> fields{{"档案编号", FieldType::Text, 10}, {"姓名", FieldType::Text, 20}};
  // The default design makes 34 fields: 2 opening ones, 25 columns, 2 fixed memos, 4 clauses and
  // the closing amount.
  for (const DesignedColumn& c : design.columns)
    fields.push_back(c.isDate ? platform::FieldDef{c.name, FieldType::DateTime, 0}
                              : platform::FieldDef{c.name, FieldType::Text, TextColumnWidth(c.length)});
  fields.push_back({"部门", FieldType::Memo, 0});
  fields.push_back({"照片", FieldType::Memo, 0});
  for (const std::string& clause : design.clauses) fields.push_back({clause, FieldType::Memo, 0});
  fields.push_back({"应收款", FieldType::Double, 0});
  return fields;
}

core::TextTable RosterColumnsFor(const ColumnDesign& design) {
  core::TextTable rows{{"档案编号", "10", "1"}, {"姓名", "20", "1"}};
  for (const DesignedColumn& c : design.columns) rows.push_back({c.name, c.isDate ? kHiddenWidth : c.length, "1"});
  rows.push_back({"部门", kHiddenWidth, "0"});
  rows.push_back({"照片", kHiddenWidth, "0"});
  for (const std::string& clause : design.clauses) rows.push_back({clause, kHiddenWidth, "0"});
  rows.push_back({"应收款", "10", "0"});
  return rows;
}

core::TextTable DefaultRosterColumns(const std::vector<platform::FieldDef>& fields) {
  core::TextTable rows;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const platform::FieldDef& f = fields[i];
    // With the default design the first fourteen are the two fixed fields and the columns up to
    // "体重"; "入本单位时间", at index 14, starts hidden. A design without columns and clauses puts "应收款"
    // at index 4, so it is shown here although RosterColumnsFor hides it.
    const bool early = i < 14;
    if (f.type == platform::FieldType::Text)
      rows.push_back({f.name, std::to_string(f.width), early ? "1" : "0"});
    else if (f.type == platform::FieldType::Memo)
      rows.push_back({f.name, kHiddenWidth, "0"});
    else
      rows.push_back({f.name, kHiddenWidth, early ? "1" : "0"});
  }
  return rows;
}

}  // namespace personnel
