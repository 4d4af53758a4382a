/*
 * Creates the staff table, rebuilds it for a changed column design and keeps the roster column
 * rows in the settings file. A design save runs in a fixed order: the design is checked, a second
 * table is filled through CarryRecords and CarryValue, the three design keys are written, and last
 * the new table is copied over the old one. The filling comes first because old data may refuse
 * the new layout, and up to then nothing in use has changed. A failure after the keys are written
 * puts the earlier keys back.
 */
#include "personnel/staff_table.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <vector>

#include "core/error_out.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "platform/text/gbk.h"
#include "platform/text/text_ops.h"

namespace personnel {
namespace {

using platform::FieldDef;
using platform::FieldType;
using platform::FieldValue;

using core::Fail;

// Numbers are not blank, not even 0, so a stored zero has to fit the new field like other values.
bool IsBlank(const FieldValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  if (const auto* text = std::get_if<std::string>(&value)) return text->empty();
  if (const auto* date = std::get_if<platform::DateTime>(&value)) return date->IsEmpty();
  return false;
}

// A date column turned into text keeps the date alone when it has no time.
std::string AsText(const FieldValue& value) {
  if (const auto* date = std::get_if<platform::DateTime>(&value)) {
    // Midnight counts as no time: a value at 00:00:00 gives the date alone, one at 00:00:01 goes
    // through ValueToText.
    if (date->hour == 0 && date->minute == 0 && date->second == 0) return platform::DateToText(*date);
  }
  return platform::ValueToText(value);
}

// The result of mkpath is not looked at; a folder that could not be made shows when the table is
// created in it.
void MakeParentFolder(const std::string& path) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
}

// The three design keys as they stand, to be put back when a save fails.
struct DesignKeys {
  std::string columnList, clauses, rosterColumns;
};

DesignKeys ReadDesignKeys(const std::string& settings) {
  return {platform::IniRead(settings, kDesignSection, kColumnListKey, kDefaultColumnList),
          platform::IniRead(settings, kDesignSection, kClausesKey, kDefaultClauses),
          platform::IniRead(settings, kDesignSection, kRosterColumnsKey)};
}

// Stops at the first key that cannot be written, so after false some keys may already be new. The
// caller then writes the whole earlier set again.
bool WriteDesignKeys(const std::string& settings, const DesignKeys& keys) {
  return platform::IniWrite(settings, kDesignSection, kColumnListKey, keys.columnList) &&
         platform::IniWrite(settings, kDesignSection, kClausesKey, keys.clauses) &&
         platform::IniWrite(settings, kDesignSection, kRosterColumnsKey, keys.rosterColumns);
}

// Copies every record of `from` into `to` by field name. Returns the number
// of records carried, or -1 with the reason.
long CarryRecords(platform::TableHandle from, platform::TableHandle to, const std::vector<FieldDef>& fields,
                  std::string* error) {
  // For each new field, its position in the old table counted from 1; 0 means the old table has no
  // such field. Old fields A, B and new fields B, C give {2, 0}.
  std::vector<int> source(fields.size(), 0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (int p = 1; p <= platform::TableFieldCount(from); ++p)
      if (platform::TableFieldName(from, p) == fields[i].name) source[i] = p;
  }
  long carried = 0;
  // Tells a walk ended by a refused record from one that reached the end; a table that cannot be
  // read shows in `walk` instead.
  bool failed = false;
  const core::Reading<std::size_t> walk = core::SearchTable(from, [&](const platform::Record& r) {
    std::vector<FieldValue> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // A field new to the layout keeps the initial value; there is nothing to convert.
      if (source[i] == 0) continue;
      const FieldValue old = r.Value(source[i]);
      // One value that does not fit ends the whole carry. Nothing is shortened or left out, and
      // the message names the record, the field and the content so that the user can correct it.
      if (!CarryValue(old, fields[i], &values[i])) {
        Fail(error, "档案编号为“" + r.Text("档案编号") + "”的记录中，“" + fields[i].name + "”的内容“" + AsText(old) +
                        "”放不进新的栏目（长度或类型不合），请先修改这条记录或栏目设计");
        failed = true;
        return false;
      }
    }
    if (!platform::TableAppendRecord(to, values)) {
      Fail(error, "无法写入临时表：" + platform::TableLastError());
      failed = true;
      return false;
    }
    ++carried;
    return true;
  });
  if (!walk) {
    Fail(error, "职工表无法读取：" + walk.Refusal());
    return -1;
  }
  return failed ? -1 : carried;
}

// Builds the new layout in the rebuild table with every staff record; false
// with the reason when any record does not arrive.
bool BuildRebuildTable(const PersonnelFiles& files, const std::vector<FieldDef>& fields, std::string* error) {
  MakeParentFolder(files.RebuildTable());
  if (!files.books.Create(files.RebuildTable(), fields))
    return Fail(error, "无法建立临时表：" + platform::TableLastError());
  core::ScopedTable rebuilt = files.books.Open(files.RebuildTable());
  if (!rebuilt) return Fail(error, "无法打开临时表：" + platform::TableLastError());
  // Without a staff table there is nothing to carry, and the empty new table is already complete.
  if (platform::FileExists(files.StaffTable())) {
    core::ScopedTable staff = files.books.Open(files.StaffTable());
    if (!staff) return Fail(error, "无法打开职工表：" + platform::TableLastError());
    // The count is taken before the walk, so that a walk that ends early without an error is
    // noticed below.
    std::size_t expected = 0;
    if (!platform::TableCount(*staff, expected)) return Fail(error, "职工表无法读取：" + platform::TableLastError());
    const long carried = CarryRecords(*staff, *rebuilt, fields, error);
    if (carried < 0) return false;
    // Two checks: the records walked against the count taken before, and the two tables against
    // each other. The cast is sound because negative results have returned above.
    if (static_cast<std::size_t>(carried) != expected || !platform::TableCountsAgree(*rebuilt, *staff))
      return Fail(error, "职工记录没有全部转入新表，栏目设计没有保存");
  }
  // Closed explicitly, so that a failed close is reported, and before the caller copies the file.
  if (!rebuilt.Close()) return Fail(error, "无法写入临时表：" + platform::TableLastError());
  return true;
}

}  // namespace

