#pragma once
// DuiTab: the kit's tab control. A strip of items along one edge (top,
// bottom, left or right) and a page area beside it. Each item owns pages,
// kit controls of the same host or ordinary windows, which are on while the
// item is selected and off otherwise. Selection changes by a press, by
// program and by Ctrl+Tab; a changing routine may refuse, a changed routine
// learns the new item. Items that do not fit scroll with the tab's own bar.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/dui_scroll_bar.h"
#include "uikit/dui_tab_layout.h"
#include "uikit/kit_color.h"

namespace uikit {

struct DuiTabPage {
  platform::win::HWND Window = nullptr;  // a window page
  int ControlId = 0;                     // a kit control page on the tab's host
  int IsControl = 0;
};

struct DuiTabItem {
  std::string Text;
  int Image = 0;
  std::vector<DuiTabPage> Pages;
};

struct TabOptions {
  std::optional<Argb> TextColour, PageColour, BorderColour;
  FontArguments Font;
  std::optional<int> TextAlign;
  std::optional<int> TextEffect;
  std::optional<int> CurvedCorners;  // default: rounded when the host's frame style is
  std::optional<bool> Visible;
};

struct TabStyle {
  std::optional<int> Placement, Thickness, Spacing, ImageList;
  std::optional<Argb> NormalFill, HoverFill, SelectedFill, NormalShade, HoverShade, SelectedShade;
};

class DuiTab : public DuiControl {
 public:
  enum Look { LookNormal = 0, LookHover = 1, LookSelected = 2 };
  using ChangedRoutine = std::function<void(int)>;
  // Consulted before a change: a press is refused by a non-zero result, a
  // change by program, by AddItem or by Ctrl+Tab by 0.
  using ChangingRoutine = std::function<int()>;

  explicit DuiTab(KitInstance& kit) : DuiControl(kit), scrollBar_(kit) {}
  ~DuiTab() override;

  int Create(KitWindowRef host, int x, int y, int width, int height, const TabOptions& options = {});
  // Placement, thickness, spacing and image list take effect at the next
  // change of the items; colours at the next paint.
  void SetStyle(const TabStyle& style);
  int AddItem(const std::string& text, int image = 0);
  bool DeleteItem(int item, bool destroyPages = false);
  std::string ItemText(int item, std::optional<std::string> text = {}, std::optional<int> image = {});
  int ItemCount() const { return int(items_.size()); }
  int SelectByProgram(std::optional<int> item = {});
  bool AttachControl(int item, int controlId);
  bool AttachWindow(int item, platform::win::HWND window);
  void SetOnChanged(ChangedRoutine routine) { onChanged_ = std::move(routine); }
  void SetOnChanging(ChangingRoutine routine) { onChanging_ = std::move(routine); }
  bool IsValidIndex(int item) const { return item >= 1 && item <= ItemCount(); }
  // Turns the item's pages on or off; the number of its pages.
  int ShowPage(int item, bool on);

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;
  void OnScroll(int position);
  void Layout();
  void Paint(int windowIndex, int controlIndex, int paintFlag, bool forcePrimary = false);
  void BuildStrip(int windowIndex, int controlIndex);
  void DrawStrip(int windowIndex, int controlIndex, bool repaint = false);
  void DrawFrame(platform::gdip::GpGraphics* g);
  void UpdateScrollBar(int windowIndex, int controlIndex);
  void DrawItem(int windowIndex, int controlIndex, int item, int look, bool withinStrip = false);
  int HitTest(int windowIndex) const;

  // --- state ---
  int Selected() const { return selected_; }
  int Hovered() const { return hovered_; }
  int Placement() const { return placement_; }
  int Thickness() const { return thickness_; }
  int CornerSize() const { return cornerSize_; }
  int TotalLength() const { return totalLength_; }
  int Overflow() const { return overflow_; }
  int ScrollOffset() const { return scrollOffset_; }
  KitRect StripRect() const { return stripRect_; }
  KitRect PageRect() const { return pageRect_; }
  KitRect ExtentRect() const { return extentRect_; }
  KitRect SelectedRect() const { return selectedRect_; }
  const std::vector<KitRect>& ItemRects() const { return itemRects_; }
  DuiScrollBar& ScrollBar() { return scrollBar_; }

 private:
  bool IsHorizontal() const { return placement_ == 1 || placement_ == 2; }
  // Lengths along the strip of the extent and of the strip itself.
  float ExtentLength() const { return IsHorizontal() ? extentRect_.width : extentRect_.height; }
  float StripLength() const { return IsHorizontal() ? stripRect_.width : stripRect_.height; }
  void ReleaseStrip();
  void RenderStripImage(float cellWidth, float cellHeight);
  void Hover(int windowIndex, int controlIndex);
  void ClickSelect(int windowIndex);
  void ChangeSelection(int item);
  void DrawEdgeLine(platform::gdip::GpGraphics* g, bool selectedInView);

  ControlFont font_;
  int fadeAlpha_ = 0;
  int placement_ = 1;
  int imageList_ = 0;
  int textEffect_ = 0;
  int textAlign_ = 3;
  Argb textColour_ = 0;
  Argb pageColour_ = 0;
  Argb borderColour_ = 0;
  Argb normalFill_ = 0, hoverFill_ = 0, selectedFill_ = 0;
  Argb normalShade_ = 0, hoverShade_ = 0, selectedShade_ = 0;
  int spacing_ = 1;
  std::vector<DuiTabItem> items_;
  std::vector<KitRect> itemRects_;
  KitRect stripRect_, pageRect_, extentRect_, selectedRect_;
  int selected_ = 1;
  int cornerSize_ = 0;
  int thickness_ = 0;
  int totalLength_ = 0;
  DuiScrollBar scrollBar_;
  int overflow_ = 0;
  int scrollOffset_ = 0;
  platform::gdip::GpBitmap* stripImage_ = nullptr;
  platform::gdip::GpGraphics* stripGraphics_ = nullptr;
  int hovered_ = 0;
  ChangedRoutine onChanged_;
  ChangingRoutine onChanging_;
};

}  // namespace uikit
