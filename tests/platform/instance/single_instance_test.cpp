#include "platform/instance/single_instance.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

const char kTitle[] = "Tavrin财务综合管理系统";
constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 4242;  // no account: the kernel checks the id alone

// Takes a shared flock on the folder, as another program reading it might.
bool HoldShared(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  return fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;  // kept open until the process ends
}

// A copy of the program in a child process running as `uid` under `mask`: it
// takes the lock on `folder` (a shared flock when `shared`) and holds it until
// this object goes, which kills it (no clean-up runs).
class CopyAs {
 public:
  CopyAs(uid_t uid, const std::string& folder, mode_t mask = 022, bool shared = false) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::umask(mask);
      char held = 'x';
      if (uid == ::geteuid() || (::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0)) {
        platform::SingleInstanceLock lock(kTitle, folder);
        held = (shared ? HoldShared(folder) : lock.TryAcquire()) ? '1' : '0';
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

// Runs `work` in a child process as `uid`; whether it ran and returned true.
bool RunAs(uid_t uid, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Cross-user cases need root, and a temporary folder other users can get to.
#define SKIP_UNLESS_OTHER_USERS_REACH(folder)                                                                 \
  do {                                                                                                        \
    if (::geteuid() != 0) GTEST_SKIP() << "starting copies as other users needs root";                        \
    if (!testsupport::OtherUsersReach(folder))                                                                \
      GTEST_SKIP() << "other users cannot reach the temporary folder " << (folder) << " (a private $TMPDIR)"; \
  } while (0)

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
  EXPECT_FALSE(other.TryAcquire());  // one copy per data folder, whatever its title
  EXPECT_EQ(second.Holder().value_or(platform::LockHolder{4242}).user, ::geteuid());
  first.Release();
  EXPECT_FALSE(second.Holder().has_value()) << "a free lock has no holder";
  EXPECT_TRUE(second.TryAcquire());
  EXPECT_FALSE(platform::SingleInstanceLock(kTitle, "").TryAcquire()) << "no folder, nothing to lock";
}

// The lock is the folder's, not its name's: renamed while held, the folder
// keeps the lock and its old path stops naming it; a folder put at the old
// name is other books, which a second copy may take.
TEST(SingleInstance, ARenamedFolderKeepsItsLockAndItsOldNameIsFree) {
  testsupport::ScopedProgramFolder root;
  const std::string books = root / "data", moved = root / "data-moved";
  ASSERT_EQ(::mkdir(books.c_str(), 0700), 0);
  platform::SingleInstanceLock running(kTitle, books);
  EXPECT_FALSE(running.PathNamesLockedFolder()) << "nothing held yet";
  ASSERT_TRUE(running.TryAcquire());
  EXPECT_TRUE(running.PathNamesLockedFolder());

  ASSERT_EQ(::rename(books.c_str(), moved.c_str()), 0);
  EXPECT_FALSE(running.PathNamesLockedFolder()) << "renamed away";
  ASSERT_EQ(::mkdir(books.c_str(), 0700), 0);
  EXPECT_FALSE(running.PathNamesLockedFolder()) << "another folder at the old name";
  EXPECT_FALSE(platform::SingleInstanceLock(kTitle, moved).TryAcquire()) << "the lock went with the folder";
  platform::SingleInstanceLock second(kTitle, books);
  EXPECT_TRUE(second.TryAcquire()) << "the folder at the old name is other books";
  EXPECT_TRUE(second.PathNamesLockedFolder());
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
  SKIP_UNLESS_OTHER_USERS_REACH(testsupport::ScopedProgramFolder().path());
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
      {"a private lock file left by an older build", 0777, kNobody, kOtherUser, 0600},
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

// Whatever anyone deletes in the data folder while a copy runs, the next copy
// is refused: by the same user, or by another user in a shared folder without
// the sticky bit (where anyone may delete anyone's files).
TEST(SingleInstance, DeletingFilesInTheFolderLetsNoSecondCopyIn) {
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t runner;
    uid_t deleter;
    uid_t second;
  };
  const Case cases[] = {
      {"the same user deletes them", 0700, ::geteuid(), ::geteuid(), ::geteuid()},
      {"another user deletes them in a shared folder", 0777, kRoot, kNobody, kOtherUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedProgramFolder folder;
    if (c.runner != c.deleter) SKIP_UNLESS_OTHER_USERS_REACH(folder.path());
    ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
    // An older build's lock file, and the copy's own socket name, both deletable.
    const std::string lockPath = platform::SingleInstanceLock(kTitle, folder.path()).LockPath();
    std::ofstream(lockPath).put('x');
    const CopyAs running(c.runner, folder.path());
    ASSERT_TRUE(running.Held());
    const std::string path = folder.path();
    EXPECT_TRUE(RunAs(c.deleter, [path] {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(path, ec)) std::filesystem::remove_all(entry, ec);
      return std::filesystem::is_empty(path, ec);
    })) << "the deleter could not empty the folder";
    EXPECT_FALSE(CopyAs(c.second, folder.path()).Held()) << "a second copy on the same books";
  }
}

// Who holds the lock, as a refused start tells it: a user who may only read
// the data folder holds it as well as one who may write it, and a shared lock
// keeps a copy out as an exclusive one does.
TEST(SingleInstance, TheHolderIsKnownWithWhatItMayDo) {
  testsupport::ScopedProgramFolder probe;
  SKIP_UNLESS_OTHER_USERS_REACH(probe.path());
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t holder;
    bool mayWrite;
    bool shared = false;
  };
  const Case cases[] = {
      {"another user who may only read the folder", 0755, kNobody, false},
      {"another user who may write the shared folder", 0777, kNobody, true},
      {"another user in a folder shared with the sticky bit", 01777, kOtherUser, true},
      {"this user", 0700, kRoot, true},
      {"another user's shared lock, reading only", 0755, kNobody, false, true},
      {"another user's shared lock, writing too", 0777, kOtherUser, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedProgramFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
    const CopyAs running(c.holder, folder.path(), 022, c.shared);
    ASSERT_TRUE(running.Held());
    platform::SingleInstanceLock refused(kTitle, folder.path());
    ASSERT_FALSE(refused.TryAcquire());
    const std::optional<platform::LockHolder> holder = refused.Holder();
    ASSERT_TRUE(holder.has_value()) << "the holder was not found";
    EXPECT_EQ(holder->user, c.holder);
    EXPECT_EQ(holder->mayWrite, c.mayWrite);
    EXPECT_EQ(holder->userName, c.holder == kNobody ? "nobody" : c.holder == kRoot ? "root" : "4242");
  }
}

}  // namespace
