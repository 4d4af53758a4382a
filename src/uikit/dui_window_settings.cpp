// Property-style settings of a kit window and the operations on its caption
// buttons and kit focus.
#include "uikit/caption_button.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

// Without an argument this only reads. A new value is taken only by a window that is already
// layered, so one at -1 stays there; -1 also answers for a window without a record.
int DuiWindow::Alpha(std::optional<int> alpha) {
  DuiWindowRecord* record = Record();
  if (!record) return -1;
  if (alpha && record->IsLayered()) {
    record->Alpha = *alpha;
    Compose(nullptr, ThemeColour, false);
  }
  return record->Alpha;
}

// Recomposes only when the value differs, so setting the current one again draws nothing.
int DuiWindow::StretchSkin(std::optional<int> flag) {
  DuiWindowRecord* record = Record();
  if (!record) return 0;
  if (flag && *flag != record->StretchSkin) {
    record->StretchSkin = *flag;
    Compose(nullptr, ThemeColour, false);
  }
  return record->StretchSkin;
}

// The style is kept in the window object rather than the record, so it can be set while there is
// no record. With recompose false the new style is stored without drawing.
int DuiWindow::FrameStyle(std::optional<int> style, bool recompose) {
  if (style) {
    FrameStyleValue = *style;
    if (recompose) Compose(nullptr, ThemeColour, false);
  }
  return FrameStyleValue;
}

// Finds the button by its style, then applies the operation only if the value holds the matching
// type: 1 takes an int, 2 a string, 3 a rectangle. Any other pairing is ignored, and the result is
// 0 whether or not something was applied.
int DuiWindow::CaptionButtonOp(int style, int operation, const CaptionButtonValue& value) {
  DuiCaptionButton* button = nullptr;
  for (auto& candidate : CaptionButtons)
    if (candidate->Style() == style) {
      button = candidate.get();
      break;
    }
  if (!button) return 0;
  if (operation == 1 && std::holds_alternative<int>(value)) {
    button->UserData(std::get<int>(value) != 0 ? 1 : 0);
  } else if (operation == 2 && std::holds_alternative<std::string>(value)) {
    button->Tooltip(std::get<std::string>(value));
  } else if (operation == 3 && std::holds_alternative<KitRect>(value)) {
    const KitRect& r = std::get<KitRect>(value);
    button->Move(Trunc(r.x), Trunc(r.y), Trunc(r.width), Trunc(r.height));
  }
  return 0;
}

// Maps a control id back to the button's style, 0 for no match. Buttons with id 0 are skipped, so
// asking for id 0 cannot hit one of them.
int DuiWindow::CaptionButtonId(int controlId) const {
  for (const auto& button : CaptionButtons)
    if (button->GetId() != 0 && button->GetId() == controlId) return button->Style();
  return 0;
}

// Stored inverted: true writes 0 to FixedSize.
bool DuiWindow::Resizable(std::optional<bool> resizable) {
  if (resizable) FixedSize = *resizable ? 0 : 1;
  return FixedSize == 0;
}

bool DuiWindow::DragByBackground(std::optional<bool> drag) {
  if (drag) NoBackgroundDrag = *drag ? 0 : 1;
  // Only bit 0 decides, so a stored 2 would still allow dragging.
  return (NoBackgroundDrag & 1) == 0;
}

int DuiWindow::AnimateControls(std::optional<int> flag) {
  DuiWindowRecord* record = Record();
  if (!record) return 0;
  if (flag) record->AnimateControls = *flag;
  return record->AnimateControls;
}

void DuiWindow::SetFocusControl(int controlId) {
  const int index = kit_.Registry.ControlIndexById(WindowIndex, controlId);
  // An unknown id gives index 0, which ControlAt answers with null, so the focus stays where it
  // was.
  const DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, index);
  if (!control || control->Object->UserData() == 1 || control->Focusable == 0) return;
  const int former = FocusIndex;
  // Set before the repaints, so that whatever they run already finds the new focus.
  FocusIndex = index;
  // Going from control 2 to 5 paints 2 as having lost the focus, then 5; focusing 5 again only
  // repaints 5.
  if (former != 0 && former != index) {
    const DuiControlRecord* old = kit_.Registry.ControlAt(WindowIndex, former);
    if (old && old->Enabled != 0) SendPaint(former, PaintFocusLost);
  }
  SendPaint(index, PaintOrdinary);
  HoverIndex = index;
}

void DuiWindow::ClearFocusControl() {
  const int former = FocusIndex;
  // Cleared before the repaint for the same reason; a former index of 0 finds no control and
  // paints nothing.
  FocusIndex = 0;
  FocusMarks = 0;
  const DuiControlRecord* old = kit_.Registry.ControlAt(WindowIndex, former);
  if (old && old->Enabled != 0) SendPaint(former, PaintFocusLost);
}

}  // namespace uikit
