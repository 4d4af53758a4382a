/*
 * Turns a report's item stream into forms of positioned items in two passes. The Paginator walks
 * the stream once and decides which band, title or row goes on which form and at what height. The
 * Emitter then goes through those plans in order and produces boxes and cells with their texts.
 * Two passes are needed because a page count can be printed only when all forms are known. Plans
 * point at bands inside the model, so both passes must use the same unchanged model.
 */
#include "platform/report/report_layout.h"

#include <algorithm>
#include <map>

#include "platform/print/paper_sizes.h"
#include "platform/report/expression.h"
#include "platform/report/number_format.h"

namespace platform::report {
namespace {

// ---------------------------------------------------------------------------
// First pass: what goes on which form, and where.

struct Placement {
  enum class Kind { Band, ColumnTitle, Row, BlankRow };
  Kind kind = Kind::Band;
  const Band* band = nullptr;
  double y = 0;
  int block = 0;  // page column of a row or column title
  int record = -1;
  std::shared_ptr<const ValueSnapshot> values;  // null: the report's final values
};

// One planned form: what stands on it and the figures the second pass needs for its numbers and
// page bands.
struct FormPlan {
  std::vector<Placement> placements;
  int pageGroup = 0;     // the forms of one new-page group instance share it
  int firstRecord = -1;  // the record that page-level bands read
  int dataRows = 0, blankRows = 0;
};

// A hidden band or one without height is left out and takes no room.
bool Shown(const Band& band) { return band.visible && band.height > 0; }

// Fills forms from top to bottom. y_ is the next free height on the current form and rows_ its
// count of detail rows. contentPlaced_ tells a form with real content from one that holds only
// headings; page breaks are tied to it so that a part too high for any form does not leave empty
// forms behind.
class Paginator {
 public:
  Paginator(const LayoutInput& in, const SheetGeometry& sheet) : in_(in), model_(*in.model), sheet_(sheet) {}

  std::vector<FormPlan> Run() {
    // Opened before the stream is read, so a report without records still gives one form with its
    // headers and footers.
    StartForm(false);
    const DetailGrid& grid = model_.detail;
    const int innermost = static_cast<int>(grid.groups.size()) - 1;
    for (const StreamItem& item : in_.stream) {
      switch (item.kind) {
        case StreamItem::Kind::GroupHeader: {
          const Group& g = grid.groups[item.group];
          if (g.newPage) {
            // A form that holds only headings is used as it is, so the first group does not leave
            // a blank page before it.
            if (contentPlaced_) StartForm(false);
            // StartForm stamps the old group number on the form; the new one replaces it here,
            // also when no form was started.
            forms_.back().pageGroup = ++pageGroup_;
          }
          // A header that shows nothing (an outer group's hidden one) places no
          // content: a new-page group inside it still starts on this form.
          bool placed = false;
          if (Shown(g.header)) {
            // With keepWithDetail the header needs room for one row too: a header of 1.0 and rows
            // of 0.6 need 1.6, or the header would stand alone at the bottom.
            const double need = g.header.height + (g.header.keepWithDetail ? grid.rowHeight : 0);
            if (y_ + need > Limit() && contentPlaced_) StartForm(false);
            PlaceBand(g.header, item.values, item.record);
            placed = true;
          }
          // Titles repeated per group belong to the innermost group only, so nested headers do not
          // print them several times.
          if ((grid.repeatStyle & kRepeatOnGroup) && item.group == innermost) {
            if (y_ + grid.titleHeight + grid.rowHeight > Limit() && contentPlaced_) StartForm(false);
            // A fresh form may already have its titles from StartForm; they are printed again only
            // below earlier content.
            if (!titleOnForm_ || contentPlaced_) PlaceColumnTitle();
            placed = true;
          }
          // Set only now because the title test above must see the state before this header.
          if (placed) contentPlaced_ = true;
          break;
        }
        case StreamItem::Kind::Row: {
          // With rowsPerPage at 0 the count sets no limit and only the height left decides.
          const bool full = grid.rowsPerPage > 0 && rows_ >= Capacity();
          const bool blockStart = Blocks() > 1 && rows_ % grid.rowsPerPage == 0 && rows_ > 0;
          if ((full || (!blockStart && y_ + grid.rowHeight > Limit())) && (contentPlaced_ || rows_ > 0))
            StartForm(true);
          PlaceRow(Placement::Kind::Row, item.record);
          break;
        }
        case StreamItem::Kind::FillBlank:
          if (grid.present && grid.rowsPerPage > 0 && grid.rowHeight > 0) {
            // The small tolerance keeps a last row that fits exactly: in doubles, 0.2 + 0.1 comes
            // out slightly above 0.3.
            while (rows_ < Capacity() && RowY() + grid.rowHeight <= Limit() + 1e-9)
              PlaceRow(Placement::Kind::BlankRow, -1);
          }
          break;
        case StreamItem::Kind::GroupFooter: {
          const Band& band = grid.groups[item.group].footer;
          if (Shown(band)) {
            // A footer moved to a new form gets column titles there only when they repeat on every
            // page.
            if (y_ + band.height > Limit() && contentPlaced_) StartForm(false);
            PlaceBand(band, item.values, item.record);
            contentPlaced_ = true;
          }
          break;
        }
      }
    }
    PlaceReportFooters();
    // The plans are moved out, so Run works once per Paginator.
    return std::move(forms_);
  }

