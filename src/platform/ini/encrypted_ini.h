#pragma once
// One entry of an encrypted settings file ("cdk.ini"): "[section]" lines and
// "key=value" lines, CR LF, kept encrypted under the settings password.
// A path without any folder part ("cdk.ini") names a file in the program folder.
#include <string>
#include <string_view>

namespace platform {

// The value of the key in the section, exactly as stored (not trimmed). An empty
// text when the file cannot be opened (missing, damaged, wrong password) even when
// a fallback is given; `fallback` when the section or the key is absent. A line
// counts as the entry only when it splits at "=" into exactly two parts, so a
// value that itself holds "=" reads as absent. Section names match in either
// case of ASCII letters; keys match after trailing blanks are cut from the file's key.
std::string ReadEncryptedIni(const std::string& path, const std::string& password, std::string_view section,
                             std::string_view key, std::string_view fallback = {});

// Writes key=value into the section. The key's line is replaced where it stands;
// a new key goes just before the next section line, or, in the last section, just
// before the last line of the file (right after the section line when nothing
// follows it); a new section goes at the end with its entry; a missing file is
// created. False, with the file unchanged, when the path, section, key or value is
// blank, when a text holds a line break or has no GBK form, when the file cannot be
// opened under the password, or when writing it back fails.
bool WriteEncryptedIni(const std::string& path, const std::string& password, std::string_view section,
                       std::string_view key, std::string_view value);

}  // namespace platform
