/*
 * Writes small password-protected tables for the ledger tests and computes month balances in a
 * slow, plain way to compare against. A unit creates its basic tables empty, and the adding
 * methods then append rows in the order given, closing the table before they return, so the code
 * under test can open it afterwards. The literal carry-forward gathers last December's balances
 * and this year's lines in work tables, has them consolidated to one row per account or detail,
 * and puts those rows in place of the month's old ones.
 */
#include "ledger_fixture.h"

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "support/whole_reading.h"

namespace ledgerfixture {

using platform::FieldValue;
using platform::Record;
using platform::SameNumber;
using platform::TableHandle;

// Creates the tables empty, each with the file name and fields of its own definition. The
// multi-column tables are not among them; they appear only through AddMultiColumnAccount.
Unit::Unit() {
  for (const auto* def :
       {&ledgers::AccountBalanceTableDef(), &ledgers::DetailBalanceTableDef(), &accounts::VoucherTableDef()})
    platform::TableCreate(folder / def->file, def->fields, kPassword);
}

core::UnitBooks Unit::Books() const {
  core::InstallationSettings settings;
  // Has to be the password the tables were created with, as the books open them through the store
  // built from these settings.
  settings.tablePassword = kPassword;
  return core::UnitBooks(folder.path(), "演示单位", "1001", core::CopyTablePassword(core::BuildPasswordStore(settings)),
                         folder.path());
}

// Rows go in exactly as listed, with no sorting by month or number; the tests of stored order
// depend on that.
void Unit::AddLines(const std::vector<Line>& lines) const {
  TableHandle h = platform::TableOpen(Path("pz.edb"), kPassword);
  for (const Line& l : lines) {
    platform::TableAppendBlank(h);
    // The 余额 written here is a conspicuous constant, so a ledger that took its balance from the
    // line, not from debits and credits, would show it at once.
    platform::TableSetFields(h, {{"年", platform::Value(l.year)},
                                 {"月", platform::Value(l.month)},
                                 {"日", platform::Value(l.day)},
                                 {"号", platform::Value(l.number)},
                                 {"行次", platform::Value(l.lineNo)},
                                 {"摘要", platform::Value(l.summary)},
                                 {"总账科目", platform::Value(l.account)},
                                 {"核算科目", platform::Value(l.carrying)},
                                 {"明细科目", platform::Value(l.detail)},
                                 {"借方金额", platform::Value(l.debit)},
                                 {"贷方金额", platform::Value(l.credit)},
                                 {"余额", platform::Value(123456.0)},  // never read
                                 {"方向", platform::Value(l.direction)}});
  }
  platform::TableClose(h);
}

// Opens the table without creating it, so `file` must name one that already exists in the unit,
// such as "bb.edb".
void Unit::AddBalances(const std::string& file, const std::vector<ledgers::BalanceRow>& rows) const {
  TableHandle h = platform::TableOpen(Path(file), kPassword);
  ledgers::AppendBalanceRows(h, rows);
  platform::TableClose(h);
}

void Unit::AddMultiColumnAccount(const std::string& account, const std::vector<std::string>& columns,
                                 const std::string& direction, bool withStructure) const {
  const platform::TableDef& dlkm = accounts::MultiColumnAccountTableDef();
  // The column table is shared by all multi-column accounts of the unit, so it is created once and
  // a second account adds its rows to it.
  if (!platform::FileExists(Path(dlkm.file))) platform::TableCreate(Path(dlkm.file), dlkm.fields, kPassword);
  TableHandle h = platform::TableOpen(Path(dlkm.file), kPassword);
  for (const std::string& column : columns) {
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, {{"总账科目", platform::Value(account)},
                                 {"明细科目", platform::Value(column)},
                                 {"方向", platform::Value(direction)}});
  }
  platform::TableClose(h);
  if (!withStructure) return;
  // The fixed fields come first and the columns follow in the order given. AddLedgerRows writes
  // the column amounts by position and relies on this layout.
  std::vector<platform::FieldDef> fields = accounts::MultiColumnLedgerFixedFields();
  for (const std::string& column : columns) fields.push_back({column, platform::FieldType::Double});
  for (const char* suffix : {"fzpzmb.edb", "fzpz.edb"})
    platform::TableCreate(Path(account + suffix), fields, kPassword);
}