 private:
  // Page columns apply to fixed rows only.
  int Blocks() const {
    const DetailGrid& grid = model_.detail;
    return grid.rowsPerPage > 0 && grid.pageColumns > 1 ? grid.pageColumns : 1;
  }
  // Fixed rows a form holds (set by a program, the numbers may be large).
  long long Capacity() const { return static_cast<long long>(model_.detail.rowsPerPage) * Blocks(); }
  // Where the next row goes: one after the other, or in the current block.
  double RowY() const {
    // The first row goes to the free height. With blocks of 10 rows, row 12 (from 0) stands two
    // row heights below rowsTop_, level with row 2.
    if (Blocks() == 1 || rows_ == 0) return y_;
    return rowsTop_ + (rows_ % model_.detail.rowsPerPage) * model_.detail.rowHeight;
  }

  double Limit() const {
    // Room for the page footer is kept on every form; the Emitter puts it there later, outside the
    // plan.
    const double footer = model_.pageFooter && Shown(*model_.pageFooter) ? model_.pageFooter->height : 0;
    return sheet_.formHeight - footer;
  }

  // Opens a form and places its headings: page header, report headers, then column titles. These
  // leave contentPlaced_ false. midGroup is true when rows run over to a new form.
  void StartForm(bool midGroup) {
    const bool first = forms_.empty();
    forms_.emplace_back();
    forms_.back().pageGroup = pageGroup_;
    y_ = 0;
    rows_ = 0;
    lastTitleY_ = -1;
    contentPlaced_ = false;
    titleOnForm_ = false;
    if (model_.pageHeader && Shown(*model_.pageHeader)) PlaceBand(*model_.pageHeader, nullptr, -1);
    // Report headers go on the first form, and on later ones only if set to repeat.
    for (const Band& h : model_.reportHeaders)
      if (Shown(h) && (first || h.repeatOnPage)) PlaceBand(h, nullptr, -1);
    const int style = model_.detail.repeatStyle;
    const bool perGroup = style & kRepeatOnGroup;
    // Titles go on every form if set so. Without the per-group style they go on the first form
    // only. With it, the group header brings them, except when rows run on from the form before
    // and no header comes first.
    if ((style & kRepeatOnPage) || (first && !perGroup) || (perGroup && midGroup)) PlaceColumnTitle();
  }

  void PlaceBand(const Band& band, std::shared_ptr<const ValueSnapshot> values, int record) {
    Placement p;
    p.kind = Placement::Kind::Band;
    p.band = &band;
    p.y = y_;
    p.record = record;
    // Null values mean that the band will read the report's final values, which are known only
    // after the whole stream.
    p.values = std::move(values);
    forms_.back().placements.push_back(p);
    y_ += band.height;
  }

