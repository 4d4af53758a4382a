/*
 * Starts a program as a child process with its own environment and log, and follows it through
 * waitpid. Running() reaps an ended child, keeps its exit code and clears pid_; WaitForExit()
 * polls it, and the destructor uses both before it resorts to SIGKILL.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace e2e {

ProgramRun::ProgramRun(const std::string& executable, const std::string& dataFolder, const std::string& homeFolder,
                       const std::string& logPath) {
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      close(log);
    }
    setenv("TAVRIN_HOME", dataFolder.c_str(), 1);
    setenv("HOME", homeFolder.c_str(), 1);
    if (chdir(homeFolder.c_str()) != 0) _exit(126);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. Started() is true from the fork on, so a failed start shows
    // as exit code 127.
    _exit(127);
  }
  pid_ = child;
}

ProgramRun::~ProgramRun() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  if (WaitForExit(std::chrono::seconds(3)) < 0 && Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ProgramRun::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  // An end by signal follows the shell's custom: SIGKILL, 9, gives 137.
  if (done == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A reaped pid may be given to another process, so it must not be signalled or waited for again.
  pid_ = -1;
  return false;
}

bool ProgramRun::Busy() const {
  if (pid_ <= 0) return false;
  // /proc/<pid>/task/<pid>/stat: "<pid> (<name>) <state> ..."; the name may hold blanks.
  std::ifstream in("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // The last ')' is sought because the name may hold one too.
  const std::size_t nameEnd = stat.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] == 'R';
}

int ProgramRun::WaitForExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (Running()) {
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return exitCode_;
}

}  // namespace e2e
