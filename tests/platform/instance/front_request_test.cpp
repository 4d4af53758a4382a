// A second start's request to the running copy: taken only as the one fixed word, from a
// connection of this user, at the socket beside the lock.
#include "platform/instance/front_request.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/instance/single_instance.h"
#include "support/event_waits.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

const char kProgramTitleKey[] = "Tavrin财务综合管理系统";

// Runs the event loop until `requests` reaches `expected` (the shared guard at
// the most, against a request that never comes), then once more for what came
// with it. A request sent before one that is taken has been seen by then:
// connections are taken in the order they came.
void RunEventsUntil(const int& requests, int expected) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < testsupport::kWaitGuardMs && requests < expected) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  QCoreApplication::processEvents();
}

// Sends raw bytes to the socket of that lock, as any local program could.
void SendRawBytes(const platform::SingleInstanceLock& lock, const QByteArray& bytes) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(platform::FrontRequestSocketPath(lock)));
  ASSERT_TRUE(socket.waitForConnected(testsupport::kWaitGuardMs));
  socket.write(bytes);
  socket.waitForBytesWritten(testsupport::kWaitGuardMs);
  socket.disconnectFromServer();
}

// The running copy: the lock held in a data folder and a listener counting the requests.
class FrontRequest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(first.TryAcquire());
    listener = std::make_unique<platform::FrontRequestListener>(first, [this] { ++requests; });
    ASSERT_TRUE(listener->IsListening());
  }

  testsupport::ScopedProgramFolder folder;
  platform::SingleInstanceLock first{kProgramTitleKey, folder.path()};
  std::unique_ptr<platform::FrontRequestListener> listener;
  int requests = 0;
};

TEST_F(FrontRequest, ASecondStartReachesTheCopyThatHoldsTheLock) {
  EXPECT_EQ(std::filesystem::path(platform::FrontRequestSocketPath(first)).parent_path(),
            std::filesystem::path(folder.path()))
      << "beside the lock in the data folder";

  platform::SingleInstanceLock second(kProgramTitleKey, folder.path());
  ASSERT_FALSE(second.TryAcquire());
  for (int round = 1; round <= 2; ++round) {
    EXPECT_TRUE(platform::AskRunningCopyToFront(second));
    RunEventsUntil(requests, round);
    EXPECT_EQ(requests, round);
  }
}

TEST_F(FrontRequest, AnythingButTheRequestIsIgnored) {
  for (const QByteArray& bytes : {QByteArray("tavrin:fr"), QByteArray("tavrin:FRONT\n"), QByteArray("/bin/sh -c x\n"),
                                  QByteArray(4096, 'x'), QByteArray()}) {
    SendRawBytes(first, bytes);
  }
  // The request after the noise is the first one taken.
  EXPECT_TRUE(platform::AskRunningCopyToFront(first)) << "still listening after the noise";
  RunEventsUntil(requests, 1);
  EXPECT_EQ(requests, 1);
}

// A socket file left by a copy that crashed is replaced; with nobody listening a request
// finds no copy.
TEST_F(FrontRequest, ALeftoverSocketIsReplacedAndNobodyListeningAnswersFalse) {
  listener.reset();
  EXPECT_FALSE(platform::AskRunningCopyToFront(first)) << "nobody listens";
  {
    QFile leftover(QString::fromStdString(platform::FrontRequestSocketPath(first)));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  }
  listener = std::make_unique<platform::FrontRequestListener>(first, [this] { ++requests; });
  EXPECT_TRUE(listener->IsListening());
  EXPECT_TRUE(platform::AskRunningCopyToFront(first));
  RunEventsUntil(requests, 1);
  EXPECT_EQ(requests, 1);
}

// A child process of the user "nobody" asks the copy holding `lock` to come to
// the front: whether the request went out.
bool AskAsNobody(const platform::SingleInstanceLock& lock) {
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobodyId = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyId) != 0 || ::setuid(kNobodyId) != 0) ::_exit(2);
    ::_exit(platform::AskRunningCopyToFront(lock) ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The socket is this user's alone, even in a data folder every user may write;
// another user's request, where it gets through, is not taken.
TEST_F(FrontRequest, AnotherUserReachesNothing) {
  const std::string socket = platform::FrontRequestSocketPath(first);
  struct stat st {};
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_mode & 077, 0u) << "group or others may connect";
  if (::geteuid() != 0) GTEST_SKIP() << "asking as another user needs root";
  if (!testsupport::OtherUsersReach(folder.path()))
    GTEST_SKIP() << "another user cannot reach the temporary folder " << folder.path() << " (a private $TMPDIR)";

  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  EXPECT_FALSE(AskAsNobody(first)) << "the socket let another user connect";
  ASSERT_EQ(::chmod(socket.c_str(), 0777), 0);  // as if it were open to all
  EXPECT_TRUE(AskAsNobody(first));
  // This user's request after it is the first one taken.
  EXPECT_TRUE(platform::AskRunningCopyToFront(first));
  RunEventsUntil(requests, 1);
  EXPECT_EQ(requests, 1) << "another user's request was taken";
}

