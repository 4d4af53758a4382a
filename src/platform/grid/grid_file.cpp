// Grid table file format, version 1
// ---------------------------------
// UTF-8 text, one record per line, lines ending in "\n". The first line is
//
//   TAVRIN-EGD 1
//
// (magic and version). Every further line is a record word followed by
// key=value fields separated by one blank. A value is a decimal integer
// (colours are Windows colour values 0x00BBGGRR, -1 for "the grid's own") or a
// text in double quotes with the escapes \\ \" \n \r \t. Readers ignore keys
// they do not know, so fields can be added within a version.
//
//   grid      rows columns fixedRows fixedColumns
//   settings  font size rowHeight columnWidth margin lineType lineColour textColour
//             backColour highlightColour titleBackColour selectedTextColour editable
//             blockSelection rowResizable columnResizable display1 display2 display3
//             displayColour zebra zebraOdd zebraEven
//   print     heading headingFont headingSize headingBold headingAlignment left10 right10
//             top10 bottom10 header10 footer10 least10 orientation pageNumber
//             repeatTitles paper dialog button
//             (distances with "10" in tenths of a millimetre; files written before
//             them hold left right top bottom header footer in whole millimetres,
//             still read, and the "10" keys win when both are there)
//   heights   values   (the row heights, blank-separated, rows in order)
//   widths    values   (the column widths)
//   column    index type decimals dateFormat currency currencyText pictureMode
//             formulaLeft formulaRight formulaOp       (only columns not at defaults)
//   item      column text     (a list item; column -1: the grid-wide list)
//   cell      row column text font size style textColour backColour alignment
//             margin readOnly line cellType picture(base64)  (only cells not at defaults)
//   merge     top left bottom right
//   sum       column first last result
//   end       checksum
//
// The last line "end checksum=H" holds the FNV-1a 64-bit hash of every byte
// before that line, as 16 lower-case hexadecimal digits: a cut or changed file
// is refused as a whole.
#include "platform/grid/grid_file.h"

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/fs/file_io.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/text/number_text.h"

namespace platform::grid {

namespace {

thread_local std::string lastError;

constexpr const char* kMagic = "TAVRIN-EGD";
constexpr int kVersion = 1;

std::string Hash(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char ch : bytes) {
    h ^= ch;
    h *= 1099511628211ULL;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += ch;
    }
  }
  return out + "\"";
}

// Builds one record line.
class Line {
 public:
  explicit Line(const char* word) : text_(word) {}
  Line& num(const char* key, long long v) {
    text_ += std::string(" ") + key + "=" + std::to_string(v);
    return *this;
  }
  Line& str(const char* key, const std::string& v) {
    text_ += std::string(" ") + key + "=" + Quoted(v);
    return *this;
  }
  std::string done() const { return text_ + "\n"; }

 private:
  std::string text_;
};

// The fields of one record line.
class Record {
 public:
  std::string word;
  std::map<std::string, std::string> fields;
  std::vector<int> values;  // bare numbers (heights, widths)

  bool has(const char* key) const { return fields.count(key) != 0; }
  // An int field in [low, high]; absent keeps the default, present but not such a number fails.
  bool optInt(const char* key, int& out, int low = INT_MIN, int high = INT_MAX) const {
    auto it = fields.find(key);
    return it == fields.end() || ParseInteger(it->second, low, high, out);
  }
  bool optColour(const char* key, Colour& out) const {
    auto it = fields.find(key);
    std::int64_t v = 0;
    if (it == fields.end()) return true;
    if (!ParseInteger(it->second, std::int64_t{-1}, std::int64_t{0xFFFFFF}, v)) return false;
    out = v;
    return true;
  }
  bool optBool(const char* key, bool& out) const {
    int v = out ? 1 : 0;
    if (!optInt(key, v)) return false;
    out = v != 0;
    return true;
  }
  void optStr(const char* key, std::string& out) const {
    auto it = fields.find(key);
    if (it != fields.end()) out = it->second;
  }
};

