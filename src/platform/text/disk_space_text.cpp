/*
 * Shows a byte count in whole KB or MB, shifting to divide and adding one when a need leaves a
 * remainder.
 */
#include "platform/text/disk_space_text.h"

namespace platform {

namespace {

std::uint64_t Units(std::uint64_t bytes, unsigned shift, SpaceRounding rounding) {
  const std::uint64_t whole = bytes >> shift;
  const bool rest = (bytes & ((std::uint64_t{1} << shift) - 1)) != 0;
  return rounding == SpaceRounding::Up && rest ? whole + 1 : whole;
}

}  // namespace

std::string DiskSpaceText(std::uint64_t bytes, SpaceRounding rounding) {
  constexpr unsigned kKilo = 10;
  constexpr unsigned kMega = 20;
  // The rounded figure decides the unit: 1048575 bytes read "1 MB" rounded up, "1023 KB" rounded
  // down.
  if (Units(bytes, kKilo, rounding) < 1024) return std::to_string(Units(bytes, kKilo, rounding)) + " KB";
  return std::to_string(Units(bytes, kMega, rounding)) + " MB";
}

}  // namespace platform
