#pragma once
// DuiList: the kit's drawn multi-column list. A header of column titles over
// rows of text cells; single or multiple row selection (Shift and Ctrl),
// hover and press highlights, grid lines or alternating shading, and two
// scroll bars that go onto the host when the content does not fit. The header
// and the visible rows are rendered once into a content image; highlights are
// painted row by row under it. Rows and columns are numbered from 1.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/dui_scroll_bar.h"
#include "uikit/kit_color.h"

namespace uikit {

struct DuiListColumn {
  std::string Title;
  int Width = 50;
  int Alignment = 3;  // as DrawTextInRect: 3..5 near, centre, far, centred vertically
  int Image = 0;
  int ImageRight = 0;
};

struct DuiListRow {
  std::vector<std::string> Cells;
  std::vector<int> Images;
  Argb TextColour = 0;  // 0: the list's text colour
  int Data = 0;
  int Selected = 0;
};

struct ListOptions {
  std::optional<Argb> TextColour, BackColour, AlternateColour, HeaderColour, HoverColour, SelectedColour;
  FontArguments Font;
  std::optional<int> TextEffect;
  std::optional<int> BorderStyle;
  std::optional<bool> Enabled;
};

struct ListStyle {
  std::optional<int> ContentHidden, HeaderHidden, HeaderImageList, CellImageList, GridLines;
  std::optional<Argb> LineColour;
  std::optional<int> AuxStyle;
};

class DuiList : public DuiControl {
 public:
  enum RowState { RowNormal = 0, RowHover = 1, RowPressed = 2, RowSelected = 3 };
  using RowRoutine = std::function<void(int)>;

  explicit DuiList(KitInstance& kit);
  ~DuiList() override;

  int Create(KitWindowRef host, int x, int y, int width, int height, const ListOptions& options = {});
  void SetStyle(const ListStyle& style);

  // --- columns ---
  // Alignments 0..2 are stored as 3..5. With a position outside
  // 1..count + 1 nothing is inserted; the result is the position either way.
  int InsertColumn(std::optional<int> position, const std::string& title, std::optional<int> width = {},
                   std::optional<int> alignment = {}, std::optional<int> image = {},
                   std::optional<int> imageRight = {});
  void DeleteColumn(int column);
  int ColumnCount() const { return int(columns_.size()); }
  int ColumnWidth(int column, std::optional<int> width = {});
  std::string ColumnTitle(int column, std::optional<std::string> title = {});
  int ColumnImage(int column, std::optional<int> image = {});
  int ColumnImageRight(int column, std::optional<int> flag = {});
  const DuiListColumn* Column(int column) const;

  // --- rows ---
  int InsertRow(std::optional<int> position, const std::string& text, std::optional<Argb> textColour = {},
                std::optional<int> image = {}, std::optional<int> data = {});
  bool DeleteRow(int row);
  void DeleteAllRows();
  int RowCount() const { return int(rows_.size()); }
  std::string CellText(int row, int column, std::optional<std::string> text = {});
  int CellImage(int row, int column, std::optional<int> image = {});
  int RowData(int row, std::optional<int> value = {});
  int FindRowByData(int value, int start = 1) const;
  // Column -1 searches every column (unless the content is hidden).
  int FindRowByText(const std::string& text, int start = 1, bool whole = true, int column = 1) const;
  bool EnsureRowVisible(int row);

  // --- selection ---
  int SelectedRow(std::optional<int> row = {});
  int SingleSelect(std::optional<int> flag = {});
  bool SelectRow(int row);
  bool DeselectRow(int row);
  std::vector<int> SelectedRows() const { return selection_; }
  int SelectionCount() const { return int(selection_.size()); }
  int IsRowSelected(int row) const;
  void SetOnRowClick(RowRoutine routine) { onRowClick_ = std::move(routine); }
  void SetOnRowRightClick(RowRoutine routine) { onRowRightClick_ = std::move(routine); }
  bool IsValidCell(std::optional<int> row, std::optional<int> column = {}) const;
  bool FindInSelection(int row, int& position) const;
  bool SetRowState(int row, int state, bool apply);

