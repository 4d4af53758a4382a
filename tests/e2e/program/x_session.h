#pragma once
// The test's own connection to the X server the program runs on: it finds the
// program's windows from outside (top-level windows, their titles and places),
// sends real input through the XTEST extension and photographs the screen.
// Under a window manager a program's window sits inside the manager's frame:
// the windows listed are then the program's own (the frame's client), placed
// where they show on the screen, in the frames' stacking order.
#include <QImage>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

struct TopWindow {
  unsigned long id = 0;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};

// A window the window manager lists as its client (_NET_CLIENT_LIST): what a task bar shows
// an entry for, unless the window asks to be left out of it.
struct ClientEntry {
  unsigned long id = 0;
  std::string title;
  bool viewable = false;      // mapped and on the screen
  bool iconic = false;        // minimised (WM_STATE)
  bool skipsTaskBar = false;  // _NET_WM_STATE_SKIP_TASKBAR
};

class XSession {
 public:
  // Connects to $DISPLAY; IsOpen() says whether that worked and XTEST is there.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  bool IsOpen() const { return display_ != nullptr; }

  // The mapped top-level windows, bottom to top.
  std::vector<TopWindow> Windows() const;
  // The mapped top-level windows, bottom to top as the window manager stacks its clients
  // (_NET_CLIENT_LIST_STACKING) under a manager, as the server stacks them (Windows()) without one.
  std::vector<TopWindow> StackedWindows() const;
  // The window as it is now (windows move and maximise themselves); nothing once it is gone.
  std::optional<TopWindow> Current(const TopWindow& window) const;
  // The topmost mapped window with exactly this title.
  std::optional<TopWindow> Find(const std::string& title) const;

  // The window that has the keyboard focus; 0 when none or the root has it.
  unsigned long FocusedWindow() const;

  // Whether a window manager runs on this display (it announces itself on the root window).
  bool WindowManagerRuns() const;
  // The running window manager's name as it announces it ("Openbox", "Xfwm4"); empty for none.
  std::string WindowManagerName() const;
  // The window manager's active window (_NET_ACTIVE_WINDOW); 0 when none or no manager runs.
  unsigned long ActiveWindow() const;
  // What a task-bar click does: asks the window manager to activate the window
  // (_NET_ACTIVE_WINDOW from a pager), which brings a minimised window back.
  void ActivateAsTaskBar(unsigned long window);
  // What a window manager does on its own as a window goes (xfwm4 as a box closes): the keyboard
  // focus put on another window, which is not raised.
  void FocusAsWindowManager(unsigned long window);
  // Where the task bar draws the window's entry, as it tells the manager (_NET_WM_ICON_GEOMETRY,
  // which tint2 sets on each window it lists); nothing while it lists none for the window.
  std::optional<TopWindow> TaskBarEntryOf(unsigned long window) const;
  // Returns once the window manager has answered a request that changes nothing on the screen
  // (_NET_REQUEST_FRAME_EXTENTS for a window of the test's own): it has handled everything it
  // was sent before; false when it never answers.
  bool ManagerAnswers();
  // What a task bar's minimise does: asks the window manager to iconify the window
  // (WM_CHANGE_STATE IconicState, as XIconifyWindow sends it).
  void MinimiseAsTaskBar(unsigned long window);
  // What a manager's maximise shortcut or a task bar's 最大化 (or 还原) asks: _NET_WM_STATE add
  // (or remove) MAXIMIZED_VERT and MAXIMIZED_HORZ, sent to the root for the manager to carry out.
  void MaximiseAsTaskBar(unsigned long window, bool maximised = true);
  // From now on the window's mappings (MapNotify) are counted, read by MappingsOf.
  void WatchMappings(unsigned long window);
  // How often the window was mapped since WatchMappings was called for it.
  int MappingsOf(unsigned long window);
  // What a window manager's close does (its ×, a task bar's 关闭): WM_DELETE_WINDOW sent to the window.
  void CloseAsWindowManager(unsigned long window);
  // The window a window says it belongs to (WM_TRANSIENT_FOR); 0 when none.
  unsigned long TransientFor(unsigned long window) const;
  // The names of the states a window carries (_NET_WM_STATE: "_NET_WM_STATE_HIDDEN", ...).
  std::vector<std::string> NetStates(unsigned long window) const;
  // The program's window inside a top-level window: the window itself on a bare
  // server, the client of a window manager's frame (the one with WM_STATE) else; 0 for none.
  unsigned long ClientOf(unsigned long topLevel) const;
  // The child of the root that holds the window: the window itself on a bare server, its
  // frame under a window manager; 0 when it is gone.
  unsigned long TopLevelOf(unsigned long window) const;
  // The window manager's clients in the order it lists them; empty without a manager.
  std::vector<ClientEntry> ClientList() const;
  // Whether the window (also a menu or a drop-down list) is mapped and shown on the screen, its
  // frame and every window holding it mapped too; false for a window destroyed.
  bool Viewable(unsigned long window) const;
  // Whether the window is minimised: WM_STATE says Iconic.
  bool Iconic(unsigned long window) const;
  // Whether the window asks to be mapped minimised: its WM_HINTS initial state is Iconic.
  bool StartsIconic(unsigned long window) const;
  // The work area (_NET_WORKAREA of the first desktop); the whole screen without a window manager.
  TopWindow WorkArea() const;

  // Every key and pointer button the server has down let go: a test before this one on the
  // same server (it is not reset between tests) may have ended while it held one.
  void ReleaseHeldInput();
  // Real input: the pointer moved to a screen point and the left button clicked there.
  void Click(int x, int y, int button = 1);
  // The press and the release of a click sent at once, as a quick hand or a touchpad tap does.
  void QuickClick(int x, int y);
  void DoubleClick(int x, int y);
  // A key by its keysym (XK_Return, XK_Tab, ...), with Shift or Control held when asked.
  void Key(unsigned long keysym, bool shift = false, bool control = false);
  // A key by its keysym with the left Alt held, and Alt held a moment longer (Alt+F4, Alt+Tab).
  void AltKey(unsigned long keysym);
  // UTF-8 text typed key by key; characters without a key on the keyboard are
  // put on a spare keycode for the moment of their press.
  void Type(const std::string& utf8);

  // The screen's pixels of a rectangle as they are now; a null image when they cannot be read.
  QImage ScreenArea(int x, int y, int width, int height) const;
  // The whole screen as a PNG file; false when it could not be read or written.
  bool Screenshot(const std::string& pngPath) const;

  // A drag with the left button: pressed at the first point, moved in steps to the second
  // and released there; `meanwhile` runs between the steps (the program takes in each one).
  void Drag(int fromX, int fromY, int toX, int toY, const std::function<void()>& meanwhile);
  // The pointer moved to a screen point (a held button stays held: a step of a drag).
  void MovePointer(int x, int y);
  // The left button pressed where the pointer rests, after a rest there, and held until Release.
  void Press();
  void Release();

 private:
  void PressKeycode(unsigned char keycode, bool shift, bool control);
  unsigned char SpareKeycode();

  _XDisplay* display_ = nullptr;
  std::vector<unsigned char> spareKeycodes_;
  std::size_t nextSpare_ = 0;
  std::set<unsigned char> mappedSpares_;  // the spare keycodes given a symbol so far
};

// The screen's pixels of a rectangle, read on that connection; a null image when they cannot be.
QImage ReadScreenPixels(_XDisplay* display, int x, int y, int width, int height);
// The whole screen's pixels, read on that connection.
QImage ReadWholeScreen(_XDisplay* display);

}  // namespace e2e
