/*
 * Exercises the blocking HTTP download and the background worker that runs it off the GUI thread,
 * against a local server living on the test's own thread. Because that server answers through Qt
 * events, the thread that waits must keep its event loop turning. Replies marked true in their
 * last member stall, which gives the timeout, cancel and stop cases a transfer that does not
 * finish by itself.
 */
#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>

#include "platform/thread/background_worker.h"
#include "support/event_waits.h"
#include "support/local_http_server.h"

namespace {

using testsupport::LocalHttpServer;

// Runs the GUI thread's events (the server answers there) until `done` or the shared guard.
template <typename Done>
bool WaitFor(Done done) {
  // Every wait is bounded by the guard, so a condition that never comes true fails the test and
  // does not hang it.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < testsupport::kWaitGuardMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asks once more, since the last round of events may have fulfilled the condition just as the
  // guard ran out.
  return done();
}

TEST(HttpGet, BodiesStatusesAndLimits) {
  LocalHttpServer server;
  server.Set("/ok", {200, std::string(100000, 'z'), false});
  server.Set("/error-page", {500, "<html>error</html>", false});
  server.Set("/big", {200, std::string(5000, 'b'), false});
  std::int64_t lastReceived = 0;
  platform::HttpGetOptions options;
  options.progress = [&](std::int64_t received, std::int64_t) { lastReceived = received; };
  auto ok = platform::HttpGet(server.Url("/ok"), options);
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.body, std::string(100000, 'z'));
  EXPECT_EQ(lastReceived, 100000);

  struct Case {
    std::string url;
    std::int64_t maxBytes;
  } failures[] = {
      {server.Url("/error-page"), 1 << 20},  // an error page is not the file
      {server.Url("/missing"), 1 << 20},    {server.Url("/big"), 1000},  {LocalHttpServer::UnreachableUrl(), 1 << 20},
      {"ftp://127.0.0.1/x", 1 << 20},       {"not an address", 1 << 20},
  };
  // Every failure must give the same picture: not ok, a reason in error, and no partial body. The
  // /big row has 5000 bytes against a limit of 1000, so it fails although the server answers 200.
  for (const Case& c : failures) {
    platform::HttpGetOptions limited;
    limited.maxBytes = c.maxBytes;
    const auto result = platform::HttpGet(c.url, limited);
    EXPECT_FALSE(result.ok) << c.url;
    EXPECT_FALSE(result.error.empty()) << c.url;
    EXPECT_TRUE(result.body.empty()) << c.url;
  }
}

TEST(HttpGet, StalledTransferEndsByTimeoutOrCancel) {
  LocalHttpServer server;
  server.Set("/stall", {200, std::string(10000, 's'), true});
  platform::HttpGetOptions options;
  options.idleTimeoutMs = 300;
  const auto timedOut = platform::HttpGet(server.Url("/stall"), options);
  EXPECT_FALSE(timedOut.ok);
  EXPECT_EQ(timedOut.error, "连接超时");

  // The flag is already set when the request starts. With the idle timeout raised to the full
  // guard, only the cancel can end the call early.
  std::atomic<bool> cancel{true};
  options.idleTimeoutMs = testsupport::kWaitGuardMs;
  options.cancelled = &cancel;
  QElapsedTimer clock;
  clock.start();
  const auto cancelled = platform::HttpGet(server.Url("/stall"), options);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_LT(clock.elapsed(), options.idleTimeoutMs) << "the cancel waited for the idle timeout";
}

TEST(BackgroundWorker, ResultsArriveOnTheGuiThreadAndStopIsSafe) {
  LocalHttpServer server;
  server.Set("/ok", {200, "body", false});
  server.Set("/stall", {200, std::string(10000, 's'), true});
  const std::thread::id gui = std::this_thread::get_id();

  std::string arrived;
  bool onGui = false;
  {
    platform::BackgroundWorker worker;
    // The URL is built here on the GUI thread and kept by value; the work itself touches the
    // server only over HTTP.
    ASSERT_TRUE(worker.Start(
        [&, url = server.Url("/ok")](const std::atomic<bool>& cancelled, const platform::BackgroundWorker::Post& post) {
          platform::HttpGetOptions options;
          options.cancelled = &cancelled;
          const auto result = platform::HttpGet(url, options);
          // The body is copied into the routine because result is gone by the time the GUI thread
          // runs it.
          post([&, body = result.body] {
            arrived = body;
            onGui = std::this_thread::get_id() == gui;
          });
        }));
    // A worker takes one piece of work; a second Start is refused.
    EXPECT_FALSE(worker.Start([](const std::atomic<bool>&, const platform::BackgroundWorker::Post&) {}));
    ASSERT_TRUE(WaitFor([&] { return !arrived.empty(); }));
    EXPECT_EQ(arrived, "body");
    EXPECT_TRUE(onGui);
  }

  // Stopped in the middle of a stalled download: the stop returns soon and the
  // routine the work posts afterwards never runs.
  bool ranAfterStop = false;
  auto worker = std::make_unique<platform::BackgroundWorker>();
  worker->Start([&, url = server.Url("/stall")](const std::atomic<bool>& cancelled,
                                                const platform::BackgroundWorker::Post& post) {
    platform::HttpGetOptions options;
    options.cancelled = &cancelled;
    platform::HttpGet(url, options);
    post([&] { ranAfterStop = true; });
  });
  // Waiting for the request to reach the server makes sure the stop hits a running transfer and
  // not one yet to begin.
  ASSERT_TRUE(WaitFor([&] { return server.Requests("/stall") > 0; }));
  QElapsedTimer clock;
  clock.start();
  worker.reset();
  EXPECT_LT(clock.elapsed(), 5000);
  // Gives a routine left in the queue ten chances to run and show itself.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(ranAfterStop);
}

}  // namespace
