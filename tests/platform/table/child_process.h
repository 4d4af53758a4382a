#pragma once
// A forked child process that runs a piece of a test and reports by its exit
// code, with one-byte signals in both directions. The child ends with _exit, so
// it neither writes back the tables it has open nor removes the test's folder.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tabletest {

class ChildProcess {
 public:
  // Fork before the parent opens the tables that the child is to use: the child
  // inherits the parent's open tables otherwise.
  explicit ChildProcess(const std::function<int(ChildProcess&)>& body) {
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) ::_exit(body(*this));
  }
  ~ChildProcess() {
    if (pid_ > 0 && !finished_) Finish();
    for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]}) ::close(fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Parent side.
  void Tell() { Put(toChild_[1]); }
  bool Hear() { return Get(toParent_[0]); }
  // The child's exit code; -1 when it did not exit normally.
  int Finish() {
    int status = 0;
    finished_ = true;
    if (::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  // Child side.
  void Say() { Put(toParent_[1]); }
  bool Listen() { return Get(toChild_[0]); }

 private:
  static void Put(int fd) { [[maybe_unused]] auto n = ::write(fd, "x", 1); }
  static bool Get(int fd) {
    char c;
    return ::read(fd, &c, 1) == 1;
  }
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool finished_ = false;
};

}  // namespace tabletest
