#include "platform/fs/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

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
