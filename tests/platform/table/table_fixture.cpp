#include "table_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "platform/fs/file_io.h"

using namespace platform;

namespace tabletest {

const std::vector<Line> kTwoLines = {{2026, 1, 1, "现金", 10}, {2026, 1, 2, "银行存款", 20}};

std::string FileBytes(const std::string& path) {
  std::string b;
  ReadFileBytes(path, b);
  return b;
}

namespace {

template <typename T, typename Aggregate>
std::optional<T> FigureOf(Aggregate aggregate) {
  T figure{};
  if (!aggregate(figure)) return std::nullopt;
  return figure;
}

}  // namespace

std::optional<double> SumOf(TableHandle h, FieldRef field, const Condition& condition) {
  return FigureOf<double>([&](double& v) { return TableSum(h, field, v, condition); });
}

std::optional<double> MaxOf(TableHandle h, FieldRef field, const Condition& condition) {
  return FigureOf<double>([&](double& v) { return TableMax(h, field, v, condition); });
}

std::optional<double> MinOf(TableHandle h, FieldRef field, const Condition& condition) {
  return FigureOf<double>([&](double& v) { return TableMin(h, field, v, condition); });
}

std::optional<std::size_t> CountOf(TableHandle h, const Condition& condition) {
  return FigureOf<std::size_t>([&](std::size_t& n) { return TableCount(h, n, condition); });
}

WalkTally WalkEveryRecord(TableHandle h, const std::function<bool(const Record&)>& pick) {
  WalkTally tally;
  TableForEachRecord(h, [&](const Record& r) {
    ++tally.read;
    if (pick(r)) ++tally.picked;
  });
  return tally;
}

int KillAtRandomPoint(std::mt19937& random, const std::function<void(int done)>& work) {
  int done[2];
  if (pipe(done) != 0) return -1;
  auto started = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    close(done[0]);
    work(done[1]);
    _exit(1);
  }
  close(done[1]);
  pollfd ready{done[0], POLLIN, 0};
  if (child < 0 || poll(&ready, 1, 30000) != 1) {
    ADD_FAILURE() << "the child completed no step";
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    close(done[0]);
    return -1;
  }
  auto step = std::chrono::steady_clock::now() - started;
  std::uniform_real_distribution<double> part(0.0, 1.2);
  usleep(static_cast<useconds_t>(std::chrono::duration<double, std::micro>(step).count() * part(random)));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  int completed = 0;
  char buffer[64];
  fcntl(done[0], F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = read(done[0], buffer, sizeof buffer)) > 0;) completed += static_cast<int>(n);
  close(done[0]);
  if (!WIFSIGNALED(status)) {
    ADD_FAILURE() << "the child stopped by itself with " << WEXITSTATUS(status);
    return -1;
  }
  return completed;
}

std::vector<FieldDef> LineFields() {
  return {{"年", FieldType::Integer, 0}, {"月", FieldType::Integer, 0},      {"号", FieldType::Integer, 0},
          {"摘要", FieldType::Text, 20}, {"借方金额", FieldType::Double, 0}, {"方向", FieldType::Logical, 0},
          {"备注", FieldType::Memo, 0}};
}

TableHandle TableDb::OpenLines(const std::string& name, const std::vector<Line>& lines, const std::string& password) {
  EXPECT_TRUE(TableCreate(Path(name), LineFields(), password)) << TableLastError();
  TableHandle h = TableOpen(Path(name), password);
  EXPECT_NE(h, 0) << TableLastError();
  for (const Line& l : lines) {
    EXPECT_TRUE(
        TableAppendRecord(h, {Value(l.year), Value(l.month), Value(l.number), Value(l.summary), Value(l.debit)}))
        << TableLastError();
  }
  return h;
}

std::vector<int> TableDb::Numbers(TableHandle h) {
  std::vector<int> out;
  for (bool on = TableFirst(h); on; on = TableSkip(h)) out.push_back(static_cast<int>(TableReadNumber(h, "号")));
  return out;
}

}  // namespace tabletest
