#include "platform/instance/single_instance.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "support/test_support.h"

namespace {

const char kTitle[] = "Tavrin财务综合管理系统";
constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 4242;  // no account: the kernel checks the id alone

// A copy of the program in a child process running as `uid` under `mask`: it
// takes the lock on `folder` and holds it until this object goes, which kills
// it (no clean-up runs).
class CopyAs {
 public:
  CopyAs(uid_t uid, const std::string& folder, mode_t mask = 022) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::umask(mask);
      char held = 'x';
      if (uid == ::geteuid() || (::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0)) {
        platform::SingleInstanceLock lock(kTitle, folder);
        held = lock.TryAcquire() ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();  // holds the lock until killed
      }
      (void)!::write(ready[1], &held, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    if (child_ < 0 || ::read(ready[0], &state_, 1) != 1) state_ = 'x';
    ::close(ready[0]);
  }
  ~CopyAs() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  CopyAs(const CopyAs&) = delete;
  CopyAs& operator=(const CopyAs&) = delete;

  bool Started() const { return state_ != 'x'; }
  bool Held() const { return state_ == '1'; }

 private:
  pid_t child_ = -1;
  char state_ = 'x';
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SingleInstance, SecondHolderRefusedWhileFirstLives) {
  testsupport::ScopedProgramFolder folder;
  platform::SingleInstanceLock first(kTitle, folder.path());
  platform::SingleInstanceLock second(kTitle, folder.path());
  platform::SingleInstanceLock other("另一个程序", folder.path());
  ASSERT_TRUE(first.TryAcquire());
  EXPECT_TRUE(first.TryAcquire());  // holding it already
  EXPECT_FALSE(second.TryAcquire());
  EXPECT_TRUE(other.TryAcquire());  // another title is another lock
  first.Release();
  EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstance, KilledHolderReleasesTheLock) {
  testsupport::ScopedProgramFolder folder;
  platform::SingleInstanceLock lock(kTitle, folder.path());
  {
    const CopyAs child(::geteuid(), folder.path());
    ASSERT_TRUE(child.Held());
    EXPECT_FALSE(lock.TryAcquire());  // the child holds it
  }
  EXPECT_TRUE(lock.TryAcquire());  // no clean-up ran, yet the lock is free
}

// Copies of different users on one data folder meet the one lock, whoever came
// first, whatever the umask the lock file was made under and whether the later
// user may make files there; when the first copy ends the later one starts.
TEST(SingleInstance, CopiesOfDifferentUsersMeetTheOneLock) {
  if (::geteuid() != 0) GTEST_SKIP() << "starting copies as other users needs root";
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t first;
    uid_t second;
    mode_t oldLockFileMode;  // a lock file the first user left before (0: none)
  };
  const Case cases[] = {
      {"a folder both write, the first as root", 0777, kRoot, kNobody, 0},
      {"a folder both write, two plain users", 0777, kNobody, kOtherUser, 0},
      {"a shared folder with the sticky bit", 01777, kNobody, kOtherUser, 0},
      {"a folder the later user may only read", 0755, kRoot, kNobody, 0},
      {"a reader first, before any lock file", 0755, kNobody, kRoot, 0},
      {"a private lock file left by the first user", 0777, kNobody, kOtherUser, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedProgramFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
    const std::string lockPath = platform::SingleInstanceLock(kTitle, folder.path()).LockPath();
    if (c.oldLockFileMode != 0) {
      std::ofstream(lockPath).put('x');
      ASSERT_EQ(::chown(lockPath.c_str(), c.first, c.first), 0);
      ASSERT_EQ(::chmod(lockPath.c_str(), c.oldLockFileMode), 0);
    }
    {
      const CopyAs first(c.first, folder.path(), 077);
      ASSERT_TRUE(first.Held());
      const CopyAs second(c.second, folder.path());
      ASSERT_TRUE(second.Started());
      EXPECT_FALSE(second.Held()) << "a second copy on the same books";
      if (std::filesystem::exists(lockPath)) {
        EXPECT_EQ(ModeOf(lockPath) & 0444, 0444u) << "others cannot open it";
      }
    }
    EXPECT_TRUE(CopyAs(c.second, folder.path()).Held()) << "the lock outlived its copy";
  }
}

// Whatever stands at the lock's name in a shared folder, a copy neither follows
// it, nor hangs on it, nor opens someone's file to others, and two copies still
// meet.
TEST(SingleInstance, WhatStandsAtTheLocksNameIsNeitherFollowedNorChanged) {
  struct Planted {
    const char* name;
    std::function<int(const std::string& secret, const std::string& at)> make;
  };
  const Planted planted[] = {
      {"a symbolic link",
       [](const std::string& secret, const std::string& at) { return ::symlink(secret.c_str(), at.c_str()); }},
      {"a hard link",
       [](const std::string& secret, const std::string& at) { return ::link(secret.c_str(), at.c_str()); }},
      {"a fifo", [](const std::string&, const std::string& at) { return ::mkfifo(at.c_str(), 0666); }},
      {"a folder", [](const std::string&, const std::string& at) { return ::mkdir(at.c_str(), 0777); }},
  };
  for (const Planted& p : planted) {
    SCOPED_TRACE(p.name);
    testsupport::ScopedProgramFolder folder;
    const std::string secret = folder / "private.txt";
    std::ofstream(secret) << "私人";
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    platform::SingleInstanceLock first(kTitle, folder.path());
    platform::SingleInstanceLock second(kTitle, folder.path());
    ASSERT_EQ(p.make(secret, first.LockPath()), 0);

    EXPECT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_EQ(ModeOf(secret), 0600u);
    std::ifstream in(secret);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "私人");
  }
}

TEST(SingleInstance, DefaultFolderIsPrivateToTheUser) {
  platform::SingleInstanceLock lock("tavrin single-instance test");
  const std::string& path = lock.LockPath();
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(lock.TryAcquire()) << path;
  struct stat st {};
  ASSERT_EQ(::stat(path.substr(0, path.rfind('/')).c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(st.st_mode & 077, 0u);  // no access for group or others
  lock.Release();
  ::unlink(path.c_str());
}

}  // namespace
