#pragma once
// Reading stored voucher lines by position: each field's position is found
// once per table, and a line gets only the fields its computation uses. (Read
// by name, field by field and line by line, a year of lines cost ten times
// what was computed from it.)
#include <string>

#include "ledgers/summary_judgement.h"
#include "platform/table/table.h"

namespace ledgers {

// The fields of a voucher line a summary reads: 年 月 日 号 总账科目 借方金额
// 贷方金额 方向.
class SummaryLineReader {
 public:
  // Finds the fields in the open table. Ready() is false, with the missing
  // field named in platform::TableLastError(), when the table lacks one: such
  // a table is refused, never read as blanks and zeros.
  explicit SummaryLineReader(platform::TableHandle h);
  bool Ready() const { return ready_; }

  // Sets those fields of `line` from the record; false when an amount is no
  // valid money (`why` names the record and the field).
  bool Read(const platform::Record& r, SummaryLine& line, std::string& why) const;

 private:
  struct TextField {
    int at = 0;
    bool text = false;  // a text field, read in place; other types as their text
  };
  std::string Text(const platform::Record& r, const TextField& field) const;

  int year_ = 0, month_ = 0, day_ = 0, number_ = 0, debit_ = 0, credit_ = 0;
  TextField account_, direction_;
  bool ready_ = false;
};

}  // namespace ledgers
