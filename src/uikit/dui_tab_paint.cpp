// The tab control's layout and painting: strip and page areas, the strip
// image of item texts, the overflow scroll bar, items in their looks, and the
// page frame with its gap under the selected item.
#include <QImage>
#include <algorithm>

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_image.h"
#include "uikit/dui_list_image_lists.h"
#include "uikit/dui_tab.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

// BuildStrip measures with these flags and RenderStripImage draws with them. They must stay the
// same in both places, or a text would no longer match the box measured for it.
constexpr int kStripTextFlags = 0x1000 | 0x800;  // one line, trailing spaces measured
constexpr Argb kLightLine = 0x50FFFFFF;          // white, alpha 80

// The side of a frame that gets no line. An item is open toward the page and the page toward the
// strip, so the selected item and the page look like one surface.
enum class OpenSide { Top, Bottom, Left, Right };

void TabLine(GpGraphics* g, GpPen* pen, float x1, float y1, float x2, float y2) {
  GdipDrawLine(g, pen, x1, y1, x2, y2);
}

// Draws three sides and the two corners between them. d is the diameter of a corner and k its
// radius, by which the lines stop short. For an item 60 wide at x 0 with d 7, open at the bottom,
// the top line runs from 3.5 to 55.5 and the right arc spans 52 to 59. The -1 terms keep the
// one-pixel line inside the rectangle.
void FramePass(GpGraphics* g, const KitRect& r, Argb colour, float d, OpenSide side) {
  GpPen* pen = CreatePen(colour, 1.0f);
  const float x = r.x, y = r.y, w = r.width, h = r.height, k = d / 2;
  switch (side) {
    case OpenSide::Top:
      TabLine(g, pen, x, y + k, x, y + h - k - 1);
      TabLine(g, pen, x + w - 1, y + k, x + w - 1, y + h - k - 1);
      TabLine(g, pen, x + k, y + h - 1, x + w - k - 1, y + h - 1);
      // With diameter 0 the lines already meet at the corner and there is no arc to draw. GDI+
      // angles run clockwise from the right, so 0 to 90 is the lower right corner and 90 to 180
      // the lower left.
      if (d != 0) {
        GdipDrawArc(g, pen, x + w - d - 1, y + h - d - 1, d, d, 0, 90);
        GdipDrawArc(g, pen, x, y + h - d - 1, d, d, 90, 90);
      }
      break;
    case OpenSide::Bottom:
      // Toward the open side the lines run the full height, without the shortening by k, so they
      // reach the page's edge.
      TabLine(g, pen, x, y + k, x, y + h);
      TabLine(g, pen, x + w - 1, y + k, x + w - 1, y + h);
      TabLine(g, pen, x + k, y, x + w - k - 1, y);
      if (d != 0) {
        GdipDrawArc(g, pen, x, y, d, d, 180, 90);
        GdipDrawArc(g, pen, x + w - d - 1, y, d, d, 270, 90);
      }
      break;
    case OpenSide::Left:
      TabLine(g, pen, x, y, x + w - k - 1, y);
      TabLine(g, pen, x + w - 1, y + k, x + w - 1, y + h - k - 1);
      TabLine(g, pen, x, y + h - 1, x + w - k - 1, y + h - 1);
      if (d != 0) {
        GdipDrawArc(g, pen, x + w - d - 1, y, d, d, 270, 90);
        GdipDrawArc(g, pen, x + w - d - 1, y + h - d - 1, d, d, 0, 90);
      }
      break;
    case OpenSide::Right:
      TabLine(g, pen, x, y + k, x, y + h - k - 1);
      TabLine(g, pen, x + k, y, x + w, y);
      TabLine(g, pen, x + k, y + h - 1, x + w, y + h - 1);
      if (d != 0) {
        GdipDrawArc(g, pen, x, y, d, d, 180, 90);
        GdipDrawArc(g, pen, x, y + h - d - 1, d, d, 90, 90);
      }
      break;
  }
  GdipDeletePen(pen);
}