  void PlaceColumnTitle() {
    const DetailGrid& grid = model_.detail;
    if (!grid.present || grid.columns.empty() || grid.titleHeight <= 0) return;
    Placement p;
    p.kind = Placement::Kind::ColumnTitle;
    p.y = y_;
    forms_.back().placements.push_back(p);
    // Remembered so that further blocks can put their titles at the same height.
    lastTitleY_ = y_;
    y_ += grid.titleHeight;
    titleOnForm_ = true;
  }

  void PlaceRow(Placement::Kind kind, int record) {
    const DetailGrid& grid = model_.detail;
    // The first row fixes the top of all blocks and the title height they copy; -1 stands for no
    // title on this form.
    if (rows_ == 0) {
      rowsTop_ = y_;
      titleTop_ = lastTitleY_;
    }
    Placement p;
    p.kind = kind;
    p.y = RowY();
    p.record = record;
    FormPlan& form = forms_.back();
    if (Blocks() > 1) {
      // Blocks count from 0: with 10 rows each, row 9 is in block 0 and row 10 in block 1.
      p.block = rows_ / grid.rowsPerPage;
      // A new block repeats the column titles beside the first block's.
      if (rows_ % grid.rowsPerPage == 0 && rows_ > 0 && titleTop_ >= 0) {
        Placement title;
        title.kind = Placement::Kind::ColumnTitle;
        title.y = titleTop_;
        title.block = p.block;
        form.placements.push_back(title);
      }
    }
    form.placements.push_back(p);
    // y_ stays below the longest block. With 10 rows per block, the fourth row leaves it four row
    // heights below rowsTop_, and from the tenth on it stays at ten, so what follows does not run
    // into the first block.
    y_ = Blocks() > 1 ? rowsTop_ + std::min(rows_ + 1, grid.rowsPerPage) * grid.rowHeight : y_ + grid.rowHeight;
    ++rows_;
    if (kind == Placement::Kind::Row) {
      ++form.dataRows;
      // Page bands take their field values from the first data row; blank rows have no record to
      // offer.
      if (form.firstRecord < 0) form.firstRecord = record;
      contentPlaced_ = true;
    } else {
      ++form.blankRows;
    }
  }

  // Places the flowing footers first, then those fixed to the bottom of the last form. With a
  // limit of 27 and bottom footers of 2 in total, flowing ones must end by 25 and the fixed ones
  // start at 25.
  void PlaceReportFooters() {
    double bottom = 0;
    for (const Band& f : model_.reportFooters)
      if (Shown(f) && f.atBottom) bottom += f.height;
    for (const Band& f : model_.reportFooters) {
      if (!Shown(f) || f.atBottom) continue;
      // The bottom footers' room is kept free on each form, since any of them may turn out to be
      // the last.
      if (y_ + f.height > Limit() - bottom && contentPlaced_) StartForm(false);
      PlaceBand(f, nullptr, -1);
      contentPlaced_ = true;
    }
    if (bottom <= 0) return;
    // Content that reaches into the fixed area sends the fixed footers to a form of their own; the
    // tolerance lets content end exactly at its edge.
    if (y_ > Limit() - bottom + 1e-9 && contentPlaced_) StartForm(false);
    y_ = Limit() - bottom;
    for (const Band& f : model_.reportFooters)
      if (Shown(f) && f.atBottom) PlaceBand(f, nullptr, -1);
  }

  const LayoutInput& in_;
  const ReportModel& model_;
  const SheetGeometry& sheet_;
  std::vector<FormPlan> forms_;
  double y_ = 0;
  int pageGroup_ = 0;
  int rows_ = 0;                            // detail rows on the current form
  double rowsTop_ = 0;                      // where the form's first row went
  double lastTitleY_ = -1, titleTop_ = -1;  // column titles above the rows, if any
  bool contentPlaced_ = false;
  bool titleOnForm_ = false;
};

// ---------------------------------------------------------------------------
// Second pass: boxes and cells with their texts.

struct ColumnBox {
  // Measured from the left edge of the page column, after any scaling.
  double x = 0, w = 0;
};

// A form's number and the count of forms, in the report and within its
// new-page group instance (a voucher's own pages).
struct PageNumbers {
  int number = 1, count = 1, groupNumber = 1, groupCount = 1;
};

// Supplies the values behind names in expressions and boxes for one record, one snapshot and one
// page. A name is tried as a parameter, then as a summary box, then as a field, so a parameter
// hides a field of the same name. It keeps references to the input and the snapshot, which must
// outlive it.
class ValueResolver : public NameResolver {
 public:
  ValueResolver(const LayoutInput& in, const ValueSnapshot& values, int record, const PageNumbers& page)
      : in_(in), values_(values), record_(record), page_(page) {}

