/*
 * Runs a scroll bar with two arrow cells, a track and a draggable thumb. Messages enter
 * HandleMessage, which handles wheel, timer and drag itself and passes other mouse events and
 * paints to Paint. Paint also does the hit testing: a button press is matched against arrows and
 * thumb while they are drawn, and the resulting press state steers later messages. One timer
 * serves both the fade and the repeat of a held arrow. Position changes by wheel, arrow or drag
 * repaint the bar first and then call the owner's scroll routine.
 */
#include "uikit/dui_scroll_bar.h"

#include <cmath>

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr float kArrowCell = 12.0f;

// Light glyphs over a dark base: dark means fewer than two channels reach 126.
bool IsDarkBase(Argb colour) {
  int r = 0, g = 0, b = 0;
  SplitArgb(colour, r, g, b);
  // A base of 200, 130, 50 has two bright channels and counts as light; 200, 50, 50 counts as
  // dark.
  return (r >= 126) + (g >= 126) + (b >= 126) < 2;
}

// Fills and outlines the shape in one colour. The brush and pen belong to this call and are
// deleted before it returns.
void DrawGlyph(GpGraphics* g, const PointF (&points)[6], Argb colour) {
  GpSolidFill* brush = CreateSolidBrush(colour);
  GpPen* pen = CreatePen(colour, 1.0f);
  GdipFillPolygon(g, brush, points, 6, FillModeAlternate);
  GdipDrawPolygon(g, pen, points, 6);
  GdipDeletePen(pen);
  GdipDeleteBrush(brush);
}

}  // namespace

// Resets the whole state, including the scroll routine and owner, so both must be set after this
// call. The range starts as 1 to 100 with a thumb of 30.
int DuiScrollBar::Create(KitWindowRef host, int x, int y, int width, int height, std::optional<int> orientation,
                         std::optional<ColorRef> colour, std::optional<int> frameStyle, int enabled) {
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindScrollOrTab, enabled, 1);
  lastMessage_ = 0;
  position_ = 1;
  orientation_ = orientation.value_or(0);
  minimum_ = 1;
  maximum_ = 100;
  auxValue_ = 1;
  step_ = 1;
  tracking_ = 1;
  fadeAlpha_ = 0;
  frameStyle_ = frameStyle.value_or(0);
  colour_ = colour.value_or(0);
  thumbLength_ = 30.0f;
  pressState_ = PressNone;
  grabOffset_ = 0;
  onScroll_ = nullptr;
  owner_ = nullptr;
  if (enabled != 0) Redraw();
  return GetId();
}

// Setting the position neither clamps it to the range nor calls the scroll routine.
int DuiScrollBar::Position(std::optional<int> value) {
  if (value) {
    position_ = *value;
    Redraw();
  }
  return position_;
}

int DuiScrollBar::Minimum(std::optional<int> value) { return value ? (minimum_ = *value) : minimum_; }
int DuiScrollBar::Maximum(std::optional<int> value) { return value ? (maximum_ = *value) : maximum_; }
int DuiScrollBar::AuxValue(std::optional<int> value) { return value ? (auxValue_ = *value) : auxValue_; }
int DuiScrollBar::Step(std::optional<int> value) { return value ? (step_ = *value) : step_; }
int DuiScrollBar::Tracking(std::optional<int> value) { return value ? (tracking_ = *value) : tracking_; }
int DuiScrollBar::Orientation(std::optional<int> value) { return value ? (orientation_ = *value) : orientation_; }

// The track keeps one pixel from each arrow cell, hence 13 and 26. A vertical bar at y 50, 200
// high, has arrows at 51 to 63 and 237 to 249 and a track from 64 to 236.
DuiScrollBar::Cells DuiScrollBar::Layout() const {
  Cells c;
  c.inner = GetRect();
  AdjustRectF(1, 1, -2, -2, c.inner);
  const KitRect& i = c.inner;
  if (IsHorizontal()) {
    c.first = KitRect{i.x, i.y, kArrowCell, i.height};
    c.second = KitRect{i.x + i.width - kArrowCell, i.y, kArrowCell, i.height};
    c.track = KitRect{i.x + 13, i.y, i.width - 26, i.height};
  } else {
    c.first = KitRect{i.x, i.y, i.width, kArrowCell};
    c.second = KitRect{i.x, i.y + i.height - kArrowCell, i.width, kArrowCell};
    c.track = KitRect{i.x, i.y + 13, i.width, i.height - 26};
  }
  return c;
}

