#include "platform/zip/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/program_folder.h"
#include "platform/text/gbk.h"
#include "platform/text/text_ops.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

#ifdef ZIP_LENGTH_TO_END
constexpr zip_int64_t kWholeFile = ZIP_LENGTH_TO_END;
#else
constexpr zip_int64_t kWholeFile = 0;  // older libzip: 0 means the whole file
#endif

bool Fail(const std::string& text) {
  SetFsLastError(text);
  return false;
}

struct Entry {
  std::string name;  // relative, "/"-separated, UTF-8
  fs::path source;   // the file (empty for a folder entry)
};

// Adds the entries of one item below the base folder, folders before their content.
bool Collect(const fs::path& base, const std::string& relative, std::vector<Entry>& entries) {
  const fs::path path = relative.empty() ? base : base / relative;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    entries.push_back({relative, path});
    return true;
  }
  if (!fs::is_directory(path, ec)) return Fail("cannot pack " + path.string() + ": no such file or folder");
  if (!relative.empty()) entries.push_back({relative + "/", {}});
  std::vector<std::string> names;
  if (!ListFiles(path.string(), names)) return false;
  for (const std::string& name : names)
    entries.push_back({relative.empty() ? name : relative + "/" + name, path / name});
  if (!ListFolders(path.string(), names)) return false;
  for (const std::string& name : names)
    if (!Collect(base, relative.empty() ? name : relative + "/" + name, entries)) return false;
  return true;
}

std::string ZipErrorText(zip_t* za) { return zip_strerror(za); }

// Whether every multi-byte character of valid UTF-8 is 3 or 4 bytes long, as
// Chinese is in UTF-8. Short GBK names are often valid UTF-8 too, but then made
// of 2-byte sequences.
bool LooksLikeUtf8Chinese(const std::string& bytes) {
  if (!IsValidUtf8(bytes)) return false;
  for (unsigned char c : bytes)
    if (c >= 0xC0 && c < 0xE0) return false;
  return true;
}

// The entry's name as UTF-8 with "/" separators; false when it is neither UTF-8 nor GBK.
bool EntryName(zip_t* za, zip_uint64_t index, std::string& name) {
  const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
  const char* strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
  if (raw == nullptr || strict == nullptr) return false;
  std::string bytes(raw);
  // The strict reading equals the raw bytes only for ASCII or a name flagged as UTF-8.
  const bool flaggedOrAscii = bytes == strict;
  if (flaggedOrAscii || LooksLikeUtf8Chinese(bytes)) {
    if (!IsValidUtf8(bytes)) return false;
    name = bytes;
  } else if (!GbkToUtf8(bytes, name)) {
    // Archives from tools that write UTF-8 without saying so.
    if (!IsValidUtf8(bytes)) return false;
    name = bytes;
  }
  std::replace(name.begin(), name.end(), '\\', '/');
  return true;
}

// Data files are small; a bigger entry is a damaged or hostile archive, and
// reading it whole could exhaust memory.
constexpr zip_uint64_t kMaxEntrySize = zip_uint64_t{1} << 30;

bool EntrySize(zip_t* za, zip_uint64_t index, zip_uint64_t& size) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  size = st.size;
  return true;
}

// Why an entry name may not be unpacked below the target, or empty when it may.
std::string UnsafeReason(const std::string& name, const std::string& target) {
  if (name.empty()) return "empty name";
  if (name.front() == '/') return "absolute name";
  if (name.size() >= 2 && name[1] == ':') return "name with a drive";
  for (const std::string& part : SplitText(name, "/"))
    if (part == "..") return "name with \"..\"";
  if (!IsInsideFolder(target + "/" + name, target)) return "name outside the target folder";
  return {};
}

