/*
 * Measures and cuts UTF-8 texts by their GBK size. The cuts walk the text one UTF-8 character at a
 * time, weigh each with GbkLength and stop only between characters. The search works on UTF-8
 * bytes and converts the position found.
 */
#include "platform/text/byte_text.h"

#include <algorithm>

#include "platform/text/gbk.h"

namespace platform {
namespace {

// Byte length of the UTF-8 character that starts with `lead`.
std::size_t Utf8CharSize(unsigned char lead) { return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

}  // namespace

std::size_t TextLength(std::string_view text) { return GbkLength(text); }

std::string TextLeft(std::string_view text, std::size_t bytes) {
  std::size_t counted = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // A character cut short at the end of the text counts only the bytes that are there.
    std::size_t size = std::min(Utf8CharSize(static_cast<unsigned char>(text[i])), text.size() - i);
    std::size_t width = GbkLength(text.substr(i, size));
    if (counted + width > bytes) break;
    counted += width;
    i += size;
  }
  return std::string(text.substr(0, i));
}

std::string TextRight(std::string_view text, std::size_t bytes) {
  std::size_t total = GbkLength(text);
  if (bytes >= total) return std::string(text);
  // Skip leading characters until what is left fits.
  std::size_t skip = total - bytes;
  // "a中b" cut to 2 bytes has 2 to skip: "a" drops 1, "中" makes it 3, and "b" remains, 1 byte
  // rather than 2.
  std::size_t dropped = 0;
  std::size_t i = 0;
  while (i < text.size() && dropped < skip) {
    std::size_t size = std::min(Utf8CharSize(static_cast<unsigned char>(text[i])), text.size() - i);
    dropped += GbkLength(text.substr(i, size));
    i += size;
  }
  return std::string(text.substr(i));
}

long FindInTextReverse(std::string_view text, std::string_view what) {
  if (what.empty()) return -1;
  std::size_t at = text.rfind(what);
  if (at == std::string_view::npos) return -1;
  // In "中|" the bar is at UTF-8 offset 3, and the text before it measures 2.
  return static_cast<long>(GbkLength(text.substr(0, at)));
}

}  // namespace platform
