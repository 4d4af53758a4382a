/*
 * Builds kit windows and controls for tests and turns what reaches them into one ordered text log.
 * The fixture owns the kit instance, host windows, kit windows and controls, and its controls and
 * callbacks write to the same log, so their entries stand in the order they happened. A test
 * attaches a window, adds controls to it, sends input, then compares the log or a copy of the
 * composed image.
 */
#include "kit_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/kit_groups.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {

TestControl::TestControl(KitInstance& kit, std::string name, EventLog& log, QColor colour)
    : DuiControl(kit), name_(std::move(name)), log_(log), colour_(colour) {}

void TestControl::Create(HWND host, float x, float y, float w, float h, bool focusable, int kind) {
  DuiControl::Create(host, MakeRect(x, y, w, h), kind, 1, focusable ? 1 : 0);
}

// A trailing "*" marks input that carries KitMarker, looked for in wParam on a button press but in
// lParam on a character. Unlisted messages keep their number, so WM_SETFOCUS reads "msg7".
std::string MessageName(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return "paint(" + std::to_string(lParam) + ")";
    case WM_MOUSEMOVE: return "move";
    case WM_LBUTTONDOWN: return wParam == WPARAM(KitMarker) ? "down*" : "down";
    case WM_LBUTTONUP: return "up";
    case WM_LBUTTONDBLCLK: return "dblclk";
    case WM_RBUTTONDOWN: return "rdown";
    case WM_RBUTTONUP: return "rup";
    case WM_KEYDOWN: return "keydown " + std::to_string(wParam);
    case WM_KEYUP: return "keyup " + std::to_string(wParam);
    case WM_CHAR: return "char " + std::to_string(wParam) + (lParam == KitMarker ? "*" : "");
    case WM_TIMER: return "timer";
    case WM_DESTROY: return "destroy";
    case WM_MOUSEWHEEL: return "wheel";
    case KitNotifyClick: return "click";
    case KitNotifyEnabled: return "enabled";
    case KitNotifyDisabled: return "disabled";
    case KitNotifyNextPage: return "nextpage";
    default: return "msg" + std::to_string(message);
  }
}

LRESULT TestControl::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                                   int controlIndex, int paintFlag) {
  // Logged before any handling, so the entry precedes whatever the painting below adds to the log.
  log_.push_back(name_ + ":" + MessageName(message, wParam, lParam));
  if (message == WM_PAINT) {
    DuiWindowRecord* record = Kit().Registry.At(windowIndex);
    const KitRect rect = GetRect();
    // The fill has to come after what lies below, or it would be painted over, and before the
    // paint is completed.
    PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, 0, paintFlag);
    FillRect(record->FrameGraphics, rect, colour_.rgba());
    CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 0, paintFlag, 0);
  } else if (message == WM_TIMER) {
    ++timerTicks;
    // wParam is the timer's id. With stopTimerOnTick off the timer runs on and timerTicks keeps
    // counting.
    if (stopTimerOnTick) KillTimer(host, wParam);
    PresentRect(Kit(), windowIndex, GetRect(), 255);
  }
  return 0;
}