  // --- drawing and input ---
  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;
  void OnHorizontalScroll(int position);
  void OnVerticalScroll(int position);
  void Paint(int windowIndex, int controlIndex, int paintFlag, bool force = false);
  bool RenderContent();
  void UpdateScrollBars(int windowIndex, int controlIndex, const KitRect& rect);
  // Where the bars stand on a list at `rect`: the horizontal one along the bottom (short of the
  // vertical one when both show), the vertical one down the right edge under the header.
  KitRect HorizontalBarPlace(const KitRect& rect) const;
  KitRect VerticalBarPlace(const KitRect& rect) const;
  void PaintRow(int windowIndex, int controlIndex, int row, int state, bool forceContent = false,
                bool skipContent = false, bool composeOnly = false);
  int RowAtCursor(int windowIndex) const;
  bool RowRect(int row, KitRect& rect) const;

  // --- state ---
  int HeaderHeight() const { return headerHeight_; }
  int RowHeight() const { return rowHeight_; }
  int ContentHeight() const { return contentHeight_; }
  KitRect ContentRect() const { return contentRect_; }
  KitRect ViewRect() const { return viewRect_; }
  int FirstVisibleRow() const { return firstVisibleRow_; }
  int LastVisibleRow() const { return lastVisibleRow_; }
  int CurrentRow() const { return currentRow_; }
  int HoverRow() const { return hoverRow_; }
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  bool NeedHorizontal() const { return needHorizontal_ != 0; }
  bool NeedVertical() const { return needVertical_ != 0; }
  DuiScrollBar& HorizontalBar() { return horizontalBar_; }
  DuiScrollBar& VerticalBar() { return verticalBar_; }

 private:
  bool IsValidRow(int row) const { return row >= 1 && row <= RowCount(); }
  bool IsValidColumn(int column) const { return column >= 1 && column <= ColumnCount(); }
  void PaintRowNow(int row, int state);
  void ClearContent();
  void SelectOnClick(platform::win::UINT message, int windowIndex);
  void Hover(int windowIndex, int controlIndex);
  void RemoveBar(DuiScrollBar& bar);
  void CreateBar(DuiScrollBar& bar, const KitRect& place, int orientation, void (DuiList::*onScroll)(int));
  void SetBarEnabled(DuiScrollBar& bar, bool enabled);
  // The bars follow the list when it is moved or sized: they stand where the list's rectangle
  // puts them, and the rows shown keep to the bar's position.
  void Moved() override;
  void PlaceBars(const KitRect& rect);
  // How far the rows are scrolled down with the vertical bar at `position`, for rows shown
  // `viewHeight` high: the bar's end shows the last row.
  int ScrollYAt(int position, float viewHeight) const;
  void RenderHeader(platform::gdip::GpGraphics* g, float height, float width);
  void RenderRows(platform::gdip::GpGraphics* g, const KitRect& body, float rowDrawnHeight);

  int borderStyle_ = 1;
  Argb backColour_ = 0;
  ControlFont font_;
  int textEffect_ = 0;
  int contentHidden_ = 0;
  int headerHidden_ = 0;
  int headerImageList_ = 0;
  int cellImageList_ = 0;
  int gridLines_ = 3;
  int auxStyle_ = 0;
  int singleSelect_ = 1;
  Argb hoverColour_ = 0x50FFFFFF;
  Argb selectedColour_ = 0x50FFFFFF;
  Argb textColour_ = 0xD2000000;
  Argb headerColour_ = 0;
  Argb alternateColour_ = 0;
  Argb lineColour_ = 0x46000000;
  KitRect viewRect_;
  KitRect contentRect_;
  int headerHeight_ = 0;
  int contentHeight_ = 0;
  int rowHeight_ = 0;
  int firstVisibleRow_ = 0;
  int lastVisibleRow_ = 0;
  std::vector<DuiListColumn> columns_;
  std::vector<DuiListRow> rows_;
  std::vector<int> selection_;
  int currentRow_ = 0;
  platform::gdip::GpBitmap* contentImage_ = nullptr;
  DuiScrollBar horizontalBar_;
  DuiScrollBar verticalBar_;
  int needHorizontal_ = 0;
  int needVertical_ = 0;
  int scrollX_ = 0;
  int scrollY_ = 0;
  int hoverRow_ = 0;
  RowRoutine onRowClick_;
  RowRoutine onRowRightClick_;
};

}  // namespace uikit