  std::optional<ExprValue> Resolve(const std::string& name) const override {
    const ReportModel& model = *in_.model;
    for (size_t i = 0; i < model.parameters.size(); ++i) {
      if (model.parameters[i].name != name) continue;
      const Parameter& p = model.parameters[i];
      // The snapshot holds the parameter as it was at that point of the stream; the model's value
      // serves only when the snapshot has no entry for it.
      const std::string& raw = i < values_.parameters.size() ? values_.parameters[i] : p.value;
      // The text carries the format, the number comes from the raw value: "1234.5" under
      // "#,##0.00" gives the text "1,234.50" and still counts as 1234.5.
      return ExprValue{FormatValue(raw, p.type, p.format), ParseNumber(raw)};
    }
    if (const Box* box = FindSummaryBox(name)) {
      // The sum belongs to the snapshot, so the same box shows a group's total in one band and
      // another total elsewhere.
      const double sum = Sum(box->dataName);
      return ExprValue{FormatNumber(sum, SummaryFormat(*box)), sum};
    }
    const int f = FieldIndex(model, name);
    if (f >= 0) {
      const std::string raw = FieldText(f);
      return ExprValue{FormatValue(raw, model.fields[f].type, model.fields[f].format), ParseNumber(raw)};
    }
    return std::nullopt;
  }
  std::optional<double> SystemVar(const std::string& name) const override {
    if (name == "PageNumber") return page_.number;
    if (name == "PageCount") return page_.count;
    if (name == "GroupPageNumber") return page_.groupNumber;
    if (name == "GroupPageCount") return page_.groupCount;
    return std::nullopt;
  }

  std::string FieldText(int field) const {
    const auto& records = *in_.records;
    // Covers -1, used where there is no record: the field then reads as empty.
    if (record_ < 0 || record_ >= static_cast<int>(records.size())) return {};
    const auto& r = records[record_];
    // A record shorter than the field list reads as empty too.
    return field < static_cast<int>(r.size()) ? r[field] : std::string();
  }
  double Sum(const std::string& field) const {
    const int f = FieldIndex(*in_.model, field);
    return f >= 0 && f < static_cast<int>(values_.sums.size()) ? values_.sums[f] : 0.0;
  }
  std::string SummaryFormat(const Box& box) const {
    // The box's own format wins over that of the field it sums.
    if (!box.format.empty()) return box.format;
    const int f = FieldIndex(*in_.model, box.dataName);
    return f >= 0 ? in_.model->fields[f].format : std::string();
  }
  // The parameter without its format, for callers that choose the format themselves.
  std::string ParameterRaw(const std::string& name) const {
    const ReportModel& model = *in_.model;
    for (size_t i = 0; i < model.parameters.size(); ++i)
      if (model.parameters[i].name == name)
        return i < values_.parameters.size() ? values_.parameters[i] : model.parameters[i].value;
    return {};
  }

 private:
  const Box* FindSummaryBox(const std::string& name) const {
    const Box* box = FindBox(*in_.model, name);
    return box && box->kind == BoxKind::Summary ? box : nullptr;
  }

