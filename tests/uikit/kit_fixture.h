#pragma once
// Shared fixtures of the kit tests: a started kit instance, frameless host
// windows, a recording test control and small skin images.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "support/event_waits.h"
#include "uikit/dui_control.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

namespace kittest {

using EventLog = std::vector<std::string>;

// Records every message it gets as "<name>:<message>" and paints itself as a
// filled rectangle through the control paint protocol.
class TestControl : public uikit::DuiControl {
 public:
  TestControl(uikit::KitInstance& kit, std::string name, EventLog& log, QColor colour = QColor(40, 120, 200));
  void Create(platform::win::HWND host, float x, float y, float w, float h, bool focusable = true,
              int kind = uikit::KindButton);
  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;
  const std::string& Name() const { return name_; }
  int timerTicks = 0;
  // Kill the fade timer on the first tick (as fading controls do at the end).
  bool stopTimerOnTick = true;

 private:
  std::string name_;
  EventLog& log_;
  QColor colour_;
};

std::string MessageName(platform::win::UINT message, platform::win::WPARAM wParam, platform::win::LPARAM lParam);

// A JPEG or PNG image of the given size: a vertical blue ramp with a red
// bottom-right quarter (so the pixel at 85 % is red) and a darker top band.
std::vector<std::uint8_t> SkinBytes(int width, int height, const char* format = "JPG");
std::vector<std::uint8_t> SolidBytes(int width, int height, QColor colour, const char* format = "PNG");

// Runs the event loop for the given time (timer tests only), and at least once
// even when the process got no time to run in it.
void Pump(int milliseconds);
// Runs the event loop until `done` holds (a timer's ticks come late on a loaded
// machine, and ticks missed meanwhile never come); whether it holds.
using testsupport::PumpUntil;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frameless, sizeable top-level window with maximise and minimise boxes.
  platform::win::HWND NewHostWindow(int width = 400, int height = 300,
                                    platform::win::DWORD style = platform::win::WS_POPUP | platform::win::WS_SYSMENU |
                                                                 platform::win::WS_THICKFRAME |
                                                                 platform::win::WS_MAXIMIZEBOX |
                                                                 platform::win::WS_MINIMIZEBOX);
  // A window attached with a skin and the given options.
  uikit::DuiWindow& AttachedWindow(int width = 400, int height = 300, uikit::AttachOptions options = {},
                                   std::vector<std::uint8_t> skin = {});
  TestControl& AddControl(uikit::DuiWindow& window, const std::string& name, float x, float y, float w, float h,
                          bool focusable = true);
  // Connects every control callback of the window to the log as "cb:<what> <control name>".
  void RecordCallbacks(uikit::DuiWindow& window);
  std::string NameOf(uikit::DuiControl* control) const;

  QImage FrameImage(uikit::DuiWindow& window) const;
  QImage BackImage(uikit::DuiWindow& window) const;

  platform::win::LPARAM Point(int x, int y) const { return platform::win::MAKELPARAM(x, y); }
  platform::win::LRESULT Send(uikit::DuiWindow& window, platform::win::UINT message, platform::win::WPARAM wParam,
                              platform::win::LPARAM lParam);
  // Log entries that start with one of the prefixes (e.g. "cb:" or "A:").
  EventLog Filtered(const std::vector<std::string>& prefixes) const;

  std::unique_ptr<uikit::KitInstance> kit;
  EventLog log;
  std::vector<std::unique_ptr<uikit::DuiWindow>> windows;
  std::vector<std::unique_ptr<TestControl>> controls;
  std::vector<platform::win::HWND> hosts;
};

// The same with the documents group's instance beside the plain one.
class DocumentsKitTest : public KitTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<uikit::KitInstance> documents;
};

}  // namespace kittest
