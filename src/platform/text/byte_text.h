#pragma once
// Lengths, cuts and positions counted in bytes of the GBK form of a text, as the
// program's fixed-width fields and captions count them: an ASCII character is 1
// byte, a Chinese character 2. Texts stay UTF-8; a cut never splits a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Length in GBK bytes (the same count as GbkLength).
std::size_t TextLength(std::string_view text);

// The longest leading part of at most `bytes` GBK bytes; a Chinese character
// that would straddle the limit is left out whole.
std::string TextLeft(std::string_view text, std::size_t bytes);

// The longest trailing part of at most `bytes` GBK bytes, likewise whole characters.
std::string TextRight(std::string_view text, std::size_t bytes);

// GBK byte position (from 0) of the last occurrence of `what` in `text`; -1 when
// absent or when `what` is empty. Consistent with TextLength/TextRight, so the
// part after the last "|" is TextRight(t, TextLength(t) - p - TextLength("|")).
long FindInTextReverse(std::string_view text, std::string_view what);

}  // namespace platform