bool ParseRecord(const std::string& line, Record& rec) {
  size_t i = line.find(' ');
  rec.word = line.substr(0, i);
  while (i != std::string::npos && i < line.size()) {
    ++i;  // the blank
    size_t eq = line.find('=', i);
    size_t blank = line.find(' ', i);
    if (eq == std::string::npos || (blank != std::string::npos && blank < eq)) {
      // A bare number.
      std::string v = line.substr(i, blank == std::string::npos ? std::string::npos : blank - i);
      int size = 0;
      if (!ParseInteger(v, 0, kMaxCellSize, size)) return false;
      rec.values.push_back(size);
      i = blank;
      continue;
    }
    std::string key = line.substr(i, eq - i);
    i = eq + 1;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        if (ch == '\\') {
          if (i >= line.size()) return false;
          char e = line[i++];
          switch (e) {
            case '\\': value += '\\'; break;
            case '"': value += '"'; break;
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            default: return false;
          }
        } else {
          value += ch;
        }
      }
      if (!closed || (i < line.size() && line[i] != ' ')) return false;
      rec.fields[key] = value;
      i = i < line.size() ? i : std::string::npos;
    } else {
      size_t end = line.find(' ', i);
      rec.fields[key] = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end;
    }
  }
  return !rec.word.empty();
}

