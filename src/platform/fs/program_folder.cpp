#include "platform/fs/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace platform {

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string exe(buffer, static_cast<size_t>(n));
  auto slash = exe.rfind('/');
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string ProgramFolder() {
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
  return exists(shipped) ? shipped : own;
}

namespace {

// `path` below `folder` (both absolute and normal): the part within it, else empty.
std::string Below(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_relative(folder);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return {};
  return relative.generic_string();
}

std::filesystem::path Normal(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal();
}

std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace

std::string PathWithinProgramFolder(const std::string& path) {
  const std::filesystem::path file = Normal(path);
  for (const std::string& folder : {ProgramFolder(), ExecutableFolder()}) {
    const std::filesystem::path base = Normal(folder);
    // As given first; then with links resolved (a data folder reached through a link).
    if (std::string within = Below(file, base); !within.empty()) return within;
    if (std::string within = Below(Resolved(file), Resolved(base)); !within.empty()) return within;
  }
  return (file.has_filename() ? file : file.parent_path()).filename().string();
}

std::string ToNativeSeparators(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string NativePath(std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') return std::string(relative);
  std::string rel = ToNativeSeparators(relative);
  std::string out = ProgramFolder();
  if (rel.empty()) return out;
  if (rel.front() != '/') out.push_back('/');
  out += rel;
  return out;
}

}  // namespace platform
