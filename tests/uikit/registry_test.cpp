// The window registry on its own: 1-based positions, look-ups and close-up.
#include <gtest/gtest.h>

#include "uikit/dui_window_registry.h"

using namespace uikit;
using platform::win::HWND;

namespace {

// Makes distinct non-null handles, such as 0x2000 for 2. They name no real window and serve only
// as keys to compare.
HWND FakeHandle(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 * n)); }

// Window n has n controls with ids 10 * n + 1 ...
DuiWindowRegistry ThreeWindows() {
  DuiWindowRegistry registry;
  for (int n = 1; n <= 3; ++n) {
    auto record = std::make_unique<DuiWindowRecord>();
    record->Hwnd = FakeHandle(n);
    for (int c = 1; c <= n; ++c) {
      DuiControlRecord control;
      // Window 1 gets id 11, window 2 gets 21 and 22, and window 3 gets 31, 32 and 33.
      control.Id = 10 * n + c;
      record->Controls.push_back(control);
    }
    registry.Append(std::move(record));
  }
  return registry;
}

}  // namespace

TEST(WindowRegistry, IsValidWindowIndex) {
  const DuiWindowRegistry registry = ThreeWindows();
  struct Case {
    int window, control;
    bool check, valid;
  };
  // Without check only the window position counts, so control 99 passes in window 3. With check
  // the control must also lie between 1 and the window's own count, so control 3 fails in window
  // 2.
  const Case cases[] = {
      {0, 0, false, false}, {1, 0, false, true}, {3, 99, false, true}, {4, 0, false, false},
      {-1, 1, true, false}, {1, 1, true, true},  {1, 2, true, false},  {3, 3, true, true},
      {3, 0, true, false},  {2, 3, true, false}, {4, 1, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(registry.IsValidWindowIndex(c.window, c.control, c.check), c.valid)
        << c.window << "," << c.control << "," << c.check;
  EXPECT_EQ(registry.ControlAt(2, 3), nullptr);
  EXPECT_EQ(registry.ControlAt(3, 3)->Id, 33);
}

TEST(WindowRegistry, LookUpsByHandleAndId) {
  const DuiWindowRegistry registry = ThreeWindows();
  EXPECT_EQ(registry.WindowIndexByHandle(FakeHandle(2)), 2);
  // Positions start at 1, which leaves 0 free to mean not found.
  EXPECT_EQ(registry.WindowIndexByHandle(FakeHandle(9)), 0);
  EXPECT_EQ(registry.ControlIndexById(3, 32), 2);
  EXPECT_EQ(registry.ControlIndexById(3, 21), 0);  // another window's control
  EXPECT_EQ(registry.ControlIndexById(0, 11), 0);
  // Window 1 uses only id 11, so 1 is still free.
  EXPECT_EQ(registry.FreeControlId(1), 1);
}

TEST(WindowRegistry, RemovingAWindowClosesUpTheList) {
  DuiWindowRegistry registry = ThreeWindows();
  // Removes by position, and the later windows move down by one. A position kept from before the
  // call may then name another window.
  registry.RemoveAt(1);
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.WindowIndexByHandle(FakeHandle(2)), 1);
  EXPECT_EQ(registry.WindowIndexByHandle(FakeHandle(3)), 2);
  registry.RemoveAt(5);  // outside: nothing
  EXPECT_EQ(registry.Count(), 2);
}
