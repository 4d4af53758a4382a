/*
 * Forks a writer into a child process, numbers the disk operations of each round as they happen,
 * and either reports their kinds to the parent or has the child kill itself at a chosen number.
 * The counting comes from a SQLite VFS wrapped round the default one and from two platform hooks;
 * all of them call Reached, which works on one StepCount per process. The child sets its StepCount
 * and registers the VFS before the work starts, so SQLite in the parent runs uncounted. The parent
 * learns of finished rounds through a pipe, which it reads to the end before it reaps the child.
 */
#include "support/write_steps.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <set>

#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace testsupport {
namespace {

// What the child counts, set once it is forked.
struct StepCount {
  // Rounds and steps both number from 1: step is raised before it is compared, and the roundDone
  // callbacks raise round and set step back to 0.
  int round = 1;
  int step = 0;
  int killRound = 0;  // 0: never
  int killStep = 0;
  bool noting = false;  // the kinds of the steps are noted (StepsOfRounds)
  std::string kinds;
};

// Fork gives the child its own copy of this static, so its counts never show in the parent; they
// have to be sent through the pipe.
StepCount& Count() {
  static StepCount count;
  return count;
}

// SIGKILL cannot be caught: no destructor, exit handler or buffer flush runs, so the disk keeps
// just what the writer had handed to the system.
[[noreturn]] void KillSelf() {
  ::kill(::getpid(), SIGKILL);
  // Keeps the promise of [[noreturn]] and holds this thread back from the next disk operation
  // until the signal takes effect.
  for (;;) ::pause();
}

// The VFS calls this before it forwards an operation, so the operation of the kill is not begun:
// with killRound 2 and killStep 3, the second round has two operations done and the third
// untouched.
void Reached(char kind) {
  StepCount& c = Count();
  ++c.step;
  if (c.noting) c.kinds += kind;
  if (c.round == c.killRound && c.step == c.killStep) KillSelf();
}

// SQLite's own file system with every write, sync, truncation and removal
// counted as a step first. Files keep the real file's state after the
// counted one's.
struct CountedFile {
  // Must stay the first member: SQLite knows only a sqlite3_file pointer, and RealFile casts that
  // back to the whole struct.
  sqlite3_file base;
  sqlite3_file* real;
};

// The real methods are called with the real VFS, not the counted one, since they may use their own
// pAppData.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
sqlite3_file* RealFile(sqlite3_file* file) { return reinterpret_cast<CountedFile*>(file)->real; }

int CountedClose(sqlite3_file* f) { return RealFile(f)->pMethods->xClose(RealFile(f)); }
// Reads, sizes, locks and file controls are forwarded without being counted, so they do not shift
// the step numbers.
int CountedRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return RealFile(f)->pMethods->xRead(RealFile(f), buffer, amount, offset);
}
int CountedWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  Reached('w');
  return RealFile(f)->pMethods->xWrite(RealFile(f), buffer, amount, offset);
}
int CountedTruncate(sqlite3_file* f, sqlite3_int64 size) {
  Reached('t');
  return RealFile(f)->pMethods->xTruncate(RealFile(f), size);
}
int CountedSync(sqlite3_file* f, int flags) {
  Reached('s');
  return RealFile(f)->pMethods->xSync(RealFile(f), flags);
}
int CountedFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealFile(f)->pMethods->xFileSize(RealFile(f), size);
}
int CountedLock(sqlite3_file* f, int level) { return RealFile(f)->pMethods->xLock(RealFile(f), level); }
int CountedUnlock(sqlite3_file* f, int level) { return RealFile(f)->pMethods->xUnlock(RealFile(f), level); }
int CountedCheckReservedLock(sqlite3_file* f, int* out) {
  return RealFile(f)->pMethods->xCheckReservedLock(RealFile(f), out);
}
int CountedFileControl(sqlite3_file* f, int op, void* arg) {
  return RealFile(f)->pMethods->xFileControl(RealFile(f), op, arg);
}
int CountedSectorSize(sqlite3_file* f) { return RealFile(f)->pMethods->xSectorSize(RealFile(f)); }
int CountedDeviceCharacteristics(sqlite3_file* f) { return RealFile(f)->pMethods->xDeviceCharacteristics(RealFile(f)); }

