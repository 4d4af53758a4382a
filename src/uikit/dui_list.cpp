// The list's data: columns, rows, cells, search and selection.
#include "uikit/dui_list.h"

#include <algorithm>

#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

DuiList::DuiList(KitInstance& kit) : DuiControl(kit), horizontalBar_(kit), verticalBar_(kit) {}

DuiList::~DuiList() { ClearContent(); }

// Frees the rendered bitmap. The pointer is reset because both WM_DESTROY and the destructor come
// here, and the second call must find nothing to dispose.
void DuiList::ClearContent() {
  if (contentImage_) GdipDisposeImage(contentImage_);
  contentImage_ = nullptr;
}

// Fills in a default for each option left out. The base Create runs first because HostRecord is
// needed afterwards for the theme colour and for the graphics that measure the font. Grid lines,
// line colour and single selection are reset here, so SetStyle and SingleSelect have to be called
// after Create to last.
int DuiList::Create(KitWindowRef host, int x, int y, int width, int height, const ListOptions& options) {
  const bool enabled = options.Enabled.value_or(true);
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindList, enabled ? 1 : 0, 1);
  textColour_ = options.TextColour.value_or(ColorToArgb(0, 210));
  backColour_ = options.BackColour.value_or(0);
  alternateColour_ = options.AlternateColour.value_or(0);
  hoverColour_ = options.HoverColour.value_or(ColorToArgb(0xFFFFFF, 80));
  // Without its own colour a selected row looks like a hovered one, so this must follow the hover
  // colour.
  selectedColour_ = options.SelectedColour.value_or(hoverColour_);
  const DuiWindowRecord* record = HostRecord();
  const ColorRef theme = record && record->Owner ? record->Owner->ThemeColour : 0;
  headerColour_ = options.HeaderColour.value_or(ColorToArgb(theme, 70));
  lineColour_ = ColorToArgb(0, 70);
  gridLines_ = 3;
  singleSelect_ = 1;
  borderStyle_ = options.BorderStyle.value_or(1);
  textEffect_ = options.TextEffect.value_or(0);
  font_.Build(Kit(), options.Font);
  REAL fontHeight = 0;
  if (record && font_.Get()) GdipGetFontHeight(font_.Get(), record->FrameGraphics, &fontHeight);
  // The height is the whole part of the font height plus 5: 15.9 gives 20. With no host record or
  // font it is 5. Scrolling steps and row positions are multiples of it.
  rowHeight_ = Trunc(fontHeight) + 5;
  if (enabled) Redraw();
  return GetId();
}

// Changes only the fields that hold a value, so a caller can set one without knowing the others.
void DuiList::SetStyle(const ListStyle& style) {
  if (style.ContentHidden) contentHidden_ = *style.ContentHidden;
  if (style.HeaderHidden) headerHidden_ = *style.HeaderHidden;
  if (style.HeaderImageList) headerImageList_ = *style.HeaderImageList;
  if (style.CellImageList) cellImageList_ = *style.CellImageList;
  if (style.GridLines) gridLines_ = *style.GridLines;
  if (style.LineColour) lineColour_ = *style.LineColour;
  if (style.AuxStyle) auxStyle_ = *style.AuxStyle;
  Redraw();
}

int DuiList::InsertColumn(std::optional<int> position, const std::string& title, std::optional<int> width,
                          std::optional<int> alignment, std::optional<int> image, std::optional<int> imageRight) {
  DuiListColumn column;
  column.Title = title;
  column.Width = width.value_or(50);
  const int align = alignment.value_or(0);
  // The caller's 0, 1 and 2 become 3, 4 and 5; larger values are stored as given.
  column.Alignment = align <= 2 ? align + 3 : align;
  column.Image = image.value_or(0);
  column.ImageRight = imageRight.value_or(0);
  int result = 0;
  int at = 0;
  if (position) {
    result = *position;
    if (*position >= 1 && *position <= ColumnCount() + 1) at = *position;
  } else {
    at = result = ColumnCount() + 1;
  }
  // Here at is 0 when the position was refused, while result still carries the number asked for.
  // With 3 columns, position 4 appends and position 6 inserts nothing but returns 6.
  if (at != 0) {
    columns_.insert(columns_.begin() + (at - 1), column);
    // Rows that exist already get an empty cell for the new column.
    for (DuiListRow& row : rows_) {
      row.Cells.insert(row.Cells.begin() + std::min<std::ptrdiff_t>(at - 1, std::ptrdiff_t(row.Cells.size())), "");
      row.Images.insert(row.Images.begin() + std::min<std::ptrdiff_t>(at - 1, std::ptrdiff_t(row.Images.size())), 0);
    }
  }
  Redraw();
  return result;
}

