// Tavrin report template format
// =============================
// A plain text file, UTF-8 (a leading byte-order mark is allowed; a GBK file is
// read as well). Each line is one of:
//   blank, or starting with '#'   ignored;
//   Kind [Name]                   opens a section;
//   Key = Value                   a setting of the section it is indented under.
// Indentation (spaces only, tabs are an error) nests: a line belongs to the
// nearest line above it that is indented less. A value or a name may be
// written in double quotes to keep blanks at its ends; inside quotes \n is a
// line break, \" a quote and \\ a backslash. Unquoted values are trimmed and
// taken as written. Lengths are centimetres, font sizes points. Unknown
// sections and keys are errors, and so are references to undeclared fields,
// parameters and columns.
//
// Report [name]                      the single top-level section
//   Title, Hooks (named computations, report_hooks.h)
//   Font = family, size[, Bold][, Italic][, Underline]       default font
//   Printer
//     LeftMargin, RightMargin, TopMargin, BottomMargin, Orientation (0, 1 or
//     Portrait, 2 or Landscape), PaperName, PaperSize (256: custom),
//     PaperWidth, PaperHeight, PageDivideCount, DivideLine
//   Parameter <name>:   Type (Text, Integer, Float, Boolean, DateTime), Format, Value
//   Field <name>:       Type, Format                (record fields, in order)
//   ReportHeader [name], ReportFooter [name], PageHeader, PageFooter: bands
//   DetailGrid:         RowHeight, RowsPerPage (0: as many as fit, else fixed
//                       with blank rows), BlankRowsAfterFooters (the last
//                       page's blank rows after the group footers, not before
//                       them), PageColumns (blocks of RowsPerPage
//                       rows side by side), PageColumnGap, FitWidth, GridLines,
//                       LineColor (of the cells' frames),
//                       Font, TitleHeight, RepeatStyle (0 none, 2 every page,
//                       8 every group)
//     Column <name>:    Title, TitleParameter (the title is that parameter's
//                       value, set by the program), DataField (default: the name), Width, Visible,
//                       TitleAlign, ContentAlign, Format, WordWrap, ShrinkToFit
//                       (content cells), TitleFont,
//                       ContentFont, TitleBackground, ContentBackground, DigitCells (money
//                       column: one digit a cell, the last two 角 and 分)
//     TitleGroup <name>: Text, Columns (comma list), Align, Font, Background
//     Group <name>:     ByField (none: one group over the whole report), NewPage
//       Header, Footer: bands
//   Boxes:              boxes drawn on every form (free of the bands)
// A summary box sums its field over its group (group bands), over the form
// (page header and footer, free boxes) or over the whole report (report
// headers and footers).
// A band has Height, Visible, RepeatOnPage (report headers: on every form),
// AtBottom (report footers: at the bottom of the form), KeepWithDetail (group
// headers), Background, Font, and boxes:
//   StaticBox, MemoBox, FieldBox, ParameterBox, SummaryBox, Line, Rect [name]
//     Text (static and memo; memo text holds [#expression#] parts, expression.h),
//     Field (FieldBox, SummaryBox: the field shown or summed), Parameter,
//     Format (number_format.h; "$$" = capital money figures), Column (take the
//     left and width of that detail column), Left, Top, Width, Height, Dock
//     (None Left Top Right Bottom Fill), Center (1 across, 2 down, 3 both),
//     Align (TopLeft .. BottomRight, or the code 16/32/64 + 1/2/4), Font,
//     ShrinkToFit, WordWrap, Vertical, Border, Visible, Background, Color,
//     LineStyle (Solid Dash DashDotDot Double), LineWidth, LineColor
// Colours are #RRGGBB, #AARRGGBB, or a decimal number 0x00BBGGRR.
#include "platform/report/template_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/report/number_format.h"
#include "platform/report/report_hooks.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"

namespace platform::report {
namespace {

// Bounds of the numbers a template may hold: ten metres, and font sizes.
constexpr double kMaxCentimetres = 1000;
constexpr double kMaxFontPoints = 1000;

struct Setting {
  std::string key, value;
  int line = 0;
};

struct Node {
  std::string kind, name;
  int line = 0, indent = -1;
  std::vector<Setting> settings;
  std::vector<Node> children;
};

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// A value as written: quoted with escapes, or trimmed.
bool Unquote(const std::string& raw, std::string& out) {
  if (raw.size() < 2 || raw.front() != '"') {
    out = raw;
    return true;
  }
  if (raw.back() != '"') return false;
  out.clear();
  for (size_t i = 1; i + 1 < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 2 < raw.size()) {
      const char n = raw[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += raw[i];
    }
  }
  return true;
}

class Builder {
 public:
  explicit Builder(std::string& error) : error_(error) {}