// Version 1: no shared memory and no memory mapping, which tables (rollback
// journal, no mmap) do not use.
const sqlite3_io_methods kCountedMethods = {1,
                                            CountedClose,
                                            CountedRead,
                                            CountedWrite,
                                            CountedTruncate,
                                            CountedSync,
                                            CountedFileSize,
                                            CountedLock,
                                            CountedUnlock,
                                            CountedCheckReservedLock,
                                            CountedFileControl,
                                            CountedSectorSize,
                                            CountedDeviceCharacteristics};

// SQLite hands over one block of szOsFile bytes; the real file's struct lies in it directly behind
// CountedFile, so it needs no allocation or release of its own.
int CountedOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counted = reinterpret_cast<CountedFile*>(file);
  counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
  const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, counted->real, flags, outFlags);
  // SQLite calls xClose after a failed open too if pMethods is set, so this one is set exactly
  // when the real file set its own.
  counted->base.pMethods = counted->real->pMethods ? &kCountedMethods : nullptr;
  return rc;
}
// In SQLite's delete journal mode the removal of the journal is the commit, so a kill here leaves
// a journal that the next opening rolls back.
int CountedDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  Reached('d');
  return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncFolder);
}
int CountedAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int CountedFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* CountedDlOpen(sqlite3_vfs* vfs, const char* name) { return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name); }
void CountedDlError(sqlite3_vfs* vfs, int size, char* out) { RealVfs(vfs)->xDlError(RealVfs(vfs), size, out); }
void (*CountedDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
  return RealVfs(vfs)->xDlSym(RealVfs(vfs), library, symbol);
}
void CountedDlClose(sqlite3_vfs* vfs, void* library) { RealVfs(vfs)->xDlClose(RealVfs(vfs), library); }
int CountedRandomness(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int CountedSleep(sqlite3_vfs* vfs, int micro) { return RealVfs(vfs)->xSleep(RealVfs(vfs), micro); }
int CountedCurrentTime(sqlite3_vfs* vfs, double* out) { return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out); }
int CountedGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
}

// In the child: every step of its writes counted.
void CountSteps() {
  // Static because SQLite keeps the pointer after registration instead of copying the struct.
  static sqlite3_vfs counted{};
  sqlite3_initialize();
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  // Version 1 tells SQLite not to look at the later fields, which stay null here.
  counted.iVersion = 1;
  // Room for both structs in the one block that CountedOpen divides.
  counted.szOsFile = static_cast<int>(sizeof(CountedFile)) + real->szOsFile;
  counted.mxPathname = real->mxPathname;
  counted.zName = "tavrin-counted-steps";
  counted.pAppData = real;
  counted.xOpen = CountedOpen;
  counted.xDelete = CountedDelete;
  counted.xAccess = CountedAccess;
  counted.xFullPathname = CountedFullPathname;
  counted.xDlOpen = CountedDlOpen;
  counted.xDlError = CountedDlError;
  counted.xDlSym = CountedDlSym;
  counted.xDlClose = CountedDlClose;
  counted.xRandomness = CountedRandomness;
  counted.xSleep = CountedSleep;
  counted.xCurrentTime = CountedCurrentTime;
  counted.xGetLastError = CountedGetLastError;
  // The 1 makes this the default VFS, so connections that name no VFS are counted as well. The
  // exit codes 90, 91 and 92 show in the status the parent prints on failure.
  if (sqlite3_vfs_register(&counted, 1) != SQLITE_OK) ::_exit(90);
  platform::SetAtomicWriteStepHook([](int) { Reached('a'); });
  platform::SetTableReplaceStepHook([](int) { Reached('p'); });
}

// Forks a child that counts its steps and runs `work` with `roundDone`;
// the child's id, or -1.
pid_t ForkRounds(const StepCount& start, const RoundOfWrites& work, const std::function<void()>& roundDone) {
  // The work is expected never to return, as roundDone or a kill ends the child; if it does
  // return, _exit ends the child without running the test program's exit handlers.
  const pid_t child = ::fork();
  if (child == 0) {
    Count() = start;
    CountSteps();
    work(roundDone);
    ::_exit(91);
  }
  return child;
}

// The child's end: its status, after reaping it.
int Reap(pid_t child) {
  // This is the raw wait status, not an exit code; callers take it apart with the WIF macros.
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return status;
}

