#pragma once
// The first letter of the pinyin reading of Chinese characters, as shortcuts
// of names are made ("河北省" gives "h").
#include <string>
#include <string_view>

namespace platform {

// The lower-case first letter of the most common pinyin reading of the first
// character of `text` (UTF-8). A syllable without an initial consonant gives
// its vowel ("安" gives "a"); an ASCII letter or digit gives itself in lower
// case; anything else, and an empty text, gives "".
std::string PinyinInitial(std::string_view text);

}  // namespace platform
