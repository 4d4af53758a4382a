/*
 * Finds the first letter of a text's reading. ASCII is answered directly, and other characters go
 * through an ICU transliterator that is built on first need and then shared by later calls.
 * Failures give an empty string.
 */
#include "platform/text/pinyin_initials.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cctype>
#include <memory>

namespace platform {

namespace {

// Made once: building the transliterator parses its rules.
icu::Transliterator* HanToLatin() {
  // A failed creation leaves null here for good; it is not tried again.
  static const std::unique_ptr<icu::Transliterator> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return instance.get();
}

}  // namespace

std::string PinyinInitial(std::string_view text) {
  if (text.empty()) return {};
  const icu::UnicodeString whole =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (whole.isEmpty()) return {};
  // Reads a whole code point, so a rare character stored as a surrogate pair is not split.
  const UChar32 first = whole.char32At(0);
  if (first < 0x80) {
    const auto c = static_cast<unsigned char>(first);
    return std::isalnum(c) ? std::string(1, static_cast<char>(std::tolower(c))) : std::string();
  }
  icu::Transliterator* latin = HanToLatin();
  if (latin == nullptr) return {};
  icu::UnicodeString reading(first);
  latin->transliterate(reading);
  if (reading.isEmpty()) return {};
  const UChar32 letter = reading.char32At(0);
  // Latin-ASCII has removed tone marks by now; a character without a Latin reading is still
  // outside ASCII and is refused.
  if (letter >= 0x80 || !std::isalpha(static_cast<unsigned char>(letter))) return {};
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
}

}  // namespace platform