  const LayoutInput& in_;
  const ValueSnapshot& values_;
  int record_;
  PageNumbers page_;
};

// Turns form plans into laid items. The constructor fixes the column positions once for all forms;
// Emit must then be called in form order, because lastRecord_ passes from one form to the next.
class Emitter {
 public:
  Emitter(const LayoutInput& in, const SheetGeometry& sheet) : in_(in), model_(*in.model), sheet_(sheet) {
    const DetailGrid& grid = model_.detail;
    double total = 0;
    for (const Column& c : grid.columns)
      if (c.visible) total += c.width;
    const int blocks = grid.rowsPerPage > 0 && grid.pageColumns > 1 ? grid.pageColumns : 1;
    // Width left for one block: a form of 19 with two blocks and a gap of 1 gives 9 each.
    const double room = (sheet.formWidth - (blocks - 1) * grid.pageColumnGap) / blocks;
    // Columns are only ever narrowed: 12 in a room of 9 gives 0.75, so a column of 4 becomes 3.
    // Narrower grids keep their widths.
    const double scale = grid.fitWidth && total > room && total > 0 ? room / total : 1.0;
    double x = 0;
    for (const Column& c : grid.columns) {
      // Hidden columns get no entry in columns_; the other methods take a missing entry as "not
      // printed".
      if (!c.visible) continue;
      columns_[c.name] = {x, c.width * scale};
      x += c.width * scale;
    }
    // x is now the full width of a block: 9 wide with a gap of 1 puts the second block 10 to the
    // right.
    blockStride_ = x + grid.pageColumnGap;
  }

  LaidForm Emit(const FormPlan& plan, const PageNumbers& page) {
    LaidForm form;
    form.pageNumber = page.number;
    form.dataRows = plan.dataRows;
    form.blankRows = plan.blankRows;
    // A form without data rows, such as one that holds only footers, reads the last record printed
    // before it.
    const int pageRecord = plan.firstRecord >= 0 ? plan.firstRecord : lastRecord_;
    const ValueSnapshot pageSnapshot = PageSnapshot(plan, pageRecord);
    const ValueResolver pageValues(in_, pageSnapshot, pageRecord, page);
    for (const Placement& p : plan.placements) {
      switch (p.kind) {
        case Placement::Kind::Band: {
          // The page header is known by its address in the model. It gets the sums of this form,
          // while other bands without own values get the report's.
          if (model_.pageHeader && p.band == &*model_.pageHeader) {
            EmitBand(form, *p.band, p.y, pageValues);
            break;
          }
          const ValueSnapshot& values = p.values ? *p.values : FinalValues(pageRecord);
          const int record = p.values ? p.values->record : pageRecord;
          EmitBand(form, *p.band, p.y, ValueResolver(in_, values, record, page));
          break;
        }
        case Placement::Kind::ColumnTitle: EmitColumnTitle(form, p.y, p.block * blockStride_, pageValues); break;
        case Placement::Kind::Row:
        case Placement::Kind::BlankRow:
          EmitRow(form, p.y, p.record, p.block * blockStride_);
          // Kept for later forms without rows; blank rows do not change it.
          if (p.record >= 0) lastRecord_ = p.record;
          break;
      }
    }
    // Not in the plan: it always stands at the bottom, in the room that Limit() kept free.
    if (model_.pageFooter && Shown(*model_.pageFooter))
      EmitBand(form, *model_.pageFooter, sheet_.formHeight - model_.pageFooter->height, pageValues);
    // Free boxes are placed as if in one band as high as the form, so docking and centring refer
    // to the whole form.
    Band whole;
    whole.height = sheet_.formHeight;
    for (const Box& box : model_.freeBoxes) EmitBox(form, box, whole, 0, pageValues);
    return form;
  }

 private:
  // Page bands: the final parameters, and sums over the records on this form.
  ValueSnapshot PageSnapshot(const FormPlan& plan, int record) const {
    ValueSnapshot snapshot = in_.finalValues;
    snapshot.record = record >= 0 ? record : in_.finalValues.record;
    // Parameters stay as the final ones, but the sums start again from zero for this form.
    std::fill(snapshot.sums.begin(), snapshot.sums.end(), 0.0);
    const auto& records = *in_.records;
    for (const Placement& p : plan.placements) {
      if (p.kind != Placement::Kind::Row || p.record < 0 || p.record >= static_cast<int>(records.size())) continue;
      // Texts that are not numbers count as 0: "1,200", an empty text and "300" add up to 1500.
      for (size_t f = 0; f < snapshot.sums.size() && f < records[p.record].size(); ++f)
        snapshot.sums[f] += ParseNumber(records[p.record][f]).value_or(0.0);
    }
    return snapshot;
  }

  // Returns a reference to one shared copy that the next call overwrites, so it must be used
  // before then.
  const ValueSnapshot& FinalValues(int record) {
    finalCopy_ = in_.finalValues;
    finalCopy_.record = record >= 0 ? record : in_.finalValues.record;
    return finalCopy_;
  }

