/*
 * Finds files below a folder by walking the directory tree and testing each file name against a
 * list of wildcard patterns. FindFiles splits the pattern text once, hands the list to the
 * recursive Search, and sorts what Search gathered. Name and pattern are both decoded from UTF-8
 * into code points first, so a wildcard counts characters instead of bytes. The found list is
 * shared by all levels of the recursion, and a folder that cannot be opened ends the whole search.
 */
#include "platform/fs/file_search.h"

#include <algorithm>
#include <filesystem>

#include "platform/fs/fs_error.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Folds ASCII letters only; other characters must match exactly.
char32_t Fold(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// The characters of a UTF-8 name ("?" stands for one character, not one byte);
// a byte that starts no valid sequence counts as a character of its own.
std::u32string Characters(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The leading bits give the sequence length; 0 marks a continuation byte or another byte that
    // cannot start a character.
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    // Keeps the payload bits of the first byte; each following byte adds six more. For C3 A9 this
    // starts with 3 and ends as (3 << 6) | 0x29 = 0xE9, "é".
    char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0x110000 + byte);  // outside Unicode: equal only to the same stray byte
      ++i;
    } else {
      out.push_back(c);
      i += length;
    }
  }
  return out;
}

// Empty pieces are dropped, so "*.edb||*.enx|" gives two patterns, and an empty text gives none,
// which matches no file.
std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    const std::size_t bar = patterns.find('|', start);
    const std::string one = patterns.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!one.empty()) out.push_back(one);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

bool Search(const fs::path& folder, const std::vector<std::string>& patterns, bool recursive,
            std::vector<std::string>& found, const std::function<void()>& onStep) {
  // Runs before the folder is opened, so a folder that then fails is counted too.
  if (onStep) onStep();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    FailOnFile("中的文件不能列出", folder.string(), ec.value());
    return false;
  }
  // Sub-folders are kept until this folder's listing is finished, so the recursion does not hold a
  // directory open at every level.
  std::vector<fs::path> subFolders;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      FailOnFile("中的文件不能列出", folder.string(), ec.value());
      return false;
    }
    // The type of the entry itself, not of a link's target: a linked folder is not taken for a
    // folder here, and the regular-file test below drops it. A link to a regular file passes that
    // test.
    const fs::file_status link = it->symlink_status(ec);
    if (fs::is_directory(link)) {
      if (recursive) subFolders.push_back(it->path());
      continue;
    }
    if (!fs::is_regular_file(it->status(ec))) continue;
    const std::string name = it->path().filename().string();
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&](const std::string& pattern) { return MatchesWildcard(name, pattern); }))
      found.push_back(it->path().string());
  }
  for (const fs::path& sub : subFolders)
    if (!Search(sub, patterns, recursive, found, onStep)) return false;
  return true;
}

}  // namespace

bool MatchesWildcard(const std::string& nameText, const std::string& patternText) {
  const std::u32string name = Characters(nameText);
  const std::u32string pattern = Characters(patternText);
  // Iterative match with one backtrack point for the last "*".
  std::size_t n = 0, p = 0, starAt = std::u32string::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing; resumeAt remembers where the rest of the pattern began
      // to be tried.
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::u32string::npos) {
      // The last star takes one more character and the rest is tried again. With "*.edb" on
      // "a.b.edb" the first "." fails at "b", and the retries move on until the second "." fits.
      // Earlier stars need no retry, since the last one can take up whatever they would.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so whatever is left of the pattern after trailing stars means no
  // match.
  return p == pattern.size();
}

bool FindFiles(const std::string& folder, const std::string& patterns, bool recursive, std::vector<std::string>& found,
               const std::function<void()>& onStep) {
  found.clear();
  if (!Search(folder, SplitPatterns(patterns), recursive, found, onStep)) return false;
  // Directory order is unspecified, so sorting makes the result repeatable. After a failed search
  // the list may hold a partial, unsorted result.
  std::sort(found.begin(), found.end());
  return true;
}

}  // namespace platform
