/*
 * Moves the designer grid's contents to and from files chosen by the user, and fills the grid from
 * a database table. Saving and loading a grid file are single grid calls wrapped in a file dialog
 * and a message. A table takes a longer way: OpenAnyTable opens it, ReadGridTable copies it into a
 * TableImage and checks it against the grid's limits, and only then does ShowTable clear and
 * refill the grid. A table that cannot be opened or read therefore leaves the grid as it was.
 */
#include "statements/designer_grid_files.h"

#include <variant>
#include <vector>

#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "platform/forms/dialogs.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"

namespace statements {

using platform::grid::GridControl;
namespace forms = platform::forms;

namespace {

constexpr const char* kGridFileFilter = "表格文件(*.egd)|*.egd";
constexpr const char* kGridFileOrAnyFilter = "表格文件(*.egd)|*.egd|所有文件(*.*)|*.*";
constexpr const char* kTableFilter = "数据表文件(*.edb)|*.edb|所有文件(*.*)|*.*";

void SayFiles(const std::string& text, int icon, QWidget* owner) { forms::RuntimeMessageBox(text, icon, "", owner); }

void SaveToChosenFile(const GridControl& grid, const char* filter, QWidget* owner) {
  std::string path;
  // A cancelled dialog ends without a message; only a real attempt to write reports success or
  // failure.
  if (!forms::SaveFileDialog("保存", filter, "", &path, owner)) return;
  if (platform::GridSaveFile(grid, path))
    SayFiles("保存成功!", forms::kIconInformation, owner);
  else
    SayFiles("保存失败!", forms::kIconError, owner);
}

// A table's fields and the values of its records, read whole before the grid changes.
struct TableImage {
  std::vector<platform::FieldDef> fields;
  std::vector<std::vector<platform::FieldValue>> records;
};

bool ReadGridTable(platform::TableHandle h, TableImage* image, std::string* error) {
  image->fields = platform::TableFields(h);
  // Held as long long so that rows * columns below is worked out in 64 bits and cannot overflow an
  // int before it is compared with kMaxCells.
  const long long columns = static_cast<long long>(image->fields.size());
  if (columns == 0 || columns > platform::grid::kMaxColumns) {
    *error = "数据表有" + std::to_string(columns) + "个字段，表格显示不了";
    return false;
  }
  // Carries the reason out of the callback, whose false result only stops the walk.
  bool tooMany = false;
  const core::Reading<std::size_t> search = core::SearchTable(h, [&](const platform::Record& r) {
    // Counts the record about to be added as well as the title row: with none stored yet this is 0
    // + 2 = 2. The check comes before the copy, so an oversized table stops early instead of being
    // read whole into memory.
    const long long rows = static_cast<long long>(image->records.size()) + 2;  // with the title row
    if (rows > platform::grid::kMaxRows || rows * columns > platform::grid::kMaxCells) {
      tooMany = true;
      return false;
    }
    std::vector<platform::FieldValue>& values = image->records.emplace_back();
    // Record fields are numbered from 1 but stored from 0, so field 1 lands in values[0], in line
    // with image->fields[0].
    for (int f = 1; f <= static_cast<int>(columns); ++f) values.push_back(r.Value(f));
    return true;
  });
  if (!search) {
    *error = search.Refusal();
    return false;
  }
  if (tooMany) *error = "数据表的记录太多，表格显示不了";
  return !tooMany;
}

// The column type a field is shown with; 0 for a field shown neither titled nor typed (memo).
int ColumnTypeOf(platform::FieldType type) {
  switch (type) {
    case platform::FieldType::Logical: return platform::grid::kCheck;
    case platform::FieldType::DateTime: return platform::grid::kDate;
    case platform::FieldType::Text: return platform::grid::kText;
    case platform::FieldType::ByteSet: return platform::grid::kPicture;
    case platform::FieldType::Memo: return 0;
    default: return platform::IsNumericType(type) ? platform::grid::kNumber : 0;
  }
}

void ShowCell(GridControl& grid, int row, int column, platform::FieldType type, const platform::FieldValue& value) {
  switch (type) {
    case platform::FieldType::Logical:
      // A value that holds no bool shows as unticked; the test comes first because std::get would
      // throw on it.
      platform::GridSetCheck(grid, row, column, std::holds_alternative<bool>(value) && std::get<bool>(value));
      return;
    case platform::FieldType::ByteSet:
      // A value without bytes sets no picture and leaves the cell as GridClear left it.
      if (const auto* bytes = std::get_if<std::string>(&value)) platform::GridSetCellPicture(grid, row, column, *bytes);
      return;
    case platform::FieldType::DateTime:
      if (const auto* date = std::get_if<platform::DateTime>(&value))
        platform::GridSetCell(grid, row, column, platform::DateTimeToText(*date));  // date and time together
      return;
    case platform::FieldType::Memo: return;
    default: platform::GridSetCell(grid, row, column, platform::ValueToText(value));
  }
}

void ShowTable(GridControl& grid, const TableImage& image) {
  const int columns = static_cast<int>(image.fields.size());
  platform::GridClear(grid);
  // One row more than the records, for the titles: 3 records make 4 rows, and record 0 goes to row
  // 1. The size must be set before any cell is written. The first field takes column 0, so this
  // layout has no column of row numbers.
  platform::GridSetRowCount(grid, static_cast<int>(image.records.size()) + 1);
  platform::GridSetColumnCount(grid, columns);
  platform::GridSetFixedRows(grid, 1);
  platform::GridSetFixedColumns(grid, 0);
  for (int c = 0; c < columns; ++c) {
    const platform::FieldDef& field = image.fields[c];
    const int type = ColumnTypeOf(field.type);
    platform::GridSetCell(grid, 0, c, type != 0 ? field.name : "");
    // A type of 0 leaves the column with the type it has after GridClear.
    if (type != 0) platform::GridColumnType(grid, c, type);
  }
  for (std::size_t r = 0; r < image.records.size(); ++r)
    for (int c = 0; c < columns; ++c)
      ShowCell(grid, static_cast<int>(r) + 1, c, image.fields[c].type, image.records[r][c]);
}

}  // namespace

void NewDesignerGrid(GridControl& grid, QWidget* owner) {
  const int answer = forms::RuntimeMessageBox(kSaveGridQuestion, forms::kButtonsYesNoCancel + forms::kIconQuestion,
                                              kSaveGridQuestionTitle, owner);
  // Cancel, or any answer other than yes or no, keeps the grid unchanged.
  if (answer != forms::kResultYes && answer != forms::kResultNo) return;
  if (answer == forms::kResultYes) SaveToChosenFile(grid, kGridFileOrAnyFilter, owner);
  platform::GridClear(grid);
}

void OpenDesignerGridFile(GridControl& grid, QWidget* owner) {
  std::string path;
  if (!forms::OpenFileDialog("打开", kGridFileOrAnyFilter, "", &path, owner)) return;
  if (!platform::GridLoadFile(grid, path)) SayFiles("打开表格文件出错!", forms::kIconError, owner);
}

void SaveDesignerGridFile(const GridControl& grid, QWidget* owner) { SaveToChosenFile(grid, kGridFileFilter, owner); }

void OpenDatabaseIntoGrid(GridControl& grid, QWidget* owner) {
  std::string path;
  // Cancelling the file dialog ends here, with the grid untouched.
  if (forms::OpenFileDialog("打开数据库", kTableFilter, "", &path, owner)) OpenAnyTable(grid, path, owner);
}

void OpenAnyTable(GridControl& grid, const std::string& path, QWidget* owner) {
  // The first try is made without a password. Any failure, not only a missing password, leads to
  // the password question, and the second failure is the one reported with its error text.
  core::ScopedTable table(platform::TableOpen(path));
  if (!table) {
    std::string password;
    if (!forms::InputBox("您打开的数据库有密码？", "输入数据库密码", "", &password, forms::InputMode::Password, owner))
      return;
    table = core::ScopedTable(platform::TableOpen(path, password));
    if (!table) return SayFiles("打开数据库失败：" + platform::TableLastError(), forms::kIconError, owner);
  }
  TableImage image;
  std::string error;
  if (!ReadGridTable(*table, &image, &error)) return SayFiles("打开数据库失败：" + error, forms::kIconError, owner);
  // All values are in the image by now, so the table is closed before the grid is filled.
  table.Close();
  ShowTable(grid, image);
}

}  // namespace statements
