#pragma once
// The letters that name per-year tables: a year's digits written as letters.
#include <string>
#include <string_view>

namespace core {

// One letter per character: "1" to "9" give "a" to "i", every other character
// (the digit "0", a blank, a letter, a Chinese character) gives "j". "2010"
// gives "bjaj", "2024" gives "bjbd".
std::string DigitsToLetters(std::string_view text);

}  // namespace core