void DuiList::DeleteColumn(int column) {
  if (!IsValidColumn(column)) return;
  columns_.erase(columns_.begin() + (column - 1));
  // Each row loses the matching cell and image along with the column. CellText and CellImage check
  // only the column number before they index, so every row must hold exactly one cell and one
  // image per column.
  for (DuiListRow& row : rows_) {
    if (column <= int(row.Cells.size())) row.Cells.erase(row.Cells.begin() + (column - 1));
    if (column <= int(row.Images.size())) row.Images.erase(row.Images.begin() + (column - 1));
  }
  Redraw();
}

// The pointer goes into the column vector, so inserting or deleting a column makes it invalid. An
// unknown column gives null.
const DuiListColumn* DuiList::Column(int column) const {
  return IsValidColumn(column) ? &columns_[std::size_t(column - 1)] : nullptr;
}

int DuiList::ColumnWidth(int column, std::optional<int> width) {
  if (!IsValidColumn(column)) return 0;
  if (width) {
    columns_[std::size_t(column - 1)].Width = *width;
    Redraw();
  }
  return columns_[std::size_t(column - 1)].Width;
}

std::string DuiList::ColumnTitle(int column, std::optional<std::string> title) {
  if (!IsValidColumn(column)) return {};
  if (title) {
    columns_[std::size_t(column - 1)].Title = *title;
    Redraw();
  }
  return columns_[std::size_t(column - 1)].Title;
}

int DuiList::ColumnImage(int column, std::optional<int> image) {
  if (!IsValidColumn(column)) return 0;
  if (image) {
    columns_[std::size_t(column - 1)].Image = *image;
    Redraw();
  }
  return columns_[std::size_t(column - 1)].Image;
}

int DuiList::ColumnImageRight(int column, std::optional<int> flag) {
  if (!IsValidColumn(column)) return 0;
  if (flag) columns_[std::size_t(column - 1)].ImageRight = *flag;
  return columns_[std::size_t(column - 1)].ImageRight;
}

// Puts the text and image into the first column and leaves the other cells empty. Without columns
// there is no cell to hold them, and the result is 0.
int DuiList::InsertRow(std::optional<int> position, const std::string& text, std::optional<Argb> textColour,
                       std::optional<int> image, std::optional<int> data) {
  if (columns_.empty()) return 0;
  // Clearing the selection first means that no stored selection number or current row has to be
  // shifted when later rows move down.
  SelectedRow(0);
  DuiListRow row;
  row.Cells.assign(columns_.size(), std::string());
  row.Cells[0] = text;
  row.Images.assign(columns_.size(), 0);
  row.Images[0] = image.value_or(0);
  row.TextColour = textColour.value_or(0);
  row.Data = data.value_or(0);
  int result = 0;
  int at = 0;
  if (position) {
    result = *position;
    if (*position >= 1 && *position <= RowCount() + 1) at = *position;
  } else {
    at = result = RowCount() + 1;
  }
  if (at != 0) {
    rows_.insert(rows_.begin() + (at - 1), row);
    // The hovered row moves down with its row.
    if (hoverRow_ >= at) ++hoverRow_;
  }
  // With a vertical bar on the host, the list is redrawn only if the new row falls in the visible
  // range. A refused position is no valid row, so SetRowState then does nothing.
  if (verticalBar_.GetId() != 0) {
    SetRowState(result, RowNormal, false);
  } else {
    needVertical_ = 0;
    Redraw();
  }
  return result;
}

