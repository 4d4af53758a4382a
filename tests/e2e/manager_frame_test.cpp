// A window manager that frames a new window at the screen's corner and moves the frame to the
// window's place only after the window handled its own move: the program still knows where its
// window stands on the screen. The manager is played by the test on a bare X server, one step
// at a time, so the order of events that a real manager gives only now and then is the same on
// every run.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>

#include "platform/win/win.h"
#include "screen_checks.h"

// Last: Xlib's macros (None, Bool, Status) would change the names of the headers above.
#include <X11/Xlib.h>

namespace {

bool refusedByTheServer = false;

int NoteRefusal(Display*, XErrorEvent*) {
  refusedByTheServer = true;
  return 0;
}

// The test's own window manager: it takes the requests of the program's windows on the root
// window and answers them as the test tells it to.
class StepwiseManager {
 public:
  StepwiseManager() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    root_ = DefaultRootWindow(display_);
    // Another manager owns the root window's requests already: the server says so in an error.
    refusedByTheServer = false;
    XErrorHandler before = XSetErrorHandler(&NoteRefusal);
    XSelectInput(display_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display_, False);
    XSetErrorHandler(before);
    running_ = !refusedByTheServer;
  }
  ~StepwiseManager() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  bool Running() const { return running_; }

  // Answers the configure requests as asked until a window asks to be mapped; that window goes
  // into a new frame at (0, 0) and shows. Returns the frame.
  Window FrameNextMappedWindow() {
    for (;;) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ConfigureRequest) {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display_, request.window, unsigned(request.value_mask), &changes);
      } else if (event.type == MapRequest) {
        const Window client = event.xmaprequest.window;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, client, &attributes);
        const Window frame = XCreateSimpleWindow(display_, root_, 0, 0, unsigned(attributes.width),
                                                 unsigned(attributes.height), 0, 0, 0);
        XAddToSaveSet(display_, client);
        XReparentWindow(display_, client, frame, 0, 0);
        XMapWindow(display_, client);
        XMapWindow(display_, frame);
        XSync(display_, False);
        return frame;
      }
    }
  }

  // The frame moved, with no word to the window inside.
  void MoveFrame(Window frame, int x, int y) {
    XMoveWindow(display_, frame, x, y);
    XSync(display_, False);
  }

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  bool running_ = false;
};

QPoint PlaceOf(const QWidget& window) { return window.windowHandle()->geometry().topLeft(); }

std::string Said(const QWidget& window) {
  const QPoint at = PlaceOf(window);
  return "the program has its window at (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")";
}

TEST(ManagerFrame, AFrameMovedAfterTheWindowHandledItsMoveTellsTheProgramWhereTheWindowIs) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  StepwiseManager manager;
  if (!manager.Running()) GTEST_SKIP() << "a window manager runs on the display";

  auto window = std::make_unique<QWidget>();
  window->resize(300, 200);
  platform::win::WindowFromWidget(window.get());  // a window of the program's window layer
  window->winId();
  // Moved after it has a native window and before it shows, as a window placed clear of its
  // opener is: the server tells the window of the move before the manager has framed it.
  window->move(151, 140);
  window->show();
  const Window frame = manager.FrameNextMappedWindow();
  // The window hears of its move only now, inside the frame still at the corner.
  ASSERT_TRUE(e2e::BecomesTrue([&] { return window->windowHandle()->isExposed(); }));
  ASSERT_TRUE(e2e::BecomesTrue([&] { return PlaceOf(*window) == QPoint(0, 0); }))
      << "the order of events the test sets up: " << Said(*window);

  manager.MoveFrame(frame, 151, 140);
  EXPECT_TRUE(e2e::BecomesTrue([&] { return PlaceOf(*window) == QPoint(151, 140); })) << Said(*window);
  manager.MoveFrame(frame, 400, 300);
  EXPECT_TRUE(e2e::BecomesTrue([&] { return PlaceOf(*window) == QPoint(400, 300); })) << Said(*window);
  window.reset();
}

}  // namespace