// A frame open on one side: the outline, then a light inner line.
void DrawOpenFrame(GpGraphics* g, const KitRect& r, Argb colour, int corner, OpenSide side) {
  const bool across = side == OpenSide::Top || side == OpenSide::Bottom;
  // Measured along the strip. An item scrolled almost out of view can be clipped to a few pixels,
  // too few for an outline and an inner line on both sides.
  if ((across ? r.width : r.height) < 4 - kKitTolerance) return;
  FramePass(g, r, colour, float(corner), side);
  // The inner line lies one pixel inside the closed sides. When the bottom is open the height
  // loses just the pixel at the top: an outline from 0 to 24 gets an inner line from 1 to 24, so
  // both end level.
  const KitRect inner{r.x + 1, r.y + 1, r.width - 2, side == OpenSide::Bottom ? r.height - 1 : r.height - 2};
  // The smaller diameter, 4 inside 7, lets the inner curve follow the outer one.
  FramePass(g, inner, kLightLine, corner == 0 ? 0.0f : float(corner - 3), side);
}

}  // namespace

// The graphics draws into the image and so goes first. Clearing the pointers allows repeated calls
// and lets DrawItem see that there is no image.
void DuiTab::ReleaseStrip() {
  if (stripGraphics_) GdipDeleteGraphics(stripGraphics_);
  if (stripImage_) GdipDisposeImage(stripImage_);
  stripGraphics_ = nullptr;
  stripImage_ = nullptr;
}

// Sets the two areas and nothing else. It must run before BuildStrip, which compares the items'
// total length with stripRect_ to detect overflow.
void DuiTab::Layout() {
  const TabAreas areas = LayOutTabAreas(GetRect(), placement_, thickness_);
  stripRect_ = areas.Strip;
  pageRect_ = areas.Page;
}

// Rebuilds all that depends on the items: boxes, total length, overflow, the picture of the texts
// and the scroll bar. Scrolling and hovering reuse the result, so call this after a change of
// items, texts, images, spacing or placement, with Layout run first.
void DuiTab::BuildStrip(int windowIndex, int controlIndex) {
  if (placement_ == 0) return;
  ReleaseStrip();
  itemRects_.clear();
  const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  GpGraphics* frame = record ? record->FrameGraphics : nullptr;
  REAL fontHeight = 0;
  if (frame && font_.Get()) GdipGetFontHeight(font_.Get(), frame, &fontHeight);
  int lineHeight = Trunc(fontHeight);
  int cell = 0;
  if (imageList_ != 0) {
    cell = ImageListCellSize(imageList_) + 2;  // the cell width serves as width and height
    lineHeight = std::max(lineHeight, cell);
  }
  // Vertical items share one length, whether or not they have an image. A font 16 high gives 24;
  // with 32-pixel images the cell is 34 and the length 42.
  const int verticalLength = lineHeight + 8;
  DuiStringFormat format;
  format.CreateGenericTypographic();
  format.SetFlags(kStripTextFlags);
  std::vector<int> lengths;
  for (const DuiTabItem& item : items_) {
    lengths.push_back(IsHorizontal() ? TabItemLength(MeasureTextWidth(frame, item.Text, font_.Get(), format.Handle()),
                                                     item.Image != 0, cell)
                                     : verticalLength);
  }
  const TabItemBoxes laid = LayOutTabItems(lengths, spacing_, thickness_, IsHorizontal());
  itemRects_ = laid.Boxes;
  totalLength_ = laid.TotalLength;
  if (IsHorizontal()) {
    extentRect_ = KitRect{0, 0, float(totalLength_), float(thickness_)};
    // The value doubles as the scroll bar's orientation, 1 horizontal and 2 vertical, and
    // UpdateScrollBar passes it straight to Create. The tolerance keeps a rounding difference from
    // counting as overflow.
    overflow_ = float(totalLength_) - stripRect_.width > kKitTolerance ? 1 : 0;
  } else {
    extentRect_ = KitRect{0, 0, float(thickness_), float(totalLength_)};
    overflow_ = float(totalLength_) - stripRect_.height > kKitTolerance ? 2 : 0;
  }
  // Rendering reads the boxes and the extent, and the scroll bar reads the overflow and total
  // length, so both come after those are set.
  RenderStripImage(float(cell), float(cell));
  UpdateScrollBar(windowIndex, controlIndex);
}

