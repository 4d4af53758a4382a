#pragma once
// Texts kept inside the travel module's separated formats (the claim header
// joined by ",", the grid rows by "&" and "!", the entry histories by "|").
// A text that holds one of those characters is stored with it escaped, so it
// reads back intact instead of shifting the fields after it. The escape is the
// control character ESC followed by a letter: no text typed into a box holds
// it, so every text written without escaping reads back unchanged.
#include <string>
#include <string_view>

namespace documents {

std::string EscapeTravelText(std::string_view text);
// The inverse; a text without ESC is returned as it is.
std::string UnescapeTravelText(std::string_view text);

}  // namespace documents
