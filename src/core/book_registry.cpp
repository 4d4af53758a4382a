/*
 * Matches paths and field lists against the descriptions the builders here fill in. A path is
 * split at its last slash: the leaf goes through the naming rule, while the folder is compared as
 * it stands or, for per-unit files, as the units root plus a unit code. The lookup takes the first
 * match, so list order decides between overlapping patterns. The functions work on text and field
 * definitions alone and open no file.
 */
#include "core/book_registry.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/text/quoted_name.h"

namespace core {

namespace {

// The limit is 2 GiB; shifting a 64-bit value keeps the result from overflowing an int.
constexpr std::uint64_t kMostTableBytes = std::uint64_t{2} << 30;
constexpr std::uint64_t kMostSmallFileBytes = std::uint64_t{16} << 20;

// A year written as letters ("bjbd" for 2024).
bool IsYearLetters(const std::string& text) {
  return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'j'; });
}

// Width is left out, so a field that differs only in its declared width still matches the layout.
bool SameField(const platform::FieldDef& a, const platform::FieldDef& b) {
  return a.name == b.name && a.type == b.type;
}

}  // namespace

bool NamesLeaf(const BookFile& file, const std::string& leaf) {
  if (file.naming == BookNaming::Exact) return leaf == file.name;
  // A pattern needs something before its suffix: "fzpz.edb" alone is refused, while "管理费用fzpz.edb"
  // leaves "管理费用".
  if (leaf.size() <= file.name.size() || !leaf.ends_with(file.name)) return false;
  const std::string before = leaf.substr(0, leaf.size() - file.name.size());
  if (file.naming == BookNaming::YearLetters) return IsYearLetters(before);
  // An account's name: one name, never a path.
  return before.find_first_of("/\\") == std::string::npos && before != "." && before != "..";
}

BookFile BookTable(const char* folder, const platform::TableDef& def, BookLayout layout) {
  BookFile file;
  file.folder = folder;
  file.name = def.file;
  file.layout = layout;
  file.fields = def.fields;
  return file;
}

BookFile BookOtherFile(const char* folder, std::string name, BookFileKind kind) {
  BookFile file;
  file.folder = folder;
  file.name = std::move(name);
  file.kind = kind;
  return file;
}

BookFile BookIndex(const char* folder, std::string name, std::string table, std::string key) {
  BookFile file = BookOtherFile(folder, std::move(name), BookFileKind::Index);
  file.indexedTable = std::move(table);
  file.indexKey = std::move(key);
  return file;
}

std::uint64_t MostBytesOf(BookFileKind kind) {
  switch (kind) {
    case BookFileKind::Table:
    case BookFileKind::Index: return kMostTableBytes;
    case BookFileKind::Marker: return 0;
    case BookFileKind::Settings:
    case BookFileKind::PageFile: return kMostSmallFileBytes;
  }
  return 0;
}

bool IsUnitCodeName(const std::string& name) {
  return !name.empty() && name.size() <= 9 &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool NamesFile(const BookFile& file, const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  if (slash == std::string::npos || !NamesLeaf(file, relative.substr(slash + 1))) return false;
  const std::string folder = relative.substr(0, slash);
  // For "hsk/1001/pz.edb" the folder is "hsk/1001" and the prefix "hsk/", which leaves "1001" to
  // pass as a code. A deeper folder such as "hsk/1001/x" leaves "1001/x", whose slash fails the
  // digit check.
  if (file.folder != kEachUnitFolder) return folder == file.folder;
  const std::string units = std::string(kEachUnitFolder).substr(0, std::string(kEachUnitFolder).find('/') + 1);
  return folder.starts_with(units) && IsUnitCodeName(folder.substr(units.size()));
}

const BookFile* FindBookFile(const BookFiles& files, const std::string& relative) {
  const auto found =
      std::find_if(files.begin(), files.end(), [&](const BookFile& file) { return NamesFile(file, relative); });
  // The result points into the caller's list, so it holds only while that list lives unchanged.
  return found == files.end() ? nullptr : &*found;
}

std::string BookFilePlace(const BookFile& file, const std::string& unitCode) {
  if (file.folder != kEachUnitFolder) return file.folder + "/" + file.name;
  const std::string each = kEachUnitFolder;
  return each.substr(0, each.find('/') + 1) + unitCode + "/" + file.name;
}

std::string BookLayoutBreak(const BookFile& file, const std::vector<platform::FieldDef>& found) {
  const std::vector<platform::FieldDef>& wanted = file.fields;
  // An empty answer also covers what is not checked: other kinds of file and the free layout.
  if (file.kind != BookFileKind::Table || file.layout == BookLayout::Free) return {};
  if (file.layout == BookLayout::Exact) {
    if (std::equal(found.begin(), found.end(), wanted.begin(), wanted.end(), SameField)) return {};
    if (found.size() != wanted.size())
      return "应有" + std::to_string(wanted.size()) + "个字段，它有" + std::to_string(found.size()) + "个";
    // The sizes are equal here and the lists are not, so a differing pair exists and can be
    // dereferenced.
    const auto differs = std::mismatch(found.begin(), found.end(), wanted.begin(), SameField);
    return "第" + std::to_string(differs.first - found.begin() + 1) + "个字段应为" +
           platform::QuotedName(differs.second->name);
  }
  // Holds: each wanted field in turn, after the one before it, of its kind.
  auto at = found.begin();
  for (const platform::FieldDef& field : wanted) {
    at = std::find_if(at, found.end(), [&](const platform::FieldDef& f) { return SameField(f, field); });
    if (at == found.end()) return "没有字段" + platform::QuotedName(field.name) + "或它的类型不对";
    // Searching on from behind the match enforces the order: with A, B wanted, the fields A, X, B
    // pass, while B, A match A last and report B.
    ++at;
  }
  return {};
}

}  // namespace core