void DuiTab::RenderStripImage(float cellWidth, float cellHeight) {
  const int width = Trunc(extentRect_.width), height = Trunc(extentRect_.height);
  if (width <= 0 || height <= 0) return;  // no items: no strip image
  QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. Starting from transparent also lets an item's fill and
  // shade show around its text when the image is laid over them.
  pixels.fill(Qt::transparent);
  if (GdipCreateBitmapFromQImage(pixels, &stripImage_) != Ok ||
      GdipGetImageGraphicsContext(stripImage_, &stripGraphics_) != Ok)
    return;
  GdipSetSmoothingMode(stripGraphics_, SmoothingModeAntiAlias);
  // Uses grey-scale smoothing; sub-pixel text needs an opaque background, which this image does
  // not have.
  GdipSetTextRenderingHint(stripGraphics_, TextRenderingHintAntiAliasGridFit);
  GdipSetCompositingQuality(stripGraphics_, CompositingQualityGammaCorrected);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const KitRect& box = itemRects_[i];
    // The 5 pixels on either side are the 10 that TabItemLength adds, so a text 40 wide has a box
    // of 50 and gets its 40 back here.
    KitRect text{box.x + 5, box.y + 5, box.width - 10, box.height - 6};
    if (items_[i].Image != 0) {
      const float x = box.x + 5;
      // Centres the image cell across the strip: with a box 24 high and a cell of 18 this is 0 + 1
      // + 2 + 2 = 5.
      const int y = Trunc(box.y + 1 + (box.height - 2 - cellHeight) / 2 + 2);
      text.x += cellWidth;
      text.width -= cellWidth;
      DrawImageListImage(imageList_, stripGraphics_, items_[i].Image, Trunc(x), y);
    }
    DrawTextInRect(text, stripGraphics_, items_[i].Text, font_.Get(), textColour_, textAlign_, 0, 0, kStripTextFlags,
                   textEffect_);
  }
}

void DuiTab::UpdateScrollBar(int windowIndex, int controlIndex) {
  const KitRect& s = stripRect_;
  if (overflow_ == 0) {
    if (scrollBar_.GetId() != 0) {
      // Everything fits again, so the strip returns to its start; a leftover offset would keep the
      // items shifted with no bar to bring them back.
      scrollOffset_ = 0;
      scrollBar_.Remove();
    }
    return;
  }
  if (scrollBar_.GetId() == 0) {
    const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
    if (!record) return;
    int x, y, width, height, step;
    // The bar sits at the far end of the strip and 4 pixels from its outer edge, in each
    // placement. For a strip at x 1 and 198 wide it starts at 169 and ends at 197, 2 pixels before
    // the strip does.
    if (overflow_ == 1) {
      x = Trunc(s.x + s.width - 30);
      y = placement_ == 1 ? Trunc(s.y + 4) : Trunc(s.y + s.height - 18);
      width = 28;
      height = 14;
      step = Trunc(s.width / 5);
    } else {
      x = placement_ == 3 ? Trunc(s.x + 4) : Trunc(s.x + s.width - 18);
      y = Trunc(s.y + s.height - 30);
      width = 14;
      height = 28;
      step = Trunc(s.height / 5);
    }
    // Created switched off, then switched on in its registry record and drawn once its step is
    // set.
    scrollBar_.Create(record->Hwnd, x, y, width, height, overflow_, {}, {}, 0);
    scrollBar_.Step(step);
    const int bar = Kit().Registry.ControlIndexById(windowIndex, scrollBar_.GetId());
    if (DuiControlRecord* own = Kit().Registry.ControlAt(windowIndex, bar)) own->Enabled = 1;
    scrollBar_.Redraw();
    // The routine holds this, which works because the bar is a member and goes away with the tab.
    scrollBar_.SetOnScroll([this](DuiControl*, int position) { OnScroll(position); });
  }
  // Runs for an existing bar as well, so its range and thumb follow each change of the total
  // length.
  scrollBar_.SetExtent(windowIndex, controlIndex, totalLength_);
}

// The bar's position runs over the whole extent, but the offset has to stop where the last item
// meets the strip's end, hence the scaling. With extent 300 and strip 200, position 150 gives 50
// and position 300 gives 100. The check for an empty extent also guards the division.
void DuiTab::OnScroll(int position) {
  const float length = ExtentLength();
  if (length <= 0) return;
  scrollOffset_ = Trunc(float(position) / length * (length - StripLength()));
  DrawStrip(GetWindowIndex(), OwnIndex(), true);
}

