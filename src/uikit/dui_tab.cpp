// The tab control's items, pages, selection and messages.
#include "uikit/dui_tab.h"

#include "uikit/control_paint.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

// Frees the GDI+ strip image, which this class owns by raw pointer. The call is harmless after
// WM_DESTROY has already released it, because ReleaseStrip clears both pointers.
DuiTab::~DuiTab() { ReleaseStrip(); }

int DuiTab::Create(KitWindowRef host, int x, int y, int width, int height, const TabOptions& options) {
  font_.Build(Kit(), options.Font);
  textColour_ = options.TextColour.value_or(ColorToArgb(0, 250));
  pageColour_ = options.PageColour.value_or(ColorToArgb(0xFFFFFF, 60));
  borderColour_ = options.BorderColour.value_or(ColorToArgb(0, 90));
  normalFill_ = hoverFill_ = selectedFill_ = pageColour_;
  normalShade_ = 0;
  hoverShade_ = ColorToArgb(0xFFFFFF, 80);
  selectedShade_ = ColorToArgb(0, 50);
  textEffect_ = options.TextEffect.value_or(0);
  const int align = options.TextAlign.value_or(0);
  // Values 0 to 2 move up to 3 to 5, so 1 becomes 4, while a value of 3 or more is kept as given.
  textAlign_ = align < 3 ? align + 3 : align;  // item texts are always centred vertically
  placement_ = 1;
  spacing_ = 1;
  selected_ = 1;
  const bool visible = options.Visible.value_or(true);
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindScrollOrTab, visible ? 1 : 0,
                     1);
  const DuiWindowRecord* record = HostRecord();
  REAL fontHeight = 0;
  if (record && font_.Get()) GdipGetFontHeight(font_.Get(), record->FrameGraphics, &fontHeight);
  // The strip is the font height plus 8 pixels, so a font 16 high gives 24. Without a host record
  // or a font the height counts as 0 and the strip is 8 thick.
  thickness_ = Trunc(fontHeight + 8);
  if (options.CurvedCorners) {
    cornerSize_ = *options.CurvedCorners != 0 ? 7 : 0;
  } else {
    cornerSize_ = record && record->Owner && record->Owner->FrameStyleValue != 0 ? 7 : 0;
  }
  Layout();
  if (visible) Redraw();
  return GetId();
}

// Fields without a value keep the current setting. A zero is a value: a fill or shade of 0 turns
// that layer off, because DrawItem skips it.
void DuiTab::SetStyle(const TabStyle& style) {
  if (style.Placement) placement_ = *style.Placement;
  if (style.Thickness) thickness_ = *style.Thickness;
  if (style.Spacing) spacing_ = *style.Spacing;
  if (style.ImageList) imageList_ = *style.ImageList;
  if (style.NormalFill) normalFill_ = *style.NormalFill;
  if (style.HoverFill) hoverFill_ = *style.HoverFill;
  if (style.SelectedFill) selectedFill_ = *style.SelectedFill;
  if (style.NormalShade) normalShade_ = *style.NormalShade;
  if (style.HoverShade) hoverShade_ = *style.HoverShade;
  if (style.SelectedShade) selectedShade_ = *style.SelectedShade;
  Redraw();
}

int DuiTab::AddItem(const std::string& text, int image) {
  items_.push_back(DuiTabItem{text, image, {}});
  const int count = ItemCount();
  Layout();
  // This has to come before the scroll bar check below, since the bar may be created by this very
  // item when it makes the strip overflow.
  BuildStrip(GetWindowIndex(), OwnIndex());
  selected_ = count;
  if (scrollBar_.GetId() != 0) {
    // The new item lies at the end of the strip: scroll there.
    scrollOffset_ = Trunc(ExtentLength() - StripLength());
    // The bar's far end stands for the same place as the offset above. With an extent of 300 and a
    // strip of 200 the offset is 100, and OnScroll(300) would also work out 300 / 300 * 100.
    scrollBar_.Position(Trunc(ExtentLength()));
  } else {
    Redraw();
  }
  return SelectByProgram(count);
}

