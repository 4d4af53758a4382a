#pragma once
// Changes to several tables written together or not at all:
//
//   core::TableTransaction save;
//   if (!save.Began()) return fail(save.Error());
//   ... open, change and close the tables ...
//   if (!ok) save.Rollback();                                // every table as it was
//   if (!ok || !save.Commit()) return fail(save.Error());
//
// A guard that goes without a successful Commit rolls every changed table back.
#include <string>

namespace core {

class TableTransaction {
 public:
  TableTransaction();
  ~TableTransaction();
  TableTransaction(const TableTransaction&) = delete;
  TableTransaction& operator=(const TableTransaction&) = delete;

  // False when the transaction could not begin (another one runs): nothing is
  // guarded then, and Commit fails.
  bool Began() const { return running_; }
  // Writes every changed table; on failure rolls them all back. Either way the
  // guard is done.
  bool Commit();
  // Puts every changed table back as it was now rather than at the end of the
  // scope, keeping the table layer's reason of the failed change in Error().
  void Rollback();
  // The table layer's reason of the failure (begin, change, commit).
  const std::string& Error() const { return error_; }

 private:
  bool running_ = false;
  std::string error_;
};

}  // namespace core