std::string Base64(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

bool FromBase64(const std::string& text, std::string& out) {
  auto result =
      QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return false;
  out = result.decoded.toStdString();
  return true;
}

bool Fail(const std::string& why) {
  lastError = why;
  return false;
}

// Applies one record to the model being read; false when it does not fit.
// The print distances: whole millimetres under the older keys, then tenths of
// a millimetre under the "10" keys; each within 0 and kMaxPrintDistance.
bool ReadDistances(const Record& rec, PrintSettings& p) {
  struct Distance {
    const char* millimetres;
    const char* tenths;
    int& value;
  };
  const Distance distances[] = {{"left", "left10", p.marginLeft},      {"right", "right10", p.marginRight},
                                {"top", "top10", p.marginTop},         {"bottom", "bottom10", p.marginBottom},
                                {"header", "header10", p.headerSpace}, {"footer", "footer10", p.footerSpace},
                                {nullptr, "least10", p.leastMargin}};
  for (const Distance& d : distances) {
    if (d.millimetres && rec.has(d.millimetres)) {
      int mm = 0;
      if (!rec.optInt(d.millimetres, mm, 0, kMaxPrintDistance / 10)) return false;
      d.value = mm * 10;
    }
    if (!rec.optInt(d.tenths, d.value, 0, kMaxPrintDistance)) return false;
  }
  return true;
}

// How many row heights and column widths a file holds: a grid record may
// declare no more rows and columns than that, so a few bytes cannot make the
// reader build a huge grid.
struct HeldSizes {
  long long heights = 0;
  long long widths = 0;
};

HeldSizes CountHeldSizes(const std::string& text, size_t from, size_t to) {
  HeldSizes held;
  for (size_t pos = from; pos < to;) {
    const size_t end = std::min(text.find('\n', pos), to);
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    const bool heights = line.starts_with("heights "), widths = line.starts_with("widths ");
    if (!heights && !widths) continue;
    long long values = 0;  // the words after the record word
    for (size_t i = 1; i < line.size(); ++i) values += line[i - 1] == ' ' && line[i] != ' ';
    long long& count = heights ? held.heights : held.widths;
    count = std::max(count, values);
  }
  return held;
}

bool ApplyRecord(const Record& rec, GridModel& m, bool& sawGrid, const HeldSizes& held) {
  auto needGrid = [&] { return sawGrid; };
  if (rec.word == "grid") {
    int rows = -1, columns = -1, fixedRows = 0, fixedColumns = 0;
    if (!rec.optInt("rows", rows) || !rec.optInt("columns", columns) || !rec.optInt("fixedRows", fixedRows) ||
        !rec.optInt("fixedColumns", fixedColumns))
      return false;
    // Bounds keep a damaged count from allocating without end.
    if (fixedRows < 0 || fixedColumns < 0 || sawGrid) return false;
    if (rows > held.heights || columns > held.widths) return false;
    if (!m.setColumnCount(columns) || !m.setRowCount(rows)) return false;  // the model's limits apply
    m.setFixedRows(fixedRows);
    m.setFixedColumns(fixedColumns);
    sawGrid = true;
    return true;
  }
  if (rec.word == "settings") {
    bool ok = true;
    GridSettings s = m.settings();
    rec.optStr("font", s.fontName);
    ok = ok && rec.optInt("size", s.fontSize, 0, kMaxFontPoints) && rec.optInt("rowHeight", s.defaultRowHeight) &&
         rec.optInt("columnWidth", s.defaultColumnWidth) && rec.optInt("margin", s.margin) &&
         rec.optInt("lineType", s.lineType) && rec.optColour("lineColour", s.lineColour) &&
         rec.optColour("textColour", s.textColour) && rec.optColour("backColour", s.backColour) &&
         rec.optColour("highlightColour", s.highlightColour) && rec.optColour("titleBackColour", s.titleBackColour) &&
         rec.optColour("selectedTextColour", s.selectedTextColour) && rec.optBool("editable", s.editable) &&
         rec.optBool("blockSelection", s.blockSelection) && rec.optBool("rowResizable", s.rowResizable) &&
         rec.optBool("columnResizable", s.columnResizable) && rec.optBool("display1", s.displaySwitch[0]) &&
         rec.optBool("display2", s.displaySwitch[1]) && rec.optBool("display3", s.displaySwitch[2]) &&
         rec.optColour("displayColour", s.displayColour) && rec.optInt("zebra", s.zebra.mode) &&
         rec.optColour("zebraOdd", s.zebra.odd) && rec.optColour("zebraEven", s.zebra.even);
    if (!ok) return false;
    m.updateSettings([&](GridSettings& t) { t = s; });
    return true;
  }
  if (rec.word == "print") {
    PrintSettings p = m.printSettings();
    rec.optStr("heading", p.headingText);
    rec.optStr("headingFont", p.headingFont);
    rec.optStr("paper", p.paperName);
    const bool ok = rec.optInt("headingSize", p.headingSize, 0, kMaxFontPoints) &&
                    rec.optBool("headingBold", p.headingBold) && rec.optInt("headingAlignment", p.headingAlignment) &&
                    ReadDistances(rec, p) && rec.optInt("orientation", p.orientation) &&
                    rec.optInt("pageNumber", p.pageNumber) && rec.optInt("repeatTitles", p.repeatTitles) &&
                    rec.optBool("dialog", p.showPrintDialog) && rec.optBool("button", p.previewPrintButton);
    if (!ok) return false;
    m.updatePrintSettings([&](PrintSettings& t) { t = p; });
    return true;
  }
  if (!needGrid()) return false;  // every other record needs the counts first
  if (rec.word == "heights" || rec.word == "widths") {
    const bool rows = rec.word == "heights";
    if (static_cast<int>(rec.values.size()) != (rows ? m.rowCount() : m.columnCount())) return false;
    for (size_t i = 0; i < rec.values.size(); ++i) {
      const int index = static_cast<int>(i), size = rec.values[i];
      if (!(rows ? m.setRowHeight(index, size) : m.setColumnWidth(index, size))) return false;
    }
    return true;
  }
  if (rec.word == "column") {
    int index = -1;
    if (!rec.optInt("index", index) || index < 0 || index >= m.columnCount()) return false;
    ColumnFormat f = m.columnFormat(index);
    rec.optStr("currencyText", f.currencyText);
    if (!(rec.optInt("type", f.type) && rec.optInt("decimals", f.decimals) && rec.optInt("dateFormat", f.dateFormat) &&
          rec.optInt("currency", f.currency) && rec.optInt("pictureMode", f.pictureMode) &&
          rec.optInt("formulaLeft", f.formula.left) && rec.optInt("formulaRight", f.formula.right) &&
          rec.optInt("formulaOp", f.formula.op)))
      return false;
    if (f.formula.op != 0 && (f.formula.left < 0 || f.formula.left >= m.columnCount() || f.formula.right < 0 ||
                              f.formula.right >= m.columnCount()))
      return false;
    m.updateColumnFormat(index, [&](ColumnFormat& t) {
      f.listItems = t.listItems;
      t = f;
    });
    return true;
  }
  if (rec.word == "item") {
    int column = -2;
    std::string text;
    if (!rec.optInt("column", column) || !rec.has("text")) return false;
    rec.optStr("text", text);
    if (column == -1) {
      m.gridListItems().push_back(text);
      return true;
    }
    return m.updateColumnFormat(column, [&](ColumnFormat& t) { t.listItems.push_back(text); });
  }
  if (rec.word == "cell") {
    int row = -1, column = -1;
    if (!rec.optInt("row", row) || !rec.optInt("column", column) || !m.isValid(row, column)) return false;
    CellFormat f;
    rec.optStr("font", f.fontName);
    if (!(rec.optInt("size", f.fontSize, 0, kMaxFontPoints) && rec.optInt("style", f.fontStyle) &&
          rec.optColour("textColour", f.textColour) && rec.optColour("backColour", f.backColour) &&
          rec.optInt("alignment", f.alignment) && rec.optInt("margin", f.margin) &&
          rec.optBool("readOnly", f.readOnly) && rec.optInt("line", f.line) &&
          rec.optInt("cellType", f.cellType, 0, kFixedList)))
      return false;
    std::string text, picture;
    rec.optStr("text", text);
    if (rec.has("picture") && !FromBase64(rec.fields.at("picture"), picture)) return false;
    m.setText(row, column, text);
    if (!picture.empty()) m.setPicture(row, column, picture);
    if (!(f == CellFormat{})) m.updateFormats(CellRange{row, column, row, column}, [&](CellFormat& t) { t = f; });
    return true;
  }
  if (rec.word == "merge") {
    CellRange r;
    if (!(rec.optInt("top", r.top) && rec.optInt("left", r.left) && rec.optInt("bottom", r.bottom) &&
          rec.optInt("right", r.right)))
      return false;
    return m.merge(r);
  }
  if (rec.word == "sum") {
    ColumnSum s;
    if (!(rec.optInt("column", s.column) && rec.optInt("first", s.first) && rec.optInt("last", s.last) &&
          rec.optInt("result", s.result)))
      return false;
    return m.setColumnSum(s.column, s.first, s.last, s.result);
  }
  return true;  // a record word of a later revision of version 1
}

}  // namespace

