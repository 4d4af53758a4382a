// The list's drawing: the content image of header and visible rows, the
// paint of the whole control, single rows with their highlights, and the
// scroll bars that follow the content size.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <utility>

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_list.h"
#include "uikit/dui_list_image_lists.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

// Draws the list in two stages: header and visible rows go into an off-screen content image, and
// the control's paint lays that image over background, banding and row highlights. Building the
// image also measures what the rest relies on: header and row height, content size, which bars are
// needed and the range of visible rows, shared by painting, hit testing and the scroll handlers.
// The image already begins at the first visible row, so vertical scrolling needs a new image,
// while the horizontal offset is applied when the image is copied. Bars are created, moved or
// removed after a successful build.
bool DuiList::RenderContent() {
  if ((Visible() & 1) == 0) return false;
  KitRect q = GetRect();
  AdjustRectF(1, 1, -2, -2, q);
  ClearContent();
  float width = 0;
  // A column takes its width plus one pixel for the separator line, so widths 100 and 50 make 152.
  for (const DuiListColumn& column : columns_) width += float(column.Width + 1);
  if (width - (q.width - 2) < -kKitTolerance) {
    width = q.width;
    needHorizontal_ = 0;
  } else {
    needHorizontal_ = 1;
  }
  contentRect_ = KitRect{0, 0, width, q.height};
  // A QImage with a zero side is null, so a list squeezed to nothing still gets one pixel each
  // way.
  QImage pixels(std::max(1, Trunc(width)), std::max(1, Trunc(q.height)), QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  GdipCreateBitmapFromQImage(pixels, &contentImage_);
  GpGraphics* g = nullptr;
  if (!contentImage_ || GdipGetImageGraphicsContext(contentImage_, &g) != Ok) return false;
  GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(g, TextRenderingHintAntiAliasGridFit);
  GdipSetCompositingQuality(g, CompositingQualityGammaCorrected);
  REAL fontHeight = 0;
  if (font_.Get()) GdipGetFontHeight(font_.Get(), g, &fontHeight);

  float header = 0;
  if (contentHidden_ == 0 && headerHidden_ == 0)
    header = std::max(fontHeight, float(ImageListCellHeight(headerImageList_))) + 6;
  headerHeight_ = Trunc(header);
  const KitRect body{0, header, width, q.height - header};
  if (header > kKitTolerance) RenderHeader(g, header, width);

  const int cell = cellImageList_ != 0 ? ImageListCellHeight(cellImageList_) : Trunc(fontHeight);
  // Rows are drawn cell + 4 high with one free pixel below for the grid line. A font height of
  // 15.6 without cell images gives cell 15, drawnHeight 19 and rowHeight_ 20.
  const float drawnHeight = float(cell + 4);
  rowHeight_ = Trunc(drawnHeight + 1);
  // The one extra row makes room for the last row to show whole, because scrolling snaps to full
  // rows. With 19 rows of 20 pixels this is 400; in a view of 180 the largest scrollY_ is 220, row
  // 12 comes first and rows 12 to 19 fill 160.
  contentHeight_ = rowHeight_ * (RowCount() + 1);
  needVertical_ = float(contentHeight_) - body.height > kKitTolerance ? 1 : 0;
  // Rows that fit (after the list grew, or rows went) show from the first: no bar is left
  // to scroll back with.
  if (needVertical_ == 0) scrollY_ = 0;
  if (needHorizontal_ == 0) scrollX_ = 0;
  // Rows count from 1 and a partly scrolled row still counts as first: scrollY_ 45 at a pitch of
  // 20 gives 3.25, so row 3. This must follow the reset of scrollY_ above.
  firstVisibleRow_ = Trunc(float(scrollY_) / (drawnHeight + 1) + 1);

  if (contentHidden_ == 0) {
    if (gridLines_ & 2) {
      float x = body.x;
      for (const DuiListColumn& column : columns_) {
        x += float(column.Width);
        if (column.Width >= 1) DrawLine(g, lineColour_, x, body.y, x, body.y + body.height - 1);
        x += 1;
      }
    }
    RenderRows(g, body, drawnHeight);
  }
  GdipDeleteGraphics(g);
  return true;
}

// Walks the columns with the same step of width + 1 as the grid lines and RenderRows, so titles,
// separators and cells line up. A column without a title or width draws nothing but still takes
// its step.
void DuiList::RenderHeader(GpGraphics* g, float height, float) {
  float x = 0;
  for (const DuiListColumn& column : columns_) {
    const KitRect cell{x, 0, float(column.Width), height};
    if (!column.Title.empty() && column.Width >= 1) {
      KitRect text = cell;
      AdjustRectF(2, 2, -4, -4, text);
      if (headerImageList_ != 0) {
        const int iw = ImageListCellSize(headerImageList_), ih = ImageListCellHeight(headerImageList_);
        KitRect box = text;
        // The image sits at the right or left end of the title area, and either way the text gives
        // up the image width plus 2 pixels so the two don't overlap.
        if (column.ImageRight != 0) {
          box.x = box.x + box.width - float(iw);
          text.width -= float(iw + 2);
        } else {
          box.x += 1;
          text.x += float(iw + 2);
          text.width -= float(iw + 2);
        }
        box.y += (box.height - float(ih)) / 2;
        DrawImageListImage(headerImageList_, g, column.Image, Trunc(box.x), Trunc(box.y));
      }
      DrawTextInRect(text, g, column.Title, font_.Get(), textColour_, column.Alignment, kTrimmingEllipsisCharacter, 0,
                     kFormatNoWrap, textEffect_);
      DrawLine(g, lineColour_, cell.x + cell.width, cell.y + 1, cell.x + cell.width, cell.y + cell.height - 3);
    }
    x += float(column.Width + 1);
  }
}

// Draws from firstVisibleRow_ downward and records the last row reached. Starting lastVisibleRow_
// one below the first leaves an empty range when there are no rows, which RowRect then refuses.
void DuiList::RenderRows(GpGraphics* g, const KitRect& body, float drawnHeight) {
  if (firstVisibleRow_ == 0) firstVisibleRow_ = 1;
  lastVisibleRow_ = firstVisibleRow_ - 1;
  float y = body.y;
  for (int j = firstVisibleRow_; j <= RowCount(); ++j) {
    const DuiListRow& row = rows_[std::size_t(j - 1)];
    float x = body.x;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      const float columnWidth = float(columns_[k].Width);
      const KitRect cell{x, y, columnWidth, drawnHeight};
      KitRect box{cell.x, cell.y, 0, cell.height};
      float indent = 0;
      const int image = k < row.Images.size() ? row.Images[k] : 0;
      if (cellImageList_ != 0 && image != 0) {
        const float ih = float(ImageListCellHeight(cellImageList_));
        indent = 2;
        box = KitRect{cell.x + 2, cell.y + (cell.height - ih) / 2, ih, ih};
        DrawImageListImage(cellImageList_, g, image, Trunc(box.x), Trunc(box.y));
      }
      // In a cell 100 wide with a 16 pixel image, the text starts at 20 and is 78 wide, leaving 2
      // pixels at the right. Without an image it starts at 2 and is 96 wide.
      const KitRect text{box.x + box.width + 2, cell.y + 2, cell.width - 2 - box.width - 2 - indent, cell.height - 4};
      // A row may hold fewer cells than there are columns; the missing ones count as empty text.
      // The reference keeps the temporary alive for this pass of the loop.
      const std::string& value = k < row.Cells.size() ? row.Cells[k] : std::string();
      if (!value.empty()) {
        const ClipWithin held(g);
        SetClipRect(g, text, CombineIntersect);
        DrawTextInRect(text, g, value, font_.Get(), row.TextColour != 0 ? row.TextColour : textColour_,
                       columns_[k].Alignment, kTrimmingEllipsisCharacter, 0, kFormatNoWrap, textEffect_);
      }
      x += columnWidth + 1;
    }
    lastVisibleRow_ = j;
    // Rows are drawn down to the bottom edge of the row area.
    if (y > body.y + body.height) break;
    y += drawnHeight + 1;
  }
}

