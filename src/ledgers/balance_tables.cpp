/*
 * Turns table records into BalanceRow values and back, and holds the sign rule for balances. Both
 * readers pass each record through BalanceRowOf and give either the full list or a refusal.
 * Writing goes by field name and serves tables with and without 明细科目. It opens no transaction of
 * its own, so a caller that needs all or nothing must have one running.
 */
#include "ledgers/balance_tables.h"

#include "core/table_walk.h"
#include "core/whole_number.h"
#include "ledgers/posted_lines.h"

namespace ledgers {

core::Money BalanceBySide(core::Money debit, core::Money credit, const std::string& direction) {
  // With debit 500 and credit 200, "真" gives 300 and any other text gives -300. The consolidation
  // drops rows with other texts before it calls this.
  return direction == kDebitSide ? debit - credit : credit - debit;
}

BalanceRow BalanceRowOf(const platform::Record& r) {
  BalanceRow row;
  row.year = core::ReadWholeNumber(r, "年");
  row.month = core::ReadWholeNumber(r, "月");
  row.account = r.Text("总账科目");
  row.detail = r.Text("明细科目");
  row.debit = core::Money::FromDouble(r.Num("借方金额"));
  row.credit = core::Money::FromDouble(r.Num("贷方金额"));
  row.balance = core::Money::FromDouble(r.Num("余额"));
  row.direction = r.Text("方向");
  return row;
}

core::Reading<std::vector<BalanceRow>> ReadBalanceRows(platform::TableHandle h) {
  std::vector<BalanceRow> rows;
  // Only sets aside room; the walk decides how many rows there are.
  rows.reserve(platform::TableRecordCount(h));
  const core::Reading<std::size_t> walk =
      core::WalkTable(h, [&](const platform::Record& r) { rows.push_back(BalanceRowOf(r)); });
  // Rows gathered before the walk failed are discarded, so a caller cannot take a part for the
  // whole.
  if (!walk) return core::Reading<std::vector<BalanceRow>>::Refused(walk.Refusal());
  return rows;
}

core::Reading<std::vector<BalanceRow>> ReadBalanceRows(const core::UnitBooks& books, const std::string& path,
                                                       const platform::RecordKey& key) {
  std::vector<BalanceRow> rows;
  std::string error;
  if (!books.WalkIfPresent(
          path, [&](const platform::Record& r) { rows.push_back(BalanceRowOf(r)); }, &error, key))
    return core::Reading<std::vector<BalanceRow>>::Refused(error);
  return rows;
}

// For 2026 this is {2025, 12, nullopt}: year and month are fixed, the third part stays open.
platform::RecordKey LastDecemberOf(std::int64_t year) { return {year - 1, 12, std::nullopt}; }

bool AppendBalanceRows(platform::TableHandle h, const std::vector<BalanceRow>& rows) {
  // Type 0 stands for a field the table does not have. Asked once, since the answer holds for all
  // the rows.
  const bool hasDetail = platform::TableFieldType(h, "明细科目") != platform::FieldType{0};
  for (const BalanceRow& row : rows) {
    std::vector<std::pair<std::string, platform::FieldValue>> values{
        {"年", platform::FieldValue(std::int64_t{row.year})},
        {"月", platform::FieldValue(std::int64_t{row.month})},
        {"总账科目", platform::FieldValue(row.account)},
        {"借方金额", platform::FieldValue(row.debit.ToDouble())},
        {"贷方金额", platform::FieldValue(row.credit.ToDouble())},
        {"余额", platform::FieldValue(row.balance.ToDouble())},
        {"方向", platform::FieldValue(row.direction)}};
    if (hasDetail) values.emplace_back("明细科目", platform::FieldValue(row.detail));
    // A record is added blank first and then filled in.
    if (!platform::TableAppendBlank(h)) return false;
    if (!platform::TableSetFields(h, values)) {
      // Takes the blank record out again when its values do not fit; rows appended before it stay
      // for the caller's transaction to undo.
      platform::TableDeleteCurrent(h);
      return false;
    }
  }
  return true;
}

}  // namespace ledgers