const std::string& GridFileLastError() { return lastError; }

std::string GridFileText(const GridModel& m) {
  std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  out += Line("grid")
             .num("rows", m.rowCount())
             .num("columns", m.columnCount())
             .num("fixedRows", m.fixedRows())
             .num("fixedColumns", m.fixedColumns())
             .done();
  const GridSettings& s = m.settings();
  out += Line("settings")
             .str("font", s.fontName)
             .num("size", s.fontSize)
             .num("rowHeight", s.defaultRowHeight)
             .num("columnWidth", s.defaultColumnWidth)
             .num("margin", s.margin)
             .num("lineType", s.lineType)
             .num("lineColour", s.lineColour)
             .num("textColour", s.textColour)
             .num("backColour", s.backColour)
             .num("highlightColour", s.highlightColour)
             .num("titleBackColour", s.titleBackColour)
             .num("selectedTextColour", s.selectedTextColour)
             .num("editable", s.editable)
             .num("blockSelection", s.blockSelection)
             .num("rowResizable", s.rowResizable)
             .num("columnResizable", s.columnResizable)
             .num("display1", s.displaySwitch[0])
             .num("display2", s.displaySwitch[1])
             .num("display3", s.displaySwitch[2])
             .num("displayColour", s.displayColour)
             .num("zebra", s.zebra.mode)
             .num("zebraOdd", s.zebra.odd)
             .num("zebraEven", s.zebra.even)
             .done();
  const PrintSettings& p = m.printSettings();
  out += Line("print")
             .str("heading", p.headingText)
             .str("headingFont", p.headingFont)
             .num("headingSize", p.headingSize)
             .num("headingBold", p.headingBold)
             .num("headingAlignment", p.headingAlignment)
             .num("left10", p.marginLeft)
             .num("right10", p.marginRight)
             .num("top10", p.marginTop)
             .num("bottom10", p.marginBottom)
             .num("header10", p.headerSpace)
             .num("footer10", p.footerSpace)
             .num("least10", p.leastMargin)
             .num("orientation", p.orientation)
             .num("pageNumber", p.pageNumber)
             .num("repeatTitles", p.repeatTitles)
             .str("paper", p.paperName)
             .num("dialog", p.showPrintDialog)
             .num("button", p.previewPrintButton)
             .done();
  std::string heights = "heights", widths = "widths";
  for (int r = 0; r < m.rowCount(); ++r) heights += " " + std::to_string(m.rowHeight(r));
  for (int c = 0; c < m.columnCount(); ++c) widths += " " + std::to_string(m.columnWidth(c));
  out += heights + "\n" + widths + "\n";
  for (const std::string& item : m.gridListItems()) out += Line("item").num("column", -1).str("text", item).done();
  const ColumnFormat plain{};
  for (int c = 0; c < m.columnCount(); ++c) {
    const ColumnFormat& f = m.columnFormat(c);
    if (f == plain) continue;
    out += Line("column")
               .num("index", c)
               .num("type", f.type)
               .num("decimals", f.decimals)
               .num("dateFormat", f.dateFormat)
               .num("currency", f.currency)
               .str("currencyText", f.currencyText)
               .num("pictureMode", f.pictureMode)
               .num("formulaLeft", f.formula.left)
               .num("formulaRight", f.formula.right)
               .num("formulaOp", f.formula.op)
               .done();
    for (const std::string& item : f.listItems) out += Line("item").num("column", c).str("text", item).done();
  }
  const CellFormat plainCell{};
  for (int r = 0; r < m.rowCount(); ++r)
    for (int c = 0; c < m.columnCount(); ++c) {
      const std::string& text = m.text(r, c);
      const std::string& picture = m.picture(r, c);
      const CellFormat& f = m.format(r, c);
      if (text.empty() && picture.empty() && f == plainCell) continue;
      Line line("cell");
      line.num("row", r).num("column", c).str("text", text);
      if (!(f == plainCell))
        line.str("font", f.fontName)
            .num("size", f.fontSize)
            .num("style", f.fontStyle)
            .num("textColour", f.textColour)
            .num("backColour", f.backColour)
            .num("alignment", f.alignment)
            .num("margin", f.margin)
            .num("readOnly", f.readOnly)
            .num("line", f.line)
            .num("cellType", f.cellType);
      if (!picture.empty()) line.str("picture", Base64(picture));
      out += line.done();
    }
  for (const CellRange& g : m.merges())
    out += Line("merge").num("top", g.top).num("left", g.left).num("bottom", g.bottom).num("right", g.right).done();
  for (const ColumnSum& s2 : m.sums())
    out += Line("sum")
               .num("column", s2.column)
               .num("first", s2.first)
               .num("last", s2.last)
               .num("result", s2.result)
               .done();
  out += "end checksum=" + Hash(out) + "\n";
  return out;
}

