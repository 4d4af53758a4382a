// A start killed while it puts its request socket in place (the socket is
// bound in a private folder beside it and renamed into place, and that folder
// removed): the next start leaves nothing of it in the data folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/instance/front_request.h"
#include "platform/instance/single_instance.h"
#include "support/test_support.h"

namespace {

const char kListenTitleKey[] = "Tavrin财务综合管理系统";

// The renames and folder removals of this process are counted once armed
// (in a child only); the `killAt`-th is never made: the process is killed
// just before it.
struct PlacingSteps {
  bool armed = false;
  int made = 0;
  int killAt = 0;  // 0: never
};
PlacingSteps& Steps() {
  static PlacingSteps steps;
  return steps;
}

void Reached() {
  PlacingSteps& steps = Steps();
  if (!steps.armed) return;
  if (++steps.made == steps.killAt) ::kill(::getpid(), SIGKILL);
}

}  // namespace

// Every rename and folder removal of the test program passes through here,
// counted while armed, then made as the C library makes it.
extern "C" int rename(const char* from, const char* to) noexcept {
  using Real = int (*)(const char*, const char*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "rename"));
  Reached();
  return real(from, to);
}
extern "C" int rmdir(const char* path) noexcept {
  using Real = int (*)(const char*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "rmdir"));
  Reached();
  return real(path);
}

namespace {

// A start in a child: the lock taken, then the listener made with the
// `killAt`-th rename or folder removal refused by a kill. Its exit code is
// the number of those steps when it was not killed.
int StartInChild(const std::string& dataFolder, int killAt, bool* killed) {
  const pid_t child = ::fork();
  if (child == 0) {
    platform::SingleInstanceLock lock(kListenTitleKey, dataFolder);
    if (!lock.TryAcquire()) ::_exit(100);
    Steps() = {true, 0, killAt};
    const platform::FrontRequestListener listener(lock, [] {});
    Steps().armed = false;
    ::_exit(listener.IsListening() ? Steps().made : 101);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  *killed = WIFSIGNALED(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KilledListen, TheNextStartRemovesWhatAStartKilledAtItsSocketLeft) {
  testsupport::ScopedProgramFolder unkilled;
  bool killed = false;
  const int steps = StartInChild(unkilled.path(), 0, &killed);
  ASSERT_FALSE(killed);
  ASSERT_GE(steps, 1) << "the socket is put in place by a rename";
  ASSERT_LT(steps, 100);
  const std::vector<std::string> unkilledNames = NamesIn(unkilled.path());

  for (int n = 1; n <= steps; ++n) {
    testsupport::ScopedProgramFolder folder;
    StartInChild(folder.path(), n, &killed);
    EXPECT_TRUE(killed) << "step " << n;
    // The next start, which stays running.
    platform::SingleInstanceLock next(kListenTitleKey, folder.path());
    ASSERT_TRUE(next.TryAcquire());
    const platform::FrontRequestListener listener(next, [] {});
    EXPECT_TRUE(listener.IsListening());
    for (const std::string& name : NamesIn(folder.path()))
      EXPECT_NE(std::find(unkilledNames.begin(), unkilledNames.end(), name), unkilledNames.end())
          << "killed at rename or folder removal " << n << " left " << name;
  }
}

// A folder of that shape holding anything but a socket is not the listener's: it stays.
TEST(KilledListen, AFolderThatHoldsAnythingElseStays) {
  testsupport::ScopedProgramFolder folder;
  std::filesystem::create_directories(folder.path() + "/.abc123");
  std::FILE* kept = std::fopen((folder.path() + "/.abc123/s").c_str(), "w");
  ASSERT_NE(kept, nullptr);
  std::fclose(kept);
  std::filesystem::create_directories(folder.path() + "/.Qwe789/sub");
  platform::SingleInstanceLock lock(kListenTitleKey, folder.path());
  ASSERT_TRUE(lock.TryAcquire());
  const platform::FrontRequestListener listener(lock, [] {});
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/.abc123/s"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/.Qwe789/sub"));
}

}  // namespace