// Layers the control from back to front: what lies below, border, background, banding or grid,
// selected rows, then the content image. The force argument changes the flag given to the paint
// helpers, but the content image is rebuilt according to paintFlag itself.
void DuiList::Paint(int windowIndex, int controlIndex, int paintFlag, bool force) {
  const int flag = force ? 1 : paintFlag;
  if ((Visible() & 1) == 0) return;
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const KitRect r = GetRect();
  PaintControlsBelow(Kit(), windowIndex, controlIndex, r, 0, flag);
  GpGraphics* g = record->FrameGraphics;
  if (borderStyle_ != 0) DrawBorder(g, r, std::uint32_t(borderStyle_));
  viewRect_ = KitRect{r.x + 1, r.y + float(headerHeight_), r.width - 2, r.height - float(headerHeight_) - 1};
  if (backColour_ != 0) FillRect(g, viewRect_, backColour_);
  if (contentHidden_ == 0) {
    if (headerHidden_ == 0) {
      const KitRect header{r.x + 1, r.y + 1, r.width - 2, float(headerHeight_)};
      FillGradientRect(g, header, headerColour_, ColorToArgb(ArgbToColorRef(headerColour_), 10), 1);
      DrawLine(g, lineColour_, header.x, header.y + header.height - 1, header.x + header.width - 1,
               header.y + header.height - 1);
    }
    const float bottom = viewRect_.y + viewRect_.height;
    int y = Trunc(viewRect_.y);
    for (int n = 0; rowHeight_ > 0 && float(y) < bottom; ++n) {
      y += rowHeight_;
      // Banding follows the place on screen, not the row number: n = 1, 3 and so on tint the
      // second and fourth strips. PaintRow has to use the same parity, or a repainted row would
      // change colour.
      if (alternateColour_ != 0 && (n & 1)) {
        FillRect(g, KitRect{viewRect_.x, float(y - rowHeight_), viewRect_.width, float(rowHeight_)}, alternateColour_);
      } else if (alternateColour_ == 0 && (gridLines_ & 1) && float(y) < bottom) {
        DrawLine(g, lineColour_, viewRect_.x, float(y), viewRect_.x + viewRect_.width, float(y));
      }
    }
  }
  if (paintFlag == 1 && RenderContent()) UpdateScrollBars(windowIndex, controlIndex, r);
  // Highlights come after RenderContent, which refreshes the visible range, and before the image
  // is drawn, so the text lies on top of them.
  if (IsValidRow(firstVisibleRow_)) {
    for (int row = firstVisibleRow_; row <= std::min(lastVisibleRow_, RowCount()); ++row)
      if (rows_[std::size_t(row - 1)].Selected != 0)
        PaintRow(windowIndex, controlIndex, row, RowSelected, false, false, true);
  }
  if (contentImage_)
    GdipDrawImageRectRect(g, contentImage_, r.x + 1, r.y + 1, r.width - 2, r.height - 2, float(scrollX_), 0,
                          r.width - 2, r.height - 2, UnitPixel);
  CompleteControlPaint(Kit(), windowIndex, controlIndex, r, 0, flag, 1, false);
}