  // The nearest font wins: the item's own, then that of its band or grid, then the report's.
  const FontDescription& FontOf(const std::optional<FontDescription>& own,
                                const std::optional<FontDescription>& outer) const {
    if (own) return *own;
    if (outer) return *outer;
    return model_.font;
  }

  void EmitBand(LaidForm& form, const Band& band, double y, const ValueResolver& values) {
    // The top byte of a colour is its opacity; at zero the band has no background and no rectangle
    // is added.
    if (band.background >> 24) {
      LaidItem bg;
      bg.kind = LaidItem::Kind::Rect;
      bg.name = band.name;
      bg.x = 0;
      bg.y = y;
      bg.w = sheet_.formWidth;
      bg.h = band.height;
      bg.background = band.background;
      bg.lineWidth = 0;
      form.items.push_back(bg);
    }
    for (const Box& box : band.boxes) EmitBox(form, box, band, y, values);
  }

  // Works out a box's place in steps that build on each other: its own numbers, then the linked
  // column, docking, filling of missing sizes and centring. The result is relative to the band
  // until bandY is added.
  void EmitBox(LaidForm& form, const Box& box, const Band& band, double bandY, const ValueResolver& values) {
    if (!box.visible) return;
    const double bw = sheet_.formWidth, bh = band.height;
    double x = box.left, y = box.top, w = box.width, h = box.height;
    if (!box.column.empty()) {
      auto it = columns_.find(box.column);
      // A box tied to a hidden or unknown column keeps its own left and width.
      if (it != columns_.end()) {
        x = it->second.x;
        w = it->second.w;
      }
    }
    // Docking is to the edges of the band. Left and right keep the width and take the full height;
    // top and bottom keep the height and take the full width.
    switch (box.dock) {
      case kDockLeft:
        x = 0;
        y = 0;
        h = bh;
        break;
      case kDockRight:
        x = bw - w;
        y = 0;
        h = bh;
        break;
      case kDockTop:
        x = 0;
        y = 0;
        w = bw;
        break;
      case kDockBottom:
        x = 0;
        y = bh - h;
        w = bw;
        break;
      case kDockFill:
        x = 0;
        y = 0;
        w = bw;
        h = bh;
        break;
      default: break;
    }
    const bool isLine = box.kind == BoxKind::Line;
    if (!isLine) {
      // A missing size reaches to the band's edge: left 3 in a width of 19 gives 16. Lines are
      // exempt, since a horizontal line has no height.
      if (w <= 0) w = bw - x;
      if (h <= 0) h = bh - y;
    }
    // Two bits: 1 centres across, 2 centres down, 3 does both. This comes after the sizes are
    // settled, since they enter the sum.
    if (box.center & 1) x = (bw - w) / 2;
    if (box.center & 2) y = (bh - h) / 2;

    LaidItem item;
    item.name = box.name;
    item.x = x;
    item.y = bandY + y;
    item.w = w;
    item.h = h;
    item.font = FontOf(box.font, band.font);
    item.align = box.align;
    item.wordWrap = box.wordWrap;
    item.shrinkToFit = box.shrinkToFit;
    item.vertical = box.vertical;
    item.border = box.border;
    // A fully transparent colour is stored as plain 0, whatever its other bytes.
    item.background = box.background >> 24 ? box.background : 0;
    item.foreground = box.foreground;
    item.lineStyle = box.lineStyle;
    item.lineWidth = box.lineWidth;
    item.lineColor = box.lineColor;
    switch (box.kind) {
      case BoxKind::Line: item.kind = LaidItem::Kind::Line; break;
      case BoxKind::Rect:
        item.kind = LaidItem::Kind::Rect;
        item.border = true;
        break;
      default: item.text = BoxText(box, values); break;
    }
    form.items.push_back(std::move(item));
  }

