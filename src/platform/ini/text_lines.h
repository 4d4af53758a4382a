#pragma once
// The line structure of a settings text kept as raw bytes: each line remembers
// its own ending, so lines that are not touched are written back byte for byte.
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini_detail {

inline constexpr std::string_view kLineEnd = "\r\n";

struct RawLine {
  std::string text;    // without the line end
  std::string ending;  // "\r\n", "\n", or "" for a last line without one
};

// Splits at LF; a CR before the LF belongs to the ending.
std::vector<RawLine> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<RawLine>& lines);

}  // namespace platform::ini_detail