// Returns the item number from 1, or 0 when the cursor is off the strip or in the spacing between
// two items.
int DuiTab::HitTest(int) const {
  if (placement_ == 0) return 0;
  const POINT cursor = CursorInHost();
  // Tested first because the boxes of scrolled items reach beyond the visible strip and would
  // otherwise match a cursor outside it.
  if (!PointInRectF(stripRect_, cursor.x, cursor.y)) return 0;
  int x = Trunc(float(cursor.x) - stripRect_.x), y = Trunc(float(cursor.y) - stripRect_.y);
  if (IsHorizontal()) {
    // Turns a place in the visible strip into one along the whole strip: 20 pixels in with an
    // offset of 100 is 120.
    x += scrollOffset_;
  } else {
    y += scrollOffset_;
  }
  for (std::size_t i = 0; i < itemRects_.size(); ++i)
    if (PointInRectF(itemRects_[i], x, y)) return int(i) + 1;
  return 0;
}

void DuiTab::Paint(int windowIndex, int controlIndex, int paintFlag, bool forcePrimary) {
  const int flag = forcePrimary ? 1 : paintFlag;
  const KitRect r = GetRect();
  // What lies underneath is painted first; fills and shades may be translucent and would grow
  // denser if drawn over their own earlier result.
  PaintControlsBelow(Kit(), windowIndex, controlIndex, r, 0, flag);
  DrawStrip(windowIndex, controlIndex, false);
  fadeAlpha_ = 153;
  CompleteControlPaint(Kit(), windowIndex, controlIndex, r, 0, flag, 1, false);
}

// With repaint set this is a paint of its own, for scrolling or a changed text, and restores the
// background and finishes the paint itself. Paint passes false because it does both around the
// call.
void DuiTab::DrawStrip(int windowIndex, int controlIndex, bool repaint) {
  if (placement_ == 0) return;
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const KitRect grown{stripRect_.x - 2, stripRect_.y - 2, stripRect_.width + 4, stripRect_.height + 4};
  if (repaint) PaintControlsBelow(Kit(), windowIndex, controlIndex, grown, 0, 1);
  // Items come before the frame: drawing the selected one stores selectedRect_, which DrawEdgeLine
  // needs for its gap.
  for (int item = 1; item <= ItemCount(); ++item)
    DrawItem(windowIndex, controlIndex, item, item == selected_ ? LookSelected : LookNormal, true);
  DrawFrame(record->FrameGraphics);
  if (repaint) CompleteControlPaint(Kit(), windowIndex, controlIndex, grown, 0, 1, 1, false);
}

