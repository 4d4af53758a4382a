#pragma once
// Drawn period boxes (year, month, day, numbers) with a typing overlay: each
// drawn box is the twin of a form edit, which stays the window's state; the
// drawn box takes no typing. A click on it lays the form's overlay editor
// over it, and what is typed or wheeled there goes into the form box and so
// into the drawn box; what the window writes into the box shows in both. The
// wheel counts the number up to the box's maximum.
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uikit/dui_edit.h"

class QWidget;

namespace platform::forms {
class Form;
}
namespace uikit {
class DuiWindow;
}

namespace core {

struct PeriodBox {
  std::string formBox;  // the form edit that holds the box's text
  int maximum = 0;      // the wheel's upper limit; 0: none
  bool overlay = true;  // false: a click is only reported (a box changed another way)
};

// Where the overlay editor lies over a box, measured from the first box (or from the
// clicked box itself, for boxes of different sizes): left at the clicked box's left, top
// `topOffset` below the measured box's, its width less `widthLess` and its height less
// `heightLess`.
struct OverlayShape {
  int widthLess = 16;
  int topOffset = 0;
  int heightLess = 0;
  bool selectAll = false;       // the editor's text selected instead of the caret at its end
  bool fromClickedBox = false;  // measured from the clicked box instead of the first
};

struct PeriodBoxLook {
  float fontSize = 12;
  uikit::Argb textColour = 0xFF000000;
  std::optional<uikit::Argb> background;
  std::optional<int> borderStyle;  // a value beyond the named styles is the frame's colour
  int mode = uikit::DuiEdit::ModeReadOnly;
};

class KitPeriodBoxes {
 public:
  KitPeriodBoxes(platform::forms::Form& form, std::string editor, std::vector<PeriodBox> boxes,
                 OverlayShape shape = {});
  KitPeriodBoxes(const KitPeriodBoxes&) = delete;
  KitPeriodBoxes& operator=(const KitPeriodBoxes&) = delete;

  // The form's events: a box's change shows in its twin, the editor's text goes into the
  // box it covers, the wheel counts (over the editor, and over a form box that shows);
  // without drawn boxes a press on a form box opens the overlay.
  void Wire();
  // Twins of the form boxes at their places; the form boxes and the editor hide. A twin
  // reached by Tab opens the overlay as a click does (through the host's focus routine, so
  // the boxes live as long as the host's window).
  void Draw(uikit::DuiWindow& host, const PeriodBoxLook& look);

  // A click on a drawn control: the index of the drawn box it was (its overlay opened when
  // it has one), or -1 when none of them.
  int Clicked(int controlId);
  // The overlay over box `index` (from 0): the box's text, at its place, shown and focused.
  void Open(int index);
  // A refusal that names box `index`: the keyboard in it as above before `tell` shows the
  // message, so that the message gives it back there and a key typed as it closes replaces the
  // refused text (platform::forms::RefuseIn).
  void RefuseIn(int index, const std::function<void()>& tell);
  // The overlay hidden: what is typed into it or wheeled there from now on goes nowhere.
  void Close();
  // Moves box `index`, its twin, and the editor when it covers the box.
  void Place(int index, int x, int y, int width, int height);
  // The editor at its place over the box it covers (after the first box moved).
  void PlaceEditor();

  int Count() const { return static_cast<int>(boxes_.size()); }
  // The index of the box whose form edit is `formBox`, or -1.
  int IndexOf(const std::string& formBox) const;
  int Active() const { return active_; }
  const uikit::DuiEdit* Drawn(int index) const;
  std::string DrawnText(int index) const;

 private:
  QRect EditorPlace(int index) const;
  // The widget a refusal naming box `index` gives the keyboard to: the overlay, opened over a
  // drawn box, else the form box; null for no box.
  QWidget* ReadyForKeyboard(int index);
  void BoxChanged(int index);

  platform::forms::Form& form_;
  std::string editor_;
  std::vector<PeriodBox> boxes_;
  OverlayShape shape_;
  std::vector<std::unique_ptr<uikit::DuiEdit>> drawn_;
  uikit::DuiWindow* host_ = nullptr;  // the window the twins are drawn on
  int active_ = 0;                    // the box the editor last covered
};

}  // namespace core