bool ReadGridFileText(const std::string& text, GridModel& model) {
  const std::string magic = std::string(kMagic) + " ";
  if (text.compare(0, magic.size(), magic) != 0) return Fail("不是表格文件（请选择本程序保存的表格文件）");
  const size_t firstEnd = text.find('\n');
  if (firstEnd == std::string::npos) return Fail("表格文件已损坏：没有内容（请从备份恢复）");
  const std::string version = text.substr(magic.size(), firstEnd - magic.size());
  if (version != std::to_string(kVersion))
    return Fail("表格文件是版本" + version + "，本程序不能读取（请用相应版本的程序打开）");

  // The checksum line closes the file; everything before it is hashed.
  if (text.empty() || text.back() != '\n') return Fail("表格文件已损坏：不完整（请从备份恢复）");
  const size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  const std::string last = text.substr(lastStart, text.size() - 1 - lastStart);
  const std::string endPrefix = "end checksum=";
  if (last.compare(0, endPrefix.size(), endPrefix) != 0) return Fail("表格文件已损坏：不完整（请从备份恢复）");
  if (last.substr(endPrefix.size()) != Hash(text.substr(0, lastStart)))
    return Fail("表格文件已损坏：校验不符，文件被改动过（请从备份恢复）");

  GridModel loaded;
  loaded.setFollowEdits(false);
  const HeldSizes held = CountHeldSizes(text, firstEnd + 1, lastStart);
  bool sawGrid = false;
  size_t pos = firstEnd + 1;
  int lineNumber = 1;
  while (pos < lastStart) {
    const size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    Record rec;
    if (!ParseRecord(line, rec) || !ApplyRecord(rec, loaded, sawGrid, held))
      return Fail("表格文件已损坏：第" + std::to_string(lineNumber) + "行不能读取（请从备份恢复）");
  }
  if (!sawGrid) return Fail("表格文件已损坏：没有表格记录（请从备份恢复）");
  model.assignContent(std::move(loaded));
  lastError.clear();
  return true;
}

bool SaveGridFile(const GridModel& model, const std::string& path) {
  if (!WriteFileBytes(path, GridFileText(model))) return Fail("不能保存表格文件：" + FsLastError());
  lastError.clear();
  return true;
}

bool LoadGridFile(GridModel& model, const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return Fail("不能读取表格文件：" + FsLastError());
  if (!ReadGridFileText(bytes, model)) return Fail("不能读取表格文件" + QuotedPlace(path) + "：" + lastError);
  return true;
}

}  // namespace platform::grid
