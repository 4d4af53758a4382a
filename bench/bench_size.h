#pragma once
// The size a benchmark runs on, from the arguments scripts/bench.sh passes on
// to every benchmark: a count of records or lines, or --large for the
// benchmark's large sizes. Anything else is refused: read as a number it would
// be 0, and a run on nothing measures nothing.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace benchsize {

inline constexpr std::string_view kLarge = "--large";

// Digits only, above 0; none, with the program's usage on stderr, otherwise.
inline std::optional<std::size_t> ParseCount(std::string_view arg, const char* usage) {
  std::size_t count = 0;
  bool digits = !arg.empty();
  for (const char c : arg) {
    if (c < '0' || c > '9' || count > (static_cast<std::size_t>(-1) - 9) / 10) {
      digits = false;
      break;
    }
    count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  if (digits && count > 0) return count;
  std::fprintf(stderr, "not a size: \"%s\"\nusage: %s\n", std::string(arg).c_str(), usage);
  return std::nullopt;
}

// The one size of a benchmark that runs on one: `arg` as a count, --large for
// `large`, `normal` when no argument was given (null); none, with the usage on
// stderr, for anything else.
inline std::optional<std::size_t> OneSize(const char* arg, std::size_t normal, std::size_t large, const char* usage) {
  if (arg == nullptr) return normal;
  if (arg == kLarge) return large;
  return ParseCount(arg, usage);
}

}  // namespace benchsize
