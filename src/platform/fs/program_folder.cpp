/*
 * Works out where the program's files live and how a path is shown to the user. ProgramFolder is
 * the base for both: NativePath and InstalledPath build paths from it, while QuotedPlace and
 * PathWithinProgramFolder cut it off again. Display tries the program folders first, then the
 * place the user chose, and falls back to the bare last name, so a location outside them is not
 * spelled out. Comparisons are made on absolute, normalised paths, with links resolved only as a
 * second attempt.
 */
#include "platform/fs/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/text/quoted_name.h"

namespace platform {

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string exe(buffer, static_cast<size_t>(n));
  auto slash = exe.rfind('/');
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string ProgramFolder() {
  // An empty TAVRIN_HOME counts as unset. The variable is read on every call, so a change takes
  // effect at once.
  if (const char* home = std::getenv("TAVRIN_HOME"); home != nullptr && *home != '\0') {
    std::string folder(home);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return ExecutableFolder();
}

std::string InstalledPath(const std::string& programFolder, std::string_view relative) {
  auto exists = [](const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  };
  const std::string own = programFolder + "/" + std::string(relative);
  if (exists(own)) return own;
  const std::string shipped = ExecutableFolder() + "/" + std::string(relative);
  // When the file is in neither folder, the path in the program folder is returned, so callers
  // must still expect it to be missing.
  return exists(shipped) ? shipped : own;
}

namespace {

// `path` below `folder` (both absolute and normal): the part within it, else empty.
std::string Below(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // "/p/gzk/a" below "/p" gives "gzk/a"; "/q/a" gives "../q/a" and is rejected. The folder itself
  // gives "." and counts as not below.
  const std::filesystem::path relative = path.lexically_relative(folder);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return {};
  return relative.generic_string();
}

std::filesystem::path Normal(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // Normalising works on the text alone and needs no existing file; links are left as they are.
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal();
}

std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

// The part of `path` below `folder`: as given first, then with links resolved (a
// data folder reached through a link); empty when it lies elsewhere.
std::string WithinFolder(const std::filesystem::path& file, const std::string& folder) {
  const std::filesystem::path base = Normal(folder);
  // The unresolved form goes first, so a link inside the folder keeps the name it has there
  // instead of its target's.
  if (std::string within = Below(file, base); !within.empty()) return within;
  return Below(Resolved(file), Resolved(base));
}

std::optional<std::string> WithinProgramFolders(const std::filesystem::path& file) {
  // The program folder is tried before the executable's, which matters when one lies inside the
  // other.
  for (const std::string& folder : {ProgramFolder(), ExecutableFolder()})
    if (std::string within = WithinFolder(file, folder); !within.empty()) return within;
  return std::nullopt;
}

bool IsProgramFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = Normal(ProgramFolder());
  return file == folder || Resolved(file) == Resolved(folder);
}

std::string OwnName(const std::filesystem::path& file) {
  // A path ending in "/" has no file name, so the part before it is used: "/data/" gives "data".
  return (file.has_filename() ? file : file.parent_path()).filename().string();
}

}  // namespace

std::string PathWithinProgramFolder(const std::string& path) {
  const std::filesystem::path file = Normal(path);
  return WithinProgramFolders(file).value_or(OwnName(file));
}

std::string QuotedPlace(const std::string& path, const std::string& chosenPlace) {
  const std::filesystem::path file = Normal(path);
  if (std::optional<std::string> within = WithinProgramFolders(file)) return QuotedName(*within);
  // The program folder itself is left out here even when it was the place chosen, and is shown by
  // its last name only.
  if (!chosenPlace.empty() && !IsProgramFolder(file)) {
    std::string typed = chosenPlace;
    while (typed.size() > 1 && typed.back() == '/') typed.pop_back();
    // Shown as the user typed it, less the trailing slashes, even if the match was found through a
    // link.
    if (file == Normal(chosenPlace) || Resolved(file) == Resolved(Normal(chosenPlace))) return QuotedName(typed);
    if (std::string below = WithinFolder(file, chosenPlace); !below.empty())
      return QuotedName(typed == "/" ? "/" + below : typed + "/" + below);
  }
  return QuotedName(OwnName(file));
}

std::string ToNativeSeparators(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string NativePath(std::string_view relative) {
  // An absolute path is returned unchanged, backslashes included; conversion applies only to the
  // rest.
  if (!relative.empty() && relative.front() == '/') return std::string(relative);
  std::string rel = ToNativeSeparators(relative);
  std::string out = ProgramFolder();
  if (rel.empty()) return out;
  // A leading backslash has become "/" by now, so "\gzk" and "gzk" both end up directly below the
  // program folder.
  if (rel.front() != '/') out.push_back('/');
  out += rel;
  return out;
}

}  // namespace platform
