#include "platform/text/disk_space_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::DiskSpaceText;
using platform::SpaceRounding;

// A need is never shown smaller than it is (no "0 MB" for a few bytes), the
// room of a disk never larger.
TEST(DiskSpaceText, BelowAMegabyteInKilobytesRoundedTheSafeWay) {
  constexpr std::uint64_t kKB = 1024, kMB = 1024 * 1024;
  struct Case {
    std::uint64_t bytes;
    const char* need;
    const char* room;
  } cases[] = {
      {0, "0 KB", "0 KB"},           {1, "1 KB", "0 KB"},
      {kKB, "1 KB", "1 KB"},         {300 * kKB + 1, "301 KB", "300 KB"},
      {kMB - 1, "1 MB", "1023 KB"},  {kMB, "1 MB", "1 MB"},
      {5 * kMB + 1, "6 MB", "5 MB"}, {3000 * kMB, "3000 MB", "3000 MB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiskSpaceText(c.bytes, SpaceRounding::Up), c.need) << c.bytes;
    EXPECT_EQ(DiskSpaceText(c.bytes, SpaceRounding::Down), c.room) << c.bytes;
  }
}

}  // namespace
