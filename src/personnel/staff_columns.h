#pragma once
// The design of the staff table: the designed grid columns ("表格字段", a
// `ColumnList` text), the clause items ("条款字段") and the roster column list
// ("字段名", `RosterColumns`) that section "创建字段表" of the personnel
// settings file keeps, and the fields of "hmc.edb" they make.
//
//   ColumnDesign design = ReadColumnDesign(files.Settings());
//   std::string why = ValidateColumnDesign(design);      // empty when it may be saved
//   std::vector<platform::FieldDef> fields = StaffFieldsFor(design);
//   core::TextTable roster = RosterColumnsFor(design);   // name, width, shown
#include <string>
#include <vector>

#include "core/text_table.h"
#include "platform/table/table_types.h"

namespace personnel {

inline constexpr char kDesignSection[] = "创建字段表";
inline constexpr char kColumnListKey[] = "表格字段";
inline constexpr char kClausesKey[] = "条款字段";
inline constexpr char kRosterColumnsKey[] = "字段名";
inline constexpr char kTextTypeName[] = "文本型";
inline constexpr char kDateTypeName[] = "日期型";
inline constexpr char kDuplicateNameMessage[] = "栏目名称重复，请修改";

// The design used while "表格字段" / "条款字段" are missing.
extern const char kDefaultColumnList[];
extern const char kDefaultClauses[];

// The fixed fields: the first two open the table, the other three follow the
// designed columns ("应收款" after the clauses).
inline const std::vector<std::string>& FixedColumnNames() {
  static const std::vector<std::string> names{"档案编号", "姓名", "部门", "照片", "应收款"};
  return names;
}

// One designed grid column as the designer shows it: the name, whether it is a
// date column ("日期型") or text ("文本型"), and the length cell as typed.
struct DesignedColumn {
  std::string name;
  bool isDate = false;
  std::string length;
};

struct ColumnDesign {
  std::vector<DesignedColumn> columns;
  std::vector<std::string> clauses;
};

// "表格字段" text to columns: entries at "&", cells name "!" type code "!"
// length; a type code other than "8" is text. An empty text has no columns.
std::vector<DesignedColumn> ParseColumnList(const std::string& columnList);
std::string FormatColumnList(const std::vector<DesignedColumn>& columns);
std::vector<std::string> ParseClauses(const std::string& clauses);
std::string FormatClauses(const std::vector<std::string>& clauses);

// The design stored in the settings file, the defaults for missing keys.
ColumnDesign ReadColumnDesign(const std::string& settingsPath);

// The byte width of a text column from its length cell (the number, cut
// towards zero); 0 when the cell is no usable width.
int TextColumnWidth(const std::string& lengthCell);
inline constexpr int kLongestTextColumn = 1000;

// Why a length typed for a text column is no whole number 1 to
// kLongestTextColumn, naming the column and the text; "" when it is one.
std::string ColumnLengthRefusal(const std::string& name, const std::string& length);

// Why the design cannot be saved, or empty: a name that is empty, holds a
// separator ("!", "&") or a blank at either end, repeats a fixed name, another
// column or a clause; a text column whose length is not 1 to kLongestTextColumn.
std::string ValidateColumnDesign(const ColumnDesign& design);

// Whether `name` is taken by a fixed column, a designed column other than row
// `exceptColumn` (-1: none) or a clause other than `exceptClause`.
bool IsColumnNameTaken(const ColumnDesign& design, const std::string& name, int exceptColumn = -1,
                       int exceptClause = -1);

// The fields of "hmc.edb" for the design, in table order.
std::vector<platform::FieldDef> StaffFieldsFor(const ColumnDesign& design);

// The roster column rows (name, width, shown flag) a rebuild writes for the
// design: every field shown but "部门", "照片", the clauses and "应收款".
core::TextTable RosterColumnsFor(const ColumnDesign& design);

// The roster column rows derived from a table's fields when "字段名" is empty:
// the first fourteen fields shown unless they are memos, text fields with their
// byte width, others 18.
core::TextTable DefaultRosterColumns(const std::vector<platform::FieldDef>& fields);

}  // namespace personnel
