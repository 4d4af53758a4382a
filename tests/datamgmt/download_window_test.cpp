/*
 * Drives the manual download window through its own controls against an HTTP server inside the
 * test. The server answers on the test's thread, so after a click that starts a download the
 * events have to be run until the status text shows an outcome. Message boxes are answered at once
 * by the fixture's modal handler and their texts kept, and the viewer is replaced by a function
 * that notes the requested page. The tests compare these records, the status, the progress and the
 * files under home.
 */
#include "datamgmt/download_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "core/help_manual.h"
#include "datamgmt/manual_download.h"
#include "datamgmt_archive_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/net/http_get.h"
#include "support/event_waits.h"
#include "support/kit_start.h"
#include "support/local_http_server.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using testsupport::LocalHttpServer;
using testsupport::ScopedProgramFolder;

// The bytes of a ZIP archive made from `entries`.
std::string ZipBytes(const ScopedProgramFolder& scratch,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  datamgmt_test::MakeZip(scratch / "made.zip", entries);
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(scratch / "made.zip", bytes));
  return bytes;
}

// Keeps one window with the server and folders it works on; Open must run before WaitForOutcome,
// which reads form unchecked. home is the program folder the window sees, while scratch holds the
// archives being made, so they cannot be mistaken for downloaded files.
class DownloadWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    datamgmt_test::CopySkins(home.path());
  }
  void TearDown() override {
    // A test may have closed the window already, so it is looked up by name before the pointer is
    // used.
    if (form && platform::forms::FindForm(datamgmt::kDownloadWindowName)) platform::forms::CloseForm(form);
  }

  void Open(const std::string& address) {
    datamgmt::DownloadWindowSetup setup;
    setup.frame.place = datamgmt_test::PlaceOf(home.path());
    setup.address = address;
    setup.helpPage = "1";
    setup.openManual = [this](const std::string&, const std::string& page) {
      opened.push_back(page);
      return true;
    };
    form = datamgmt::OpenDownloadWindow(setup, false);
    ASSERT_NE(form, nullptr);
  }

  // Runs the events (the server answers on this thread) until the status shows an outcome.
  bool WaitForOutcome() {
    // The loop is bounded, so a download that does not end gives false instead of hanging the
    // test. An outcome left from an earlier download would match at once, which is why each one
    // here is awaited in a newly opened window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < testsupport::kWaitGuardMs) {
      const std::string status = form->Text(datamgmt::kDownloadStatus);
      if (status == "下载完成！" || status == "下载失败！") return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
  }

  platform::forms::ScopedModalHandler handler{[this](const ModalRequest& request) {
    if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox)
      messages.push_back(request.text);
    return ModalAnswer{};
  }};
  ScopedProgramFolder home;
  ScopedProgramFolder scratch;
  LocalHttpServer server;
  platform::forms::Form* form = nullptr;
  std::vector<std::string> messages;
  std::vector<std::string> opened;
};

TEST_F(DownloadWindowTest, PresentManualOpensWithoutDownloading) {
  datamgmt_test::PutFile(core::ManualPath(home.path()), "manual");
  Open(server.Url("/other/updatg/gg.zip"));
  EXPECT_EQ(form->Text(datamgmt::kDownloadStatus), "等待下载。。。。。。");
  EXPECT_EQ(form->Text(datamgmt::kDownloadAddress), server.Url("/other/updatg/gg.zip"));
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/download_window.png");
  form->Click(datamgmt::kOpenManualButton);
  EXPECT_EQ(opened, std::vector<std::string>{"1"});
  EXPECT_EQ(server.Requests("/other/updatg/gg.zip"), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DownloadWindowTest, MissingManualIsDownloadedAndUnpacked) {
  const std::string manual = "the manual's pages";
  server.Set("/other/updatg/gg.zip", {200, ZipBytes(scratch, {{"软件说明/Tavrin软件说明书.chm", manual}}), false});
  Open(server.Url("/other/updatg/gg.zip"));
  form->Click(datamgmt::kOpenManualButton);
  ASSERT_TRUE(WaitForOutcome());
  EXPECT_EQ(messages, std::vector<std::string>{"初次使用，需要下载说明书"});
  EXPECT_EQ(form->Text(datamgmt::kDownloadStatus), "下载完成！");
  EXPECT_EQ(form->Value(datamgmt::kDownloadProgress), 100);
  // The address ends in gg.zip, yet the archive is kept as sms.zip.
  EXPECT_TRUE(platform::FileExists(home / "update/sms.zip"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(core::ManualPath(home.path()), bytes));
  EXPECT_EQ(bytes, manual);
  EXPECT_TRUE(form->Enabled(datamgmt::kDownloadButton));
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/download_done.png");
  form->Click(datamgmt::kOpenManualButton);  // now it is there
  // One page after two clicks: the first click started the download and did not open the manual,
  // not even once it had finished.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(DownloadWindowTest, FailuresEndWithTheFailureTexts) {
  struct Case {
    std::string name;
    std::string address;
  };
  server.Set("/error", {404, "<html>not here</html>", false});
  // A readable archive, but its tavrin entry lies outside the manual's folder, so the whole
  // download has to fail and home must not gain that file.
  server.Set("/foreign", {200, ZipBytes(scratch, {{"软件说明/a.chm", "x"}, {"tavrin", "a program"}}), false});
  server.Set("/garbage", {200, "not a zip archive", false});
  const Case cases[] = {{"unreachable", LocalHttpServer::UnreachableUrl()},
                        {"error page", server.Url("/error")},
                        {"more than the manual", server.Url("/foreign")},
                        {"not an archive", server.Url("/garbage")}};
  for (const Case& c : cases) {
    Open(c.address);
    messages.clear();
    form->Click(datamgmt::kDownloadButton);
    ASSERT_TRUE(WaitForOutcome()) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{"下载失败"}) << c.name;
    EXPECT_EQ(form->Text(datamgmt::kDownloadStatus), "下载失败！") << c.name;
    EXPECT_EQ(form->Value(datamgmt::kDownloadProgress), 0) << c.name;
    // Each case gets a fresh window, so the status starts from the waiting text; clearing the
    // pointer keeps TearDown from using a closed form.
    platform::forms::CloseForm(form);
    form = nullptr;
  }
  EXPECT_FALSE(fs::exists(home / "tavrin"));
  EXPECT_FALSE(platform::FileExists(core::ManualPath(home.path())));
}

TEST_F(DownloadWindowTest, ClosingDuringADownloadAlwaysCloses) {
  server.Set("/stall", {200, std::string(20000, 's'), true});
  Open(server.Url("/stall"));
  form->Click(datamgmt::kDownloadButton);
  QElapsedTimer clock;
  clock.start();
  // Leaving before the request arrives would test an exit with no download running.
  while (server.Requests("/stall") == 0 && clock.elapsed() < testsupport::kWaitGuardMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(server.Requests("/stall"), 1);
  EXPECT_FALSE(form->Enabled(datamgmt::kDownloadButton));  // no second download meanwhile
  clock.restart();
  form->Click(datamgmt::kDownloadExitButton);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(platform::forms::FindForm(datamgmt::kDownloadWindowName), nullptr);
  // Ending before the idle timeout shows that the exit broke the transfer off; the clock was
  // restarted just before the click, so the wait above is not counted.
  EXPECT_LT(clock.elapsed(), platform::HttpGetOptions{}.idleTimeoutMs) << "the exit waited for the stalled download";
  EXPECT_TRUE(messages.empty());  // nothing from the stopped download
  form = nullptr;
}

}  // namespace