// Moves the item's box into place, clips it to the strip and draws fill, shade, text and frame in
// that order, each over the last. withinStrip tells that the caller handles background and
// completion; Hover leaves it false to redraw a single item.
void DuiTab::DrawItem(int windowIndex, int controlIndex, int item, int look, bool withinStrip) {
  if (placement_ == 0 || !IsValidIndex(item) || item > int(itemRects_.size())) return;
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const KitRect& s = stripRect_;
  KitRect r = itemRects_[std::size_t(item - 1)];
  if (IsHorizontal()) {
    // From strip coordinates to the host's: a box at 120 with offset 100 and the strip at 1 lands
    // at 21.
    r.x = r.x - float(scrollOffset_) + s.x;
    r.y = s.y;
  } else {
    r.y = r.y - float(scrollOffset_) + s.y;
    r.x = s.x;
  }
  if (!RectsOverlap(r, s)) return;
  if (IsHorizontal()) {
    // Cuts off the part before the strip. An item at -30, 50 wide, with the strip at 1 loses 31
    // and becomes 19 wide at 1.
    if (r.x < s.x) {
      const int cut = Trunc(s.x - r.x);
      r.x += float(cut);
      r.width -= float(cut);
    }
    if (r.x + r.width - (s.x + s.width) > kKitTolerance) r.width = s.x + s.width - r.x;
  } else {
    if (r.y < s.y) {
      const int cut = Trunc(s.y - r.y);
      r.y += float(cut);
      r.height -= float(cut);
    }
    if (r.y + r.height - (s.y + s.height) > kKitTolerance) r.height = s.y + s.height - r.y;
  }
  const Argb fill = look == LookHover ? hoverFill_ : look == LookSelected ? selectedFill_ : normalFill_;
  const Argb shade = look == LookHover ? hoverShade_ : look == LookSelected ? selectedShade_ : normalShade_;
  // Stored after clipping, so the gap in the page's edge is no wider than the visible part of the
  // item.
  if (look == LookSelected) selectedRect_ = r;

  const float x = r.x, y = r.y, w = r.width, h = r.height;
  const Argb faint = ColorToArgb(0, 1);
  KitRect image, fillRect, shadeRect, outline;
  OpenSide open = OpenSide::Bottom;
  // In every placement the fill reaches one pixel past the item's page side, covering the seam,
  // while the shade stays inside the item.
  switch (placement_) {
    case 1:
      image = {x, y, w, h}, fillRect = {x, y, w, h + 1}, shadeRect = {x + 1, y + 1, w - 2, h - 2},
      outline = {x, y, w, h};
      open = OpenSide::Bottom;
      break;
    case 2:
      image = {x, y + 1, w, h - 1}, fillRect = {x, y - 1, w, h}, shadeRect = {x, y + 1, w, h - 1},
      outline = {x, y, w, h};
      open = OpenSide::Top;
      break;
    case 3:
      image = {x, y, w, h}, fillRect = {x, y, w + 1, h}, shadeRect = {x + 1, y + 1, w - 2, h - 2};
      outline = {x, y, w + 1, h};
      open = OpenSide::Right;
      break;
    default:
      image = {x, y, w, h}, fillRect = {x - 1, y, w + 1, h}, shadeRect = {x + 1, y + 1, w - 2, h - 2};
      outline = {x - 1, y, w + 1, h};
      open = OpenSide::Left;
      break;
  }
  GpGraphics* g = record->FrameGraphics;
  // A single item restores its own background, or a translucent hover fill would add to the look
  // drawn before.
  if (!withinStrip) PaintControlsBelow(Kit(), windowIndex, controlIndex, image, 0, 1);
  if (fill != 0) {
    if (cornerSize_ != 0) {
      DrawRoundRect(g, fillRect, 7.0f, fill);
    } else {
      FillRect(g, fillRect, fill);
    }
  }
  if (shade != 0) {
    // From the shade at the strip's outer edge to nothing on the page side.
    switch (placement_) {
      case 1: FillGradientRect(g, shadeRect, shade, faint, 1); break;
      case 2: FillGradientRect(g, shadeRect, faint, shade, 1); break;
      case 3: FillGradientRect(g, shadeRect, shade, faint, 0); break;
      default: FillGradientRect(g, shadeRect, faint, shade, 0); break;
    }
  }
  // The source start is the offset plus the item's distance from the strip's start, so a clipped
  // item shows the matching rest of its text. A box from 80 to 130 with offset 100 is drawn at the
  // strip's start, 30 wide, from source 100.
  if (stripImage_) {
    if (placement_ == 1) {
      GdipDrawImageRectRect(g, stripImage_, image.x, image.y, image.width, image.height,
                            float(scrollOffset_) + image.x - s.x, 0, image.width, image.height, UnitPixel);
    } else if (placement_ == 2) {
      GdipDrawImageRectRect(g, stripImage_, image.x, image.y - 2, image.width, image.height,
                            float(scrollOffset_) + image.x - s.x, 0, image.width, image.height, UnitPixel);
    } else {
      GdipDrawImageRectRect(g, stripImage_, image.x, image.y, image.width, image.height, 0,
                            float(scrollOffset_) + image.y - s.y + 1, image.width, image.height, UnitPixel);
    }
  }
  if (borderColour_ != 0) DrawOpenFrame(g, outline, borderColour_, cornerSize_, open);
  if (!withinStrip) CompleteControlPaint(Kit(), windowIndex, controlIndex, image, 0, 1, 1, false);
}

