/*
 * Draws the kit's shapes through the flat GDI+ calls and restores the frame and shadow at a
 * window's edge. CreatePen, CreateSolidBrush and the two path builders hand over objects that
 * their caller must delete. DrawWindowFrame and DrawShadowRings build on DrawRoundRect and
 * DrawBorder, and RepairFrameBand runs both after a partial repaint, with ClipWithin scopes around
 * the frame lines and the clearing of the margin so that the earlier clip comes back after each.
 */
#include "uikit/draw_primitives.h"

#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

// The flat API fills and deletes through the base brush handle, so the solid brush is passed on as
// the same pointer under that type.
GpBrush* AsBrush(GpSolidFill* brush) { return reinterpret_cast<GpBrush*>(brush); }

void Line(GpGraphics* g, GpPen* pen, float x1, float y1, float x2, float y2) { GdipDrawLine(g, pen, x1, y1, x2, y2); }

}  // namespace

void FillRect(GpGraphics* g, const KitRect& r, Argb colour) {
  GpSolidFill* brush = CreateSolidBrush(colour);
  GdipFillRectangle(g, AsBrush(brush), r.x, r.y, r.width - 1, r.height - 1);
  GdipDeleteBrush(AsBrush(brush));
}

// The pen stays null if GDI+ cannot create it. The caller owns the result and ends it with
// GdipDeletePen.
GpPen* CreatePen(Argb colour, float width) {
  GpPen* pen = nullptr;
  GdipCreatePen1(colour, width, UnitWorld, &pen);
  return pen;
}

GpSolidFill* CreateSolidBrush(Argb colour) {
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(colour, &brush);
  return brush;
}

void SetClipRect(GpGraphics* g, const KitRect& r, int mode) {
  GdipSetClipRect(g, r.x, r.y, r.width, r.height, CombineMode(mode));
}

void SetClipPath(GpGraphics* g, GpPath* path, int mode) { GdipSetClipPath(g, path, CombineMode(mode)); }

void ResetClip(GpGraphics* g) { GdipResetClip(g); }

// With a null graphics or a failed save, saved_ stays false and the destructor leaves the clip
// alone. A restore brings back the whole saved graphics state and drops states saved after it, so
// nested scopes must end in reverse order.
ClipWithin::ClipWithin(GpGraphics* g) : g_(g) { saved_ = g != nullptr && GdipSaveGraphics(g, &state_) == Ok; }

ClipWithin::~ClipWithin() {
  if (saved_) GdipRestoreGraphics(g_, state_);
}

// The corner value is the full width and height of each arc's box, so the radius is half of it.
// GDI+ joins the end of one arc to the start of the next with a straight line, and closing the
// figure adds the left edge. With x 0, width 100 and corner 6 the right arcs span 93 to 99. The
// caller deletes the path.
GpPath* BuildRoundRectPath(const KitRect& r, float c) {
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathArc(path, r.x, r.y, c, c, 180, 90);
  GdipAddPathArc(path, r.x + r.width - c - 1, r.y, c, c, 270, 90);
  GdipAddPathArc(path, r.x + r.width - c - 1, r.y + r.height - c - 1, c, c, 0, 90);
  GdipAddPathArc(path, r.x, r.y + r.height - c - 1, c, c, 90, 90);
  GdipClosePathFigure(path);
  return path;
}

void DrawRoundRect(GpGraphics* g, const KitRect& r, float corner, std::optional<Argb> fill, std::optional<Argb> outline,
                   float outlineWidth) {
  GpPath* path = BuildRoundRectPath(r, corner);
  // The fill goes first so that the outline lies over its edge; an empty optional skips its step.
  if (fill) {
    GpSolidFill* brush = CreateSolidBrush(*fill);
    GdipFillPath(g, AsBrush(brush), path);
    GdipDeleteBrush(AsBrush(brush));
  }
  if (outline) {
    GpPen* pen = CreatePen(*outline, outlineWidth);
    GdipDrawPath(g, pen, path);
    GdipDeletePen(pen);
  }
  GdipDeletePath(path);
}

