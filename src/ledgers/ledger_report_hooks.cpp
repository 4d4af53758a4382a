/*
 * Works out the balances and cumulative totals of a ledger while the report engine walks its
 * records. The running sums live in the report's parameters, where the template can show them; the
 * hook object itself keeps the side and whether a balance has overflowed. Initialize must come
 * before the records, and the records must come in ledger order, since each balance builds on the
 * one before.
 */
#include "ledgers/ledger_report_hooks.h"

#include <algorithm>
#include <string>

#include "core/money.h"
#include "platform/report/report.h"

namespace ledgers {
namespace {

using core::Money;
using platform::report::FieldIndex;
using platform::report::FindParameter;
using platform::report::Group;
using platform::report::GroupTotals;
using platform::report::Report;

constexpr int kDetailColumns = 12;

// The engine hands out doubles; turning each into Money before adding keeps binary rounding errors
// from piling up over many records.
Money RecordAmount(const Report& report, int record, const char* field) {
  return Money::FromDouble(report.RecordNumber(record, field));
}

class LedgerHooks : public platform::report::ReportHooks {
 public:
  explicit LedgerHooks(bool debitSide) : debitSide_(debitSide) {}

  void Initialize(Report& report) override {
    for (const char* name : {"累计借", "累计贷", "累计余", "变动余额"}) ZeroIfPresent(report, name);
    for (int i = 1; i <= kDetailColumns; ++i) ZeroIfPresent(report, "累计" + std::to_string(i));
    // Cleared as well, so that an overflow in one run does not blank the balances of the next.
    overflowed_ = false;
  }

  void Record(Report& report, int record) override {
    const Money debit = RecordAmount(report, record, "借方金额");
    const Money credit = RecordAmount(report, record, "贷方金额");
    // With 100 carried, a debit of 50 and a credit of 20, the debit side gets a change of 30 and a
    // balance of 130, the credit side -30 and 70.
    const Money change =
        Money::FromDouble(report.ParameterNumber("变动余额")) + (debitSide_ ? debit - credit : credit - debit);
    const Money balance = change + Money::FromDouble(report.ParameterNumber("转上年余"));
    // Once a balance has left the range, every later one would be wrong too.
    overflowed_ = overflowed_ || !balance.IsValid();
    // The stored change leaves out the carried balance, which is added afresh for each record;
    // storing the balance instead would add it again every time.
    if (!overflowed_) report.SetParameterNumber("变动余额", change.ToDouble());
    if (FieldIndex(report.Model(), "余额") >= 0)
      report.SetRecordText(record, "余额", overflowed_ ? std::string() : balance.ToText());
  }

  void GroupEnd(Report& report, const Group& group, const GroupTotals& totals) override {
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

  // The parameter plus the field's sum over the group's records.
  static void AddSum(Report& report, const GroupTotals& totals, const std::string& parameter,
                     const std::string& field) {
    if (FieldIndex(report.Model(), field) < 0 || !FindParameter(report.Model(), parameter)) return;
    // The group's bounds are held to the records that exist: without records `last` is -1, the
    // loop does not run and the sum stays at the parameter's value.
    const int last = std::min(totals.lastRecord, static_cast<int>(report.Records().size()) - 1);
    Money sum = Money::FromDouble(report.ParameterNumber(parameter));
    for (int r = std::max(totals.firstRecord, 0); r <= last; ++r)
      sum += Money::FromDouble(report.RecordNumber(r, field));
    if (sum.IsValid())
      report.SetParameterNumber(parameter, sum.ToDouble());
    else
      report.SetParameter(parameter, "");
  }

  bool debitSide_;
  bool overflowed_ = false;
};

}  // namespace

std::unique_ptr<platform::report::ReportHooks> MakeLedgerHooks(bool debitSide) {
  return std::make_unique<LedgerHooks>(debitSide);
}

void RegisterLedgerReportHooks() {
  // The factory makes a new object at each call, so two reports do not share an overflow mark.
  platform::report::RegisterReportHooks(kLedgerDebitHooks, [] { return MakeLedgerHooks(true); });
  platform::report::RegisterReportHooks(kLedgerCreditHooks, [] { return MakeLedgerHooks(false); });
}

}  // namespace ledgers
