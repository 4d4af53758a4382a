/*
 * Lets several form boxes share one form edit, laid over the box being typed in. The form boxes
 * hold the values: typing in the editor writes to the active box, whose change handler brings the
 * drawn box, and the editor if it differs, up to date. Wire connects these events; Draw adds a
 * drawn box for each form box and hides the latter. Clicks and focus lead to Open, which records
 * the active box and moves the editor there. Close only hides the editor, so the active index
 * counts as open only while the editor is visible.
 */
#include "core/kit_period_boxes.h"

#include <QString>
#include <QWidget>
#include <functional>

#include "core/spin_number.h"
#include "platform/forms/form.h"
#include "platform/forms/refused_box.h"
#include "uikit/dui_window.h"

namespace core {

using platform::forms::Event;
using platform::forms::EventKind;

KitPeriodBoxes::KitPeriodBoxes(platform::forms::Form& form, std::string editor, std::vector<PeriodBox> boxes,
                               OverlayShape shape)
    : form_(form), editor_(std::move(editor)), boxes_(std::move(boxes)), shape_(shape) {}

void KitPeriodBoxes::Wire() {
  form_.SetVisible(editor_, false);
  for (int i = 0; i < Count(); ++i) {
    const std::string& box = boxes_[i].formBox;
    form_.On(box, EventKind::Change, [this, i](Event&) { BoxChanged(i); });
    if (!boxes_[i].overlay) continue;  // the window handles that box's press and wheel itself
    form_.On(box, EventKind::Wheel, [this, i](Event& e) {
      form_.SetText(boxes_[i].formBox, SpinNumberText(form_.Text(boxes_[i].formBox), e.delta, boxes_[i].maximum));
      e.handled = true;
    });
    // Opens the editor only while no boxes are drawn; once they are, clicks come in through
    // Clicked.
    form_.On(box, EventKind::MouseDown, [this, i](Event& e) {
      if (e.button == 1 && drawn_.empty()) Open(i);
    });
  }
  form_.On(editor_, EventKind::Change, [this](Event&) {
    // The visibility test keeps text put into a hidden editor, as when Open fills it before
    // showing it, from being written to a box.
    if (active_ >= 0 && active_ < Count() && form_.Visible(editor_))
      form_.SetText(boxes_[active_].formBox, form_.Text(editor_));
  });
  form_.On(editor_, EventKind::Wheel, [this](Event& e) {
    // Marked first, so the wheel is used up even when no box is active.
    e.handled = true;
    if (active_ < 0 || active_ >= Count()) return;
    form_.SetText(editor_, SpinNumberText(form_.Text(editor_), e.delta, boxes_[active_].maximum));
  });
}

void KitPeriodBoxes::Draw(uikit::DuiWindow& host, const PeriodBoxLook& look) {
  // Kept as a plain pointer for ReadyForKeyboard, so the host has to outlive the calls made there.
  host_ = &host;
  drawn_.clear();
  for (const PeriodBox& box : boxes_) {
    const QRect place = form_.Geometry(box.formBox);
    uikit::EditOptions options;
    options.TextColour = look.textColour;
    options.Font.Size = look.fontSize;
    options.BackgroundColour = look.background;
    options.BorderStyle = look.borderStyle;
    options.Mode = look.mode;
    auto edit = std::make_unique<uikit::DuiEdit>(host.Kit());
    edit->Create(host, form_.Text(box.formBox), place.x(), place.y(), place.width(), place.height(), options);
    // One drawn box per form box in the same order: the other methods use one index for both.
    drawn_.push_back(std::move(edit));
    form_.SetVisible(box.formBox, false);
  }
  // A drawn box reached by Tab is typed into as after a click: through the overlay.
  host.SetOnFocusGained([this](const uikit::KitControlEvent& event) {
    for (int i = 0; i < Count(); ++i)
      if (drawn_[std::size_t(i)]->GetId() == event.ControlId && boxes_[std::size_t(i)].overlay) Open(i);
  });
}

int KitPeriodBoxes::Clicked(int controlId) {
  for (int i = 0; i < static_cast<int>(drawn_.size()); ++i) {
    if (drawn_[i]->GetId() != controlId) continue;
    if (boxes_[i].overlay) Open(i);
    // Returned for a box without an overlay too, so the window can act on that click itself; -1
    // means the control is none of these boxes.
    return i;
  }
  return -1;
}

void KitPeriodBoxes::Close() { form_.SetVisible(editor_, false); }

int KitPeriodBoxes::IndexOf(const std::string& formBox) const {
  for (int i = 0; i < Count(); ++i)
    if (boxes_[i].formBox == formBox) return i;
  return -1;
}

void KitPeriodBoxes::Open(int index) {
  if (index < 0 || index >= Count()) return;
  // Already open over that box (the window given the keyboard back after a refusal opened
  // it): its text, caret and selection stay as they are.
  if (active_ == index && form_.Visible(editor_)) return form_.Focus(editor_);
  // Set before the editor is filled. Going from box 0 to box 1 the editor may still be visible,
  // and its change handler writes to the active box: with the old index, box 1's text would land
  // in box 0.
  active_ = index;
  const QRect place = EditorPlace(index);
  form_.Move(editor_, place.x(), place.y(), place.width(), place.height());
  form_.SetText(editor_, form_.Text(boxes_[index].formBox));
  form_.SetVisible(editor_, true);
  form_.BringToFront(editor_);
  form_.Focus(editor_);
  // The length is taken from a QString because edit positions count UTF-16 units, not bytes:
  // "2024年" is 5 units but 7 bytes in UTF-8.
  if (shape_.selectAll)
    form_.SetEditSelection(editor_, 0, static_cast<int>(QString::fromStdString(form_.Text(editor_)).size()));
  else
    form_.MoveCaretToEnd(editor_);
}

QWidget* KitPeriodBoxes::ReadyForKeyboard(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  if (drawn_.empty() || !boxes_[index].overlay) return form_.Control(boxes_[index].formBox);
  // As a click on the drawn box: the host's own focus moves there too, off the control that
  // asked, so that the window given the keyboard back opens the overlay there.
  if (host_ && index < static_cast<int>(drawn_.size())) host_->SetFocusControl(drawn_[index]->GetId());
  // The focus change above may already have opened the editor through the focus handler; Open then
  // only gives it the keyboard.
  Open(index);
  return form_.Control(editor_);
}

void KitPeriodBoxes::RefuseIn(int index, const std::function<void()>& tell) {
  QWidget* box = ReadyForKeyboard(index);
  if (box == nullptr) {
    // Without a box to return to, the message is still given.
    if (tell) tell();
    return;
  }
  platform::forms::RefuseIn(box, tell);
}

QRect KitPeriodBoxes::EditorPlace(int index) const {
  const QRect box = form_.Geometry(boxes_[index].formBox);
  // The left edge comes from the box itself, the rest from it or from box 0. With box 0 at y 38,
  // 100 by 26, the active box at x 200, and topOffset 2, widthLess 20 and heightLess 4, measuring
  // from box 0 gives x 200, y 40, 80 by 22.
  const QRect measured = shape_.fromClickedBox ? box : form_.Geometry(boxes_[0].formBox);
  return QRect(box.x(), measured.y() + shape_.topOffset, measured.width() - shape_.widthLess,
               measured.height() - shape_.heightLess);
}

void KitPeriodBoxes::Place(int index, int x, int y, int width, int height) {
  if (index < 0 || index >= Count()) return;
  // The form box is moved even while hidden, because EditorPlace measures it.
  form_.Move(boxes_[index].formBox, x, y, width, height);
  if (index < static_cast<int>(drawn_.size())) drawn_[index]->Move(x, y, width, height);
  // Run whichever box moved, since the editor over another box may be measured from box 0.
  PlaceEditor();
}

void KitPeriodBoxes::PlaceEditor() {
  if (active_ < 0 || active_ >= Count()) return;
  const QRect place = EditorPlace(active_);
  form_.Move(editor_, place.x(), place.y(), place.width(), place.height());
}

void KitPeriodBoxes::BoxChanged(int index) {
  const std::string text = form_.Text(boxes_[index].formBox);
  if (index < static_cast<int>(drawn_.size()) && drawn_[index]->Text() != text) drawn_[index]->Text(text);
  // A box the window writes while the editor covers it: the editor shows it, so that the next
  // key typed there does not bring the old text back.
  if (index == active_ && form_.Visible(editor_) && form_.Text(editor_) != text) form_.SetText(editor_, text);
}

const uikit::DuiEdit* KitPeriodBoxes::Drawn(int index) const {
  return index >= 0 && index < static_cast<int>(drawn_.size()) ? drawn_[index].get() : nullptr;
}

std::string KitPeriodBoxes::DrawnText(int index) const {
  return index >= 0 && index < static_cast<int>(drawn_.size()) ? drawn_[index]->Text() : std::string();
}

}  // namespace core
