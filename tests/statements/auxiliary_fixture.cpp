/*
 * Builds the tables of a small accounting unit in a scoped folder and fills them for the report
 * tests. The constructor creates the four tables empty; each Add method then opens one of them
 * with the same password, appends its rows and closes it again. Tests read the result through
 * Books.
 */
#include "auxiliary_fixture.h"

#include "accounts/account_tables.h"
#include "platform/table/table.h"
#include "statement_fixture.h"

namespace auxfixture {

Unit::Unit() {
  for (const auto* def : {&ledgers::AccountBalanceTableDef(), &ledgers::DetailBalanceTableDef(),
                          &accounts::VoucherTableDef(), &accounts::DetailAccountTableDef()})
    platform::TableCreate(folder / def->file, def->fields, kPassword);
}

// The tables keep kPassword, so any other argument gives books whose password does not match them.
core::UnitBooks Unit::Books(const std::string& password) const {
  return statementfixture::BooksOver(folder.path(), password);
}

void Unit::AddLines(const std::vector<Line>& lines) const {
  platform::TableHandle h = platform::TableOpen(Path("pz.edb"), kPassword);
  for (const Line& l : lines) {
    platform::TableAppendBlank(h);
    // Year and month are passed on as doubles, so a fraction can reach a table made by
    // DeclareLinePeriodsAsDoubles.
    platform::TableSetFields(h, {{"年", platform::Value(l.year)},
                                 {"月", platform::Value(l.month)},
                                 {"总账科目", platform::Value(l.account)},
                                 {"核算科目", platform::Value(l.carrying)},
                                 {"明细科目", platform::Value(l.detail)},
                                 {"借方金额", platform::Value(l.debit)},
                                 {"贷方金额", platform::Value(l.credit)},
                                 {"余额", platform::Value(99999.0)},  // never read
                                 {"方向", platform::Value(l.direction)}});
  }
  platform::TableClose(h);
}

void Unit::DeclareLinePeriodsAsDoubles() const {
  // This is a copy, which keeps the shared table definition unchanged for the other users.
  std::vector<platform::FieldDef> fields = accounts::VoucherTableDef().fields;
  for (platform::FieldDef& field : fields)
    if (field.name == "年" || field.name == "月") field.type = platform::FieldType::Double;
  // The table is created again, so call this before AddLines.
  platform::TableCreate(Path("pz.edb"), fields, kPassword);
}

void Unit::AddBalances(const std::string& file, const std::vector<ledgers::BalanceRow>& rows) const {
  platform::TableHandle h = platform::TableOpen(Path(file), kPassword);
  ledgers::AppendBalanceRows(h, rows);
  platform::TableClose(h);
}

void Unit::AddDetailAccounts(const std::vector<std::pair<std::string, std::string>>& rows) const {
  platform::TableHandle h = platform::TableOpen(Path("slkm.edb"), kPassword);
  for (const auto& [account, detail] : rows) {
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, {{"总账科目", platform::Value(account)}, {"明细科目", platform::Value(detail)}});
  }
  platform::TableClose(h);
}

ledgers::BalanceRow Balance(int year, int month, const std::string& account, const std::string& detail, double debit,
                            double credit, const std::string& direction) {
  // The balance is debit minus credit whatever the direction: a credit account with 0 and 600 gets
  // -600 here.
  return {year,
          month,
          account,
          detail,
          core::Money::FromDouble(debit),
          core::Money::FromDouble(credit),
          core::Money::FromDouble(debit - credit),
          direction};
}

}  // namespace auxfixture