  std::string BoxText(const Box& box, const ValueResolver& values) const {
    switch (box.kind) {
      case BoxKind::Static: return box.text;
      // Only memos have their expressions expanded; a static text is printed as it stands.
      case BoxKind::Memo: return ExpandExpressions(box.text, values);
      case BoxKind::Field: {
        const int f = FieldIndex(model_, box.dataName);
        // A box bound to an unknown field or parameter prints nothing, while a summary of an
        // unknown field prints a formatted 0.
        if (f < 0) return {};
        const FieldDef& def = model_.fields[f];
        return FormatValue(values.FieldText(f), def.type, box.format.empty() ? def.format : box.format);
      }
      case BoxKind::Parameter: {
        const Parameter* p = FindParameter(model_, box.dataName);
        if (!p) return {};
        return FormatValue(values.ParameterRaw(box.dataName), p->type, box.format.empty() ? p->format : box.format);
      }
      case BoxKind::Summary: return FormatNumber(values.Sum(box.dataName), values.SummaryFormat(box));
      default: return {};
    }
  }

  // A grid cell with the look that titles and rows share; callers add text and background.
  LaidItem Cell(const std::string& name, double x, double y, double w, double h, const FontDescription& font,
                int align) const {
    LaidItem c;
    c.name = name;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.font = font;
    c.align = align;
    c.border = model_.detail.gridLines;
    c.lineColor = model_.detail.lineColor;
    return c;
  }

  // Prints one row of titles, shifted by dx to its block. Columns under a title group get the
  // lower half and the group's cell spans them in the upper half; other columns use the full
  // height.
  void EmitColumnTitle(LaidForm& form, double y, double dx, const ValueResolver& values) {
    const DetailGrid& grid = model_.detail;
    const double h = grid.titleHeight;
    for (const TitleGroup& tg : grid.titleGroups) {
      // Start values that any visible column replaces. Columns at 2 to 5 and 5 to 9 give a cell
      // from 2 to 9; if none is visible, right stays below left and the group is skipped.
      double left = 1e9, right = -1e9;
      for (const std::string& name : tg.columns) {
        auto it = columns_.find(name);
        if (it == columns_.end()) continue;
        left = std::min(left, it->second.x);
        right = std::max(right, it->second.x + it->second.w);
      }
      if (right <= left) continue;
      LaidItem cell = Cell(tg.name, dx + left, y, right - left, h / 2, FontOf(tg.font, grid.font), tg.align);
      cell.text = ExpandExpressions(tg.text, values);
      cell.background = tg.background;
      form.items.push_back(cell);
    }
    for (const Column& c : grid.columns) {
      auto it = columns_.find(c.name);
      if (it == columns_.end()) continue;
      const bool grouped = std::any_of(grid.titleGroups.begin(), grid.titleGroups.end(), [&](const TitleGroup& tg) {
        return std::find(tg.columns.begin(), tg.columns.end(), c.name) != tg.columns.end();
      });
      const double top = grouped ? y + h / 2 : y;
      // The ".title" ending keeps title cells apart from row cells, which carry the bare column
      // name.
      LaidItem cell = Cell(c.name + ".title", dx + it->second.x, top, it->second.w, grouped ? h / 2 : h,
                           FontOf(c.titleFont, grid.font), c.titleAlign);
      cell.text = c.title;
      // A title parameter replaces the fixed title; if the report has no such parameter, the fixed
      // one stays.
      if (!c.titleParameter.empty())
        if (const Parameter* p = FindParameter(model_, c.titleParameter))
          cell.text = FormatValue(values.ParameterRaw(p->name), p->type, p->format);
      cell.wordWrap = true;
      cell.background = c.titleBackground;
      form.items.push_back(cell);
    }
  }

  void EmitRow(LaidForm& form, double y, int record, double dx) {
    const DetailGrid& grid = model_.detail;
    const auto& records = *in_.records;
    for (const Column& c : grid.columns) {
      auto it = columns_.find(c.name);
      if (it == columns_.end()) continue;
      // Made for blank rows too, so they show the same grid as filled ones, only without text.
      LaidItem cell = Cell(c.name, dx + it->second.x, y, it->second.w, grid.rowHeight, FontOf(c.contentFont, grid.font),
                           c.contentAlign);
      cell.wordWrap = c.wordWrap;
      cell.shrinkToFit = c.shrinkToFit;
      cell.digitCells = c.digitCells;
      cell.background = c.contentBackground;
      cell.record = record;
      const int f = FieldIndex(model_, c.dataField);
      // A blank row has record -1; an unknown field or a short record also leaves the cell empty.
      if (record >= 0 && f >= 0 && record < static_cast<int>(records.size()) &&
          f < static_cast<int>(records[record].size())) {
        const FieldDef& def = model_.fields[f];
        cell.text = FormatValue(records[record][f], def.type, c.format.empty() ? def.format : c.format);
      }
      form.items.push_back(cell);
    }
  }

