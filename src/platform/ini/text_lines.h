#pragma once
// The line structure of a settings text kept as raw bytes: each line remembers
// its own ending, so lines that are not touched are written back byte for byte;
// and the text's encoding, so lines read and written are converted alike.
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini_detail {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct RawLine {
  std::string text;    // without the line end
  std::string ending;  // "\r\n", "\n", or "" for a last line without one
};

// Splits at LF; a CR before the LF belongs to the ending.
std::vector<RawLine> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<RawLine>& lines);

// A settings file's lines with the encoding they are in.
struct SettingsText {
  bool utf8 = false;      // lines are UTF-8 (else GBK)
  bool utf8Mark = false;  // the file starts with the UTF-8 byte-order mark
  std::vector<RawLine> lines;

  std::string Decode(const RawLine& line) const;
  // The line's bytes for a UTF-8 text; false when it has no form in the encoding.
  bool Encode(std::string_view utf8, std::string& raw) const;
  std::string Bytes() const;
};

// Reads file bytes. `utf8Only`: the text must be UTF-8 (false when it is not);
// otherwise it is GBK unless it has the mark or reads as UTF-8 Chinese.
bool ParseSettingsText(std::string_view bytes, bool utf8Only, SettingsText& out);

}  // namespace platform::ini_detail
