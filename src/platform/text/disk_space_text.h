#pragma once
// Disk space as a message gives it: "12 KB" below a megabyte, "350 MB" from
// there on, so that a need of a few bytes never reads "0 MB".
#include <cstdint>
#include <string>

namespace platform {

// How a figure is rounded to the unit shown: a need up (never less than it
// is), the room a disk has down (never more than it has).
enum class SpaceRounding { Up, Down };

std::string DiskSpaceText(std::uint64_t bytes, SpaceRounding rounding);

}  // namespace platform
