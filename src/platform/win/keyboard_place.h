#pragma once
// Boxes, dialogs and previews take the keyboard when they open and give it
// back when they close, with or without a window manager: on a bare X server
// nobody else moves the keyboard focus, and a closed window leaves it nowhere.
#include <QPointer>
#include <QWidget>

class QDialog;
class QEvent;
class QObject;

namespace platform::win {

// Where the keyboard is: the active window and the widget in it that has the focus; or the
// window that asked for the keyboard after Qt last heard of it moving, which the window
// system may not have answered yet.
class KeyboardPlace {
 public:
  static KeyboardPlace Now();
  // Gives the keyboard back to that window and widget, as far as they still
  // show; false when the window is gone or hidden (or there was none).
  bool GiveBack() const;
  // The widget the keyboard goes back to (the window itself when none of its widgets had it).
  QWidget* Target() const { return widget_ ? widget_.data() : window_.data(); }

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> widget_;
};

// Raises the widget's window and gives it the keyboard: at once when it is on
// the screen, else as soon as it gets there.
void TakeKeyboard(QWidget* window);

// The keyboard in `widget`, wherever it was: its window asks for it unless it holds it already,
// and the widget has the focus in it (a refusal that names a box, a password to type again).
void KeyboardTo(QWidget* widget);

// A widget that may hold the keyboard goes away (a cell's editor closing) and `heir`, of the
// same window, takes the keyboard on, unless the user put it in another widget of that window
// meanwhile (a click on another box ended the edit): there it stays. Made before `leaving`
// hides (a focused widget that hides hands the keyboard on as Tab would); Finish once it went.
class KeyboardHandOver {
 public:
  KeyboardHandOver(QWidget* leaving, QWidget* heir);
  void Finish() const;

 private:
  QPointer<QWidget> heir_;
  bool elsewhere_ = false;
};

// Whether the window has the keyboard: it is the active window, or it asked for the keyboard
// last and no other window became active since (the window system may not have told Qt yet
// that a box closed just now gave it back, or that it followed the request).
bool HoldsKeyboard(const QWidget* window);

// A key the user typed after a window asked for the keyboard and before the window system gave
// it that window (it reached the window the keyboard was in, an owner of the one asking, or a
// window a waiting one blocks) goes on to the window that asked: true when it did, or waits for
// that window to reach the screen. Every such key passes here; a filter that would drop the
// user's input asks first.
bool SendOnTypedAhead(QObject* receiver, QEvent* event);

// The window is on its way out (a box answered, closing): a key that still reaches it was typed
// over the window `returnTo` gives the keyboard back to, and goes on there as that window asks
// for the keyboard again (`returnTo.GiveBack()`).
void KeyboardLeaves(QWidget* window, const KeyboardPlace& returnTo);

// A window answered and on its way out that its caller is done with: it is deleted once the X
// events sent so far are read, so that keys typed at it right after the answer still reach it as
// a window on its way out (KeyboardLeaves, which RunDialog tells) and go on, never lost with it.
void DeleteOnceItsKeysAreRead(QWidget* window);

// Whether the window was the last to ask for the keyboard (TakeKeyboard) and still shows.
bool AskedLastForKeyboard(const QWidget* window);

// From now on the window takes the keyboard whenever it shows and gives it
// back where it was when it hides (previews, which run beside their window).
void TakeKeyboardWhileShown(QWidget* window);

// A press on a part of a window that takes no keyboard (a caption button): the
// keyboard goes back to the widget of that window that had it before the press
// gave it to the window itself, or to the first of its tab order when none had it
// yet (a window pressed before it was ever active, as its activation would).
// NoteFocusChanges starts the bookkeeping (once, for every window) and must run
// before such a press.
void NoteFocusChanges();
void KeepFocusAtPress(QWidget* window);

// Runs a dialog modally under the program's modality (ModalInFront): it takes the
// keyboard when it shows and gives it back where it was when it closes; the dialog's result.
int RunDialog(QDialog& dialog);

}  // namespace platform::win
