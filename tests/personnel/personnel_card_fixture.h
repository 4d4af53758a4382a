#pragma once
// A program folder with a small staff table, for the card editor, the queries,
// the option lists and the birthday reminder.
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "platform/text/date_time.h"
#include "support/test_support.h"

namespace personnelcard {

struct Staff {
  std::string number, name, education;
  platform::DateTime born;
  std::string department;
};

class StaffFolder {
 public:
  // The staff table "rsk/hmc.edb" with the given people.
  explicit StaffFolder(const std::vector<Staff>& staff = {});
  const std::string& path() const { return folder_.path(); }
  const core::UnitBooks& books() const { return books_; }
  // The shipped skin pictures, so that windows and their screenshots show them.
  void CopySkins() const;
  std::string staffTable() const { return folder_ / "rsk/hmc.edb"; }
  std::string resultTable() const { return folder_ / "lsk/lssj.edb"; }
  // 档案编号 of every record in table order.
  std::vector<std::string> Numbers(const std::string& table) const;
  std::string Read(const std::string& table, const std::string& number, const std::string& field) const;

 private:
  testsupport::ScopedProgramFolder folder_;
  core::UnitBooks books_;
};

}  // namespace personnelcard
