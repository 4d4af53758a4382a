#include "platform/ini/ini_file.h"

#include <optional>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/text_lines.h"
#include "platform/text/gbk.h"
#include "platform/text/text_ops.h"

namespace platform {
namespace {

using ini_detail::RawLine;

bool SameName(std::string_view a, std::string_view b) { return ToUpperCase(Trim(a)) == ToUpperCase(Trim(b)); }

// The section name of a "[name]" line (UTF-8), or nothing for other lines.
std::optional<std::string> SectionName(const std::string& utf8Line) {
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

std::optional<Entry> EntryOf(const std::string& utf8Line) {
  std::string t = TrimLeft(utf8Line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Entry{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// The file's lines, or an empty list when it does not exist yet. False when it
// exists but cannot be read (a folder in its place, no permission).
bool LoadLines(const std::string& path, std::vector<RawLine>& lines) {
  lines.clear();
  if (!FileExists(path) && !IsDirectory(path)) return true;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  lines = ini_detail::SplitLines(bytes);
  return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string IniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view fallback) {
  std::string bytes;
  if (!ReadFileBytes(ToNativeSeparators(path), bytes)) return std::string(fallback);
  bool inSection = false;
  for (const RawLine& raw : ini_detail::SplitLines(bytes)) {
    std::string line = FromGbk(raw.text);
    if (auto name = SectionName(line)) {
      if (inSection) break;  // the section ended without the key
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto entry = EntryOf(line); entry && SameName(entry->key, key)) return entry->value;
  }
  return std::string(fallback);
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
  if (Trim(section).empty() || Trim(key).empty() || HasLineBreak(section) || HasLineBreak(key) ||
      HasLineBreak(value) || section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) {
    SetFsLastError("refused to write an ini entry that would break the file: [" + std::string(section) + "] " +
                   std::string(key));
    return false;
  }
  std::string sectionLine, entryLine;
  if (!Utf8ToGbk("[" + std::string(section) + "]", sectionLine) ||
      !Utf8ToGbk(std::string(key) + "=" + std::string(value), entryLine)) {
    SetFsLastError("ini entry has characters without a GBK form: [" + std::string(section) + "] " + std::string(key));
    return false;
  }
  const std::string native = ToNativeSeparators(path);
  std::vector<RawLine> lines;
  if (!LoadLines(native, lines)) return false;

  const RawLine newEntry{entryLine, std::string(ini_detail::kLineEnd)};
  std::optional<std::size_t> sectionAt;
  std::size_t lastContent = 0;  // last non-blank line of the section found
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    std::string line = FromGbk(lines[i].text);
    if (auto name = SectionName(line)) {
      if (sectionAt) break;
      if (SameName(*name, section)) sectionAt = lastContent = i;
      continue;
    }
    if (!sectionAt) continue;
    if (auto entry = EntryOf(line); entry && SameName(entry->key, key)) {
      lines[i].text = entryLine;
      return WriteFileBytes(native, ini_detail::JoinLines(lines));
    }
    if (!IsBlank(line)) lastContent = i;
  }
  // A line that ends the file without a line end gets one before anything follows it.
  auto closeLine = [&](std::size_t at) {
    if (at < lines.size() && lines[at].ending.empty()) lines[at].ending = ini_detail::kLineEnd;
  };
  if (sectionAt) {
    closeLine(lastContent);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), newEntry);
  } else {
    if (!lines.empty()) closeLine(lines.size() - 1);
    lines.push_back({sectionLine, std::string(ini_detail::kLineEnd)});
    lines.push_back(newEntry);
  }
  return WriteFileBytes(native, ini_detail::JoinLines(lines));
}

}  // namespace platform
