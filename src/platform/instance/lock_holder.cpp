#include "platform/instance/lock_holder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// The credentials a process's access to files is checked with.
struct Credentials {
  uid_t user = 0;
  gid_t group = 0;
  std::vector<gid_t> groups;
};

// The pid of a process listed as holding a flock on the file
// `major:minor:inode`, else 0: an exclusive one ("WRITE") or a shared one
// ("READ"), which keeps this program's exclusive lock out just the same. A
// line reads "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters
// ("1: -> FLOCK …") are passed over.
pid_t FlockHolderPid(const struct stat& st) {
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, file;
    long pid = 0;
    if (!(fields >> number >> kind >> advisory >> access >> pid >> file)) continue;
    if (kind == "FLOCK" && (access == "WRITE" || access == "READ") && file == id && pid > 0)
      return static_cast<pid_t>(pid);
  }
  return 0;
}

// The effective user, group and supplementary groups of a process.
std::optional<Credentials> CredentialsOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  Credentials who;
  bool user = false, group = false;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    unsigned long real = 0, effective = 0;
    if (key == "Uid:" && (fields >> real >> effective)) {
      who.user = static_cast<uid_t>(effective);
      user = true;
    } else if (key == "Gid:" && (fields >> real >> effective)) {
      who.group = static_cast<gid_t>(effective);
      group = true;
    } else if (key == "Groups:") {
      for (unsigned long g = 0; fields >> g;) who.groups.push_back(static_cast<gid_t>(g));
    }
  }
  if (!user || !group) return std::nullopt;
  return who;
}

// Whether `who` may write `st`'s file, or make and remove files in its folder.
bool MayWrite(const Credentials& who, const struct stat& st) {
  if (who.user == 0) return true;
  const mode_t needed = S_ISDIR(st.st_mode) ? 03 : 02;  // write, and search for a folder
  mode_t granted = st.st_mode & 07;
  if (who.user == st.st_uid)
    granted = (st.st_mode >> 6) & 07;
  else if (who.group == st.st_gid || std::find(who.groups.begin(), who.groups.end(), st.st_gid) != who.groups.end())
    granted = (st.st_mode >> 3) & 07;
  return (granted & needed) == needed;
}

std::string UserName(uid_t user) {
  if (const passwd* account = ::getpwuid(user); account != nullptr && account->pw_name != nullptr)
    return account->pw_name;
  return std::to_string(user);
}

}  // namespace

std::optional<LockHolder> FindLockHolder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  const pid_t pid = FlockHolderPid(st);
  if (pid <= 0) return std::nullopt;
  const std::optional<Credentials> who = CredentialsOf(pid);
  if (!who) return std::nullopt;
  return LockHolder{who->user, UserName(who->user), MayWrite(*who, st)};
}

}  // namespace platform
