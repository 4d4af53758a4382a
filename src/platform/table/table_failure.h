#pragma once
// Inside the table layer a reason travels with the table file it concerns as
// one text, so the many functions that hand a reason on need no other type:
// OnFile puts the file after a separator that no reason holds, and the
// registry's Fail parts them again into TableLastReason and TableLastErrorFile.
// Only the table layer sees this form; what leaves it is the reason alone or
// TableLastError's rendering.
#include <string>
#include <string_view>

namespace platform::tabledata {

inline constexpr char kFileMark = '\x1f';

// `reason` about `file`; a file `reason` already names gives way to `file`.
inline std::string OnFile(std::string_view reason, const std::string& file) {
  return std::string(reason.substr(0, reason.find(kFileMark))) + kFileMark + file;
}

// The reason of such a text, and the file it names (empty when none).
inline std::string_view ReasonOf(std::string_view text) { return text.substr(0, text.find(kFileMark)); }
inline std::string_view FileOf(std::string_view text) {
  const std::size_t mark = text.find(kFileMark);
  return mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
}

}  // namespace platform::tabledata
