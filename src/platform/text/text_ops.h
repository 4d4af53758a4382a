#pragma once
// Small text operations shared by every module. Texts are UTF-8; only ASCII
// bytes are looked at, which never occur inside a multi-byte character.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Remove the blanks (" ") at the end, at the start, or at both ends.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);

// ASCII letters to capitals; every other character unchanged.
std::string ToUpperCase(std::string_view text);

// The parts of `text` between occurrences of `separator` (which may be longer than
// one character): "a,,b" gives "a", "", "b". An empty text gives no parts at all;
// an empty separator gives the whole text as one part.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Whether bytes that may be either UTF-8 or GBK read as UTF-8 Chinese: valid
// UTF-8 whose multi-byte characters are all 3 or 4 bytes long, as Chinese is in
// UTF-8. Short GBK texts are often valid UTF-8 too, but then made of 2-byte
// sequences. Pure ASCII passes (it reads the same either way).
bool LooksLikeUtf8Chinese(std::string_view bytes);

}  // namespace platform