  bool ParseLines(std::string_view text, Node& root) {
    std::vector<Node*> stack{&root};
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      int indent = 0;
      while (indent < static_cast<int>(line.size()) && (line[indent] == ' ' || line[indent] == '\t')) {
        if (line[indent] == '\t') return Fail(lineNo, "tab in indentation (use spaces)");
        ++indent;
      }
      const std::string body = Trim(line);
      if (body.empty() || body[0] == '#') continue;
      while (stack.back()->indent >= indent) stack.pop_back();
      Node* parent = stack.back();
      const size_t eq = body.find('=');
      if (eq != std::string::npos) {
        if (parent == &root) return Fail(lineNo, "setting outside any section");
        Setting s{Trim(std::string_view(body).substr(0, eq)), "", lineNo};
        if (s.key.empty()) return Fail(lineNo, "setting without a key");
        if (!Unquote(Trim(std::string_view(body).substr(eq + 1)), s.value)) return Fail(lineNo, "unclosed quote");
        parent->settings.push_back(std::move(s));
      } else {
        Node n;
        const size_t space = body.find(' ');
        n.kind = body.substr(0, space);
        if (space != std::string::npos && !Unquote(Trim(std::string_view(body).substr(space + 1)), n.name))
          return Fail(lineNo, "unclosed quote");
        n.line = lineNo;
        n.indent = indent;
        parent->children.push_back(std::move(n));
        stack.push_back(&parent->children.back());
      }
      if (end == text.size()) break;
    }
    return true;
  }

  bool BuildReport(const Node& root, ReportModel& model) {
    if (root.children.empty()) return Fail(1, "empty template: expected \"Report\"");
    if (root.children.size() > 1) return Fail(root.children[1].line, "more than one top-level section");
    const Node& r = root.children[0];
    if (r.kind != "Report") return Fail(r.line, "expected \"Report\", found \"" + r.kind + "\"");
    model = ReportModel{};
    model.name = r.name;
    model_ = &model;
    if (!Settings(r, {{"Title",
                       [&](const Setting& s) {
                         model.title = s.value;
                         return true;
                       }},
                      {"Hooks",
                       [&](const Setting& s) {
                         if (!HasReportHooks(s.value)) return Fail(s.line, "unknown hooks \"" + s.value + "\"");
                         model.hooks = s.value;
                         return true;
                       }},
                      {"Font", [&](const Setting& s) { return ReadFont(s, model.font); }}}))
      return false;
    // Declarations first, so that bands may refer to any field or parameter.
    for (const Node& c : r.children) {
      if (c.kind == "Field" && !BuildField(c)) return false;
      if (c.kind == "Parameter" && !BuildParameter(c)) return false;
    }
    for (const Node& c : r.children) {
      if (c.kind == "DetailGrid" && !BuildDetailGrid(c)) return false;
    }
    for (const Node& c : r.children) {
      if (c.kind == "Field" || c.kind == "Parameter" || c.kind == "DetailGrid") continue;
      if (c.kind == "Printer") {
        if (!BuildPrinter(c)) return false;
      } else if (c.kind == "ReportHeader") {
        model.reportHeaders.emplace_back();
        if (!BuildBand(c, model.reportHeaders.back())) return false;
      } else if (c.kind == "ReportFooter") {
        model.reportFooters.emplace_back();
        if (!BuildBand(c, model.reportFooters.back())) return false;
      } else if (c.kind == "PageHeader") {
        model.pageHeader.emplace();
        if (!BuildBand(c, *model.pageHeader)) return false;
      } else if (c.kind == "PageFooter") {
        model.pageFooter.emplace();
        if (!BuildBand(c, *model.pageFooter)) return false;
      } else if (c.kind == "Boxes") {
        if (!c.settings.empty()) return Fail(c.settings[0].line, "\"Boxes\" holds boxes only");
        for (const Node& b : c.children) {
          model.freeBoxes.emplace_back();
          if (!BuildBox(b, model.freeBoxes.back())) return false;
        }
      } else {
        return Fail(c.line, "unknown section \"" + c.kind + "\" in Report");
      }
    }
    return true;
  }

