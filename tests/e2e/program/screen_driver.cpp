#include "screen_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace e2e {

namespace {

using namespace std::chrono_literals;
constexpr auto kPoll = 50ms;

// The program's message boxes carry one of these titles: the kit's box "提示："
// or "系统提示:", the runtime box the program's title.
constexpr const char* kProgramTitle = "Tavrin财务综合管理系统";

}  // namespace

ScreenDriver::ScreenDriver(XSession& x, ProgramRun& program, std::string outputFolder)
    : x_(x), program_(program), folder_(std::move(outputFolder)) {}

bool ScreenDriver::IsMessageBoxTitle(const std::string& title) {
  for (const char* word : {"提示", "错误", "警告", "失败"})
    if (title.find(word) != std::string::npos) return true;
  return title == kProgramTitle;
}

bool ScreenDriver::Fail(const std::string& what) {
  Shot("failure");
  ADD_FAILURE() << what;
  return false;
}

std::optional<TopWindow> ScreenDriver::Await(const std::string& title, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::optional<TopWindow> found;
    for (const TopWindow& window : x_.Windows()) {
      if (IsMessageBoxTitle(window.title) && window.title != title) {
        Fail("unexpected message box \"" + window.title + "\" while waiting for \"" + title + "\"");
        return std::nullopt;
      }
      if (window.title == title) found = window;
    }
    if (found) return found;
    if (!program_.Running()) {
      Fail("the program ended while waiting for \"" + title + "\"");
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() > end) {
      std::string shown;
      for (const TopWindow& window : x_.Windows()) shown += " \"" + window.title + "\"";
      Fail("no window \"" + title + "\" appeared; shown:" + shown);
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

std::optional<TopWindow> ScreenDriver::AwaitMessageBox(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::vector<TopWindow> windows = x_.Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if (IsMessageBoxTitle(it->title)) return *it;
    if (!program_.Running()) {
      Fail("the program ended while a message box was awaited");
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() > end) {
      Fail("no message box appeared");
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

bool ScreenDriver::AwaitGone(const std::string& title, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (x_.Find(title)) {
    if (std::chrono::steady_clock::now() > end) return Fail("the window \"" + title + "\" stayed");
    std::this_thread::sleep_for(kPoll);
  }
  AwaitIdle();
  return true;
}

void ScreenDriver::AwaitIdle() {
  // The windows under a closed one redraw themselves, and a kit window drops
  // the mouse while it composes: the next click waits until the program has
  // been asleep in its event loop for a few polls in a row (on a loaded
  // machine that can take seconds).
  constexpr auto kIdlePoll = std::chrono::milliseconds(20);
  constexpr int kIdlePolls = 5;
  const auto end = std::chrono::steady_clock::now() + testsupport::kWaitGuard;
  for (int asleep = 0; asleep < kIdlePolls && std::chrono::steady_clock::now() < end;) {
    asleep = program_.Busy() ? 0 : asleep + 1;
    std::this_thread::sleep_for(kIdlePoll);
  }
}

void ScreenDriver::Settle() {
  // What the last input started is done once the program sleeps in its event
  // loop; the kit then draws on timers (fades, the caret), for which a few of
  // its ticks are enough.
  AwaitIdle();
  std::this_thread::sleep_for(300ms);
}

void ScreenDriver::Click(const TopWindow& window, Spot spot) {
  const TopWindow now = x_.Current(window).value_or(window);
  x_.Click(now.x + spot.x, now.y + spot.y);
}

void ScreenDriver::Click(const TopWindow& window, const std::function<Spot(const TopWindow&)>& spotOf) {
  const TopWindow now = x_.Current(window).value_or(window);
  const Spot spot = spotOf(now);
  x_.Click(now.x + spot.x, now.y + spot.y);
}

void ScreenDriver::ClickMessageBoxButton(const TopWindow& box, int fromRight) {
  // The kit's box places its 70x24 buttons 85, 165 and 245 px from its right
  // edge and 36 px above its bottom (a few px further out while it is new).
  static constexpr int kLeftFromRight[3] = {85, 165, 245};
  Click(box, {box.width - kLeftFromRight[fromRight] + 40, box.height - 36 + 12});
}

void ScreenDriver::Shot(const std::string& name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d_", ++step_);
  const std::string path = folder_ + "/" + prefix + name + ".png";
  if (!x_.Screenshot(path)) ADD_FAILURE() << "no screenshot " << path;
}

}  // namespace e2e
