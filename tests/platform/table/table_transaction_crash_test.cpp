// A process killed at random points while it commits transactions over three
// tables in two folders: every reopen finds the three tables at one and the
// same generation, the one the process had completed (or the one it was
// finishing), and no journal or temporary file is left once they are open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>

#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

constexpr std::size_t kBaseRecords = 5000;
const char* const kPassword = "事务口令";
const char* const kTables[] = {"pz.edb", "zzk.edb", "lsk/bb.edb"};

std::string MemoOf(int generation) { return "第" + std::to_string(generation) + "代"; }

// Child: generation after generation, change all three tables in one
// transaction and write one byte to `done` after each commit.
[[noreturn]] void CommitForever(const std::string& folder, int done) {
  for (;;) {
    if (!TableBeginTransaction()) _exit(2);
    int g = 0;
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, kPassword);
      if (!h) _exit(3);
      if (g == 0) g = static_cast<int>(TableReadNumber(h, "号")) + 1;
      TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"备注", Value(MemoOf(g))}});
      TableAppendRecord(h, {Value(2026), Value(1), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
      TableClose(h);
    }
    if (!TableCommit()) _exit(4);
    if (write(done, "g", 1) != 1) _exit(5);
  }
}

// The generation of one table, after checking that all of it belongs to it.
int GenerationOf(const std::string& path) {
  TableHandle h = TableOpen(path, kPassword);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return -1;
  int g = static_cast<int>(TableReadNumber(h, "号"));
  EXPECT_EQ(TableRecordCount(h), kBaseRecords + static_cast<std::size_t>(g)) << path;
  std::string memo = MemoOf(g);
  EXPECT_EQ(TableCount(h, [&](const Record& r) { return r.NumAt(3) != g || r.Text("备注") != memo; }), 0u)
      << "records of another generation in " << path;
  TableClose(h);
  return g;
}

}  // namespace

TEST_F(TableDb, KilledCommitLeavesAllTablesOldOrAllNew) {
  std::filesystem::create_directory(Path("lsk"));
  for (const char* name : kTables) {
    TableHandle h = OpenLines(name, {}, kPassword);
    for (std::size_t i = 0; i < kBaseRecords; ++i) {
      ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(0), Value("初始"), Value(static_cast<double>(i)),
                                        Value(false), Value(MemoOf(0))}));
    }
    ASSERT_TRUE(TableClose(h));
  }
  std::mt19937 random(20261213);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    auto started = std::chrono::steady_clock::now();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(done[0]);
      CommitForever(folder_.path(), done[1]);
    }
    close(done[1]);
    pollfd ready{done[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 30000), 1) << "the child committed no generation";
    auto generation = std::chrono::steady_clock::now() - started;
    std::uniform_real_distribution<double> part(0.0, 1.2);
    usleep(static_cast<useconds_t>(std::chrono::duration<double, std::micro>(generation).count() * part(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with " << WEXITSTATUS(status);
    char buffer[64];
    int completed = 0;
    fcntl(done[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(done[0], buffer, sizeof buffer)) > 0;) completed += static_cast<int>(n);
    close(done[0]);

    // Open the table of the second folder first in odd rounds, so that either
    // folder's journal settles the step.
    std::vector<int> g(3);
    for (int k = 0; k < 3; ++k) {
      int i = round % 2 ? 2 - k : k;
      g[i] = GenerationOf(Path(kTables[i]));
    }
    EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]) << "round " << round << ": " << g[0] << " " << g[1] << " " << g[2];
    EXPECT_TRUE(g[0] == last + completed || g[0] == last + completed + 1)
        << "round " << round << ": tables at generation " << g[0] << " after " << last << " + " << completed;
    last = g[0];
    for (const std::string& folder : {folder_.path(), Path("lsk")}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".etj") == std::string::npos)
            << "round " << round << ": left " << name;
      }
    }
  }
}
