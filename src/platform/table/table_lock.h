#pragma once
// The lock a process holds on a table file while it has the table open, so that
// a second program cannot open the same table and overwrite its changes.
//
// The lock is an flock on the file itself, apart from the locks SQLite takes
// (fcntl locks) while it reads or writes the file.
#include <string>

namespace platform::tabledata {

class TableLock {
 public:
  TableLock() = default;
  ~TableLock() { Release(); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  // Locks the file at `path`; false with a reason when it is missing or another
  // program holds it.
  bool Acquire(const std::string& path, std::string& error);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace platform::tabledata
