/*
 * Carries a staff record between the current row of a table and the registration card.
 * LocateCardCells scans the reference page for the special cells, and FillCardFromRecord puts the
 * record's values into the card's empty cells. On the way back CardValues collects and checks the
 * card's texts, for CardRefusal as a dry run and for WriteCardToRecord before it stores them.
 * StaffCardHolders keeps the photo and department paths in between, because the cells do not show
 * them in full. Callers must make the intended record current before filling or writing.
 */
#include "personnel/staff_editor_record.h"

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/field_width.h"
#include "core/money.h"
#include "core/stored_amount.h"
#include "platform/fs/file_io.h"
#include "platform/text/date_time.h"

namespace personnel::editing {

namespace {

using platform::FieldType;
using platform::grid::GridModel;

// 20 MiB, or 20,971,520 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMostPhotoBytes = 20u << 20;

bool NamesField(platform::TableHandle table, const std::string& name) {
  // A field type of 0 is taken to mean that the table has no such field. Blank labels are turned
  // away before the lookup.
  return !name.empty() && platform::TableFieldType(table, name) != FieldType{0};
}

// Dates the table database gives for "no date" read as empty cells.
std::string ShownValue(const platform::FieldValue& value) {
  if (const auto* date = std::get_if<platform::DateTime>(&value)) {
    const platform::DateTime day = platform::DateOnly(*date);
    // The two placeholder dates are compared without their time of day, so 1899-12-30 08:00 also
    // shows as empty.
    if (date->IsEmpty() || day == platform::MakeDateTime(100, 1, 1) || day == platform::MakeDateTime(1899, 12, 30))
      return {};
    return platform::DateTimeToText(*date, platform::DateTimeFormat::kShortDate);
  }
  return platform::ValueToText(value);
}

std::string LastLevel(const std::string& path) {
  // "A\B\C" gives "C", a path without a backslash comes back whole, and "A\B\" gives an empty
  // text.
  const std::size_t cut = path.rfind('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsTypeCode(const std::string& text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isdigit(ch); }))
    return false;
  // Cutting to six digits keeps std::stoi within int however long the cell is. A text whose first
  // six digits are zeros is no type code.
  return std::stoi(text.substr(0, 6)) != 0;
}

std::string TwoCopiesMessage(const std::string& field) {
  return "登记卡上有两处" + field + "，内容不同，请改成一致后再保存";
}

// "<field>太长：…" when the text does not fit the field's width; "" for fields without one.
std::string FieldWidthRefusal(platform::TableHandle table, const std::string& field, const std::string& text) {
  if (platform::TableFieldType(table, field) != FieldType::Text) return {};
  return core::WidthRefusal(field, text, platform::TableFieldWidth(table, field));
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return text;
}

}  // namespace

// The whole page is scanned: the designer may put a clause above the photo or
// the number, and a save without the number cell could never be made.
CardLocations LocateCardCells(const GridModel& reference) {
  CardLocations found;
  for (int r = 1; r <= reference.rowCount(); ++r)
    for (int c = 1; c <= reference.columnCount(); ++c) {
      const std::string text = CellText(reference, r, c);
      // The zero tests in these branches keep the first hit in reading order, row by row.
      if (text == kPhotoMarker && found.photoRow == 0) {
        found.photoRow = r;
        // A label in the last column is passed over because it has no cell to its right. A number
        // label at row 3, column 5 gives the value cell row 3, column 6.
        found.photoColumn = c;
      } else if (text == kNumberField && found.numberRow == 0 && c < reference.columnCount()) {
        found.numberRow = r;
        found.numberColumn = c + 1;
      } else if (text == kDepartmentField && found.departmentRow == 0 && c < reference.columnCount()) {
        found.departmentRow = r;
        found.departmentColumn = c + 1;
      } else if (text == kMemoCode && found.clauseStartRow == 0 && CellText(reference, r, c - 1) != kDepartmentField) {
        found.clauseStartRow = r;
      }
    }
  return found;
}

std::string ReadPhotoBytes(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const std::filesystem::path file(path);
  // The file itself, not what a link points at: a stored path must not lead elsewhere.
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return {};
  const std::string extension = Lower(file.extension().string());
  if (extension != ".jpg" && extension != ".jpeg" && extension != ".bmp" && extension != ".gif" && extension != ".png")
    return {};
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size limit comes before the image test and the full read, so an oversized file is never
  // loaded into memory here.
  if (ec || size == 0 || size > kMostPhotoBytes) return {};
  QImageReader reader(QString::fromStdString(path));
  // This is a quick test of the image data, not a full decode. As with the other failures the
  // caller gets empty bytes and no reason.
  if (!reader.canRead()) return {};
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return {};
  return bytes;
}

void FillCardFromRecord(CardPages& pages, platform::TableHandle table, const CardLocations& cells,
                        StaffCardHolders& holders) {
  GridModel& card = pages.card;
  for (int r = 1; r <= card.rowCount(); ++r)
    for (int c = 2; c <= card.columnCount(); ++c) {
      // Filled cells are skipped so that printed labels survive, which means the card must start
      // blank: values left from another record would stay. The model counts from 0 in isCovered,
      // while CellText counts from 1.
      if (!CellText(card, r, c).empty() || card.isCovered(r - 1, c - 1)) continue;
      const std::string label = CellText(card, r, c - 1);
      if (!NamesField(table, label)) continue;
      const platform::FieldValue value = platform::TableReadValue(table, label);
      const std::string shown = label == kDepartmentField ? LastLevel(platform::ValueToText(value)) : ShownValue(value);
      SetCellText(card, r, c, shown);
    }
  // The holders take the whole stored paths. The department cell shows just the last level, from
  // which the path could not be rebuilt on saving.
  holders.photoPath = NamesField(table, kPhotoField) ? platform::TableReadText(table, kPhotoField) : "";
  if (cells.photoRow > 0) card.setPicture(cells.photoRow - 1, cells.photoColumn - 1, ReadPhotoBytes(holders.photoPath));
  holders.departmentPath = NamesField(table, kDepartmentField) ? platform::TableReadText(table, kDepartmentField) : "";
  // Unlike the photo and the department, the number is read without asking whether the field
  // exists, so the table is expected to have it.
  holders.number = platform::TableReadText(table, kNumberField);
}

namespace {

// The values the card gives the record's fields, or why it cannot give them.
std::string CardValues(const CardPages& pages, platform::TableHandle table, const StaffCardHolders& holders,
                       std::vector<std::pair<std::string, platform::FieldValue>>& values) {
  values.clear();
  std::map<std::string, std::string> typed;  // each field's text, as its first copy on the card holds it
  const GridModel& reference = pages.reference;
  for (int r = 1; r <= reference.rowCount(); ++r)
    for (int c = 2; c <= reference.columnCount(); ++c) {
      // The reference page decides which cells hold values, because on the card the type code has
      // given way to the typed text. The field's name is then taken from the card's own label.
      if (!IsTypeCode(CellText(reference, r, c)) || !NamesField(table, CellText(reference, r, c - 1))) continue;
      const std::string field = CellText(pages.card, r, c - 1);
      // The photo and the department are left to the holders below; writing the department cell
      // would replace the whole path with its last level.
      if (!NamesField(table, field) || field == kPhotoField || field == kDepartmentField) continue;
      const std::string text = CellText(pages.card, r, c);
      // A field placed twice takes one text: copies that differ would drop one of them unseen.
      const auto [first, added] = typed.emplace(field, text);
      // emplace leaves an existing entry alone, so the first copy is what later ones are compared
      // with, byte by byte. An equal copy is skipped and the field enters the list once.
      if (!added) {
        if (first->second != text) return TwoCopiesMessage(field);
        continue;
      }
      if (std::string why = FieldWidthRefusal(table, field, text); !why.empty()) return why;
      // A text that is not a date or a number would be stored as none or as 0.
      const FieldType type = platform::TableFieldType(table, field);
      if (type == FieldType::DateTime) {
        if (std::string why = platform::TypedDateRefusal(field, text, true); !why.empty()) return why;
        values.emplace_back(field, platform::ReadTypedDate(text));
      } else if (platform::IsNumericType(type)) {
        // The field is a double: only what it keeps to the fen is taken.
        core::Money number;
        // Each fault returns from the function, so past the switch the number has been read
        // successfully.
        switch (core::ReadStoredAmount(text, number)) {
          case core::StoredAmountFault::kNone: break;
          case core::StoredAmountFault::kNoNumber: return field + "只能填写数字";
          case core::StoredAmountFault::kTooManyDecimals: return field + "只能填写数字，" + core::kAtMostTwoDecimals;
          case core::StoredAmountFault::kBeyondLargest: return field + core::BeyondLargestStoredAmount();
        }
        values.emplace_back(field, number.ToDouble());
      } else {
        values.emplace_back(field, text);
      }
    }
  const std::pair<const char*, const std::string*> held[] = {{kPhotoField, &holders.photoPath},
                                                             {kDepartmentField, &holders.departmentPath}};
  for (const auto& [field, text] : held) {
    // A table without one of these fields is accepted and the field left out. StaffFieldsFor makes
    // both memos, for which the width check gives no refusal; it counts where a table has them as
    // text.
    if (!NamesField(table, field)) continue;
    if (std::string why = FieldWidthRefusal(table, field, *text); !why.empty()) return why;
    values.emplace_back(field, *text);
  }
  return {};
}

}  // namespace

std::string CardRefusal(const CardPages& pages, platform::TableHandle table, const StaffCardHolders& holders) {
  // The collected values are dropped. Sharing CardValues with WriteCardToRecord keeps the check
  // made beforehand and the one made while saving under the same rules.
  std::vector<std::pair<std::string, platform::FieldValue>> values;
  return CardValues(pages, table, holders, values);
}

bool WriteCardToRecord(const CardPages& pages, platform::TableHandle table, const StaffCardHolders& holders,
                       std::string* error) {
  std::vector<std::pair<std::string, platform::FieldValue>> values;
  // A refusal can leave the list half filled, so nothing is handed to the table until the whole
  // card has passed.
  if (std::string why = CardValues(pages, table, holders, values); !why.empty()) {
    if (error) *error = why;
    return false;
  }
  if (platform::TableSetFields(table, values)) return true;
  if (error) *error = platform::TableLastError();
  return false;
}

bool DepartmentOfCell(const std::string& shown, const std::vector<std::string>& paths, std::string& path,
                      std::string* why) {
  if (shown.empty()) {
    path.clear();
    return true;
  }
  // The held path wins while its last level still matches, even if the name is ambiguous: holding
  // "A\X" and showing "X" keeps "A\X" although "B\X" exists too. With no path held, the same cell
  // is refused with a count of 2.
  if (!path.empty() && LastLevel(path) == shown) return true;
  const auto named = [&](const std::string& p) { return LastLevel(p) == shown; };
  const auto count = std::count_if(paths.begin(), paths.end(), named);
  if (count == 1) {
    path = *std::find_if(paths.begin(), paths.end(), named);
    return true;
  }
  if (why)
    *why = count == 0 ? "部门“" + shown + "”不在部门分类中，请在部门树中选择"
                      : "部门“" + shown + "”有" + std::to_string(count) + "个，请在部门树中选择";
  return false;
}

std::string CardNumber(const CardPages& pages, const CardLocations& cells) {
  // A card without a number cell and a blank number cell both give an empty text; callers that
  // must tell them apart test numberRow, as SaveNewStaffRecord does first.
  return cells.numberRow > 0 ? CellText(pages.card, cells.numberRow, cells.numberColumn) : std::string();
}

}  // namespace personnel::editing
