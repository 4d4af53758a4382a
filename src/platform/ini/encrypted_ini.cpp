#include "platform/ini/encrypted_ini.h"

#include <vector>

#include "platform/fs/program_folder.h"
#include "platform/ini/encrypted_text_file.h"
#include "platform/text/gbk.h"
#include "platform/text/text_ops.h"

namespace platform {
namespace {

// A bare file name has no folder to live in; it is taken from the program folder.
std::string ResolvePath(const std::string& path) {
  if (path.find_first_of("\\/") == std::string::npos) return ProgramFolder() + "/" + path;
  return ToNativeSeparators(path);
}

bool MatchesSection(const std::string& line, std::string_view section) {
  return ToUpperCase(line) == ToUpperCase("[" + std::string(section) + "]");
}

bool StartsSection(const std::string& line) {
  std::string t = TrimRight(line);
  return !t.empty() && t.front() == '[' && t.back() == ']';
}

// The parts of an entry line split at every "=", or none for a line without "=".
std::vector<std::string> EntryParts(const std::string& line) {
  if (line.find('=') == std::string::npos) return {};
  return SplitText(line, "=");
}

// Reads up to and including the line of the section; false when there is none.
bool FindSection(EncryptedTextFile& file, std::string_view section) {
  std::string line;
  while (file.ReadLine(line))
    if (MatchesSection(line, section)) return true;
  return false;
}

}  // namespace

std::string ReadEncryptedIni(const std::string& path, const std::string& password, std::string_view section,
                             std::string_view key, std::string_view fallback) {
  EncryptedTextFile file;
  if (!FileOpenEncrypted(ResolvePath(path), EncryptedOpenMode::kRead, password, file)) return {};
  if (!FindSection(file, section)) return std::string(fallback);
  std::string line;
  while (file.ReadLine(line)) {
    if (StartsSection(line)) break;
    std::vector<std::string> parts = EntryParts(line);
    if (parts.size() == 2 && TrimRight(parts[0]) == key) return parts[1];
  }
  return std::string(fallback);
}

bool WriteEncryptedIni(const std::string& path, const std::string& password, std::string_view section,
                       std::string_view key, std::string_view value) {
  if (TrimRight(path).empty() || TrimRight(section).empty() || TrimRight(key).empty() || TrimRight(value).empty())
    return false;
  const std::string sectionLine = "[" + std::string(section) + "]";
  const std::string entry = std::string(key) + "=" + std::string(value);
  // Checked before the file is touched, so no edit below can fail half-way.
  std::string gbk;
  if (sectionLine.find_first_of("\r\n") != std::string::npos || entry.find_first_of("\r\n") != std::string::npos ||
      !Utf8ToGbk(sectionLine, gbk) || !Utf8ToGbk(entry, gbk))
    return false;
  EncryptedTextFile file;
  if (!FileOpenEncrypted(ResolvePath(path), EncryptedOpenMode::kReadWriteCreate, password, file)) return false;

  if (!FindSection(file, section)) {
    file.SeekEnd();
    if (!file.InsertLine(sectionLine) || !file.InsertLine(entry)) return false;
    return file.Close();
  }
  std::size_t lastLineStart = 0;
  bool readAny = false;
  std::string line;
  while (!file.AtEnd()) {
    const std::size_t p = file.Position();
    file.ReadLine(line);
    if (StartsSection(line)) {
      file.Seek(p);  // the new entry goes just before the next section
      return file.InsertLine(entry) && file.Close();
    }
    std::vector<std::string> parts = EntryParts(line);
    if (parts.size() >= 2 && TrimRight(parts[0]) == key) {
      file.Seek(p);
      file.DeleteLine();
      file.Seek(p);
      return file.InsertLine(entry) && file.Close();
    }
    lastLineStart = p;
    readAny = true;
  }
  // Last section: before its last line, or after the section line when it has none.
  if (readAny)
    file.Seek(lastLineStart);
  else
    file.SeekEnd();
  return file.InsertLine(entry) && file.Close();
}

}  // namespace platform