std::vector<std::uint8_t> SkinBytes(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(20, 40, 60 + (150 * y) / std::max(1, height)));
  QPainter p(&image);
  // The rectangle is as large as the image and gets clipped at its edges; at 400 by 300 it starts
  // at (300, 225).
  p.fillRect(QRect(width * 3 / 4, height * 3 / 4, width, height), QColor(200, 30, 30));
  p.fillRect(QRect(0, 0, width, std::min(30, height / 4)), QColor(40, 70, 130));
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 95);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> SolidBytes(int width, int height, QColor colour, const char* format) {
  // The alpha channel is kept, and the default PNG is lossless, so tests can compare exact pixel
  // values.
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void Pump(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  do {
    // Returns early when nothing is pending, so the loop spins until the time is up; the 5 ms
    // limit keeps a steady stream of events from holding it much longer.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (clock.elapsed() < milliseconds);
}

void KitTest::SetUp() {
  kit = std::make_unique<KitInstance>("test");
  kit->DuiModuleInit();
}

void DocumentsKitTest::SetUp() {
  KitTest::SetUp();
  documents = std::make_unique<KitInstance>("documents", DocumentsGroupSettings());
  documents->DuiModuleInit();
}

void DocumentsKitTest::TearDown() {
  // Windows and controls may refer to the documents instance, so they go before it does.
  KitTest::TearDown();
  documents.reset();
}

// Hosts go first, while the window and control objects still exist to receive the destroy
// messages. The kit goes last because both were built on a reference to it. Hosts a test has
// already closed are skipped.
void KitTest::TearDown() {
  for (HWND host : hosts)
    if (IsWindow(host)) DestroyWindow(host);
  windows.clear();
  controls.clear();
  kit.reset();
}

HWND KitTest::NewHostWindow(int width, int height, DWORD style) {
  HWND hwnd =
      CreateWindowEx(0, "KitTestHost", "测试窗口", style, 50, 40, width, height, nullptr, nullptr, nullptr, nullptr);
  hosts.push_back(hwnd);
  return hwnd;
}

DuiWindow& KitTest::AttachedWindow(int width, int height, AttachOptions options, std::vector<std::uint8_t> skin) {
  HWND hwnd = NewHostWindow(width, height);
  // Held by pointer, so the returned reference stays valid when later windows make the vector
  // grow.
  windows.push_back(std::make_unique<DuiWindow>(*kit));
  windows.back()->Attach(hwnd, skin, options);
  return *windows.back();
}

// The window must already be attached, as its record supplies the host handle, and must belong to
// the fixture's plain kit instance, which the control is built for.
TestControl& KitTest::AddControl(DuiWindow& window, const std::string& name, float x, float y, float w, float h,
                                 bool focusable) {
  controls.push_back(std::make_unique<TestControl>(*kit, name, log));
  controls.back()->Create(window.Record()->Hwnd, x, y, w, h, focusable);
  return *controls.back();
}

std::string KitTest::NameOf(DuiControl* control) const {
  for (const auto& c : controls)
    if (c.get() == control) return c->Name();
  // Reached for null and for controls the fixture did not create.
  return "?";
}

void KitTest::RecordCallbacks(DuiWindow& window) {
  auto record = [this](const char* what) {
    // Keeps only the pointer to the text, which is enough because the names passed below are
    // string literals.
    return [this, what](const KitControlEvent& event) {
      log.push_back(std::string("cb:") + what + " " + NameOf(event.Control));
    };
  };
  window.SetOnMouseEnter(record("enter"));
  window.SetOnMouseLeave(record("leave"));
  window.SetOnMouseDown(record("mousedown"));
  window.SetOnMouseUp(record("mouseup"));
  window.SetOnClick(record("click"));
  window.SetOnDoubleClick(record("dblclick"));
  window.SetOnRightDown(record("rightdown"));
  window.SetOnRightUp(record("rightup"));
  window.SetOnFocusGained(record("gained"));
  window.SetOnFocusLost(record("lost"));
}

QImage KitTest::FrameImage(DuiWindow& window) const { return DCImage(window.Record()->FrameDC)->copy(); }
QImage KitTest::BackImage(DuiWindow& window) const { return DCImage(window.Record()->BackDC)->copy(); }

LRESULT KitTest::Send(DuiWindow& window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(window.Record()->Hwnd, message, wParam, lParam);
}

EventLog KitTest::Filtered(const std::vector<std::string>& prefixes) const {
  EventLog out;
  for (const std::string& entry : log)
    for (const std::string& prefix : prefixes)
      if (entry.rfind(prefix, 0) == 0) {
        out.push_back(entry);
        // An entry matching several prefixes is listed once: "S:click" appears once for {"S:",
        // "S:click"}.
        break;
      }
  return out;
}

}  // namespace kittest
