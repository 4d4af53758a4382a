#include "core/year_letters.h"

namespace core {

std::string DigitsToLetters(std::string_view text) {
  std::string letters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The continuation bytes of a UTF-8 character belong to the letter of its first byte.
    if ((c & 0xC0) == 0x80) continue;
    letters += c >= '1' && c <= '9' ? static_cast<char>('a' + (c - '1')) : 'j';
  }
  return letters;
}

}  // namespace core
