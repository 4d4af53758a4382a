/*
 * Fills the multi-column ledger template from a finished ledger. Unused month sums are hidden in
 * the report's model right after loading, while the header, column titles, carried totals and rows
 * are supplied later through the two bound events. The template has a fixed number of column
 * slots, so the code pads or cuts the ledger's columns to fit them.
 */
#include "ledgers/multi_column_ledger_report.h"

namespace ledgers {

namespace {

// Turns an index from 0 into the template's numbering from 1: index 0 of "明细" is "明细1".
std::string Slot(const char* name, int i) { return name + std::to_string(i + 1); }

void SetColumnSlots(platform::report::Report& report, const MultiColumnLedger& ledger) {
  for (int i = 0; i < kMaxLedgerColumns; ++i) {
    // A column with an empty name gets the blank title too, though its carried amount is still
    // printed.
    const bool used = i < static_cast<int>(ledger.columnNames.size()) && !ledger.columnNames[i].empty();
    report.SetParameter(Slot("明细", i), used ? ledger.columnNames[i] : kUnusedColumnSlot);
    const bool carried = i < static_cast<int>(ledger.carriedColumns.size());
    report.SetParameter(Slot("转上年明", i), carried ? ledger.carriedColumns[i].ToText() : kUnusedColumnSlot);
  }
}

// The month sums of slots the account does not use would print "0.00".
void HideUnusedMonthSums(platform::report::Report& report, const MultiColumnLedger& ledger) {
  // Starts at the first slot without a column: with three columns, "本月明4" is the first one hidden.
  // A box the template lacks is skipped.
  for (int i = static_cast<int>(ledger.columnNames.size()); i < kMaxLedgerColumns; ++i)
    if (platform::report::Box* box = platform::report::FindBox(report.Model(), Slot("本月明", i))) box->visible = false;
}

void AppendRows(platform::report::Report& report, const MultiColumnLedger& ledger) {
  for (const MultiColumnRow& row : ledger.rows) {
    report.AppendRecord();
    report.SetFieldValue("月", row.monthText);
    report.SetFieldValue("日", row.dayText);
    report.SetFieldValue("字", "记");
    report.SetFieldValue("号", row.numberText);
    report.SetFieldValue("摘要", row.summary);
    report.SetFieldValue("借方金额", row.debit.ToText());
    report.SetFieldValue("贷方金额", row.credit.ToText());
    report.SetFieldValue("借贷", " ");
    // Slots beyond the row's own columns are left unset in the record.
    for (int i = 0; i < kMaxLedgerColumns && i < static_cast<int>(row.columns.size()); ++i)
      report.SetFieldValue(Slot("明", i), row.columns[i].ToText());
    report.PostRecord();
  }
}

}  // namespace

platform::report::ReportHandle MakeMultiColumnLedgerReport(const MultiColumnLedger& ledger,
                                                           const std::string& direction, const LedgerHeader& header,
                                                           std::string* error) {
  platform::report::ReportHandle report = LoadLedgerTemplate(kMultiColumnLedgerTemplates, direction, error);
  if (!report) return nullptr;
  HideUnusedMonthSums(*report, ledger);
  platform::report::Report* r = report.get();
  // The events hold the report through a raw pointer: the report owns them.
  // The cumulative parameters keep the zeros the hooks start them with.
  r->BindEvents({[r, header, ledger] {
                   // Header and ledger are captured by value, since the caller's objects may be
                   // gone by the time the report runs its events.
                   SetLedgerHeader(*r, header, ledger.carriedLabel, ledger.carried);
                   SetColumnSlots(*r, ledger);
                 },
                 [r, ledger] { AppendRows(*r, ledger); }});
  return report;
}

}  // namespace ledgers
