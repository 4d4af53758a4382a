#pragma once
// DuiScrollBar: a drawn scroll bar with two arrow cells, a track and a thumb.
// Arrows step with auto-repeat on the control timer, the thumb is dragged,
// the wheel steps once per message; every change is reported through one
// routine. Lists and tab controls own one or two as members.
#include <functional>
#include <optional>

#include "uikit/dui_control.h"
#include "uikit/kit_color.h"

namespace uikit {

class DuiScrollBar : public DuiControl {
 public:
  // (owner control or null, new position)
  using ScrollRoutine = std::function<void(DuiControl*, int)>;

  enum PressState { PressNone = 0, PressFirstArrow = 1, PressSecondArrow = 2, PressThumb = 3 };
  static constexpr int Horizontal = 1;
  static constexpr int Vertical = 2;

  explicit DuiScrollBar(KitInstance& kit) : DuiControl(kit) {}

  // Orientation 1 is horizontal, anything else vertical. Colour 0 takes the
  // host's theme colour at paint time.
  int Create(KitWindowRef host, int x, int y, int width, int height, std::optional<int> orientation = {},
             std::optional<ColorRef> colour = {}, std::optional<int> frameStyle = {}, int enabled = 1);

  // Accessors store without clamping; only Position redraws.
  int Position(std::optional<int> value = {});
  int Minimum(std::optional<int> value = {});
  int Maximum(std::optional<int> value = {});
  int AuxValue(std::optional<int> value = {});
  int Step(std::optional<int> value = {});
  int Tracking(std::optional<int> value = {});
  int Orientation(std::optional<int> value = {});

  // Sizes range (0..extent) and thumb for content of the given pixel length and
  // makes the control at (windowIndex, controlIndex) the owner passed to the
  // routine. Content shorter than the track disables the bar.
  bool SetExtent(int windowIndex, int controlIndex, int extent, bool redraw = false);
  void SetOnScroll(ScrollRoutine routine) { onScroll_ = std::move(routine); }

  int PixelFromPosition(int position) const;
  int PositionFromPixel(float pixel) const;
  void ClampPosition();
  void NotifyScroll();

  float ThumbLength() const { return thumbLength_; }
  int CurrentPressState() const { return pressState_; }
  // The track as laid out from the current rectangle.
  KitRect TrackRect() const;
  // The thumb, or nothing when the arrow gap is shorter than the thumb.
  std::optional<KitRect> ThumbRect() const;
  DuiControl* Owner() const { return owner_; }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  struct Cells {
    KitRect inner, first, second, track;
  };
  Cells Layout() const;
  bool IsHorizontal() const { return orientation_ == Horizontal; }
  // Start and length of the track along the bar.
  float TrackStart(const KitRect& track) const { return IsHorizontal() ? track.x : track.y; }
  float TrackLength(const KitRect& track) const { return IsHorizontal() ? track.width : track.height; }
  // One step toward the minimum or the maximum; false (and the position on
  // that bound) when it was already there.
  bool StepPosition(bool towardMinimum);
  void StepToward(bool towardMinimum, platform::win::HWND host, platform::win::WPARAM timerId);
  void RepaintSelf(int windowIndex, int controlIndex, platform::win::WPARAM wParam, platform::win::LPARAM lParam);
  void Paint(platform::win::UINT message, int windowIndex, int controlIndex, int paintFlag);
  void DrawArrows(platform::gdip::GpGraphics* g, const Cells& cells, Argb glyph) const;

  int lastMessage_ = 0;
  int position_ = 1;
  int orientation_ = Vertical;
  int minimum_ = 1;
  int maximum_ = 100;
  int auxValue_ = 1;
  int step_ = 1;
  int tracking_ = 1;
  int fadeAlpha_ = 0;
  int frameStyle_ = 0;
  ColorRef colour_ = 0;
  float thumbLength_ = 30.0f;
  int pressState_ = PressNone;
  int grabOffset_ = 0;
  ScrollRoutine onScroll_;
  DuiControl* owner_ = nullptr;
};

}  // namespace uikit
