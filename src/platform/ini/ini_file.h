#pragma once
// Plain ini files as the program keeps its settings ("dycc.ini", "tc.ini",
// "updata.ini"): GBK text, "[section]" lines and "key=value" lines, CR LF.
// Arguments and results are UTF-8; paths may use "\" or "/".
#include <string>
#include <string_view>

namespace platform {

// The value of the key in the section, with blanks around it removed; `fallback`
// when the file, the section or the key is absent. Sections and keys match with
// blanks trimmed and ASCII letters in either case; the first match counts.
std::string IniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view fallback = {});

// Sets key=value in the section. The key's line is replaced where it stands; a
// new key goes after the last non-blank line of its section; a new section goes
// at the end of the file; a missing file is created. Every other line is kept
// byte for byte. The write is atomic. False (FsLastError() says why) when the
// file cannot be read or written, when the section or key is blank, or when a
// text would break the line structure (a line break anywhere, "]" in the
// section, "=" in the key) or has no GBK form.
bool IniWrite(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform
