/*
 * Shortens and quotes names by code points, cutting only where a character starts so that no UTF-8
 * sequence is split.
 */
#include "platform/text/quoted_name.h"

#include <vector>

namespace platform {

namespace {

// Where each character of a UTF-8 text starts (continuation bytes are 10xxxxxx).
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

std::string MiddleShortened(std::string_view text, std::size_t characters) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  // Below 3 the text comes back whole, which also keeps the subtraction below from wrapping at 0.
  if (starts.size() <= characters || characters < 3) return std::string(text);
  const std::size_t kept = characters - 1;  // one for "…"
  // With 60 characters, 59 are kept: 19 at the head and 40 at the tail.
  const std::size_t head = kept / 3;
  const std::size_t tail = kept - head;
  return std::string(text.substr(0, starts[head])) + "…" + std::string(text.substr(starts[starts.size() - tail]));
}

std::string QuotedName(std::string_view name) { return "“" + MiddleShortened(name) + "”"; }

}  // namespace platform
