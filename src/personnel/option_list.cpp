/*
 * Turns the staff table's pick lists between three shapes: rows of a tree table, a flat list of
 * items with levels, and settings keys with joined values. Reading goes from the table to the list
 * and falls back on the designed columns. Saving checks the widths, replaces the rows in one
 * transaction and only then derives the keys from the same list. OptionalItems reads just the
 * keys, so a change to the table reaches its callers only through a save. Nothing is remembered
 * between calls.
 */
#include "personnel/option_list.h"

#include <algorithm>
#include <filesystem>

#include "core/field_width.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/text_table.h"
#include "core/tree_loading.h"
#include "personnel/card_window_settings.h"
#include "personnel/staff_columns.h"
#include "platform/ini/ini_file.h"

namespace personnel::editing {

namespace {

constexpr const char* kOptionFlagField = "标志";
constexpr int kTitleWidth = 100;

std::string TablePath(const std::string& programFolder) { return programFolder + "/" + kOptionTableFile; }

std::vector<platform::FieldDef> TreeFields() {
  using platform::FieldType;
  return {{core::kTreeTitleField, FieldType::Text, kTitleWidth},
          {core::kTreeImageField, FieldType::Integer, 0},
          {core::kTreeSelectedImageField, FieldType::Integer, 0},
          {core::kTreeValueField, FieldType::Integer, 0},
          {kOptionFlagField, FieldType::Integer, 0},
          {core::kTreeLevelField, FieldType::Integer, 0}};
}

// The first test wins, so a lone row gets 3, not 0. Three rows get 3, 2, 0.
int PositionFlag(std::size_t index, std::size_t count) {
  if (index == 0) return 3;
  return index + 1 == count ? 0 : 2;
}

std::vector<OptionItem> DesignOnly(const std::string& programFolder) {
  std::vector<OptionItem> items;
  for (const std::string& name : DesignColumnNames(programFolder)) items.push_back({name, 1});
  return items;
}

}  // namespace

std::vector<std::string> DesignColumnNames(const std::string& programFolder) {
  std::vector<std::string> names;
  // A designed column may lack a name; it is skipped, as neither a tree row nor a settings key
  // could stand for it.
  for (const DesignedColumn& column : ReadColumnDesign(PersonnelSettingsFile(programFolder)).columns)
    if (!column.name.empty()) names.push_back(column.name);
  return names;
}

std::vector<OptionItem> ReadOptionTree(const core::UnitBooks& books, const std::string& programFolder,
                                       std::string* error) {
  std::vector<OptionItem> items;
  std::string why;
  const bool read = books.ReadWholeIfPresent(
      TablePath(programFolder),
      [&](platform::TableHandle table) {
        return core::WalkTable(table, [&](const platform::Record& r) {
          // Levels outside 1 to 64 are pulled to the nearer end, so a row with level 0 becomes a
          // column.
          const int level = static_cast<int>(r.Num(core::kTreeLevelField));
          items.push_back({r.Text(core::kTreeTitleField), std::clamp(level, 1, 64)});
        });
      },
      &why);
  if (!read) {
    // Part of the options would be offered as all of them: the design's columns instead.
    items.clear();
    // `error` is touched only on failure. The designed columns are returned then too, so the text
    // is the caller's only sign that the stored tree was not read.
    if (error) *error = why;
  }
  if (items.empty()) return DesignOnly(programFolder);
  return items;
}

// 文化程度 (level 1), 本科 (2), 专科 (2), 姓名 (1) give the pairs 文化程度 with "本科&专科" and 姓名 with an empty
// string.
std::vector<std::pair<std::string, std::string>> OptionKeys(const std::vector<OptionItem>& items) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const OptionItem& item : items) {
    if (item.level <= 1) {
      keys.emplace_back(item.text, std::string());
    } else if (!keys.empty()) {
      std::string& values = keys.back().second;
      values += (values.empty() ? "" : "&") + item.text;
    }
  }
  return keys;
}

OptionWidthCheck CheckOptionWidths(const std::vector<OptionItem>& items) {
  // The limit comes from the same field list that creates the table, so a change to kTitleWidth
  // moves both together.
  const int width = core::TextFieldWidth(TreeFields(), core::kTreeTitleField);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (std::string why = core::WidthRefusal("可选项目", items[i].text, width); !why.empty())
      return {static_cast<int>(i), why};
  return {};
}

bool SaveOptionTree(const core::UnitBooks& books, const std::string& programFolder,
                    const std::vector<OptionItem>& items, std::string* error) {
  if (OptionWidthCheck tooLong = CheckOptionWidths(items); tooLong.item >= 0) {
    if (error) *error = tooLong.message;
    return false;
  }
  const std::string path = TablePath(programFolder);
  std::error_code ec;
  // The first save creates the table, ahead of the transaction that fills it.
  if (!std::filesystem::exists(path, ec) && !books.Create(path, TreeFields())) {
    if (error) *error = platform::TableErrorText("无法建立：" + platform::TableLastReason(), path);
    return false;
  }
  core::TableTransaction save;
  bool ok = save.Began();
  if (ok) {
    core::ScopedTable table = books.Open(path);
    // The old rows go first and the new ones follow in list order. Any failure stops the loop and
    // rolls back, which brings the old rows back.
    ok = table && platform::TableClear(*table);
    // The values must stand in the order of TreeFields. The fourth numbers the rows from 1, so
    // item 0 is stored with 1.
    for (std::size_t i = 0; ok && i < items.size(); ++i)
      ok = platform::TableAppendRecord(
          *table, {platform::Value(items[i].text), platform::Value(0), platform::Value(0),
                   platform::Value(static_cast<int>(i + 1)), platform::Value(PositionFlag(i, items.size())),
                   platform::Value(items[i].level)});
    if (!ok) save.Rollback();
  }
  // The table handle has gone out of scope by now, and Commit is not tried after a failed write.
  if (!ok || !save.Commit()) {
    if (error) *error = "无法保存" + path + "：" + (save.Error().empty() ? platform::TableLastError() : save.Error());
    return false;
  }
  // A column without values still writes its key, as an empty one; otherwise values deleted from
  // the tree would stay on offer.
  for (const auto& [column, values] : OptionKeys(items)) {
    if (column.empty()) continue;  // no key can be named by it
    if (!platform::IniWrite(PersonnelSettingsFile(programFolder), kOptionSection, column, values)) {
      if (error) *error = "无法写入" + PersonnelSettingsFile(programFolder);
      return false;
    }
  }
  return true;
}

std::vector<std::string> MissingOptionColumns(const std::vector<OptionItem>& items,
                                              const std::vector<std::string>& designColumns) {
  std::vector<std::string> missing;
  for (const std::string& name : designColumns) {
    // Only level 1 counts: a value that happens to read like a column name does not hide that the
    // column is missing.
    const bool present = std::any_of(items.begin(), items.end(),
                                     [&](const OptionItem& item) { return item.level == 1 && item.text == name; });
    if (!present) missing.push_back(name);
  }
  return missing;
}

std::vector<std::string> OptionalItems(const std::string& programFolder, const std::string& field) {
  if (field.empty()) return {};
  const std::string list = platform::IniRead(PersonnelSettingsFile(programFolder), kOptionSection, field);
  std::vector<std::string> items;
  if (list.empty()) return items;
  // "&" parts the rows and "\x01" the columns within a row. Only the first column is used, so
  // "本科&专科" gives 本科 and 专科.
  for (const std::vector<std::string>& piece : core::SplitTo2D(list, "&", "\x01")) items.push_back(piece[0]);
  return items;
}

}  // namespace personnel::editing
