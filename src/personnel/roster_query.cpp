/*
 * Answers the roster's queries by copying matching staff records into the result table. Each query
 * refuses an empty question, builds a test for one record and hands it with a description to
 * CopyMatching, which opens the staff table and replaces the result. A refused question returns
 * before that, so the previous result table stays as it was.
 */
#include "personnel/roster_query.h"

#include <filesystem>

#include "personnel/department_tree.h"
#include "personnel/staff_editor_record.h"

namespace personnel::editing {

namespace {

using platform::FieldType;

QueryResult NothingAsked(const std::string& message) { return {false, {}, message, 32}; }

// Copies the matching records into the result table (replacing it).
QueryResult CopyMatching(const QueryTables& tables, const platform::Condition& matches,
                         const std::string& description) {
  core::ScopedTable staff = tables.books.Open(tables.staffTable);
  if (!staff)
    return {false, {}, platform::TableErrorText("无法打开：" + platform::TableLastReason(), tables.staffTable), 16};
  std::error_code ec;
  // The error code is not looked at; the copy below decides whether the query succeeded.
  std::filesystem::create_directories(std::filesystem::path(tables.resultTable).parent_path(), ec);
  if (!platform::TableCopyRecords(*staff, tables.resultTable, matches))
    return {false, {}, "查询失败：" + platform::TableLastError(), 16};
  return {true, description, {}, 0};
}

// Opens the table for itself and closes it on return, before CopyMatching opens it again.
// FieldType{0} means that no type could be found.
FieldType TypeOf(const QueryTables& tables, const std::string& column) {
  core::ScopedTable staff = tables.books.Open(tables.staffTable);
  return staff && !column.empty() ? platform::TableFieldType(*staff, column) : FieldType{0};
}

}  // namespace

QueryColumns ReadQueryColumns(const QueryTables& tables) {
  QueryColumns columns;
  core::ScopedTable staff = tables.books.Open(tables.staffTable);
  // Without the table both lists stay empty, and no reason is given.
  if (!staff) return columns;
  for (const platform::FieldDef& field : platform::TableFields(*staff)) {
    if (field.type == FieldType::Text) columns.text.push_back(field.name);
    if (field.type == FieldType::DateTime) columns.dates.push_back(field.name);
  }
  return columns;
}

QueryResult QueryByText(const QueryTables& tables, const std::string& column, const std::string& value) {
  if (value.empty()) return NothingAsked("没有填写查询内容");
  // A column that is not a text field of the table matches no record.
  const bool known = TypeOf(tables, column) == FieldType::Text;
  return CopyMatching(
      tables, [&](const platform::Record& r) { return known && r.Text(column) == value; }, column + "：" + value);
}

QueryResult QueryByDate(const QueryTables& tables, const std::string& column, const platform::DateTime& first,
                        const platform::DateTime& last) {
  if (column.empty()) return NothingAsked("没有填写查询内容");
  const bool known = TypeOf(tables, column) == FieldType::DateTime;
  // Both ends and each record's date lose their time of day. A record of 17:30 on the last day
  // therefore still matches. If `first` is later than `last`, nothing does.
  const platform::DateTime from = platform::DateOnly(first);
  const platform::DateTime to = platform::DateOnly(last);
  const std::string description = column + "：" + platform::DateTimeToText(from, platform::DateTimeFormat::kLongDate) +
                                  "-" + platform::DateTimeToText(to, platform::DateTimeFormat::kLongDate);
  return CopyMatching(
      tables,
      [&](const platform::Record& r) {
        if (!known) return false;
        const platform::FieldValue v = r.Value(column);
        const auto* date = std::get_if<platform::DateTime>(&v);
        // A value that holds no date, or an empty one, lies in no range.
        if (!date || date->IsEmpty()) return false;
        const platform::DateTime day = platform::DateOnly(*date);
        return day >= from && day <= to;
      },
      description);
}

QueryResult QueryByDepartment(const QueryTables& tables, const std::string& path) {
  if (path.empty()) return NothingAsked("没有选择任何部门");
  // A plain comparison of beginnings would not do: asked for 销售, it would also take in 销售二部.
  return CopyMatching(
      tables, [&](const platform::Record& r) { return PathIsInDepartment(r.Text(kDepartmentField), path); },
      "部门：" + path);
}

}  // namespace personnel::editing
