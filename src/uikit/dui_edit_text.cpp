/*
 * Walks GBK text one character at a time to turn positions into byte offsets. CharBytes sets the
 * step for the counting, offset and cutting loops, so they agree on where a character begins.
 */
#include "uikit/dui_edit_text.h"

#include <algorithm>

namespace uikit {
namespace {

// Byte length of the character that starts at offset i.
int CharBytes(std::string_view text, std::size_t i) {
  // A lead byte with nothing after it is one byte long, so no loop steps past the end.
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

}  // namespace

int CharCount(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharBytes(text, i)) ++count;
  return count;
}

int CountDoubleByteChars(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharBytes(text, i))
    if (CharBytes(text, i) == 2) ++count;
  return count;
}

int ByteOffsetOfPosition(std::string_view text, int position) {
  std::size_t i = 0;
  for (int p = 0; p < position && i < text.size(); ++p) i += CharBytes(text, i);
  return static_cast<int>(std::min(i, text.size()));
}

// For the bytes 41 B0 A1, position 1 gives 2, while position 2, the end, gives 0, which the
// insertion code takes as append.
int ByteIndexOfChar(std::string_view text, int position) {
  if (position < 0 || position >= CharCount(text)) return 0;
  return ByteOffsetOfPosition(text, position) + 1;
}

std::string TextBetweenPositions(std::string_view text, int a, int b, int* firstByte, int* endByte) {
  if (a == b) return {};
  const int from = ByteOffsetOfPosition(text, std::max(0, std::min(a, b)));
  const int to = ByteOffsetOfPosition(text, std::max(a, b));
  if (firstByte) *firstByte = from + 1;
  if (endByte) *endByte = to + 1;
  return std::string(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

// With a one-byte character before a two-byte one, a limit of 2 keeps 1 byte, since the next step
// would reach 3.
std::string CutToBytes(std::string_view text, int maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + static_cast<std::size_t>(CharBytes(text, end));
    if (next > static_cast<std::size_t>(std::max(0, maxBytes))) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

}  // namespace uikit
