/*
 * Builds a grid from the layout text in two passes. The first checks the leading word of each line
 * and collects names, widths, rows and format lines; the second sizes a local grid, fills it and
 * applies the formats. A format line may therefore stand before the rows it refers to. The
 * caller's layout is assigned after the last check, so a refused text leaves it as it was.
 */
#include "statements/statement_layout_source.h"

#include <vector>

#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace statements {

namespace {

constexpr int kMostRows = 1000;
constexpr int kMostColumns = 100;
constexpr int kWidestColumn = 2000;

struct Line {
  int number;
  std::vector<std::string> fields;
};

// The result is false in each case, so that a caller can report and leave in one return statement.
bool Fail(std::string* error, int line, const std::string& reason) {
  if (error != nullptr) *error = "line " + std::to_string(line) + ": " + reason;
  return false;
}

}  // namespace

bool ReadStatementLayoutSource(const std::string& text, StatementLayout& layout, std::string* error) {
  std::string name;
  std::vector<int> widths;
  std::vector<Line> rows, formats;
  int lineNumber = 0;
  for (std::string raw : platform::SplitText(text, "\n")) {
    ++lineNumber;
    // Without this, the last field of each line in a CRLF text would end in a stray carriage
    // return.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // The blank test comes first, so raw[0] exists. A "#" after leading spaces starts no comment
    // and is refused as an unknown word.
    if (platform::Trim(raw).empty() || raw[0] == '#') continue;
    std::vector<std::string> fields = platform::SplitText(raw, "\t");
    const std::string word = fields.front();
    fields.erase(fields.begin());
    if (word == "name") {
      if (fields.size() != 1 || fields[0].empty()) return Fail(error, lineNumber, "name needs one text");
      name = fields[0];
    } else if (word == "widths") {
      for (const std::string& f : fields) {
        int w = 0;
        if (!platform::ParseInteger(f, 0, kWidestColumn, w)) return Fail(error, lineNumber, "width \"" + f + "\"");
        widths.push_back(w);
      }
    } else if (word == "row") {
      if (static_cast<int>(rows.size()) >= kMostRows) return Fail(error, lineNumber, "too many rows");
      if (static_cast<int>(fields.size()) > kMostColumns) return Fail(error, lineNumber, "too many cells");
      rows.push_back({lineNumber, fields});
    } else if (word == "merge" || word == "bold" || word == "centre" || word == "right") {
      // Held back because the ranges depend on the final row and column counts; the line number
      // travels along for errors found in the second pass.
      formats.push_back({lineNumber, fields});
      formats.back().fields.insert(formats.back().fields.begin(), word);
    } else {
      return Fail(error, lineNumber, "unknown word \"" + word + "\"");
    }
  }
  if (name.empty() || rows.empty()) {
    if (error != nullptr) *error = name.empty() ? "no name" : "no rows";
    return false;
  }

  // Five widths and a widest row of seven cells give seven columns, of which the last two get no
  // explicit width.
  std::size_t columns = widths.size();
  for (const Line& row : rows) columns = std::max(columns, row.fields.size());
  platform::grid::GridModel grid;
  grid.setRowCount(static_cast<int>(rows.size()));
  grid.setColumnCount(static_cast<int>(columns));
  grid.setFixedRows(1);
  grid.setFixedColumns(1);
  for (std::size_t c = 0; c < widths.size(); ++c) grid.setColumnWidth(static_cast<int>(c), widths[c]);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].fields.size(); ++c)
      grid.setText(static_cast<int>(r), static_cast<int>(c), rows[r].fields[c]);

  // Applied in source order: where a centred row crosses a right-aligned column, the later line
  // decides the alignment of the shared cell.
  for (const Line& f : formats) {
    const std::string& word = f.fields[0];
    std::vector<int> n;
    for (std::size_t i = 1; i < f.fields.size(); ++i) {
      // The upper bound is the row limit for column numbers too; whether the cells exist is left
      // to the grid calls, whose false result is reported below.
      int v = 0;
      if (!platform::ParseInteger(f.fields[i], 0, kMostRows, v))
        return Fail(error, f.number, "number \"" + f.fields[i] + "\"");
      n.push_back(v);
    }
    const std::size_t wanted = word == "merge" ? 4 : 1;
    if (n.size() != wanted) return Fail(error, f.number, word + " needs " + std::to_string(wanted) + " numbers");
    bool done = false;
    if (word == "merge") {
      done = grid.merge({n[0], n[1], n[2], n[3]});
    } else if (word == "right") {
      // Starting at row 1 leaves the heading's alignment alone: in a grid of five rows, "right 3"
      // covers rows 1 to 4 of column 3.
      done = grid.updateFormats({1, n[0], grid.rowCount() - 1, n[0]},
                                [](platform::grid::CellFormat& c) { c.alignment = platform::grid::kAlignRight; });
    } else {
      const bool bold = word == "bold";
      done = grid.updateFormats({n[0], 0, n[0], grid.columnCount() - 1}, [bold](platform::grid::CellFormat& c) {
        if (bold)
          c.fontStyle |= platform::grid::kBold;
        else
          c.alignment = platform::grid::kAlignCentre;
      });
    }
    if (!done) return Fail(error, f.number, word + " outside the grid");
  }
  layout.name = name;
  layout.grid.assignContent(std::move(grid));
  return true;
}

}  // namespace statements
