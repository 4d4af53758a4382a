/*
 * Turns the bytes of a settings text into lines and back, so that joining untouched lines gives
 * the same bytes. ParseSettingsText settles the mark and the encoding first and splits last.
 * Decode and Encode then convert single lines by the `utf8` flag it set, and Bytes puts the mark
 * and the lines together again.
 */
#include "platform/ini/text_lines.h"

#include <algorithm>

#include "platform/text/gbk.h"
#include "platform/text/text_ops.h"

namespace platform::ini_detail {

std::vector<RawLine> SplitLines(std::string_view bytes) {
  std::vector<RawLine> lines;
  std::size_t start = 0;
  // Text that ends in LF adds no empty last line, and empty input gives no lines.
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
    // For "a\r\nb", lf is 2 and end is 1: text "a", ending "\r\n". `lf > start` keeps the look
    // back inside this line.
    std::size_t end = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    lines.push_back({std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, lf + 1 - end))});
    start = lf + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<RawLine>& lines) {
  std::string out;
  for (const RawLine& line : lines) {
    out += line.text;
    out += line.ending;
  }
  return out;
}

std::string SettingsText::Decode(const RawLine& line) const { return utf8 ? line.text : FromGbk(line.text); }

bool SettingsText::Encode(std::string_view utf8Text, std::string& raw) const {
  if (utf8) {
    raw = std::string(utf8Text);
    // `raw` is filled even when the answer is false.
    return IsValidUtf8(raw);
  }
  return Utf8ToGbk(utf8Text, raw);
}

std::string SettingsText::Bytes() const {
  return (utf8Mark ? std::string(kUtf8Mark) : std::string()) + JoinLines(lines);
}

bool ParseSettingsText(std::string_view bytes, bool utf8Only, SettingsText& out) {
  out.utf8Mark = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
  if (out.utf8Mark) bytes.remove_prefix(kUtf8Mark.size());
  // On false the mark in `out` is already set, but its lines are not replaced.
  if (utf8Only && !IsValidUtf8(bytes)) return false;
  // An ASCII-only file stays GBK: the program's next Chinese text must not turn it into UTF-8.
  const bool nonAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
  out.utf8 = utf8Only || out.utf8Mark || (nonAscii && LooksLikeUtf8Chinese(bytes));
  // A marked file that is not UTF-8 is damaged: guessing would garble it on the next write.
  if (out.utf8 && !IsValidUtf8(bytes)) return false;
  out.lines = SplitLines(bytes);
  return true;
}

}  // namespace platform::ini_detail
