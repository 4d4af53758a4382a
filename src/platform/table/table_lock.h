#pragma once
// The lock a process holds on a table file while it has the table open, so that
// a second program cannot open the same table and overwrite its changes.
//
// The lock is an flock on the file itself. A write-back replaces the file by a
// new one (atomic rename), so the new file is locked before it takes the old
// one's place and the lock moves over with it (Adopt).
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
  // Takes over a descriptor that already holds the lock on the new file.
  void Adopt(int fd);
  void Release();

 private:
  int fd_ = -1;
};

// Locks the temporary file of a write-back (`fd` is its descriptor) and returns a
// descriptor of its own that holds the lock, or -1.
int LockNewFile(int fd);

}  // namespace platform::tabledata