void DuiList::SetBarEnabled(DuiScrollBar& bar, bool enabled) {
  if (bar.GetId() != 0) bar.Enabled(enabled ? 1 : 0);
}

void DuiList::RemoveBar(DuiScrollBar& bar) {
  if (bar.GetId() != 0) bar.Remove();
}

// The scroll routine is attached last because DuiScrollBar::Create clears it. The routine holds a
// pointer to this list and calls the member given in onScroll.
void DuiList::CreateBar(DuiScrollBar& bar, const KitRect& place, int orientation, void (DuiList::*onScroll)(int)) {
  const DuiWindowRecord* record = HostRecord();
  if (!record) return;
  bar.Create(record->Hwnd, Trunc(place.x), Trunc(place.y), Trunc(place.width), Trunc(place.height), orientation, {}, {},
             0);
  const int window = bar.GetWindowIndex();
  if (DuiControlRecord* own = Kit().Registry.ControlAt(window, Kit().Registry.ControlIndexById(window, bar.GetId())))
    own->Enabled = 1;
  bar.Redraw();
  bar.SetOnScroll([this, onScroll](DuiControl*, int position) { (this->*onScroll)(position); });
}

// Leaves 16 pixels at the right when a vertical bar is needed: a list at x 10, 300 wide, gets a
// bar from 11 to 293, and the vertical one starts at 295.
KitRect DuiList::HorizontalBarPlace(const KitRect& r) const {
  return KitRect{float(Trunc(r.x + 1)), float(Trunc(r.y + r.height - 15)),
                 float(Trunc(r.width - 2 - (needVertical_ != 0 ? 16.0f : 0.0f))), 14};
}

