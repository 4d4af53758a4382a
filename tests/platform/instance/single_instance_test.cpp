#include "platform/instance/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

const char kTitle[] = "Tavrin财务综合管理系统";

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
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SingleInstanceLock lock(kTitle, folder.path());
    char held = lock.TryAcquire() ? '1' : '0';
    (void)!::write(ready[1], &held, 1);
    for (;;) ::pause();  // holds the lock until killed
  }
  ::close(ready[1]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(held, '1');

  platform::SingleInstanceLock lock(kTitle, folder.path());
  EXPECT_FALSE(lock.TryAcquire());  // the child holds it
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(lock.TryAcquire());  // no clean-up ran, yet the lock is free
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