KitRect DuiScrollBar::TrackRect() const { return Layout().track; }

// Gives no thumb when the space between the arrows is shorter than it; Paint then draws none and a
// drag can't start.
std::optional<KitRect> DuiScrollBar::ThumbRect() const {
  const Cells c = Layout();
  const float gap =
      IsHorizontal() ? c.second.x - (c.first.x + c.first.width) : c.second.y - (c.first.y + c.first.height);
  if (gap - thumbLength_ < -kKitTolerance) return std::nullopt;
  const float lead = float(PixelFromPosition(position_));
  if (IsHorizontal()) return KitRect{lead, c.track.y, thumbLength_, c.track.height};
  return KitRect{c.track.x, lead, c.track.width, thumbLength_};
}

// Only the track length left over by the thumb is spread over the range. With a track of 172 from
// 64, a thumb of 30 and a range of 0 to 284, the scale is 0.5 and position 100 lies at pixel 114.
int DuiScrollBar::PixelFromPosition(int position) const {
  const KitRect track = TrackRect();
  const float start = TrackStart(track);
  // An empty range has no scale: the thumb rests at the track start.
  if (maximum_ == minimum_) return Trunc(start);
  const float scale = (TrackLength(track) - thumbLength_) / float(maximum_ - minimum_);
  return Trunc(start + float(position - minimum_) * scale);
}

// The inverse of PixelFromPosition, for the thumb's leading edge rather than the mouse: pixel 114
// in that example gives 100 again. Pixels outside the travel give the ends of the range, and the
// two checks before the division keep an empty range or a thumb as long as the track from dividing
// by zero.
int DuiScrollBar::PositionFromPixel(float pixel) const {
  const KitRect track = TrackRect();
  const float start = TrackStart(track);
  const float length = TrackLength(track);
  if (pixel < start) return minimum_;
  if (pixel - (start + length - thumbLength_) > kKitTolerance) return maximum_;
  if (maximum_ == minimum_) return minimum_;
  const float scale = (length - thumbLength_) / float(maximum_ - minimum_);
  if (scale == 0.0f) return minimum_;
  return Trunc((pixel - start) / scale + float(minimum_));
}

void DuiScrollBar::ClampPosition() {
  if (position_ < minimum_) {
    position_ = minimum_;
  } else if (position_ > maximum_) {
    position_ = maximum_;
  }
}

// The owner passed on is null until SetExtent has set it.
void DuiScrollBar::NotifyScroll() {
  if (!onScroll_) return;
  const ScrollRoutine routine = onScroll_;  // the owner may replace it while scrolling
  routine(owner_, position_);
}

// Makes the given control the owner and sets the range to 0 up to extent. Content shorter than the
// track disables the bar and leaves the thumb as it was.
bool DuiScrollBar::SetExtent(int windowIndex, int controlIndex, int extent, bool redraw) {
  if (!Kit().Registry.IsValidWindowIndex(windowIndex, controlIndex, true)) return false;
  owner_ = Kit().Registry.ControlAt(windowIndex, controlIndex)->Object;
  minimum_ = 0;
  maximum_ = extent;
  const float length = TrackLength(TrackRect());
  if (float(extent) - length < -kKitTolerance) {
    Enabled(0);
    return true;
  }
  // The thumb takes the share of the track that the track has of the extent: 172 squared over 400
  // gives 73. A result below 30 is not used, and thumbLength_ keeps its value.
  const int thumb = Trunc((length / float(extent)) * length);
  if (thumb >= 30) {
    thumbLength_ = float(thumb);
    if (redraw) Redraw();
  }
  return true;
}

// Sends WM_PAINT through the kit's dispatcher instead of calling Paint directly; does nothing
// without a window record.
void DuiScrollBar::RepaintSelf(int windowIndex, int controlIndex, WPARAM wParam, LPARAM lParam) {
  if (const DuiWindowRecord* record = Kit().Registry.At(windowIndex))
    DispatchControlMessage(Kit(), windowIndex, controlIndex, record->Hwnd, WM_PAINT, wParam, lParam, 1);
}