// A pipe may take fewer bytes than offered, so it loops. A failure ends the child at once, and the
// parent sees that in the status.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ::_exit(92);
    done += static_cast<std::size_t>(n);
  }
}

// End of file comes only once every write end is closed, so the parent must close its own copy
// before calling this.
std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace

// The child sends one line of kinds per round: "wws\nwsd\n" becomes {"wws", "wsd"}.
std::vector<std::string> StepsOfRounds(int rounds, const RoundOfWrites& work) {
  int notes[2];
  if (::pipe(notes) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  StepCount start;
  start.noting = true;
  const pid_t child = ForkRounds(start, work, [&] {
    StepCount& c = Count();
    WriteAll(notes[1], c.kinds + "\n");
    c.kinds.clear();
    c.step = 0;
    // With rounds 2, round becomes 2 after the first round and the child goes on; after the second
    // it becomes 3 and the child exits with 0.
    if (++c.round > rounds) ::_exit(0);
  });
  ::close(notes[1]);
  // Reading before reaping matters: a report larger than the pipe's buffer would otherwise block
  // the child while the parent waits for it.
  const std::string text = ReadToEnd(notes[0]);
  ::close(notes[0]);
  const int status = child > 0 ? Reap(child) : -1;
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the writer did not complete " << rounds << " rounds (status " << status << ")";
    return {};
  }
  std::vector<std::string> kinds;
  // A round without steps still gives an empty string, so the index stays the round number less
  // one.
  for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    kinds.push_back(text.substr(from, end - from));
  return kinds;
}

// Each completed round sends one byte, and the result is the number of bytes: a kill in round 3
// returns 2.
int KillAtStep(int round, int step, const RoundOfWrites& work) {
  int done[2];
  if (::pipe(done) != 0) {
    ADD_FAILURE() << "no pipe";
    return -1;
  }
  StepCount start;
  start.killRound = round;
  start.killStep = step;
  const pid_t child = ForkRounds(start, work, [&] {
    StepCount& c = Count();
    // Comes before the byte is written, so a round that ended short of the chosen step is not
    // counted.
    if (c.round == c.killRound) KillSelf();
    WriteAll(done[1], "r");
    ++c.round;
    c.step = 0;
  });
  ::close(done[1]);
  // Bytes already in the pipe outlive the killed child.
  const int completed = static_cast<int>(ReadToEnd(done[0]).size());
  ::close(done[0]);
  const int status = child > 0 ? Reap(child) : -1;
  if (status < 0 || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    ADD_FAILURE() << "the writer was not killed at step " << step << " of round " << round << " (status " << status
                  << ")";
    return -1;
  }
  return completed;
}

// For "wwwwsw" and most 5, the ends give 1 and 6, the sync gives 5 and the write before it 4; one
// place is left and goes to step 2, so the result is {1, 2, 4, 5, 6}. The set keeps the steps
// ascending and free of duplicates.
std::vector<int> StepsWorthAKill(const std::string& kinds, std::size_t most) {
  const int steps = static_cast<int>(kinds.size());
  std::set<int> picked;
  if (steps == 0) return {};
  picked.insert(1);
  picked.insert(steps);
  for (int i = 1; i <= steps; ++i) {
    if (kinds[i - 1] == 'w') continue;
    picked.insert(i);
    if (i > 1) picked.insert(i - 1);
  }
  std::vector<int> others;
  for (int i = 1; i <= steps; ++i)
    if (!picked.count(i)) others.push_back(i);
  // The comparison comes first because the unsigned subtraction would wrap when the picked steps
  // already exceed most; then they are all returned and nothing is added.
  const std::size_t room = most > picked.size() ? std::min(most - picked.size(), others.size()) : 0;
  // Spreads the picks: of 10 others with room for 4 it takes indices 0, 2, 5 and 7. Room is at
  // most the number of others, so no index repeats.
  for (std::size_t k = 0; k < room; ++k) picked.insert(others[k * others.size() / room]);
  return {picked.begin(), picked.end()};
}

// A step past the end of the round, which KillAtStep accepts, is shown with the kind '?'.
std::string StepTrace(const std::string& kinds, int step) {
  const char kind = step >= 1 && step <= static_cast<int>(kinds.size()) ? kinds[step - 1] : '?';
  return "step " + std::to_string(step) + " (" + kind + ") of " + std::to_string(kinds.size());
}

}  // namespace testsupport