bool DuiTab::DeleteItem(int item, bool destroyPages) {
  if (!IsValidIndex(item)) return false;
  const int window = GetWindowIndex();
  for (const DuiTabPage& page : items_[std::size_t(item - 1)].Pages) {
    if (page.IsControl != 0) {
      const int index = Kit().Registry.ControlIndexById(window, page.ControlId);
      // The control no longer exists on this host, so there is nothing to remove or enable.
      if (index == 0) continue;
      if (destroyPages) {
        RemoveControl(Kit(), window, page.ControlId);
      } else {
        Kit().Registry.ControlAt(window, index)->Enabled = 1;  // back to its owner, not repainted
      }
    } else if (destroyPages) {
      DestroyWindow(page.Window);
    } else {
      ShowWindow(page.Window, SW_SHOW);
    }
  }
  // The items behind the erased one move down by one, so a remembered hover number could name the
  // wrong item.
  hovered_ = 0;
  items_.erase(items_.begin() + (item - 1));
  // Keeps the selection inside the list: deleting the last of three while it is selected leaves 2,
  // and deleting the only item leaves 0, which IsValidIndex rejects.
  if (selected_ > ItemCount()) selected_ = ItemCount();
  Layout();
  BuildStrip(GetWindowIndex(), OwnIndex());
  Redraw();
  return true;
}

// Without a text this just reads. An image is stored only together with a text, and an invalid
// item gives an empty string, the same as an item with a blank text.
std::string DuiTab::ItemText(int item, std::optional<std::string> text, std::optional<int> image) {
  if (!IsValidIndex(item)) return {};
  DuiTabItem& entry = items_[std::size_t(item - 1)];
  if (text) {
    entry.Text = *text;
    if (image) entry.Image = *image;
    Layout();
    BuildStrip(GetWindowIndex(), OwnIndex());
    DrawStrip(GetWindowIndex(), OwnIndex(), true);
  }
  return entry.Text;
}

// Shared end of both ways to select. The old pages go off before the new ones come on, and the
// routine runs last, so it finds the new selection and pages in place.
void DuiTab::ChangeSelection(int item) {
  ShowPage(selected_, false);
  selected_ = item;
  ShowPage(item, true);
  Redraw();
  if (onChanged_) {
    // Runs a copy, so a routine that calls SetOnChanged does not destroy the function object it is
    // running in.
    const ChangedRoutine routine = onChanged_;
    routine(item);
  }
}

// With no item or an invalid one this reports the current selection. Unlike a press, naming the
// item already selected still goes through both routines and a redraw.
int DuiTab::SelectByProgram(std::optional<int> item) {
  if (!item || !IsValidIndex(*item)) return selected_;
  if (onChanging_) {
    const ChangingRoutine routine = onChanging_;
    if (routine() == 0) return selected_;
  }
  ChangeSelection(*item);
  // Read again rather than returning the argument, since the changed routine may itself have
  // selected another item.
  return selected_;
}

bool DuiTab::AttachControl(int item, int controlId) {
  if (!IsValidIndex(item)) return false;
  // The page is stored even when the id is not found now; ShowPage looks it up again and skips it
  // while it is missing.
  items_[std::size_t(item - 1)].Pages.push_back(DuiTabPage{nullptr, controlId, 1});
  const int window = GetWindowIndex();
  DuiControlRecord* control = Kit().Registry.ControlAt(window, Kit().Registry.ControlIndexById(window, controlId));
  if (item != selected_ && control && control->Enabled != 0) {
    control->Enabled = 0;
    // A disabled page must vanish at once, so its rectangle is redrawn without it.
    RedrawRect(Kit(), window, control->Rect, true);
  }
  return true;
}

bool DuiTab::AttachWindow(int item, HWND page) {
  if (!IsValidIndex(item)) return false;
  items_[std::size_t(item - 1)].Pages.push_back(DuiTabPage{page, 0, 0});
  if (item != selected_) ShowWindow(page, SW_HIDE);
  return true;
}

