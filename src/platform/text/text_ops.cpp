/*
 * Trims, splits and capitalises text by its bytes, and tests byte strings for UTF-8. The functions
 * keep no state; LooksLikeUtf8Chinese relies on IsValidUtf8 having passed before it judges lead
 * bytes.
 */
#include "platform/text/text_ops.h"

namespace platform {

std::string TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string ToUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // Runs even when nothing is left, so "a," gives "a" and an empty part.
  parts.emplace_back(text.substr(start));
  return parts;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra;
    // The smallest code point that needs this length; a lower result means an overlong form, such
    // as C0 80 for 0.
    unsigned min;
    unsigned code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // Compares with the bytes remaining, so the loop below cannot read past the end.
    if (extra >= bytes.size() - i) return false;  // cut short at the end
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
      code = (code << 6) | (t & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool LooksLikeUtf8Chinese(std::string_view bytes) {
  if (!IsValidUtf8(bytes)) return false;
  // In valid UTF-8 a byte from C0 to DF can only lead a two-byte sequence, so finding one settles
  // the answer.
  for (unsigned char c : bytes)
    if (c >= 0xC0 && c < 0xE0) return false;
  return true;
}

}  // namespace platform