// Removes the row and renumbers what refers to later ones: with rows 2 and 5 selected, deleting
// row 3 leaves 2 and 4 selected.
bool DuiList::DeleteRow(int row) {
  if (!IsValidRow(row)) return false;
  rows_.erase(rows_.begin() + (row - 1));
  // The kept row numbers follow their rows: the deleted row leaves the
  // selection, the rows after it move up one number.
  selection_.erase(std::remove(selection_.begin(), selection_.end(), row), selection_.end());
  for (int& entry : selection_)
    if (entry > row) --entry;
  for (int* kept : {&hoverRow_, &currentRow_}) {
    if (*kept == row) {
      *kept = 0;
    } else if (*kept > row) {
      --*kept;
    }
  }
  SetRowState(row, RowNormal, false);
  // A scrolled list moves back by one row, stopping at the top: an offset of 30 with rows 20 high
  // becomes 10, and then 0.
  if (scrollY_ > 0) scrollY_ = std::max(0, scrollY_ - rowHeight_);
  Redraw();
  return true;
}

// Columns and styles stay; the selection, scroll offsets, visible range and both bars go, since
// all of them describe rows that no longer exist.
void DuiList::DeleteAllRows() {
  selection_.clear();
  rows_.clear();
  hoverRow_ = currentRow_ = scrollY_ = scrollX_ = contentHeight_ = 0;
  firstVisibleRow_ = lastVisibleRow_ = needHorizontal_ = needVertical_ = 0;
  RemoveBar(horizontalBar_);
  RemoveBar(verticalBar_);
  Redraw();
  Redraw();
}

// Reads the cell, or writes it first when a text is given. Passing false to SetRowState keeps the
// row's selected flag as it is.
std::string DuiList::CellText(int row, int column, std::optional<std::string> text) {
  if (!IsValidCell(row, column)) return {};
  std::string& cell = rows_[std::size_t(row - 1)].Cells[std::size_t(column - 1)];
  if (text) {
    cell = *text;
    SetRowState(row, RowNormal, false);
    Redraw();
  }
  return cell;
}

int DuiList::CellImage(int row, int column, std::optional<int> image) {
  if (!IsValidCell(row, column)) return 0;
  int& entry = rows_[std::size_t(row - 1)].Images[std::size_t(column - 1)];
  if (image) {
    entry = *image;
    SetRowState(row, RowNormal, false);
    Redraw();
  }
  return entry;
}

int DuiList::RowData(int row, std::optional<int> value) {
  if (!IsValidRow(row)) return 0;
  if (value) rows_[std::size_t(row - 1)].Data = *value;
  return rows_[std::size_t(row - 1)].Data;
}

// A start below 1 is taken as 1. To find the next match, pass the row found plus 1; 0 means there
// are no more.
int DuiList::FindRowByData(int value, int start) const {
  for (int row = std::max(start, 1); row <= RowCount(); ++row)
    if (rows_[std::size_t(row - 1)].Data == value) return row;
  return 0;
}

int DuiList::FindRowByText(const std::string& text, int start, bool whole, int column) const {
  auto matches = [&](const std::string& cell) {
    // Comparison is case-sensitive. Without whole, the cell need only begin with the text: "ab"
    // finds "abc", and an empty text matches any cell.
    return whole ? cell == text : cell.compare(0, text.size(), text) == 0;
  };
  for (int row = std::max(start, 1); row <= RowCount(); ++row) {
    const DuiListRow& r = rows_[std::size_t(row - 1)];
    if (column == -1 && contentHidden_ == 0) {
      for (const std::string& cell : r.Cells)
        if (matches(cell)) return row;
    } else {
      // While the content is hidden, a search over all columns looks at the first one only. A
      // column number out of range matches nothing.
      const int c = column == -1 ? 1 : column;
      if (c >= 1 && c <= int(r.Cells.size()) && matches(r.Cells[std::size_t(c - 1)])) return row;
    }
  }
  return 0;
}

