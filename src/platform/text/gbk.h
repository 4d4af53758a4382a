#pragma once
// GBK exists only at the file boundary and where byte counts matter; inside the
// program every text is UTF-8. These are the one place that converts.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Strict conversions: false (and an empty result) when the input holds a byte
// sequence that is not valid in the source encoding or has no form in the target.
bool Utf8ToGbk(std::string_view utf8, std::string& gbk);
bool GbkToUtf8(std::string_view gbk, std::string& utf8);

// Lenient conversions for display and file output: a character that cannot be
// converted becomes "?", nothing is dropped silently.
std::string ToGbk(std::string_view utf8);
std::string FromGbk(std::string_view gbk);

// Length in bytes of the GBK form of a UTF-8 text (a Chinese character counts 2).
std::size_t GbkLength(std::string_view utf8);

}  // namespace platform
