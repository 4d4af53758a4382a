#pragma once
// The kit's drawing primitives. Rectangles are floats; fills and outlines
// cover width - 1 by height - 1; every routine deletes the pens, brushes and
// paths it makes.
#include <cstdint>
#include <optional>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"
#include "uikit/kit_color.h"
#include "uikit/kit_geometry.h"

namespace uikit {

class KitInstance;

constexpr int CombineReplace = 0;
constexpr int CombineIntersect = 1;
constexpr int CombineExclude = 4;

// Border styles of DrawBorder; any other value is itself the pen colour.
enum BorderStyle : std::uint32_t { BorderSunken = 1, BorderRaised = 2, BorderSolid = 3, BorderDashed = 4 };

void FillRect(platform::gdip::GpGraphics* g, const KitRect& r, Argb colour);
platform::gdip::GpPen* CreatePen(Argb colour, float width = 1.0f);
platform::gdip::GpSolidFill* CreateSolidBrush(Argb colour);
void SetClipRect(platform::gdip::GpGraphics* g, const KitRect& r, int combineMode);
void SetClipPath(platform::gdip::GpGraphics* g, platform::gdip::GpPath* path, int combineMode);
void ResetClip(platform::gdip::GpGraphics* g);

// A part of a control's drawing held to a shape of its own (a rounded face, a text area) within
// the clip it was drawn under, which is back once the scope ends. A control drawn inside
// another's repaint is held to that repaint's rectangle: drawn whole, it would lay its
// translucent face a second time over the pixels beyond (darker frames, bolder text) for the
// next present to show.
class ClipWithin {
 public:
  explicit ClipWithin(platform::gdip::GpGraphics* g);
  ~ClipWithin();
  ClipWithin(const ClipWithin&) = delete;
  ClipWithin& operator=(const ClipWithin&) = delete;

 private:
  platform::gdip::GpGraphics* g_;
  platform::gdip::GraphicsState state_ = 0;
  bool saved_ = false;
};

// Four r x r arcs inside the rectangle, the right and bottom ones one pixel in.
platform::gdip::GpPath* BuildRoundRectPath(const KitRect& r, float corner);
void DrawRoundRect(platform::gdip::GpGraphics* g, const KitRect& r, float corner, std::optional<Argb> fill,
                   std::optional<Argb> outline = {}, float outlineWidth = 1.0f);
// The clip outline of button faces and layered skins, with half-pixel offsets on the left.
platform::gdip::GpPath* BuildRoundClipPath(const KitRect& r, int corner);
void DrawBorder(platform::gdip::GpGraphics* g, const KitRect& r, std::uint32_t styleOrColour,
                std::optional<Argb> colour = {}, float penWidth = 1.0f);

// Starts a timer with the kit instance's interval when none is given.
std::uintptr_t StartTimer(const KitInstance& kit, platform::win::HWND hwnd, std::uintptr_t id,
                          std::optional<unsigned> interval = {});

// The two frame lines of a kit window on its frame buffer.
void DrawWindowFrame(KitInstance& kit, int windowIndex, int width, int height, int margin, int frameStyle);
// Four rings 1..4 pixels outside the rectangle, darkest nearest to it.
void DrawShadowRings(platform::gdip::GpGraphics* g, const KitRect& r, int frameStyle, ColorRef colour);
// After a partial repaint near the window edge: brings back the frame lines and
// cuts a layered window's margin back to its shadow.
void RepairFrameBand(KitInstance& kit, int windowIndex, const KitRect& r, bool redrawFrame);

// Linear gradient, mode 0 horizontal, 1 vertical, 2 and 3 diagonal.
void FillGradientRect(platform::gdip::GpGraphics* g, const KitRect& r, Argb first, Argb second, int mode = 1);
void DrawLine(platform::gdip::GpGraphics* g, Argb colour, float x1, float y1, float x2, float y2, float width = 1.0f);
// A layout rectangle of zeros measures without a wrapping width.
bool MeasureString(platform::gdip::GpGraphics* g, const std::string& text, platform::gdip::GpFont* font,
                   platform::gdip::GpStringFormat* format, const KitRect& layout, KitRect& bounds);

}  // namespace uikit