// Returns true if there was room to move, even when the step was cut short. In 0 to 400 with step
// 20, 390 goes to 400 and returns true; the next call returns false, which makes StepToward stop
// the timer.
bool DuiScrollBar::StepPosition(bool towardMinimum) {
  if (towardMinimum ? position_ > minimum_ : position_ < maximum_) {
    position_ += towardMinimum ? -step_ : step_;
    ClampPosition();
    return true;
  }
  position_ = towardMinimum ? minimum_ : maximum_;
  return false;
}

void DuiScrollBar::StepToward(bool towardMinimum, HWND host, WPARAM timerId) {
  if (!StepPosition(towardMinimum)) KillTimer(host, timerId);
}

LRESULT DuiScrollBar::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                                    int controlIndex, int paintFlag) {
  switch (message) {
    case WM_MOUSEWHEEL: {
      // A positive wheel delta, the wheel turned away from the user, scrolls toward the minimum.
      StepPosition(HighWord(std::intptr_t(wParam)) > 0);
      RepaintSelf(windowIndex, controlIndex, wParam, lParam);
      NotifyScroll();
      return 0;
    }
    case WM_TIMER:
      // A held arrow takes the timer for stepping; otherwise it drives the fade after a paint, and
      // in other cases it is stopped.
      if (lastMessage_ == WM_PAINT && pressState_ != PressFirstArrow && pressState_ != PressSecondArrow) {
        StepControlFade(Kit(), host, wParam, windowIndex, GetRect(), fadeAlpha_);
      } else if (pressState_ == PressFirstArrow || pressState_ == PressSecondArrow) {
        StepToward(pressState_ == PressFirstArrow, host, wParam);
        RepaintSelf(windowIndex, controlIndex, 0, 0);
        NotifyScroll();
      } else {
        KillTimer(host, wParam);
      }
      return 0;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: break;
    default: return 0;
  }

  const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record || !record->Owner) return 0;
  const POINT mouse = CursorInHost();
  // A drag is handled before the repeat check below, which would drop each WM_MOUSEMOVE after the
  // first. Moves too small to change the position cause no repaint.
  if (record->Owner->PressedIndex == controlIndex && message == WM_MOUSEMOVE && pressState_ == PressThumb) {
    const int along = IsHorizontal() ? mouse.x : mouse.y;
    const int p = PositionFromPixel(float(along - grabOffset_));
    if (p == position_) return 0;
    position_ = p;
    RepaintSelf(windowIndex, controlIndex, wParam, lParam);
    if (tracking_ != 0) NotifyScroll();
    return 0;
  }
  // A message of the same kind as the last one changes nothing on screen, so it is dropped;
  // WM_PAINT passes regardless.
  if (message != WM_PAINT && ((UserData() != 0 && paintFlag == 1) || int(message) == lastMessage_)) return 0;
  if (message == WM_LBUTTONUP) {
    pressState_ = PressNone;
    // For a drag, tracking_ 0 reports at release only, 1 only while moving, and 2 both. The press
    // state is cleared first so that Paint draws the bar released.
    if ((tracking_ & 1) == 0) NotifyScroll();
  }
  Paint(message, windowIndex, controlIndex, paintFlag);
  lastMessage_ = int(message);
  return 0;
}