  const LayoutInput& in_;
  const ReportModel& model_;
  const SheetGeometry& sheet_;
  std::map<std::string, ColumnBox> columns_;
  double blockStride_ = 0;  // from one page column to the next
  ValueSnapshot finalCopy_;
  int lastRecord_ = -1;
};

}  // namespace

// The pointers lead into this report's forms and hold only while those are unchanged. A form
// number out of range gives an empty list.
std::vector<const LaidItem*> LaidReport::ItemsNamed(int form, const std::string& name) const {
  std::vector<const LaidItem*> out;
  if (form < 0 || form >= static_cast<int>(forms.size())) return out;
  for (const LaidItem& item : forms[form].items)
    if (item.name == name) out.push_back(&item);
  return out;
}

// Works out the sheet and the usable area of one form. A sheet can be divided into several forms
// one below the other, each with the full set of margins.
SheetGeometry ComputeSheetGeometry(const PrinterSettings& printer) {
  double w = printer.paperWidth, h = printer.paperHeight;
  if (printer.paperSize != kPaperSizeCustom) {
    // A known paper name overrides the stored width and height unless the size is custom.
    if (const auto paper = print::PaperSizeCm(printer.paperName)) {
      w = paper->width;
      h = paper->height;
    }
  }
  // An unknown paper name keeps the width and height given with it.
  if (w <= 0 || h <= 0) {
    // Without usable measures the sheet is A4.
    w = 21.0;
    h = 29.7;
  }
  // Swapped only when the sides contradict the orientation: landscape turns 21.0 by 29.7 into 29.7
  // by 21.0, and a sheet already wide stays so.
  if ((printer.orientation == kOrientationLandscape && w < h) || (printer.orientation == kOrientationPortrait && w > h))
    std::swap(w, h);
  SheetGeometry g;
  g.width = w;
  g.height = h;
  // At least one form, or the division below would be by zero.
  g.formsPerSheet = std::max(1, printer.pageDivideCount);
  g.partHeight = h / g.formsPerSheet;
  g.leftMargin = printer.leftMargin;
  g.topMargin = printer.topMargin;
  g.formWidth = std::max(0.1, w - printer.leftMargin - printer.rightMargin);
  // Three forms on 29.7 are 9.9 high each; margins of 1 above and below leave 7.9. The lower bound
  // keeps the area positive when the margins exceed the paper.
  g.formHeight = std::max(0.1, g.partHeight - printer.topMargin - printer.bottomMargin);
  g.divideLine = printer.divideLine;
  return g;
}

LaidReport LayoutReport(const LayoutInput& input) {
  LaidReport out;
  out.title = input.model->title;
  out.sheet = ComputeSheetGeometry(input.model->printer);
  const std::vector<FormPlan> plans = Paginator(input, out.sheet).Run();  // first pass
  Emitter emitter(input, out.sheet);                                      // second pass
  const int pages = static_cast<int>(plans.size());
  std::map<int, int> groupCounts;
  // Counted over all plans first, because a group's first page already prints how many pages it
  // has.
  for (const FormPlan& plan : plans) ++groupCounts[plan.pageGroup];
  std::map<int, int> groupSeen;
  for (int i = 0; i < pages; ++i) {
    PageNumbers numbers;
    numbers.number = i + 1;
    numbers.count = pages;
    // Forms of groups 1, 1 and 2 are numbered 1 of 2, 2 of 2 and 1 of 1. Forms before any new-page
    // group share number 0 and are counted together.
    numbers.groupNumber = ++groupSeen[plans[i].pageGroup];
    numbers.groupCount = groupCounts[plans[i].pageGroup];
    out.forms.push_back(emitter.Emit(plans[i], numbers));
  }
  return out;
}

}  // namespace platform::report