// Scrolls only when the row is outside the visible range and a vertical bar exists. The list and
// its bar get the same position, row 12 at height 20 giving 240, so that they agree. True means
// that the row exists, not that anything moved.
bool DuiList::EnsureRowVisible(int row) {
  if (!IsValidRow(row)) return false;
  if ((row < firstVisibleRow_ || row > lastVisibleRow_) && verticalBar_.GetId() != 0) {
    OnVerticalScroll(row * rowHeight_);
    verticalBar_.Position(row * rowHeight_);
  }
  return true;
}

// Makes one row the whole selection, in either selection mode, without calling the click routine.
// With 2, 4 and 7 selected and 7 current, choosing 3 resets 2 and 4 in the loop, then 7, and
// leaves just 3. Zero or an invalid row clears the selection.
int DuiList::SelectedRow(std::optional<int> row) {
  if (!row) return currentRow_;
  // Every row of a multiple selection is deselected, not only the current
  // one, so no row shows as selected without being in the selection.
  const std::vector<int> former = selection_;
  selection_.clear();
  for (int r : former)
    if (r != currentRow_ && IsValidRow(r)) SetRowState(r, RowNormal, true);
  if (currentRow_ != 0) {
    if (IsValidRow(currentRow_)) rows_[std::size_t(currentRow_ - 1)].Selected = 0;
    SetRowState(currentRow_, RowNormal, true);
  }
  currentRow_ = IsValidCell(*row) ? *row : 0;
  SetRowState(currentRow_, RowSelected, true);
  if (currentRow_ != 0) selection_.push_back(currentRow_);
  return currentRow_;
}

// Sets the mode only; rows already selected stay so until the next selection change.
int DuiList::SingleSelect(std::optional<int> flag) { return flag ? (singleSelect_ = *flag) : singleSelect_; }

// Adds a row in multiple selection mode and refuses in single mode. A row already present is not
// entered twice, and currentRow_ is not moved.
bool DuiList::SelectRow(int row) {
  if (singleSelect_ != 0 || !IsValidRow(row)) return false;
  int position = 0;
  if (!FindInSelection(row, position)) selection_.push_back(row);
  SetRowState(row, RowSelected, true);
  return true;
}

bool DuiList::DeselectRow(int row) {
  if (!IsValidRow(row)) return false;
  int position = 0;
  if (FindInSelection(row, position)) selection_.erase(selection_.begin() + (position - 1));
  SetRowState(row, RowNormal, true);
  return true;
}

int DuiList::IsRowSelected(int row) const { return IsValidRow(row) ? rows_[std::size_t(row - 1)].Selected : 0; }

bool DuiList::IsValidCell(std::optional<int> row, std::optional<int> column) const {
  if (row && !IsValidRow(*row)) return false;
  if (column && !IsValidColumn(*column)) return false;
  return true;
}

// The position counts from 1, so callers subtract 1 before indexing. It is left untouched when the
// row is not found.
bool DuiList::FindInSelection(int row, int& position) const {
  const auto it = std::find(selection_.begin(), selection_.end(), row);
  if (it == selection_.end()) return false;
  position = int(it - selection_.begin()) + 1;
  return true;
}

// With apply, stores the selected flag and paints just this row; any state but RowSelected clears
// the flag. Without it, the flag stays and the whole list is redrawn. Either way, rows outside the
// visible range cause no drawing. The selection_ vector is the caller's to update.
bool DuiList::SetRowState(int row, int state, bool apply) {
  if (!IsValidRow(row)) return false;
  if (apply) rows_[std::size_t(row - 1)].Selected = state == RowSelected ? 1 : 0;
  if (row >= firstVisibleRow_ && row <= lastVisibleRow_) {
    if (apply) {
      PaintRow(GetWindowIndex(), OwnIndex(), row, state);
    } else {
      Redraw();
    }
  }
  return true;
}

}  // namespace uikit