// Unlike BuildRoundRectPath, the right arcs reach the full width. For a 100 by 20 rectangle at 0,
// 0 with corner 3 they span 97 to 100, the bottom right arc ends at 19, the bottom left one at
// 19.5, and the top left one starts at -0.5.
GpPath* BuildRoundClipPath(const KitRect& r, int corner) {
  const float c = float(corner);
  const float right = r.x + r.width, bottom = r.y + r.height;
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathArc(path, right - c, r.y, c, c, 270, 90);
  GdipAddPathArc(path, right - c, bottom - c - 1, c, c, 0, 90);
  GdipAddPathArc(path, r.x, bottom - c - 0.5f, c, c, 90, 90);
  GdipAddPathArc(path, r.x, r.y - 0.5f, c, c, 180, 90);
  GdipClosePathFigure(path);
  return path;
}

void DrawBorder(GpGraphics* g, const KitRect& r, std::uint32_t style, std::optional<Argb> colour, float w) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  switch (style) {
    // Dark top and left edges with light bottom and right ones look recessed. The light lines come
    // second and so lie over the two corners both pairs share. The colour argument has no effect
    // here or in the raised case.
    case BorderSunken: {
      GpPen* dark = CreatePen(0xA0000000, w);
      Line(g, dark, X, Y, X + W - 1, Y);
      Line(g, dark, X, Y, X, Y + H - 1);
      GdipDeletePen(dark);
      GpPen* light = CreatePen(0xF5FFFFFF, w / 2);
      Line(g, light, X, Y + H - 1, X + W - 1, Y + H - 1);
      Line(g, light, X + W - 1, Y, X + W - 1, Y + H - 1);
      GdipDeletePen(light);
      return;
    }
    // The light lines stop one pixel short, which leaves the shared corners to the dark lines.
    case BorderRaised: {
      GpPen* light = CreatePen(0xF5FFFFFF, w / 2);
      Line(g, light, X, Y, X + W - 2, Y);
      Line(g, light, X, Y, X, Y + H - 2);
      GdipDeletePen(light);
      GpPen* dark = CreatePen(0xA8000000, w);
      Line(g, dark, X, Y + H - 1, X + W - 1, Y + H - 1);
      Line(g, dark, X + W - 1, Y, X + W - 1, Y + H - 2);
      GdipDeletePen(dark);
      return;
    }
    case BorderSolid:
    case BorderDashed: {
      const Argb fallback = style == BorderSolid ? ColorToArgb(0x646464, 255) : 0x5A000000;
      GpPen* pen = CreatePen(colour.value_or(fallback), w);
      if (style == BorderDashed) GdipSetPenDashStyle(pen, DashStyleDash);
      GdipDrawRectangle(g, pen, X, Y, W - 1, H - 1);
      GdipDeletePen(pen);
      return;
    }
    // The style is used as the ARGB pen colour, so the values 1 to 4 cannot be drawn as colours
    // this way.
    default: {
      GpPen* pen = CreatePen(style, w);
      GdipDrawRectangle(g, pen, X, Y, W - 1, H - 1);
      GdipDeletePen(pen);
      return;
    }
  }
}

std::uintptr_t StartTimer(const KitInstance& kit, HWND hwnd, std::uintptr_t id, std::optional<unsigned> interval) {
  // With no callback given, the ticks arrive as WM_TIMER messages for the window.
  return SetTimer(hwnd, id, interval.value_or(unsigned(kit.KitTimerInterval)), nullptr);
}

void DrawWindowFrame(KitInstance& kit, int windowIndex, int width, int height, int m, int frameStyle) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record) return;
  GpGraphics* g = record->FrameGraphics;
  KitRect frame{float(m), float(m), float(width - 2 * m), float(height - 2 * m)};
  if (frameStyle != 0) {
    DrawRoundRect(g, frame, 6, std::nullopt, 0x78000000);
    // The second, lighter line runs one pixel inside the first: with width 200 and margin 5 the
    // first starts at 5 and is 190 wide, the second starts at 6 and is 188 wide.
    AdjustRectF(1, 1, -2, -2, frame);
    DrawRoundRect(g, frame, 4, std::nullopt, 0x46FFFFFF);
  } else {
    DrawBorder(g, frame, 0x6E000000);
    AdjustRectF(1, 1, -2, -2, frame);
    DrawBorder(g, frame, 0x46FFFFFF);
  }
}

