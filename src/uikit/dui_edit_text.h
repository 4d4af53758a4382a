#pragma once
// The text model of the drawn text box, on GBK bytes: a byte of 128 or more
// starts a two-byte character, every other byte is a character of its own.
// Positions are gaps between characters, 0 before the first to n after the last.
#include <string>
#include <string_view>

namespace uikit {

inline bool IsLeadByte(unsigned char byte) { return byte >= 128; }

// Number of characters; a lead byte at the very end counts as one character.
int CharCount(std::string_view text);
int CountDoubleByteChars(std::string_view text);
// 1-based byte where the character at the position begins; 0 at n or beyond.
int ByteIndexOfChar(std::string_view text, int position);
// 0-based byte offset of a position; the text length at n or beyond.
int ByteOffsetOfPosition(std::string_view text, int position);
// The characters between two positions (either order). The outs, when given,
// receive the 1-based bytes where the first and the last position begin; equal
// positions give an empty text and leave them untouched.
std::string TextBetweenPositions(std::string_view text, int a, int b, int* firstByte = nullptr, int* endByte = nullptr);
// The text cut to at most maxBytes, never inside a two-byte character.
std::string CutToBytes(std::string_view text, int maxBytes);

}  // namespace uikit