void Unit::AddLedgerRows(const std::string& account, const std::vector<LedgerRow>& rows) const {
  TableHandle h = platform::TableOpen(Path(account + "fzpz.edb"), kPassword);
  for (const LedgerRow& r : rows) {
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, {{"年", platform::Value(r.year)},
                                 {"月", platform::Value(r.month)},
                                 {"日", platform::Value(r.day)},
                                 {"号", platform::Value(r.number)},
                                 {"摘要", platform::Value(r.summary)},
                                 {"借方金额", platform::Value(r.debit)},
                                 {"贷方金额", platform::Value(r.credit)}});
    // Columns are written by position, beginning at 11, because a row holds amounts without column
    // names. For the columns 工资 and 水电, {0, 40} puts 40 under 水电. The start has to be kept in step
    // with the fixed fields, and a row may not hold more amounts than the account has columns.
    for (std::size_t i = 0; i < r.columns.size(); ++i)
      platform::TableWriteField(h, 11 + static_cast<int>(i), platform::Value(r.columns[i]));
  }
  platform::TableClose(h);
}

std::vector<ledgers::BalanceRow> Unit::Balances(const std::string& file) const {
  TableHandle h = platform::TableOpen(Path(file), kPassword);
  std::vector<ledgers::BalanceRow> rows = testsupport::Whole(ledgers::ReadBalanceRows(h));
  platform::TableClose(h);
  return rows;
}

// The balance is the last parameter, so that it can default to zero, but it stands before the
// direction in BalanceRow; the list below follows the struct's order.
ledgers::BalanceRow Row(int year, int month, const std::string& account, const std::string& detail, double debit,
                        double credit, const std::string& direction, double balance) {
  return {year,
          month,
          account,
          detail,
          core::Money::FromDouble(debit),
          core::Money::FromDouble(credit),
          core::Money::FromDouble(balance),
          direction};
}

// Leaves the line number at its default and gives every line the same voucher number; a test that
// depends on the place in the book sets these itself, as BookLine does.
ledgers::PostedLine Posted(int year, int month, const std::string& account, const std::string& carrying,
                           const std::string& detail, double debit, double credit, const std::string& summary) {
  ledgers::PostedLine p;
  p.year = year;
  p.month = month;
  p.monthText = std::to_string(month);
  p.dayText = "28";
  p.number = 7;
  p.numberText = "7";
  p.summary = summary;
  p.account = account;
  p.carryingAccount = carrying;
  p.detail = detail;
  p.debit = core::Money::FromDouble(debit);
  p.credit = core::Money::FromDouble(credit);
  return p;
}

// Reduces the table at `path` to one row per account, or per account and detail. Each pass takes
// the group of the first remaining record, sums it, removes it and writes its total to a work
// table, which finally goes back under `path`. Rows of 500 debit, 100 debit and 40 credit on the
// debit side become 600, 40 and balance 560.
void LiteralConsolidate(const std::string& path, const std::string& workFolder, bool byDetail, int year, int month) {
  const std::string work = workFolder + "/lsjg.edb";
  TableHandle h = platform::TableOpen(path, kPassword);
  platform::TableCopyStructure(h, work);
  platform::TableFirst(h);
  // The record count is only an upper limit on the passes: there cannot be more groups than
  // records, and the loop ends earlier once the table is empty.
  const std::size_t n = platform::TableRecordCount(h);
  for (std::size_t i = 1; i <= n; ++i) {
    std::size_t left = 0;
    if (!platform::TableCount(h, left) || left == 0) break;
    platform::TableFirst(h);
    const std::string k1 = platform::TableReadText(h, "总账科目");
    const std::string k2 = byDetail ? platform::TableReadText(h, "明细科目") : "";
    // Without `byDetail` the detail is not looked at, and the field need not exist in the table.
    const platform::Condition group = [&](const Record& r) {
      return r.Text("总账科目") == k1 && (!byDetail || r.Text("明细科目") == k2);
    };
    double d = 0, c = 0;
    if (!platform::TableSum(h, "借方金额", d, group) || !platform::TableSum(h, "贷方金额", c, group)) break;
    // Sums and direction must be read before the group is deleted in the next step.
    const std::string direction = platform::TableReadText(h, "方向");
    platform::TableDeleteWhere(h, group);
    platform::TablePurge(h);
    // The source is closed while the work table is open and reopened at the end of the pass, so
    // the handle `h` is valid again for the next one.
    platform::TableClose(h);
    TableHandle w = platform::TableOpen(work, kPassword);
    const auto append = [&](double balance) {
      // The values follow the field order of the table, and the year and month are those passed
      // in: last December's rows and the lines of earlier months all end up dated in the target
      // month.
      std::vector<FieldValue> values{platform::Value(year), platform::Value(month), platform::Value(k1)};
      if (byDetail) values.push_back(platform::Value(k2));
      for (double v : {d, c, balance}) values.push_back(platform::Value(v));
      values.push_back(platform::Value(direction));
      platform::TableAppendRecord(w, values);
    };
    // The balance is positive on the account's own side: 70 credited to a "假" account gives 70 - 0
    // = 70. A group with another direction text gets no row.
    if (direction == "真") append(d - c);
    if (direction == "假") append(c - d);
    platform::TableClose(w);
    h = platform::TableOpen(path, kPassword);
  }
  platform::TableClose(h);
  TableHandle w = platform::TableOpen(work, kPassword);
  platform::TableCopyRecords(w, path);
  platform::TableClose(w);
  // Removed because the next consolidation in the same folder creates its work table under the
  // same name.
  platform::DeleteFileAt(work);
}