 private:
  using Handler = std::function<bool(const Setting&)>;

  bool Fail(int line, const std::string& message) {
    error_ = "line " + std::to_string(line) + ": " + message;
    return false;
  }

  bool Settings(const Node& n, const std::map<std::string, Handler>& handlers) {
    for (const Setting& s : n.settings) {
      auto it = handlers.find(s.key);
      if (it == handlers.end()) return Fail(s.line, "unknown setting \"" + s.key + "\" in " + n.kind);
      if (!it->second(s)) return false;
    }
    return true;
  }
  bool NoChildren(const Node& n) {
    if (!n.children.empty())
      return Fail(n.children[0].line, "unexpected section \"" + n.children[0].kind + "\" in " + n.kind);
    return true;
  }

  // Value readers. Every number is range-checked as it is read, so the layout
  // and painting arithmetic never sees a value it cannot hold.
  // A length in centimetres (within ten metres of the form's corner).
  bool ReadNumber(const Setting& s, double& out, double low = -kMaxCentimetres, double high = kMaxCentimetres) {
    double v = 0;
    if (ParseDecimal(s.value, low, high, v)) {
      out = v;
      return true;
    }
    if (!ParseDecimal(s.value, -HUGE_VAL, HUGE_VAL, v))
      return Fail(s.line, "\"" + s.key + "\" needs a number, not \"" + s.value + "\"");
    return Fail(s.line, "\"" + s.key + "\" must be from " + ToText(low) + " to " + ToText(high));
  }
  // A whole number in [low, high] (written "2" or "2.0").
  bool ReadInt(const Setting& s, int& out, int low, int high) {
    double d = 0;
    if (!ReadNumber(s, d, low, high)) return false;
    out = static_cast<int>(d);
    return true;
  }
  bool ReadBool(const Setting& s, bool& out) {
    if (s.value == "true" || s.value == "yes" || s.value == "1")
      out = true;
    else if (s.value == "false" || s.value == "no" || s.value == "0")
      out = false;
    else
      return Fail(s.line, "\"" + s.key + "\" needs true or false, not \"" + s.value + "\"");
    return true;
  }
  bool ReadAlign(const Setting& s, int& out) {
    static const std::map<std::string, int> names = {{"TopLeft", 17},    {"TopCenter", 18},    {"TopRight", 20},
                                                     {"MiddleLeft", 33}, {"MiddleCenter", 34}, {"MiddleRight", 36},
                                                     {"BottomLeft", 65}, {"BottomCenter", 66}, {"BottomRight", 68}};
    auto it = names.find(s.value);
    if (it != names.end()) {
      out = it->second;
      return true;
    }
    int code = 0;
    const bool number = ParseInteger(s.value, 0, 0x7F, code);
    const int h = code & 7, vert = code & 0x70;
    if (!number || (h != 1 && h != 2 && h != 4) || (vert != 16 && vert != 32 && vert != 64))
      return Fail(s.line, "unknown alignment \"" + s.value + "\"");
    out = code;
    return true;
  }
  bool ReadDock(const Setting& s, int& out) {
    static const std::map<std::string, int> names = {{"None", 0},  {"Left", 1},   {"Top", 2},
                                                     {"Right", 3}, {"Bottom", 4}, {"Fill", 5}};
    auto it = names.find(s.value);
    if (it != names.end()) {
      out = it->second;
      return true;
    }
    if (!ParseInteger(s.value, 0, 5, out)) return Fail(s.line, "unknown dock \"" + s.value + "\"");
    return true;
  }
  bool ReadType(const Setting& s, ValueType& out) {
    static const std::map<std::string, ValueType> names = {{"Text", ValueType::Text},
                                                           {"Integer", ValueType::Integer},
                                                           {"Float", ValueType::Float},
                                                           {"Boolean", ValueType::Boolean},
                                                           {"DateTime", ValueType::DateTime}};
    auto it = names.find(s.value);
    if (it == names.end()) return Fail(s.line, "unknown type \"" + s.value + "\"");
    out = it->second;
    return true;
  }
  bool ReadColor(const Setting& s, unsigned& out) {
    const std::string& v = s.value;
    if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
      // Hexadecimal digits only: from_chars takes no sign or "0x" for an unsigned value.
      std::uint32_t n = 0;
      const char* end = v.data() + v.size();
      auto [ptr, ec] = std::from_chars(v.data() + 1, end, n, 16);
      if (ec == std::errc() && ptr == end) {
        out = v.size() == 7 ? 0xFF000000u | n : n;
        return true;
      }
    }
    int n = 0;
    if (ParseInteger(v, 0, 0xFFFFFF, n)) {
      const unsigned bgr = static_cast<unsigned>(n);
      out = 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
      return true;
    }
    return Fail(s.line, "unknown colour \"" + v + "\"");
  }
  bool ReadFont(const Setting& s, FontDescription& out) {
    std::vector<std::string> parts = SplitList(s.value);
    if (parts.empty() || parts[0].empty()) return Fail(s.line, "a font needs a family");
    FontDescription f = model_ ? model_->font : FontDescription{};
    f.family = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i] == "Bold")
        f.bold = true;
      else if (parts[i] == "Italic")
        f.italic = true;
      else if (parts[i] == "Underline")
        f.underline = true;
      else if (double size = 0; ParseDecimal(parts[i], 0, kMaxFontPoints, size) && size > 0)
        f.size = size;
      else
        return Fail(s.line, "unknown font part \"" + parts[i] + "\"");
    }
    out = f;
    return true;
  }
  bool ReadOptionalFont(const Setting& s, std::optional<FontDescription>& out) {
    FontDescription f;
    if (!ReadFont(s, f)) return false;
    out = f;
    return true;
  }
  static std::vector<std::string> SplitList(const std::string& v) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= v.size()) {
      size_t comma = v.find(',', pos);
      if (comma == std::string::npos) comma = v.size();
      out.push_back(Trim(std::string_view(v).substr(pos, comma - pos)));
      pos = comma + 1;
    }
    return out;
  }
  bool NeedField(const Setting& s, const std::string& name) {
    if (FieldIndex(*model_, name) < 0) return Fail(s.line, "field \"" + name + "\" is not declared");
    return true;
  }
  bool NeedParameter(const Setting& s) {
    if (!FindParameter(*model_, s.value)) return Fail(s.line, "parameter \"" + s.value + "\" is not declared");
    return true;
  }

  bool BuildPrinter(const Node& n) {
    PrinterSettings& p = model_->printer;
    return NoChildren(n) &&
           Settings(
               n, {{"LeftMargin", [&](const Setting& s) { return ReadNumber(s, p.leftMargin); }},
                   {"RightMargin", [&](const Setting& s) { return ReadNumber(s, p.rightMargin); }},
                   {"TopMargin", [&](const Setting& s) { return ReadNumber(s, p.topMargin); }},
                   {"BottomMargin", [&](const Setting& s) { return ReadNumber(s, p.bottomMargin); }},
                   {"Orientation",
                    [&](const Setting& s) {
                      if (s.value == "Portrait")
                        p.orientation = kOrientationPortrait;
                      else if (s.value == "Landscape")
                        p.orientation = kOrientationLandscape;
                      else if (!ReadInt(s, p.orientation, 0, 2))
                        return false;
                      return true;
                    }},
                   {"PaperName",
                    [&](const Setting& s) {
                      p.paperName = s.value;
                      return true;
                    }},
                   {"PaperSize", [&](const Setting& s) { return ReadInt(s, p.paperSize, 0, 1000); }},
                   {"PaperWidth", [&](const Setting& s) { return ReadNumber(s, p.paperWidth, 0, kMaxCentimetres); }},
                   {"PaperHeight", [&](const Setting& s) { return ReadNumber(s, p.paperHeight, 0, kMaxCentimetres); }},
                   {"PageDivideCount", [&](const Setting& s) { return ReadInt(s, p.pageDivideCount, 1, 20); }},
                   {"DivideLine", [&](const Setting& s) { return ReadBool(s, p.divideLine); }}});
  }

  bool BuildField(const Node& n) {
    if (n.name.empty()) return Fail(n.line, "a field needs a name");
    if (FieldIndex(*model_, n.name) >= 0) return Fail(n.line, "field \"" + n.name + "\" declared twice");
    FieldDef f;
    f.name = n.name;
    if (!NoChildren(n) || !Settings(n, {{"Type", [&](const Setting& s) { return ReadType(s, f.type); }},
                                        {"Format", [&](const Setting& s) {
                                           f.format = s.value;
                                           return true;
                                         }}}))
      return false;
    model_->fields.push_back(f);
    return true;
  }

  bool BuildParameter(const Node& n) {
    if (n.name.empty()) return Fail(n.line, "a parameter needs a name");
    if (FindParameter(*model_, n.name)) return Fail(n.line, "parameter \"" + n.name + "\" declared twice");
    Parameter p;
    p.name = n.name;
    if (!NoChildren(n) || !Settings(n, {{"Type", [&](const Setting& s) { return ReadType(s, p.type); }},
                                        {"Format",
                                         [&](const Setting& s) {
                                           p.format = s.value;
                                           return true;
                                         }},
                                        {"Value", [&](const Setting& s) {
                                           p.value = s.value;
                                           return true;
                                         }}}))
      return false;
    model_->parameters.push_back(p);
    return true;
  }

  bool BuildBand(const Node& n, Band& band) {
    band.name = n.name.empty() ? n.kind : n.name;
    if (!Settings(n, {{"Height", [&](const Setting& s) { return ReadNumber(s, band.height); }},
                      {"Visible", [&](const Setting& s) { return ReadBool(s, band.visible); }},
                      {"RepeatOnPage", [&](const Setting& s) { return ReadBool(s, band.repeatOnPage); }},
                      {"AtBottom", [&](const Setting& s) { return ReadBool(s, band.atBottom); }},
                      {"KeepWithDetail", [&](const Setting& s) { return ReadBool(s, band.keepWithDetail); }},
                      {"Background", [&](const Setting& s) { return ReadColor(s, band.background); }},
                      {"Font", [&](const Setting& s) { return ReadOptionalFont(s, band.font); }}}))
      return false;
    for (const Node& c : n.children) {
      band.boxes.emplace_back();
      if (!BuildBox(c, band.boxes.back())) return false;
    }
    return true;
  }

  bool BuildBox(const Node& n, Box& box) {
    static const std::map<std::string, BoxKind> kinds = {
        {"StaticBox", BoxKind::Static},   {"MemoBox", BoxKind::Memo},
        {"FieldBox", BoxKind::Field},     {"ParameterBox", BoxKind::Parameter},
        {"SummaryBox", BoxKind::Summary}, {"Line", BoxKind::Line},
        {"Rect", BoxKind::Rect}};
    auto kind = kinds.find(n.kind);
    if (kind == kinds.end()) return Fail(n.line, "unknown box \"" + n.kind + "\"");
    box.kind = kind->second;
    box.name = n.name;
    if (!NoChildren(n)) return false;
    bool ok =
        Settings(n, {{"Text",
                      [&](const Setting& s) {
                        box.text = s.value;
                        return true;
                      }},
                     {"Field",
                      [&](const Setting& s) {
                        box.dataName = s.value;
                        return NeedField(s, s.value);
                      }},
                     {"Parameter",
                      [&](const Setting& s) {
                        box.dataName = s.value;
                        return NeedParameter(s);
                      }},
                     {"Format",
                      [&](const Setting& s) {
                        box.format = s.value;
                        return true;
                      }},
                     {"Column",
                      [&](const Setting& s) {
                        box.column = s.value;
                        if (!FindColumn(model_->detail, s.value))
                          return Fail(s.line, "column \"" + s.value + "\" is not declared");
                        return true;
                      }},
                     {"Left", [&](const Setting& s) { return ReadNumber(s, box.left); }},
                     {"Top", [&](const Setting& s) { return ReadNumber(s, box.top); }},
                     {"Width", [&](const Setting& s) { return ReadNumber(s, box.width); }},
                     {"Height", [&](const Setting& s) { return ReadNumber(s, box.height); }},
                     {"Dock", [&](const Setting& s) { return ReadDock(s, box.dock); }},
                     {"Center", [&](const Setting& s) { return ReadInt(s, box.center, 0, 3); }},
                     {"Align", [&](const Setting& s) { return ReadAlign(s, box.align); }},
                     {"Font", [&](const Setting& s) { return ReadOptionalFont(s, box.font); }},
                     {"ShrinkToFit", [&](const Setting& s) { return ReadBool(s, box.shrinkToFit); }},
                     {"WordWrap", [&](const Setting& s) { return ReadBool(s, box.wordWrap); }},
                     {"Vertical", [&](const Setting& s) { return ReadBool(s, box.vertical); }},
                     {"Border", [&](const Setting& s) { return ReadBool(s, box.border); }},
                     {"Visible", [&](const Setting& s) { return ReadBool(s, box.visible); }},
                     {"Background", [&](const Setting& s) { return ReadColor(s, box.background); }},
                     {"Color", [&](const Setting& s) { return ReadColor(s, box.foreground); }},
                     {"LineStyle",
                      [&](const Setting& s) {
                        static const std::map<std::string, LineStyle> styles = {{"Solid", LineStyle::Solid},
                                                                                {"Dash", LineStyle::Dash},
                                                                                {"DashDotDot", LineStyle::DashDotDot},
                                                                                {"Double", LineStyle::Double}};
                        auto it = styles.find(s.value);
                        if (it == styles.end()) return Fail(s.line, "unknown line style \"" + s.value + "\"");
                        box.lineStyle = it->second;
                        return true;
                      }},
                     {"LineWidth", [&](const Setting& s) { return ReadNumber(s, box.lineWidth); }},
                     {"LineColor", [&](const Setting& s) { return ReadColor(s, box.lineColor); }}});
    if (!ok) return false;
    const bool needsField = box.kind == BoxKind::Field || box.kind == BoxKind::Summary;
    if (needsField && FieldIndex(*model_, box.dataName) < 0) return Fail(n.line, n.kind + " needs a declared Field");
    if (box.kind == BoxKind::Parameter && !FindParameter(*model_, box.dataName))
      return Fail(n.line, "ParameterBox needs a declared Parameter");
    return true;
  }

  bool BuildDetailGrid(const Node& n) {
    DetailGrid& g = model_->detail;
    if (g.present) return Fail(n.line, "more than one DetailGrid");
    g.present = true;
    if (!Settings(n, {{"RowHeight", [&](const Setting& s) { return ReadNumber(s, g.rowHeight); }},
                      {"RowsPerPage", [&](const Setting& s) { return ReadInt(s, g.rowsPerPage, 0, 10000); }},
                      {"BlankRowsAfterFooters", [&](const Setting& s) { return ReadBool(s, g.blankRowsAfterFooters); }},
                      {"PageColumns", [&](const Setting& s) { return ReadInt(s, g.pageColumns, 1, 20); }},
                      {"PageColumnGap", [&](const Setting& s) { return ReadNumber(s, g.pageColumnGap); }},
                      {"FitWidth", [&](const Setting& s) { return ReadBool(s, g.fitWidth); }},
                      {"GridLines", [&](const Setting& s) { return ReadBool(s, g.gridLines); }},
                      {"LineColor", [&](const Setting& s) { return ReadColor(s, g.lineColor); }},
                      {"Font", [&](const Setting& s) { return ReadOptionalFont(s, g.font); }},
                      {"TitleHeight", [&](const Setting& s) { return ReadNumber(s, g.titleHeight); }},
                      {"RepeatStyle", [&](const Setting& s) { return ReadInt(s, g.repeatStyle, 0, 255); }}}))
      return false;
    // Columns first: title groups and group bands refer to them.
    for (const Node& c : n.children) {
      if (c.kind == "Column" && !BuildColumn(c)) return false;
    }
    for (const Node& c : n.children) {
      if (c.kind == "Column") continue;
      if (c.kind == "TitleGroup") {
        if (!BuildTitleGroup(c)) return false;
      } else if (c.kind == "Group") {
        if (!BuildGroup(c)) return false;
      } else {
        return Fail(c.line, "unknown section \"" + c.kind + "\" in DetailGrid");
      }
    }
    return true;
  }

  bool BuildColumn(const Node& n) {
    if (n.name.empty()) return Fail(n.line, "a column needs a name");
    if (FindColumn(model_->detail, n.name)) return Fail(n.line, "column \"" + n.name + "\" declared twice");
    Column c;
    c.name = c.title = c.dataField = n.name;
    int dataLine = n.line;
    if (!NoChildren(n) ||
        !Settings(n, {{"Title",
                       [&](const Setting& s) {
                         c.title = s.value;
                         return true;
                       }},
                      {"TitleParameter",
                       [&](const Setting& s) {
                         c.titleParameter = s.value;
                         return NeedParameter(s);
                       }},
                      {"DataField",
                       [&](const Setting& s) {
                         c.dataField = s.value;
                         dataLine = s.line;
                         return true;
                       }},
                      {"Width", [&](const Setting& s) { return ReadNumber(s, c.width); }},
                      {"Visible", [&](const Setting& s) { return ReadBool(s, c.visible); }},
                      {"TitleAlign", [&](const Setting& s) { return ReadAlign(s, c.titleAlign); }},
                      {"ContentAlign", [&](const Setting& s) { return ReadAlign(s, c.contentAlign); }},
                      {"Format",
                       [&](const Setting& s) {
                         c.format = s.value;
                         return true;
                       }},
                      {"WordWrap", [&](const Setting& s) { return ReadBool(s, c.wordWrap); }},
                      {"ShrinkToFit", [&](const Setting& s) { return ReadBool(s, c.shrinkToFit); }},
                      {"DigitCells", [&](const Setting& s) { return ReadInt(s, c.digitCells, 0, 20); }},
                      {"TitleFont", [&](const Setting& s) { return ReadOptionalFont(s, c.titleFont); }},
                      {"ContentFont", [&](const Setting& s) { return ReadOptionalFont(s, c.contentFont); }},
                      {"TitleBackground", [&](const Setting& s) { return ReadColor(s, c.titleBackground); }},
                      {"ContentBackground", [&](const Setting& s) { return ReadColor(s, c.contentBackground); }}}))
      return false;
    if (!c.dataField.empty() && FieldIndex(*model_, c.dataField) < 0)
      return Fail(dataLine, "field \"" + c.dataField + "\" of column \"" + c.name + "\" is not declared");
    model_->detail.columns.push_back(c);
    return true;
  }

  bool BuildTitleGroup(const Node& n) {
    TitleGroup t;
    t.name = t.text = n.name;
    if (!NoChildren(n) || !Settings(n, {{"Text",
                                         [&](const Setting& s) {
                                           t.text = s.value;
                                           return true;
                                         }},
                                        {"Columns",
                                         [&](const Setting& s) {
                                           t.columns = SplitList(s.value);
                                           for (const auto& c : t.columns)
                                             if (!FindColumn(model_->detail, c))
                                               return Fail(s.line, "column \"" + c + "\" is not declared");
                                           return true;
                                         }},
                                        {"Align", [&](const Setting& s) { return ReadAlign(s, t.align); }},
                                        {"Font", [&](const Setting& s) { return ReadOptionalFont(s, t.font); }},
                                        {"Background", [&](const Setting& s) { return ReadColor(s, t.background); }}}))
      return false;
    if (t.columns.empty()) return Fail(n.line, "a title group needs Columns");
    model_->detail.titleGroups.push_back(t);
    return true;
  }

  bool BuildGroup(const Node& n) {
    Group g;
    g.name = n.name;
    if (!Settings(n, {{"ByField",
                       [&](const Setting& s) {
                         g.byField = s.value;
                         return NeedField(s, s.value);
                       }},
                      {"NewPage", [&](const Setting& s) { return ReadBool(s, g.newPage); }}}))
      return false;
    for (const Node& c : n.children) {
      if (c.kind == "Header") {
        if (!BuildBand(c, g.header)) return false;
      } else if (c.kind == "Footer") {
        if (!BuildBand(c, g.footer)) return false;
      } else {
        return Fail(c.line, "unknown section \"" + c.kind + "\" in Group");
      }
    }
    model_->detail.groups.push_back(g);
    return true;
  }

  std::string& error_;
  ReportModel* model_ = nullptr;
};

}  // namespace

bool ParseReportTemplate(std::string_view text, ReportModel& model, std::string& error) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string utf8;
  if (!IsValidUtf8(text)) {
    if (!GbkToUtf8(text, utf8)) {
      error = "the template is neither UTF-8 nor GBK text";
      return false;
    }
    text = utf8;
  }
  if (text.find('\0') != std::string_view::npos) {
    error = "the template holds a NUL byte";
    return false;
  }
  Builder builder(error);
  Node root;
  return builder.ParseLines(text, root) && builder.BuildReport(root, model);
}

}  // namespace platform::report
