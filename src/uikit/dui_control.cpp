/*
 * Keeps the state of a drawn control in step with its record in the host window's control list.
 * The object stores a window index and an id, and looks its record up again by them, because
 * positions in the list shift when controls are reordered. Create adds the record and gives the id
 * on which the later lookups rest. Changes reach the screen either as a WM_PAINT dispatched to the
 * control or as a redraw of a rectangle of the host, which also refills a place the control has
 * left.
 */
#include "uikit/dui_control.h"

#include <atomic>

#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/kit_tooltip.h"

using namespace platform::win;

namespace uikit {
namespace {

// The counter is atomic, so controls built on different threads still get different ids. The first
// control gets the base value itself.
std::uintptr_t NextTimerId() {
  static std::atomic<std::uintptr_t> next{kControlTimerIdBase};
  return next++;
}

}  // namespace

DuiControl::DuiControl(KitInstance& kit) : kit_(kit), timerId_(NextTimerId()) {}

DuiControl::~DuiControl() {
  // A control object that goes away while attached leaves its host's list;
  // its own handler is already gone, so it gets no message.
  if (IsCreated()) ForgetControl(kit_, windowIndex_, id_);
}

DuiWindowRecord* DuiControl::HostRecord() const { return kit_.Registry.At(windowIndex_); }

KitWindowRef DuiControl::Host() const {
  const DuiWindowRecord* record = id_ != 0 ? HostRecord() : nullptr;
  return record ? KitWindowRef(record->Hwnd) : KitWindowRef();
}

// The index counts from 1, and 0 means not attached. It holds only until the list changes, so it
// is looked up by id each time instead of being stored.
int DuiControl::OwnIndex() const {
  if (id_ == 0) return 0;
  return kit_.Registry.ControlIndexById(windowIndex_, id_);
}

DuiControlRecord* DuiControl::OwnRecord() const { return kit_.Registry.ControlAt(windowIndex_, OwnIndex()); }

POINT DuiControl::CursorInHost() const {
  POINT cursor{};
  // A cursor at (500, 300) over a window whose corner is at (400, 250) gives (100, 50). Without a
  // host the screen position is returned unchanged.
  GetCursorPos(&cursor);
  if (const DuiWindowRecord* window = HostRecord()) {
    cursor.x -= window->WindowRect.left;
    cursor.y -= window->WindowRect.top;
  }
  return cursor;
}

void DuiControl::Create(KitWindowRef host, const KitRect& rect, int kind, int enabled, int focusable, int cursor) {
  if (id_ != 0) return;
  DuiControlRecord record;
  record.Object = this;
  record.HostWindow = host;
  record.Rect = rect;
  record.Kind = kind;
  record.Enabled = enabled;
  record.Focusable = focusable;
  rect_ = rect;
  const int windowIndex = kit_.Registry.WindowIndexByHandle(host);
  record.Id = kit_.Registry.FreeControlId(windowIndex);
  if (DuiWindowRecord* window = kit_.Registry.At(windowIndex)) {
    // Later entries lie on top, so appending puts the new control above the others.
    window->Controls.push_back(record);
    windowIndex_ = windowIndex;
    id_ = record.Id;
  } else {
    windowIndex_ = 0;
    // With the id left at 0 the control counts as not created, and Create may be called again.
    id_ = 0;
  }
  visible_ = 1;
  tooltipText_.clear();
  toolRegistered_ = false;
  cursor_ = cursor;
}

int DuiControl::UserData(std::optional<int> value) {
  if (value) {
    userData_ = *value;
    Redraw();
  }
  return userData_;
}

int DuiControl::Left(std::optional<int> x) {
  if (x) Move(x);
  return Trunc(rect_.x);
}
int DuiControl::Top(std::optional<int> y) {
  if (y) Move({}, y);
  return Trunc(rect_.y);
}
int DuiControl::Width(std::optional<int> width) {
  if (width) Move({}, {}, width);
  return Trunc(rect_.width);
}
int DuiControl::Height(std::optional<int> height) {
  if (height) Move({}, {}, {}, height);
  return Trunc(rect_.height);
}

// Bit 0 alone decides between enabled and disabled, but the whole value is stored and returned.
// Disabling a disabled control does nothing, while enabling an enabled one notifies and paints
// again.
int DuiControl::Enabled(std::optional<int> value) {
  const int index = OwnIndex();
  DuiControlRecord* record = kit_.Registry.ControlAt(windowIndex_, index);
  if (!record) return 0;
  if (!value) return record->Enabled;
  if ((*value & 1) == 0 && (record->Enabled & 1) == 0) return 0;
  record->Enabled = *value;
  // The host and the rectangle are copied first, because a handler run by the dispatch may change
  // the list that the record lies in.
  const HWND host = record->HostWindow;
  const KitRect area = record->Rect;
  if (*value & 1) {
    DispatchControlMessage(kit_, windowIndex_, index, host, KitNotifyEnabled, 0, 0, 0, 1);
    DispatchControlMessage(kit_, windowIndex_, index, host, WM_PAINT, 0, PaintOrdinary, 1, 0);
  } else {
    DispatchControlMessage(kit_, windowIndex_, index, host, KitNotifyDisabled, 0, 0, 0, 1);
    RedrawRect(kit_, windowIndex_, area, true);
  }
  DuiControlRecord* after = OwnRecord();
  return after ? after->Enabled : 0;
}

// Sides not given keep their value. The record, the copy in rect_ and the places derived in Moved
// are all updated before any drawing, even when the redraw is then skipped.
void DuiControl::Move(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                      std::optional<int> height, bool redraw) {
  const KitRect oldRect = rect_;
  DuiControlRecord* record = OwnRecord();
  if (!record) return;
  if (left) record->Rect.x = float(*left);
  if (top) record->Rect.y = float(*top);
  if (width) record->Rect.width = float(*width);
  if (height) record->Rect.height = float(*height);
  if (record->Rect.width < -1e-7f) record->Rect.width = 0;
  if (record->Rect.height < -1e-7f) record->Rect.height = 0;
  rect_ = record->Rect;
  Moved();
  if (!redraw) return;
  DuiWindowRecord* window = HostRecord();
  if (!window || !window->Owner || window->Owner->Composing == 1) return;
  if (record->Enabled) {
    const int enabled = record->Enabled;
    // The control is marked disabled while its old place is redrawn, then gets its value back and
    // is painted at the new place. The record is fetched again in between, since the redraw may
    // have changed the list.
    record->Enabled = 0;
    RedrawRect(kit_, windowIndex_, oldRect, true);
    if (DuiControlRecord* again = OwnRecord()) {
      again->Enabled = enabled;
      DispatchControlMessage(kit_, windowIndex_, OwnIndex(), again->HostWindow, WM_PAINT, 0, PaintOrdinary, 1, 0);
    }
  } else {
    RedrawRect(kit_, windowIndex_, oldRect, true);
  }
}

void DuiControl::Redraw() {
  if (visible_ == 0 || windowIndex_ <= 0) return;
  const int index = OwnIndex();
  DuiControlRecord* record = kit_.Registry.ControlAt(windowIndex_, index);
  if (!record) return;
  DispatchControlMessage(kit_, windowIndex_, index, record->HostWindow, WM_PAINT, 0, PaintOrdinary, 1, 0);
}

void DuiControl::SetZOrder(int place, bool redraw) {
  const int index = OwnIndex();
  DuiWindowRecord* window = HostRecord();
  if (index == 0 || !window) return;
  auto& list = window->Controls;
  // The record is copied out because erase shifts the later entries down over it.
  const DuiControlRecord moved = list[index - 1];
  list.erase(list.begin() + (index - 1));
  if (place == 1) {
    list.push_back(moved);
  } else {
    // With two caption buttons followed by A, B and C, sending C to the back inserts it at offset
    // 2, before A.
    auto at = list.begin();
    while (at != list.end() && at->Kind == KindCaptionButton) ++at;
    list.insert(at, moved);
  }
  if (redraw) Redraw();
}

std::string DuiControl::Tooltip(std::optional<std::string> text, bool apply) {
  if (text) {
    tooltipText_ = *text;
    if (apply) ApplyTooltip(*text);
  }
  return tooltipText_;
}

// The window remembers focus as a list index, so the record at that index is compared with this
// control by id.
bool DuiControl::HasFocus() const {
  const DuiWindowRecord* window = HostRecord();
  if (!window || !window->Owner || id_ == 0) return false;
  const DuiControlRecord* focused = kit_.Registry.ControlAt(windowIndex_, window->Owner->FocusIndex);
  return focused && focused->Id == id_;
}

int DuiControl::Focusable(std::optional<int> value) {
  DuiControlRecord* record = OwnRecord();
  if (!record) return 0;
  if (value) record->Focusable = *value;
  return record->Focusable;
}

bool DuiControl::Remove() {
  if (id_ == 0) return true;
  rect_ = KitRect{};
  return RemoveControl(kit_, windowIndex_, id_);
}

int DuiControl::Cursor(std::optional<int> value) {
  if (value) cursor_ = *value;
  return cursor_;
}

std::string DuiControl::Tag(std::optional<std::string> text) {
  if (text) tag_ = *text;
  return tag_;
}

int DuiControl::Visible(std::optional<int> value) {
  if (value) visible_ = *value;
  return visible_;
}

void DuiControl::ShowOnScreen(bool shown) {
  // The flag changes before drawing, since Redraw returns at once while visible_ is 0.
  visible_ = shown ? 1 : 0;
  if (shown)
    Redraw();
  else if (windowIndex_ > 0)
    RedrawRect(kit_, windowIndex_, rect_, true);
}

void DuiControl::SetMessageCallback(UINT message, MessageCallback routine) {
  for (auto& entry : messageCallbacks_) {
    if (entry.first == message) {
      entry.second = std::move(routine);
      return;
    }
  }
  messageCallbacks_.emplace_back(message, std::move(routine));
}

// Any tip on display is popped first, and an empty text stops there. The tool is added once, with
// the first text that is not empty; later calls only replace its text.
void DuiControl::ApplyTooltip(const std::string& text) {
  DuiWindowRecord* window = HostRecord();
  if (!window || !window->Owner || !window->Owner->TooltipWindow) return;
  KitTooltip tooltip(window->Owner->TooltipWindow);
  tooltip.Pop();
  if (text.empty()) return;
  if (!toolRegistered_) {
    tooltip.AddTool(window->Hwnd, id_, rect_);
    toolRegistered_ = true;
  }
  tooltip.UpdateText(window->Hwnd, id_, text);
}

}  // namespace uikit