// Needs a valid window record with an owner, which HandleMessage checks before calling. It changes
// the press state and grab offset as well as drawing.
void DuiScrollBar::Paint(UINT message, int windowIndex, int controlIndex, int paintFlag) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  const KitRect r = GetRect();
  const POINT mouse = CursorInHost();
  PaintControlsBelow(Kit(), windowIndex, controlIndex, r, fadeAlpha_, paintFlag);
  GpGraphics* g = record->FrameGraphics;
  if (frameStyle_ != 0) {
    FillRect(g, r, Argb(frameStyle_));
    DrawBorder(g, r, std::uint32_t(frameStyle_));
  }
  const Cells cells = Layout();
  const ColorRef base = colour_ != 0 ? colour_ : record->Owner->ThemeColour;
  FillRect(g, cells.inner, ColorToArgb(base, 90));
  const ColorRef glyph = IsDarkBase(ColorToArgb(base)) ? 0xECECEC : 0x000000;

  int firstAlpha = 0, secondAlpha = 0;
  if (message != WM_PAINT || pressState_ != PressNone) {
    FillRect(g, cells.inner, ColorToArgb(base, 120));
    firstAlpha = secondAlpha = 60;
    if (message == WM_LBUTTONDOWN || pressState_ != PressNone) {
      // Arrows are tested only while nothing is held, so a pressed arrow stays pressed when the
      // mouse leaves it.
      if (pressState_ == PressNone) {
        if (PointInRectF(cells.first, mouse.x, mouse.y)) {
          pressState_ = PressFirstArrow;
        } else if (PointInRectF(cells.second, mouse.x, mouse.y)) {
          pressState_ = PressSecondArrow;
        }
      }
      if (pressState_ == PressFirstArrow) firstAlpha = 120;
      if (pressState_ == PressSecondArrow) secondAlpha = 120;
    }
  }
  FillRect(g, cells.first, ColorToArgb(glyph, firstAlpha));
  FillRect(g, cells.second, ColorToArgb(glyph, secondAlpha));
  DrawArrows(g, cells, ColorToArgb(glyph, 90));

  if (const std::optional<KitRect> thumb = ThumbRect()) {
    int fill = 70, outline = 60;
    if (pressState_ == PressThumb) {
      fill = 90;
      outline = 80;
    } else if (pressState_ == PressNone && PointInRectF(*thumb, mouse.x, mouse.y)) {
      fill = 90;
      outline = 80;
      if (message == WM_LBUTTONDOWN) {
        pressState_ = PressThumb;
        // Remembers where in the thumb the mouse took hold, so the thumb doesn't jump. Grabbed at
        // 120 with the thumb at 114, the offset is 6, and a move to 130 puts the thumb's edge at
        // 124.
        grabOffset_ = Trunc(float(IsHorizontal() ? mouse.x : mouse.y) - (IsHorizontal() ? thumb->x : thumb->y));
      }
    }
    DrawRoundRect(g, *thumb, 11, ColorToArgb(glyph, fill), ColorToArgb(glyph, outline));
  }

  if (message == WM_PAINT) {
    // An idle bar is completed with the fade value, while a held one is drawn in full and
    // presented at once, so that dragging and arrow repeat show without delay.
    if (pressState_ == PressNone) {
      fadeAlpha_ = 153;
      CompleteControlPaint(Kit(), windowIndex, controlIndex, r, 153, paintFlag, 0, false);
    } else {
      CompleteControlPaint(Kit(), windowIndex, controlIndex, r, 0, paintFlag, 0, true);
      PresentRect(Kit(), windowIndex, r, 255);
    }
    return;
  }
  CompleteControlPaint(Kit(), windowIndex, controlIndex, r, 0, paintFlag, 1, false);
  // The press itself moves nothing; the first step comes with the first timer tick.
  if (message == WM_LBUTTONDOWN && (pressState_ == PressFirstArrow || pressState_ == PressSecondArrow))
    StartTimer(Kit(), record->Hwnd, TimerId());
}

// Each arrow is an open chevron of six points around the middle of its cell: the tip, two arms
// reaching 5 pixels to either side, and an inner notch 2 pixels behind the tip. The second arrow
// mirrors the first.
void DuiScrollBar::DrawArrows(GpGraphics* g, const Cells& c, Argb colour) const {
  if (IsHorizontal()) {
    const float y0 = c.first.y + c.first.height / 2 - 0.5f;
    const float l = c.first.x + 2;
    const PointF left[6] = {{l, y0}, {l + 4, y0 + 5}, {l + 4, y0 + 3}, {l + 2, y0}, {l + 4, y0 - 3}, {l + 4, y0 - 5}};
    const float rx = c.second.x + c.second.width - 3;
    const PointF right[6] = {{rx, y0},     {rx - 4, y0 + 5}, {rx - 4, y0 + 3},
                             {rx - 2, y0}, {rx - 4, y0 - 3}, {rx - 4, y0 - 5}};
    DrawGlyph(g, left, colour);
    DrawGlyph(g, right, colour);
    return;
  }
  const float x0 = c.first.x + c.first.width / 2 - 0.5f;
  const float u = c.first.y + 3;
  const PointF up[6] = {{x0, u}, {x0 + 5, u + 4}, {x0 + 3, u + 4}, {x0, u + 2}, {x0 - 3, u + 4}, {x0 - 5, u + 4}};
  const float d = c.second.y + c.second.height - 4;
  const PointF down[6] = {{x0, d}, {x0 + 5, d - 4}, {x0 + 3, d - 4}, {x0, d - 2}, {x0 - 3, d - 4}, {x0 - 5, d - 4}};
  DrawGlyph(g, up, colour);
  DrawGlyph(g, down, colour);
}

}  // namespace uikit