// Points $XDG_RUNTIME_DIR and $TMPDIR (where the fallback runtime folder goes)
// at a plain file for as long as it lives, so that no runtime folder is fit.
class NoRuntimeFolder {
 public:
  explicit NoRuntimeFolder(const std::string& plainFile) {
    std::ofstream(plainFile).put('x');
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      ::setenv(name, plainFile.c_str(), 1);
    }
  }
  ~NoRuntimeFolder() {
    for (const auto& [name, value] : saved_)
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
  }
  NoRuntimeFolder(const NoRuntimeFolder&) = delete;
  NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Names at the file system's root that a lock or a socket could have left.
std::vector<std::string> TavrinNamesAtTheRoot() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/", ec))
    if (entry.path().filename().string().rfind("tavrin-", 0) == 0) names.push_back(entry.path().string());
  return names;
}

// Without a runtime folder the copy listens beside its lock when the socket's
// path fits there, and nowhere otherwise: never at the file system's root.
TEST(FrontRequestWithoutARuntimeFolder, ListensBesideTheLockOrNowhere) {
  testsupport::ScopedProgramFolder folder;
  const std::string deep = folder.path() + "/" + std::string(60, 'a') + "/" + std::string(60, 'b');
  std::filesystem::create_directories(deep);
  const std::vector<std::string> atTheRootBefore = TavrinNamesAtTheRoot();
  const NoRuntimeFolder noRuntime(folder / "not-a-folder");
  ASSERT_EQ(platform::UserRuntimeFolder(), "");

  platform::SingleInstanceLock folderless(kProgramTitleKey, "");
  EXPECT_EQ(folderless.LockPath(), "");
  EXPECT_FALSE(folderless.TryAcquire());

  struct Case {
    std::string dataFolder;
    bool listens;
  };
  for (const Case& c : {Case{folder.path(), true}, Case{deep, false}}) {
    SCOPED_TRACE(c.dataFolder);
    platform::SingleInstanceLock running(kProgramTitleKey, c.dataFolder);
    ASSERT_TRUE(running.TryAcquire());
    int requests = 0;
    const platform::FrontRequestListener listener(running, [&] { ++requests; });
    EXPECT_EQ(listener.IsListening(), c.listens);
    const std::string socket = platform::FrontRequestSocketPath(running);
    EXPECT_EQ(socket.empty(), !c.listens);
    if (c.listens) {
      EXPECT_EQ(std::filesystem::path(socket).parent_path(), std::filesystem::path(c.dataFolder));
    }
    platform::SingleInstanceLock second(kProgramTitleKey, c.dataFolder);
    EXPECT_EQ(platform::AskRunningCopyToFront(second), c.listens);
    if (c.listens) RunEventsUntil(requests, 1);
    EXPECT_EQ(requests, c.listens ? 1 : 0);
  }
  EXPECT_EQ(TavrinNamesAtTheRoot(), atTheRootBefore);
}

// A data folder whose path is too long for a socket: the socket lives in the runtime folder.
TEST(FrontRequestBesideADeepFolder, TheSocketLivesInTheRuntimeFolder) {
  testsupport::ScopedProgramFolder folder;
  const std::string deep = folder.path() + "/" + std::string(60, 'a') + "/" + std::string(60, 'b');
  std::filesystem::create_directories(deep);
  platform::SingleInstanceLock running(kProgramTitleKey, deep);
  ASSERT_TRUE(running.TryAcquire());
  EXPECT_LT(platform::FrontRequestSocketPath(running).size(), 108u);
  int requests = 0;
  const platform::FrontRequestListener listener(running, [&] { ++requests; });
  ASSERT_TRUE(listener.IsListening());
  platform::SingleInstanceLock second(kProgramTitleKey, deep);
  EXPECT_TRUE(platform::AskRunningCopyToFront(second));
  RunEventsUntil(requests, 1);
  EXPECT_EQ(requests, 1);
}

}  // namespace
