#include "platform/ini/text_lines.h"

namespace platform::ini_detail {

std::vector<RawLine> SplitLines(std::string_view bytes) {
  std::vector<RawLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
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

}  // namespace platform::ini_detail