// Recomputes the balances of one month from the start of the year, without using those of the
// month before. For March, an opening 500 with debits of 100 and 10 and a credit of 40 gives 610,
// 40 and 570.
void LiteralCarryForward(const Unit& unit, const std::string& workFolder, int year, int month) {
  platform::CreateFolder(workFolder);
  const std::string snzz = workFolder + "/lssnzz.edb", snmx = workFolder + "/lssnmx.edb";
  const std::string byzz = workFolder + "/lsbyzz.edb", bymx = workFolder + "/lsbymx.edb";
  const platform::Condition lastDecember = [&](const Record& r) {
    return SameNumber(r.Num("年"), year - 1) && SameNumber(r.Num("月"), 12);
  };
  const platform::Condition thisMonth = [&](const Record& r) {
    return SameNumber(r.Num("年"), year) && SameNumber(r.Num("月"), month);
  };
  // Takes January up to and including the month. Months are stored as numbers, so the upper bound
  // allows the same tolerance that SameNumber stands for in the other conditions.
  const auto inPeriod = [&](const Record& r) {
    return SameNumber(r.Num("年"), year) && r.Num("月") <= month + platform::kNumberTolerance;
  };
  TableHandle h = platform::TableOpen(unit.Path("bb.edb"), kPassword);
  platform::TableCopyRecords(h, snzz, lastDecember, {"年", "月", "总账科目", "借方金额", "贷方金额", "余额", "方向"});
  platform::TableClose(h);
  h = platform::TableOpen(unit.Path("mxbb.edb"), kPassword);
  platform::TableCopyRecords(h, snmx, lastDecember,
                             {"年", "月", "总账科目", "明细科目", "借方金额", "贷方金额", "余额", "方向"});
  platform::TableClose(h);
  h = platform::TableOpen(unit.Path("pz.edb"), kPassword);
  // A line with an account goes to the account table and a line with a detail to the detail table;
  // one that has both is copied to both. The stored balance travels along only to keep the fields
  // alike, as consolidation works it out anew.
  platform::TableCopyRecords(h, byzz, [&](const Record& r) { return !r.Text("总账科目").empty() && inPeriod(r); },
                             {"年", "月", "总账科目", "借方金额", "贷方金额", "余额", "方向"});
  // A detail line can have an empty 总账科目 under its heading line, so its account is taken from
  // 核算科目.
  platform::TableCopyRecords(h, bymx, [&](const Record& r) { return !r.Text("明细科目").empty() && inPeriod(r); },
                             {"年", "月", "核算科目", "明细科目", "借方金额", "贷方金额", "余额", "方向"});
  platform::TableClose(h);
  h = platform::TableOpen(bymx, kPassword, platform::TableShare::Exclusive);
  // The rename must precede the appending and the consolidation, since both expect the account
  // under 总账科目, as in the December rows.
  platform::TableRenameField(h, "核算科目", "总账科目");
  platform::TableClose(h);
  // Lines and December rows are joined before summing, so an account without any line this year
  // still forms a group and keeps its opening amounts.
  for (auto [target, source] : {std::pair{byzz, snzz}, std::pair{bymx, snmx}}) {
    TableHandle t = platform::TableOpen(target, kPassword);
    TableHandle s = platform::TableOpen(source, kPassword);
    platform::TableAppendFrom(t, s);
    platform::TableCloseAll();
  }
  LiteralConsolidate(byzz, workFolder, false, year, month);
  LiteralConsolidate(bymx, workFolder, true, year, month);
  for (auto [file, work] : {std::pair{"bb.edb", byzz}, std::pair{"mxbb.edb", bymx}}) {
    h = platform::TableOpen(unit.Path(file), kPassword);
    // The month's earlier rows are removed first, so a repeated carry-forward replaces them and
    // does not double them; the rows of other months stay.
    platform::TableDeleteWhere(h, thisMonth);
    platform::TablePurge(h);
    TableHandle w = platform::TableOpen(work, kPassword);
    platform::TableAppendFrom(h, w);
    platform::TableCloseAll();
  }
}

}  // namespace ledgerfixture
