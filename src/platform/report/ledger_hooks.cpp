/*
 * Keeps the running figures of a ledger in the report's own parameters, so templates can print
 * them. Initialize clears them, Record carries the balance change from record to record, and
 * GroupEnd adds finished group sums to the accumulated totals. Since each step builds on the
 * stored value, Initialize has to come first and records must be passed in ledger order.
 */
#include "platform/report/ledger_hooks.h"

#include <string>

#include "platform/report/number_format.h"
#include "platform/report/report.h"

namespace platform::report {
namespace {

constexpr int kDetailColumns = 12;

class LedgerHooks : public ReportHooks {
 public:
  explicit LedgerHooks(bool debitSide) : debitSide_(debitSide) {}

  void Initialize(Report& report) override {
    for (const char* name : {"累计借", "累计贷", "累计余", "变动余额"}) ZeroIfPresent(report, name);
    for (int i = 1; i <= kDetailColumns; ++i) ZeroIfPresent(report, "累计" + std::to_string(i));
  }

  void Record(Report& report, int record) override {
    const double debit = report.RecordNumber(record, "借方金额");
    const double credit = report.RecordNumber(record, "贷方金额");
    const double change = report.ParameterNumber("变动余额") + (debitSide_ ? debit - credit : credit - debit);
    report.SetParameterNumber("变动余额", change);
    // The opening balance 转上年余 is added only here and stays out of 变动余额. With 100 brought forward,
    // a first record of debit 30 and credit 10 gives 120 on the debit side and 80 on the credit
    // side.
    if (FieldIndex(report.Model(), "余额") >= 0)
      report.SetRecordText(record, "余额", FormatNumber(change + report.ParameterNumber("转上年余"), ""));
  }

  void GroupEnd(Report& report, const Group& group, const GroupTotals& totals) override {
    // The group over the whole report would add the same amounts a second time.
    if (group.byField.empty()) return;
    AddSum(report, totals, "累计借", "借方金额");
    AddSum(report, totals, "累计贷", "贷方金额");
    for (int i = 1; i <= kDetailColumns; ++i)
      AddSum(report, totals, "累计" + std::to_string(i), "明" + std::to_string(i));
  }

 private:
  static void ZeroIfPresent(Report& report, const std::string& name) {
    if (FindParameter(report.Model(), name)) report.SetParameterNumber(name, 0);
  }
  static void AddSum(Report& report, const GroupTotals& totals, const std::string& parameter, const std::string& field) {
    const int f = FieldIndex(report.Model(), field);
    // sums is indexed by the field's position in the model, so a missing field (negative index) or
    // one beyond the sums is passed over.
    if (f < 0 || !FindParameter(report.Model(), parameter) || f >= static_cast<int>(totals.sums.size())) return;
    report.SetParameterNumber(parameter, report.ParameterNumber(parameter) + totals.sums[f]);
  }

  bool debitSide_;
};

}  // namespace

std::unique_ptr<ReportHooks> MakeLedgerHooks(bool debitSide) { return std::make_unique<LedgerHooks>(debitSide); }

}  // namespace platform::report