bool ReadEntry(zip_t* za, zip_uint64_t index, std::string& bytes) {
  zip_uint64_t size = 0;
  if (!EntrySize(za, index, size) || size > kMaxEntrySize) return false;
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(za, index, 0), &zip_fclose);
  if (!file) return false;
  bytes.resize(size);
  zip_uint64_t done = 0;
  while (done < size) {
    zip_int64_t n = zip_fread(file.get(), bytes.data() + done, size - done);
    if (n <= 0) return false;
    done += static_cast<zip_uint64_t>(n);
  }
  // Reading past the end lets libzip check the CRC of the whole entry.
  char probe;
  return zip_fread(file.get(), &probe, 1) == 0;
}

}  // namespace

bool ZipPack(const std::string& archive, const std::string& baseFolder, const std::vector<std::string>& items) {
  const fs::path base = ToNativeSeparators(baseFolder);
  std::vector<Entry> entries;
  if (items.empty()) {
    if (!Collect(base, "", entries)) return false;
  } else {
    for (const std::string& item : items) {
      std::string relative = ToNativeSeparators(item);
      while (!relative.empty() && relative.back() == '/') relative.pop_back();
      while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
      if (!UnsafeReason(relative, base.string()).empty())
        return Fail("cannot pack " + item + ": not below " + base.string());
      if (!Collect(base, relative, entries)) return false;
    }
  }
  const std::string target = ToNativeSeparators(archive);
  int error = 0;
  zip_t* za = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (za == nullptr) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    std::string text = "cannot create " + target + ": " + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return Fail(text);
  }
  std::set<std::string> added;  // overlapping items name some entries twice
  for (const Entry& e : entries) {
    if (!added.insert(e.name).second) continue;
    bool ok;
    if (e.source.empty()) {
      ok = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
    } else {
      zip_source_t* src = zip_source_file(za, e.source.c_str(), 0, kWholeFile);
      ok = src != nullptr && zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
      if (!ok && src != nullptr) zip_source_free(src);
    }
    if (!ok) {
      std::string text = "cannot pack " + e.name + ": " + ZipErrorText(za);
      zip_discard(za);
      return Fail(text);
    }
  }
  // libzip writes a temporary file beside the archive and renames it at close.
  if (zip_close(za) != 0) {
    std::string text = "cannot write " + target + ": " + ZipErrorText(za);
    zip_discard(za);
    return Fail(text);
  }
  return true;
}

bool ZipUnpack(const std::string& archive, const std::string& targetFolder) {
  const std::string source = ToNativeSeparators(archive);
  const std::string target = ToNativeSeparators(targetFolder);
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> za(zip_open(source.c_str(), ZIP_RDONLY, &error),
                                                   &zip_discard);
  if (!za) return Fail("cannot open archive " + source);
  if (!CreateFolder(target)) return false;

  // Check every name first: a refused archive writes nothing.
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  std::vector<std::string> names(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
  for (zip_int64_t i = 0; i < count; ++i) {
    std::string& name = names[static_cast<std::size_t>(i)];
    if (!EntryName(za.get(), static_cast<zip_uint64_t>(i), name))
      return Fail("refused archive " + source + ": entry " + std::to_string(i) + " has an unreadable name");
    std::string reason = UnsafeReason(name, target);
    if (!reason.empty()) return Fail("refused archive " + source + ": " + reason + " " + name);
    zip_uint64_t size = 0;
    if (!EntrySize(za.get(), static_cast<zip_uint64_t>(i), size) || size > kMaxEntrySize)
      return Fail("refused archive " + source + ": entry too large or unreadable " + name);
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    const std::string path = target + "/" + name;
    if (name.back() == '/') {
      if (!CreateFolder(path)) return false;
      continue;
    }
    std::string bytes;
    if (!ReadEntry(za.get(), static_cast<zip_uint64_t>(i), bytes))
      return Fail("cannot unpack " + name + " from " + source + ": " + ZipErrorText(za.get()));
    if (!CreateFolder(fs::path(path).parent_path().string()) || !WriteFileBytes(path, bytes)) return false;
  }
  return true;
}

}  // namespace platform
