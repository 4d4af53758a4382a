#pragma once
// How a message names a file or folder: in “…” quotes, a name too long for a
// line of a message box shortened in its middle, so the start of a path and
// its file name both show.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The characters of a name that one line of a message shows.
constexpr std::size_t kNameLineCharacters = 60;

// `text` when it has at most `characters` characters (UTF-8 code points);
// else its start and its end joined by "…", `characters` in all, the end
// keeping the larger share.
std::string MiddleShortened(std::string_view text, std::size_t characters = kNameLineCharacters);

// “hsk/1001/pz.edb”: the name in quotes, shortened to a line.
std::string QuotedName(std::string_view name);

}  // namespace platform