// The result is cleared first, so it holds no value both for a blank input and after a refusal.
bool CarryValue(const FieldValue& value, const FieldDef& field, FieldValue* carried) {
  *carried = platform::NoValue();
  if (IsBlank(value)) return true;
  switch (field.type) {
    case FieldType::Text: {
      std::string text = AsText(value);
      // The width is compared with the length in GBK, not with the size of the string: three
      // Chinese characters take 9 bytes in UTF-8 but 6 in GBK. A text exactly as long as the field
      // fits.
      if (static_cast<int>(platform::GbkLength(text)) > field.width) return false;
      *carried = std::move(text);
      return true;
    }
    case FieldType::Memo: *carried = AsText(value); return true;
    case FieldType::DateTime: {
      // A date field takes a date unchanged or a text that reads as one; a number is refused.
      if (std::holds_alternative<platform::DateTime>(value)) {
        *carried = value;
        return true;
      }
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return false;
      const platform::DateTime date = platform::ToDateTime(*text);
      if (date.IsEmpty()) return false;
      *carried = date;
      return true;
    }
    default:
      // Only values already held as numbers enter a numeric field, in the kind they came in. The
      // text "12" is refused.
      if (platform::IsNumericType(field.type) &&
          (std::holds_alternative<double>(value) || std::holds_alternative<std::int64_t>(value))) {
        *carried = value;
        return true;
      }
      return false;
  }
}

// An existing table is left alone, without comparing its fields with the stored design.
bool EnsureStaffTable(const PersonnelFiles& files, std::string* error) {
  if (platform::FileExists(files.StaffTable())) return true;
  ColumnDesign design = ReadColumnDesign(files.Settings());
  if (!ValidateColumnDesign(design).empty())
    design = ColumnDesign{ParseColumnList(kDefaultColumnList), ParseClauses(kDefaultClauses)};
  QDir().mkpath(QString::fromStdString(files.Folder()));
  if (!files.books.Create(files.StaffTable(), StaffFieldsFor(design)))
    return Fail(error, "无法建立职工表：" + platform::TableLastError());
  return true;
}

bool LoadRosterColumns(const PersonnelFiles& files, core::TextTable* rows, std::string* error) {
  std::string text = platform::IniRead(files.Settings(), kDesignSection, kRosterColumnsKey);
  if (platform::Trim(text).empty()) {
    std::vector<FieldDef> fields;
    // A missing table is no failure here: it leaves `fields` empty, which the next check reports.
    // False is for a table that is there but cannot be read.
    if (!files.books.ReadIfPresent(
            files.StaffTable(), [&](platform::TableHandle h) { fields = platform::TableFields(h); }, error))
      return false;
    if (fields.empty()) return Fail(error, "职工表" + platform::QuotedPlace(files.StaffTable()) + "不存在");
    text = core::JoinFrom2D(DefaultRosterColumns(fields), "&", "!");
    // The derived list serves even when it cannot be kept; it is derived again next time.
    platform::IniWrite(files.Settings(), kDesignSection, kRosterColumnsKey, text);
  }
  *rows = core::SplitTo2D(text, "&", "!", 0, 3);
  return true;
}

// Joins with the same separators that LoadRosterColumns splits by; the two must change together.
bool SaveRosterColumns(const PersonnelFiles& files, const core::TextTable& rows, std::string* error) {
  if (!platform::IniWrite(files.Settings(), kDesignSection, kRosterColumnsKey, core::JoinFrom2D(rows, "&", "!")))
    return Fail(error, "无法保存栏目设置：" + platform::FsLastError());
  return true;
}

bool SaveColumnDesign(const PersonnelFiles& files, const ColumnDesign& design, core::TextTable* rosterColumns,
                      std::string* error) {
  if (std::string why = ValidateColumnDesign(design); !why.empty()) return Fail(error, why);
  const std::vector<FieldDef> fields = StaffFieldsFor(design);
  if (!BuildRebuildTable(files, fields, error)) return false;

  const core::TextTable rows = RosterColumnsFor(design);
  // Must be read before the new keys are written, since it is the only copy to go back to.
  const DesignKeys before = ReadDesignKeys(files.Settings());
  const DesignKeys after{FormatColumnList(design.columns), FormatClauses(design.clauses),
                         core::JoinFrom2D(rows, "&", "!")};
  if (!WriteDesignKeys(files.Settings(), after)) {
    // The reason is fetched before the old keys are written back, because that write may replace
    // the last error.
    const std::string why = platform::FsLastError();
    WriteDesignKeys(files.Settings(), before);
    return Fail(error, "无法保存栏目设计：" + why);
  }
  // The copy is atomic: "hmc.edb" is the old table or the whole new one.
  if (!platform::CopyFileTo(files.RebuildTable(), files.StaffTable())) {
    // The keys already describe the new layout while the old table is still in place, so they go
    // back as well.
    const std::string why = platform::FsLastError();
    WriteDesignKeys(files.Settings(), before);
    return Fail(error, "无法替换职工表：" + why);
  }
  *rosterColumns = rows;
  return true;
}

}  // namespace personnel
