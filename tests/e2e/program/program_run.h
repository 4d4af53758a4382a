#pragma once
// The real `tavrin` executable started as a child process on the test's X
// server, with its data folder named by TAVRIN_HOME and its output in a log.
#include <sys/types.h>

#include <chrono>
#include <string>

namespace e2e {

class ProgramRun {
 public:
  // Starts the executable on the data folder `dataFolder`, with HOME and the
  // working folder `homeFolder` (where the print dialog proposes its PDF file);
  // Started() says whether that worked.
  ProgramRun(const std::string& executable, const std::string& dataFolder, const std::string& homeFolder,
             const std::string& logPath);
  // A program still running at the end of the test is ended (this process's own child).
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running();
  // True while the program's main thread is running or waiting to run (not
  // asleep in its event loop).
  bool Busy() const;
  // Waits for the program to end by itself; its exit code, or -1 after the timeout.
  int WaitForExit(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

}  // namespace e2e
