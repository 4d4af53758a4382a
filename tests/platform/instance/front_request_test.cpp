// A second start's request to the running copy: taken only as the one fixed word, from a
// connection of this user, at the socket beside the lock.
#include "platform/instance/front_request.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/instance/single_instance.h"
#include "support/test_support.h"

namespace {

const char kProgramTitleKey[] = "Tavrin财务综合管理系统";

// Runs the event loop for a while, or until `requests` reaches `expected`.
void RunEventsUntil(const int& requests, int expected, int ms = 500) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && requests < expected) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

// Sends raw bytes to the socket of that lock, as any local program could.
void SendRawBytes(const platform::SingleInstanceLock& lock, const QByteArray& bytes) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(platform::FrontRequestSocketPath(lock)));
  ASSERT_TRUE(socket.waitForConnected(1000));
  socket.write(bytes);
  socket.waitForBytesWritten(1000);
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
    RunEventsUntil(requests, 1, 200);
  }
  EXPECT_EQ(requests, 0);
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