void DuiTab::DrawFrame(GpGraphics* g) {
  const KitRect& p = pageRect_;
  if (pageColour_ != 0) FillRect(g, p, pageColour_);
  if (borderColour_ == 0) return;
  // With no items there is nothing to open toward, so the page gets a closed border with the light
  // line inside it.
  if (itemRects_.empty()) {
    DrawBorder(g, p, borderColour_);
    KitRect inner = p;
    AdjustRectF(1, 1, -2, -2, inner);
    DrawBorder(g, inner, kLightLine);
    return;
  }
  const OpenSide side = placement_ == 1   ? OpenSide::Top
                        : placement_ == 2 ? OpenSide::Bottom
                        : placement_ == 3 ? OpenSide::Left
                                          : OpenSide::Right;
  // Leaves out the side next to the strip; DrawEdgeLine adds it below, with or without a gap.
  DrawOpenFrame(g, p, borderColour_, 0, side);
  bool inView = IsValidIndex(selected_) && selected_ <= int(itemRects_.size());
  if (inView) {
    const KitRect& box = itemRects_[std::size_t(selected_ - 1)];
    const float o = float(scrollOffset_);
    if (IsHorizontal()) {
      // Out of view means ending before the strip's start or beginning past the page's width,
      // which equals the strip's here. With offset 100, a box from 20 to 80 ends at -20 and gets
      // no gap.
      inView = !(box.x + box.width - o < -kKitTolerance || box.x - o - p.width > kKitTolerance);
    } else {
      inView = !(box.y + box.height - o < -kKitTolerance || box.y - o - p.height > kKitTolerance);
    }
  }
  DrawEdgeLine(g, inView);
}

// Draws the line between strip and page, a dark one with a light one beside it on the page side.
// It is unbroken when the selected item is scrolled away, otherwise it runs in two pieces that
// leave the item open to the page.
void DuiTab::DrawEdgeLine(GpGraphics* g, bool selectedInView) {
  const KitRect &p = pageRect_, &s = stripRect_, &q = selectedRect_;
  GpPen* dark = CreatePen(borderColour_, 1.0f);
  GpPen* light = CreatePen(kLightLine, 1.0f);
  const float right = p.x + p.width, bottom = p.y + p.height;
  if (!selectedInView) {
    switch (placement_) {
      case 1:
        TabLine(g, dark, p.x + 1, p.y, right - 2, p.y), TabLine(g, light, p.x + 1, p.y + 1, right - 2, p.y + 1);
        break;
      case 2:
        TabLine(g, dark, p.x + 1, s.y, right - 2, s.y), TabLine(g, light, p.x + 1, s.y - 1, right - 2, s.y - 1);
        break;
      case 3:
        TabLine(g, dark, p.x, p.y, p.x, bottom - 2), TabLine(g, light, p.x + 1, p.y + 1, p.x + 1, bottom - 2);
        break;
      default:
        TabLine(g, dark, s.x - 1, p.y, s.x - 1, bottom - 2), TabLine(g, light, s.x - 2, p.y + 1, s.x - 2, bottom - 2);
        break;
    }
  } else {
    switch (placement_) {
      case 1:
        // With the strip at 1, the page ending at 199 and the item at 51, 60 wide, the dark pieces
        // run from 1 to 51 and from 110 to 198, meeting the item's side lines.
        TabLine(g, dark, s.x, p.y, q.x, p.y), TabLine(g, dark, q.x + q.width - 1, p.y, right - 1, p.y);
        // The light pieces reach one pixel further into the gap, to q.x + 1 and q.x + q.width - 2,
        // where the inner line of the item's frame comes down.
        TabLine(g, light, s.x + 1, p.y + 1, q.x + 1, p.y + 1),
            TabLine(g, light, q.x + q.width - 2, p.y + 1, right - 2, p.y + 1);
        break;
      case 2:
        TabLine(g, dark, s.x, s.y, q.x, s.y), TabLine(g, dark, q.x + q.width - 1, s.y, right - 1, s.y);
        TabLine(g, light, s.x + 1, s.y - 1, q.x + 1, s.y - 1),
            TabLine(g, light, q.x + q.width - 2, s.y - 1, right - 2, s.y - 1);
        break;
      case 3:
        TabLine(g, dark, p.x, s.y, p.x, q.y), TabLine(g, dark, p.x, q.y + q.height - 1, p.x, bottom - 1);
        TabLine(g, light, p.x + 1, s.y + 1, p.x + 1, q.y + 1),
            TabLine(g, light, p.x + 1, q.y + q.height - 2, p.x + 1, bottom - 2);
        break;
      default:
        TabLine(g, dark, q.x - 1, s.y, q.x - 1, q.y),
            TabLine(g, dark, q.x - 1, q.y + q.height - 1, q.x - 1, bottom - 1);
        TabLine(g, light, q.x - 2, s.y + 1, q.x - 2, q.y + 1),
            TabLine(g, light, q.x - 2, q.y + q.height - 2, q.x - 2, bottom - 2);
        break;
    }
  }
  GdipDeletePen(dark);
  GdipDeletePen(light);
}

}  // namespace uikit
