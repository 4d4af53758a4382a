#pragma once
// Plain ini files: "[section]" lines and "key=value" lines. Arguments and results
// are UTF-8; paths may use "\" or "/".
//
// The program's own settings files ("dycc.ini", "tc.ini", "updata.ini") are GBK
// with CR LF (IniEncoding::Gbk). A person may have edited one in a UTF-8 editor:
// a file that starts with a UTF-8 byte-order mark, or whose non-ASCII text is
// UTF-8 Chinese, is read as UTF-8 and written back in UTF-8 (mark kept), so one
// file never mixes the two.
//
// Files meant to be edited by hand ("tavrin.conf") are UTF-8 (IniEncoding::Utf8),
// with or without the mark, and new lines end in LF. Such a file that is not
// valid UTF-8 is refused: reads give the fallback and writes fail, with the
// reason in FsLastError().
#include <string>
#include <string_view>

namespace platform {

enum class IniEncoding { Gbk, Utf8 };

// The value of the key in the section, with blanks around it removed; `fallback`
// when the file, the section or the key is absent. Sections and keys match with
// blanks trimmed and ASCII letters in either case; the first match counts.
std::string IniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view fallback = {}, IniEncoding encoding = IniEncoding::Gbk);

// Sets key=value in the section. The key's line is replaced where it stands; a
// new key goes after the last non-blank line of its section; a new section goes
// at the end of the file; a missing file is created. Every other line is kept
// byte for byte. The write is atomic. False (FsLastError() says why) when the
// file cannot be read or written, when the section or key is blank, or when a
// text would not read back (a line break anywhere, "]" in the section, "=" in
// the key, a key that starts with "[" or ";") or has no form in the file's
// encoding.
bool IniWrite(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
              IniEncoding encoding = IniEncoding::Gbk);

}  // namespace platform