KitRect DuiList::VerticalBarPlace(const KitRect& r) const {
  return KitRect{float(Trunc(r.x + r.width - 15)), float(Trunc(r.y + float(headerHeight_) + 1)), 14,
                 float(Trunc(r.height - 2 - float(headerHeight_)))};
}

// Moves only bars that exist and stand elsewhere. The places are cut to whole pixels because bars
// are created and moved by integers; a fractional place would differ on each pass.
void DuiList::PlaceBars(const KitRect& r) {
  for (auto [bar, place] : {std::pair{&horizontalBar_, HorizontalBarPlace(r)}, {&verticalBar_, VerticalBarPlace(r)}})
    if (bar->GetId() != 0 && !(bar->GetRect() == place))
      bar->Move(Trunc(place.x), Trunc(place.y), Trunc(place.width), Trunc(place.height), false);
}

// The view height is worked out from the new rectangle, since viewRect_ keeps the old one until
// the next paint.
void DuiList::Moved() {
  const KitRect r = GetRect();
  PlaceBars(r);
  if (verticalBar_.GetId() != 0) scrollY_ = ScrollYAt(verticalBar_.Position(), r.height - float(headerHeight_) - 1);
}

// Brings the bars in line with the needs found by RenderContent, which must have run first. Giving
// SetExtent the list's own indexes makes the list the owner of the bar.
void DuiList::UpdateScrollBars(int windowIndex, int controlIndex, const KitRect& r) {
  if (needHorizontal_ == 0) {
    RemoveBar(horizontalBar_);
  } else if (horizontalBar_.GetId() == 0) {
    CreateBar(horizontalBar_, HorizontalBarPlace(r), DuiScrollBar::Horizontal, &DuiList::OnHorizontalScroll);
  }
  if (needVertical_ == 0) {
    RemoveBar(verticalBar_);
  } else if (verticalBar_.GetId() == 0) {
    CreateBar(verticalBar_, VerticalBarPlace(r), DuiScrollBar::Vertical, &DuiList::OnVerticalScroll);
  }
  // Bars made for an earlier rectangle, or before the other bar came or went, stand where
  // this one puts them.
  PlaceBars(r);
  if (horizontalBar_.GetId() != 0) {
    horizontalBar_.Step(rowHeight_);
    horizontalBar_.SetExtent(windowIndex, controlIndex, Trunc(contentRect_.width), false);
  }
  if (verticalBar_.GetId() != 0) {
    verticalBar_.Step(rowHeight_);
    verticalBar_.SetExtent(windowIndex, controlIndex, contentHeight_, false);
  }
}

// Maps the bar's range onto the hidden width. Content 600 wide in a view of 298 at position 300
// gives half of 302, so 151; with a vertical bar 14 more pixels can be scrolled, to bring out what
// it covers.
void DuiList::OnHorizontalScroll(int position) {
  if (contentRect_.width <= 0) return;
  const float extra = verticalBar_.GetId() != 0 ? 14.0f : 0.0f;
  scrollX_ = std::max(0, Trunc(float(position) / contentRect_.width * (contentRect_.width - viewRect_.width + extra)));
  Paint(GetWindowIndex(), OwnIndex(), 1, true);
}

// Takes the view height as an argument so that Moved can ask for a size not yet painted. Content
// 400, view 180 and position 200 give half of 220, so 110.
int DuiList::ScrollYAt(int position, float viewHeight) const {
  if (contentHeight_ <= 0) return 0;
  const float extra = horizontalBar_.GetId() != 0 ? 14.0f : 0.0f;
  return std::max(0, Trunc(float(position) / float(contentHeight_) * (float(contentHeight_) - viewHeight + extra)));
}

void DuiList::OnVerticalScroll(int position) {
  if (contentHeight_ <= 0) return;
  scrollY_ = ScrollYAt(position, viewRect_.height);
  Redraw();
}

// Valid just for rows of the last rendered range; otherwise rect stays untouched. With first row
// 6, a pitch of 20 and the view at y 50, row 8 starts at 90.
bool DuiList::RowRect(int row, KitRect& rect) const {
  if (row < firstVisibleRow_ || row > lastVisibleRow_ || row < 1) return false;
  rect = KitRect{viewRect_.x, viewRect_.y + float((row - firstVisibleRow_) * rowHeight_), viewRect_.width,
                 float(rowHeight_)};
  return true;
}

// Returns 0 for no row, since rows count from 1. At 45 pixels below the header with a pitch of 20
// and first row 6, the result is 2 + 6 = 8.
int DuiList::RowAtCursor(int) const {
  const POINT cursor = CursorInHost();
  if (!PointInRectF(viewRect_, cursor.x, cursor.y) || rowHeight_ <= 0) return 0;
  const int d = Trunc(float(cursor.y) - float(headerHeight_) - GetRect().y);
  if (d <= 0) return 0;
  const int row = d / rowHeight_ + std::max(firstVisibleRow_, 1);
  return row > RowCount() ? 0 : row;
}

// Repaints one row in a given state without rebuilding the content image. With composeOnly, as
// Paint calls it, it adds just the highlight and leaves background, grid line and completion to
// the caller.
void DuiList::PaintRow(int windowIndex, int controlIndex, int row, int state, bool forceContent, bool skipContent,
                       bool composeOnly) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  const DuiControlRecord* own = Kit().Registry.ControlAt(windowIndex, controlIndex);
  KitRect r;
  if (!record || !own || (Visible() & 1) == 0 || !RowRect(row, r)) return;
  const float bottom = viewRect_.y + viewRect_.height;
  // The last row may reach past the view; it is cut there so the highlight stays off the border.
  if (r.y + r.height - bottom > kKitTolerance) r.height = bottom - r.y;
  const KitRect s{r.x, r.y + 1, r.width, r.height - 1};
  GpGraphics* g = record->FrameGraphics;
  if (!composeOnly) {
    PaintControlsBelow(Kit(), windowIndex, controlIndex, s, 0, 1);
    if (backColour_ != 0) FillRect(g, viewRect_, backColour_);
    if (alternateColour_ != 0 && (row - firstVisibleRow_ + 1) % 2 == 0) FillRect(g, s, alternateColour_);
  }
  if (state != RowNormal) DrawBorder(g, s, 0x14FFFFFF);
  if (state == RowHover) {
    FillGradientRect(g, s, hoverColour_, ColorToArgb(ArgbToColorRef(hoverColour_), 30), 1);
  } else if (state == RowPressed) {
    FillGradientRect(g, s, ColorToArgb(ArgbToColorRef(hoverColour_), 30), hoverColour_, 1);
  } else if (state == RowSelected) {
    FillRect(g, s, selectedColour_);
  }
  // Turns the window position back into image coordinates; the image lies one pixel inside the
  // list. With the list at y 10, a header of 22 and a row at 72, the source y is 72 - 32 + 22 - 1
  // = 61, and 11 + 61 is 72 again.
  if (contentImage_ && (forceContent || (!skipContent && !composeOnly)))
    GdipDrawImageRectRect(g, contentImage_, r.x, r.y, r.width, r.height, r.x - viewRect_.x + float(scrollX_),
                          r.y - viewRect_.y + float(headerHeight_) - 1, r.width, r.height, UnitPixel);
  if (!composeOnly) {
    if (alternateColour_ == 0 && (gridLines_ & 1))
      DrawLine(g, lineColour_, r.x, r.y + float(rowHeight_), r.x + s.width, r.y + float(rowHeight_));
    CompleteControlPaint(Kit(), windowIndex, controlIndex, s, 0, 1, 1, false);
  }
}

}  // namespace uikit
