/*
 * Turns voucher records into SummaryLine values by field position. The constructor finds the
 * positions and notes which text fields are stored as text; Read then uses them for each record.
 * Read does not test `ready_` itself, so it relies on a reader whose fields were all found.
 */
#include "ledgers/summary_line_reader.h"

#include <utility>

#include "core/whole_number.h"

namespace ledgers {

SummaryLineReader::SummaryLineReader(platform::TableHandle h) {
  const auto find = [&](const char* name, int& at) { return (at = platform::TableFieldPosition(h, name)) > 0; };
  const auto findText = [&](const char* name, TextField& field) {
    if (!find(name, field.at)) return false;
    field.text = platform::TableFieldType(h, field.at) == platform::FieldType::Text;
    return true;
  };
  // The chain stops at the first field not found, so the positions after it are not looked up.
  ready_ = find("年", year_) && find("月", month_) && find("日", day_) && find("号", number_) &&
           findText("总账科目", account_) && find("借方金额", debit_) && find("贷方金额", credit_) &&
           findText("方向", direction_);
}

std::string SummaryLineReader::Text(const platform::Record& r, const TextField& field) const {
  return field.text ? std::string(r.TextAt(field.at)) : r.Text(field.at);
}

bool SummaryLineReader::Read(const platform::Record& r, SummaryLine& l, std::string& why) const {
  l.year = core::WholeNumber(r.NumAt(year_));
  l.month = core::WholeNumber(r.NumAt(month_));
  l.day = core::WholeNumber(r.NumAt(day_));
  l.number = core::WholeNumber(r.NumAt(number_));
  l.account = Text(r, account_);
  l.direction = Text(r, direction_);
  l.debit = core::Money::FromDouble(r.NumAt(debit_));
  l.credit = core::Money::FromDouble(r.NumAt(credit_));
  // The line is already filled when this check fails, so its contents count only if Read returns
  // true. Debit is tested first and is the one named when both amounts are invalid.
  for (const auto& [amount, name] : {std::pair{l.debit, "借方金额"}, std::pair{l.credit, "贷方金额"}})
    if (!amount.IsValid()) {
      why = "凭证表第" + std::to_string(r.Number()) + "条记录的" + name + "不是有效金额";
      return false;
    }
  return true;
}

}  // namespace ledgers