// Notifies kit controls as well as switching them, so a nested tab passes the change on to its own
// pages. The result counts the pages that were skipped too.
int DuiTab::ShowPage(int item, bool on) {
  if (!IsValidIndex(item)) return 0;
  const int window = GetWindowIndex();
  const DuiWindowRecord* record = HostRecord();
  // A page routine may change the items; walk a copy.
  const std::vector<DuiTabPage> pages = items_[std::size_t(item - 1)].Pages;
  for (const DuiTabPage& page : pages) {
    if (page.IsControl == 0) {
      ShowWindow(page.Window, on ? SW_SHOW : SW_HIDE);
      continue;
    }
    const int index = Kit().Registry.ControlIndexById(window, page.ControlId);
    if (index == 0 || !record) continue;
    if (!on) {
      // The control is told while its record is still enabled, and below it is enabled before it
      // is told. The record is fetched again after the message because the handler may have
      // removed the control.
      DispatchControlMessage(Kit(), window, index, record->Hwnd, KitNotifyDisabled, 0, 0, 1, 0);
      if (DuiControlRecord* control = Kit().Registry.ControlAt(window, index)) control->Enabled = 0;
    } else {
      if (DuiControlRecord* control = Kit().Registry.ControlAt(window, index)) control->Enabled = 1;
      DispatchControlMessage(Kit(), window, index, record->Hwnd, KitNotifyEnabled, 0, 0, 1, 0);
      DispatchControlMessage(Kit(), window, index, record->Hwnd, WM_PAINT, 0, 0, 1, 0);
    }
  }
  return int(pages.size());
}

void DuiTab::ClickSelect(int windowIndex) {
  const int hit = HitTest(windowIndex);
  if (hit != 0 && hit != selected_) {
    if (onChanging_) {
      const ChangingRoutine routine = onChanging_;
      if (routine() != 0) return;
    }
    ChangeSelection(hit);
  }
  hovered_ = hit;
}

// Puts the item left behind back to its normal look and draws the one under the cursor as hovered.
// The selected item is left alone in both steps, so it keeps its own look.
void DuiTab::Hover(int windowIndex, int controlIndex) {
  const int hit = HitTest(windowIndex);
  if (hit != hovered_ && hovered_ != 0 && hovered_ != selected_ && IsValidIndex(hovered_))
    DrawItem(windowIndex, controlIndex, hovered_, LookNormal);
  if (hit != 0 && hit != selected_) DrawItem(windowIndex, controlIndex, hit, LookHover);
  hovered_ = hit;
}

LRESULT DuiTab::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                              int paintFlag) {
  const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  const bool pressed = record && record->Owner && record->Owner->PressedIndex == controlIndex;
  switch (message) {
    case WM_DESTROY:
      selected_ = hovered_ = thickness_ = totalLength_ = scrollOffset_ = overflow_ = 0;
      items_.clear();
      itemRects_.clear();
      ReleaseStrip();
      return 0;
    case WM_TIMER: StepControlFade(Kit(), host, wParam, windowIndex, GetRect(), fadeAlpha_); return 0;
    case WM_PAINT: Paint(windowIndex, controlIndex, paintFlag); return 0;
    case WM_MOUSEMOVE:
      // While the tab holds the press, moving just records the item under the cursor; no hover
      // look is drawn and the selection stays.
      if (pressed) {
        hovered_ = HitTest(windowIndex);
      } else {
        Hover(windowIndex, controlIndex);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (pressed) {
        ClickSelect(windowIndex);
      } else {
        Hover(windowIndex, controlIndex);
      }
      return 0;
    case KitNotifyDisabled:
    case KitNotifyEnabled: {
      const bool on = message == KitNotifyEnabled;
      if (scrollBar_.GetId() != 0) scrollBar_.Enabled(on ? 1 : 0);
      ShowPage(selected_, on);
      return 0;
    }
    case KitNotifyNextPage:
      // Wraps round: with three items, 3 leads to 4, which is invalid, so 1 is chosen.
      if (ItemCount() >= 1) SelectByProgram(IsValidIndex(selected_ + 1) ? selected_ + 1 : 1);
      return 0;
    default: return 0;
  }
}

}  // namespace uikit
