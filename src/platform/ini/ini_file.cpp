/*
 * Reads or changes one entry of a settings text, loading the file afresh on each call and keeping
 * nothing in between. LoadText yields raw lines with their endings, and SectionName and EntryOf
 * classify each line after decoding, for IniRead and IniWrite alike. IniWrite checks and encodes
 * the new texts first, then changes the raw lines and writes the whole text back.
 */
#include "platform/ini/ini_file.h"

#include <optional>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/text_lines.h"
#include "platform/text/text_ops.h"

namespace platform {
namespace {

using ini_detail::RawLine;

bool SameName(std::string_view a, std::string_view b) { return ToUpperCase(Trim(a)) == ToUpperCase(Trim(b)); }

// The section name of a "[name]" line (UTF-8), or nothing for other lines.
std::optional<std::string> SectionName(const std::string& utf8Line) {
  // Text behind the first "]" is ignored: "[a] x" gives "a". Blanks inside the brackets stay here
  // and are trimmed in SameName.
  std::string t = Trim(utf8Line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  std::size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return t.substr(1, close - 1);
}

struct Entry {
  std::string key;
  std::string value;
};

// Splits at the first "=" only, so "a = b=c" gives key "a" and value "b=c". An indented ";" still
// marks a comment.
std::optional<Entry> EntryOf(const std::string& utf8Line) {
  std::string t = TrimLeft(utf8Line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Entry{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// The file's text, or an empty one (in the encoding asked for) when it does not
// exist yet. False when it exists but cannot be read (a folder in its place, no
// permission) or is not in a readable encoding.
bool LoadText(const std::string& path, IniEncoding encoding, ini_detail::SettingsText& text) {
  text = {};
  // Needed for a file that does not exist yet, where ParseSettingsText is not reached and Encode
  // still has to know the encoding.
  text.utf8 = encoding == IniEncoding::Utf8;
  if (!FileExists(path) && !IsDirectory(path)) return true;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  if (!ini_detail::ParseSettingsText(bytes, encoding == IniEncoding::Utf8, text)) {
    SetFsLastError(std::string("不是可以读取的设置文件：其中的文字不是有效的 ") +
                       (encoding == IniEncoding::Utf8 ? "UTF-8" : "UTF-8（文件以 UTF-8 标记开头）"),
                   path);
    return false;
  }
  return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Why an entry could not be read back once written, or empty when it can.
std::string UnreadableReason(std::string_view section, std::string_view key, std::string_view value) {
  if (Trim(section).empty() || Trim(key).empty()) return "节名或项名是空的";
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return "含有换行";
  // The reader ends the name at the first "]", so "a]b" would come back as "a".
  if (section.find(']') != std::string_view::npos) return "节名中有“]”";
  if (key.find('=') != std::string_view::npos) return "项名中有“=”";
  // Cannot be empty, since a blank key was turned away above, so front() is valid. Key "[a" with
  // value "b]" would make the line "[a=b]", which reads as a section.
  const std::string trimmedKey = TrimLeft(key);
  if (trimmedKey.front() == '[' || trimmedKey.front() == ';') return "项名会被读成节名或注释";
  return {};
}

}  // namespace

std::string IniRead(const std::string& path, std::string_view section, std::string_view key, std::string_view fallback,
                    IniEncoding encoding) {
  ini_detail::SettingsText text;
  const std::string native = ToNativeSeparators(path);
  if (!FileExists(native) || !LoadText(native, encoding, text)) return std::string(fallback);
  bool inSection = false;
  for (const RawLine& raw : text.lines) {
    std::string line = text.Decode(raw);
    if (auto name = SectionName(line)) {
      // A later section of the same name is not searched; a key found only there gives the
      // fallback.
      if (inSection) break;  // the section ended without the key
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    // An entry without a value, "key=", returns the empty text and not the fallback.
    if (auto entry = EntryOf(line); entry && SameName(entry->key, key)) return entry->value;
  }
  return std::string(fallback);
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
              IniEncoding encoding) {
  const std::string native = ToNativeSeparators(path);
  if (std::string why = UnreadableReason(section, key, value); !why.empty()) {
    SetFsLastError("中的设置项[" + std::string(section) + "] " + std::string(key) + "不能写入：" + why, native);
    return false;
  }
  ini_detail::SettingsText text;
  if (!LoadText(native, encoding, text)) return false;
  std::string sectionLine, entryLine;
  // Encode goes by the encoding found in the file, which can be UTF-8 although Gbk was asked for.
  // Both lines are encoded before any line changes.
  if (!text.Encode("[" + std::string(section) + "]", sectionLine) ||
      !text.Encode(std::string(key) + "=" + std::string(value), entryLine)) {
    SetFsLastError("中的设置项[" + std::string(section) + "] " + std::string(key) + "有不能用 " +
                       (text.utf8 ? "UTF-8" : "GBK") + " 写出的字",
                   native);
    return false;
  }

  std::vector<RawLine>& lines = text.lines;
  // Follows the encoding asked for, not the one found: a Gbk call on a file read as UTF-8 still
  // adds CR LF.
  const std::string lineEnd(encoding == IniEncoding::Utf8 ? "\n" : ini_detail::kLineEnd);
  const RawLine newEntry{entryLine, lineEnd};
  std::optional<std::size_t> sectionAt;
  std::size_t lastContent = 0;  // last non-blank line of the section found
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    std::string line = text.Decode(lines[i]);
    if (auto name = SectionName(line)) {
      if (sectionAt) break;
      // Starting at the section line itself makes an entry for an empty section land right below
      // it.
      if (SameName(*name, section)) sectionAt = lastContent = i;
      continue;
    }
    if (!sectionAt) continue;
    if (auto entry = EntryOf(line); entry && SameName(entry->key, key)) {
      // Only the text is replaced; the line keeps its own ending, even a missing one.
      lines[i].text = entryLine;
      return WriteFileBytes(native, text.Bytes());
    }
    if (!IsBlank(line)) lastContent = i;
  }
  // A line that ends the file without a line end gets one before anything follows it.
  auto closeLine = [&](std::size_t at) {
    // Without this, adding "y=2" after an unended "x=1" would give the single line "x=1y=2".
    if (at < lines.size() && lines[at].ending.empty()) lines[at].ending = lineEnd;
  };
  if (sectionAt) {
    closeLine(lastContent);
    // With "[a]", "x=1", a blank line and "[b]", lastContent is 1, so the entry goes in at index 2
    // and the blank line still separates the sections.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), newEntry);
  } else {
    // An empty text has no last line, and size() - 1 would wrap round.
    if (!lines.empty()) closeLine(lines.size() - 1);
    lines.push_back({sectionLine, lineEnd});
    lines.push_back(newEntry);
  }
  return WriteFileBytes(native, text.Bytes());
}

}  // namespace platform