void DrawShadowRings(GpGraphics* g, const KitRect& r, int frameStyle, ColorRef colour) {
  static const float kSquareCorners[4] = {4, 7, 11, 14};
  static const float kRoundCorners[4] = {11, 14, 17, 20};
  static const int kAlphas[4] = {75, 55, 25, 15};
  const float* corners = frameStyle == 0 ? kSquareCorners : kRoundCorners;
  KitRect ring = r;
  for (int i = 0; i < 4; ++i) {
    // The rectangle grows before it is drawn, so the first ring already lies outside r. A width of
    // 190 becomes 192 for the first ring and 198 for the fourth, while the alpha falls from 75 to
    // 15.
    AdjustRectF(-1, -1, 2, 2, ring);
    DrawRoundRect(g, ring, corners[i], std::nullopt, ColorToArgb(colour, kAlphas[i]), 1);
  }
}

void RepairFrameBand(KitInstance& kit, int windowIndex, const KitRect& r, bool redrawFrame) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record || !record->Owner) return;
  const int frameStyle = record->Owner->FrameStyleValue;
  if (frameStyle == 1) return;
  // A maximised window has no margin, so m == 5 further down also means that the window is not
  // maximised.
  const int m = IsZoomed(record->Hwnd) ? 0 : 5;
  const int W = record->WindowWidth(), H = record->WindowHeight();
  const double tolerance = kKitTolerance;
  // The tolerance keeps float rounding from counting as contact. With m 5 and W 400, a rectangle
  // from 8 to 392 does not touch the band on either side, while one starting at 7 does.
  const bool touches = r.x < m + 3 - tolerance || r.y < m + 3 - tolerance ||
                       double(r.x) + r.width > W - 3 - m + tolerance || double(r.y) + r.height > H - 3 - m + tolerance;
  if (!touches) return;
  GpGraphics* g = record->FrameGraphics;
  if (redrawFrame) {
    const ClipWithin band(g);
    // The frame lines are translucent, so drawing them beyond the repainted rectangle would darken
    // lines that are still in place.
    SetClipRect(g, r, CombineIntersect);
    DrawWindowFrame(kit, windowIndex, W, H, m, frameStyle);
  }
  if (record->IsLayered() && m == 5) {
    const KitRect inner{float(m), float(m), float(W - 2 * m), float(H - 2 * m)};
    {
      const ClipWithin margin(g);
      // The clear obeys the clip, so with the inner area excluded only margin pixels become
      // transparent. It has to come before the rings, which are translucent and would otherwise
      // build up with each repair.
      SetClipRect(g, inner, CombineExclude);
      GdipGraphicsClear(g, 0x00FFFFFF);
    }
    if (redrawFrame) DrawShadowRings(g, inner, frameStyle, 0);
  }
}

void FillGradientRect(GpGraphics* g, const KitRect& r, Argb first, Argb second, int mode) {
  const RectF area{r.x, r.y, r.width, r.height};
  GpLineGradient* brush = nullptr;
  // GDI+ refuses a gradient over an area without width or height, and then nothing is drawn. The
  // mirrored wrap mode avoids a hard jump of colour where the gradient repeats at the edge.
  if (GdipCreateLineBrushFromRect(&area, first, second, LinearGradientMode(mode), WrapModeTileFlipXY, &brush) != Ok)
    return;
  GdipFillRectangle(g, reinterpret_cast<GpBrush*>(brush), r.x, r.y, r.width - 1, r.height - 1);
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
}

void DrawLine(GpGraphics* g, Argb colour, float x1, float y1, float x2, float y2, float width) {
  GpPen* pen = CreatePen(colour, width);
  GdipDrawLine(g, pen, x1, y1, x2, y2);
  GdipDeletePen(pen);
}

bool MeasureString(GpGraphics* g, const std::string& text, GpFont* font, GpStringFormat* format, const KitRect& layout,
                   KitRect& bounds) {
  const RectF area{layout.x, layout.y, layout.width, layout.height};
  RectF box{};
  // The length -1 measures up to the end of the string. On failure bounds keeps its old value.
  if (GdipMeasureString(g, text, -1, font, &area, format, &box, nullptr, nullptr) != Ok) return false;
  bounds = KitRect{box.X, box.Y, box.Width, box.Height};
  return true;
}

}  // namespace uikit
