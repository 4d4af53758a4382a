// The list's messages: paint, hover and press highlights, the wheel, and row
// selection by click (single, or multiple with Shift and Ctrl).
#include <algorithm>

#include "uikit/dui_list.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

// Paints a state without recording it: unlike SetRowState, it leaves the Selected flag to the
// caller.
void DuiList::PaintRowNow(int row, int state) { PaintRow(GetWindowIndex(), OwnIndex(), row, state); }

LRESULT DuiList::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex, int controlIndex,
                               int paintFlag) {
  switch (message) {
    case WM_DESTROY:
      font_.Release();
      hoverRow_ = scrollY_ = scrollX_ = currentRow_ = firstVisibleRow_ = lastVisibleRow_ = 0;
      headerHeight_ = contentHeight_ = rowHeight_ = headerImageList_ = cellImageList_ = 0;
      needHorizontal_ = needVertical_ = 0;
      RemoveBar(horizontalBar_);
      RemoveBar(verticalBar_);
      ClearContent();
      selection_.clear();
      columns_.clear();
      rows_.clear();
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel is passed to the vertical bar, found by its id. Without a bar the message has no
      // effect.
      if (verticalBar_.GetId() != 0)
        DispatchControlMessage(Kit(), windowIndex, Kit().Registry.ControlIndexById(windowIndex, verticalBar_.GetId()),
                               host, message, wParam, lParam, 0, 0);
      return 0;
    case WM_PAINT:
      // Forgetting the hovered row makes the next mouse move count as a change, so the highlight
      // is painted again over the fresh list.
      hoverRow_ = 0;
      Paint(windowIndex, controlIndex, paintFlag);
      return 0;
    case WM_MOUSEMOVE: Hover(windowIndex, controlIndex); return 0;
    case WM_LBUTTONDOWN: {
      const int row = RowAtCursor(windowIndex);
      // The current row is left alone so that it does not change to the pressed look.
      if (row != currentRow_) PaintRowNow(row, RowPressed);
      return 0;
    }
    case KitNotifyClick:
    case WM_RBUTTONDOWN: SelectOnClick(message, windowIndex); return 0;
    case KitNotifyDisabled:
    case KitNotifyEnabled:
      SetBarEnabled(horizontalBar_, message == KitNotifyEnabled);
      SetBarEnabled(verticalBar_, message == KitNotifyEnabled);
      return 0;
    default: return 0;
  }
}

// Repaints only when the cursor changes rows, and not while this list is the pressed control.
// Selected rows keep their look: moving from plain row 3 to selected row 4 restores 3, paints
// nothing on 4, and still records 4 as hovered.
void DuiList::Hover(int windowIndex, int controlIndex) {
  const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record || !record->Owner || record->Owner->PressedIndex == controlIndex) return;
  const int row = RowAtCursor(windowIndex);
  if (row == hoverRow_) return;
  if (IsValidRow(hoverRow_) && IsRowSelected(hoverRow_) == 0) PaintRowNow(hoverRow_, RowNormal);
  if (row != 0 && row != currentRow_ && IsRowSelected(row) == 0) PaintRowNow(row, RowHover);
  hoverRow_ = row;
}

void DuiList::SelectOnClick(UINT message, int windowIndex) {
  const bool right = message == WM_RBUTTONDOWN;
  // The routine is copied, so it may install another one while it runs. It is called last and
  // therefore sees the new selection. With hidden content it receives row 0.
  const RowRoutine routine = right ? onRowRightClick_ : onRowClick_;
  int row = 0;
  if (contentHidden_ == 0) {
    row = RowAtCursor(windowIndex);
    // The mouse reached another row unseen (the list scrolled under it): this
    // click only clears the old hover highlight.
    if (row != hoverRow_ && IsValidRow(hoverRow_) && IsRowSelected(hoverRow_) == 0) {
      PaintRowNow(hoverRow_, RowNormal);
      return;
    }
    if (singleSelect_ != 0) {
      if (currentRow_ != row && IsValidRow(currentRow_)) {
        rows_[std::size_t(currentRow_ - 1)].Selected = 0;
        PaintRowNow(currentRow_, RowNormal);
      }
      // The selection names the one selected row; a click on no row leaves none.
      selection_.clear();
      if (row != 0) selection_.push_back(row);
      currentRow_ = row;
    } else {
      // A right click inside a multiple selection keeps all of it, so the routine can act on every
      // selected row.
      if (right && IsRowSelected(row) != 0) {
        if (routine) routine(row);
        return;
      }
      if (GetKeyState(VK_SHIFT) < 0) {
        if (row != 0) {
          // The first entry is the fixed end of a Shift range. With 3, 4, 5 selected, Shift and a
          // click on 1 deselect 4 and 5, then add 2 and 1, giving 3, 2, 1. Row 3 stays in front,
          // so the next Shift click starts from it again.
          const int anchor = selection_.empty() ? row : selection_.front();
          if (row != anchor) {
            for (int r : std::vector<int>(selection_))
              if (r != anchor) SetRowState(r, RowNormal, true);
            selection_.assign(1, anchor);
            const int step = row > anchor ? 1 : -1;
            for (int r = anchor + step;; r += step) {
              SetRowState(r, RowSelected, true);
              selection_.push_back(r);
              if (r == row) break;
            }
          }
        }
      } else if (GetKeyState(VK_CONTROL) < 0) {
        // Ctrl on a selected row takes it out and returns, without calling the routine. On an
        // unselected row the code below adds it.
        if (row != 0 && IsRowSelected(row) != 0) {
          rows_[std::size_t(row - 1)].Selected = 0;
          selection_.erase(std::remove(selection_.begin(), selection_.end(), row), selection_.end());
          PaintRowNow(row, RowNormal);
          return;
        }
      } else {
        // A plain click drops the whole selection first; the clicked row, if there is one, is then
        // added back.
        for (int r : std::vector<int>(selection_)) SetRowState(r, RowNormal, true);
        selection_.clear();
      }
      int position = 0;
      if (row != 0 && !FindInSelection(row, position)) selection_.push_back(row);
    }
    // PaintRowNow stores nothing, so the flag and the current row are set here for both selection
    // modes.
    if (row != 0) {
      PaintRowNow(row, RowSelected);
      rows_[std::size_t(row - 1)].Selected = 1;
      currentRow_ = row;
    }
  }
  if (routine) routine(row);
}

}  // namespace uikit
