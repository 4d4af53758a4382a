/*
 * Sets up a unit's ledger and voucher tables in a scoped folder, fills them with test data, and
 * computes statements the slow way as a reference result. Data gets in either directly, through
 * `AddLines` and `AddBalances`, or through the program's own voucher commands on the books that
 * `VoucherBooks` returns. For the second route the order is `VoucherBooks`, then `SaveVoucher`,
 * then `SummariseVouchers`, since the summary reads the saved month lines. `ReadLines` and
 * `ReadBalances` load the tables back, and `LiteralStatement` evaluates a layout's cell texts over
 * those rows, with `LiteralTerm` supplying the amount of each account term.
 */
#include "statement_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "accounts/account_tables.h"
#include "core/installation_settings.h"
#include "core/password_store.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"
#include "statements/statement_arithmetic.h"
#include "statements/statement_formula.h"
#include "statements/statement_layout_source.h"
#include "statements/statement_passes.h"
#include "support/whole_reading.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"
#include "vouchers/voucher_tables.h"

namespace statementfixture {

using statements::AccountTerm;
using Cells = std::vector<std::vector<std::string>>;

// The three tables take both file name and fields from their definitions. "zzk.edb" borrows the
// voucher fields, so `AddLines` can write the same columns to either line table.
Unit::Unit() {
  for (const auto* def :
       {&ledgers::AccountBalanceTableDef(), &ledgers::DetailBalanceTableDef(), &accounts::VoucherTableDef()})
    platform::TableCreate(folder / def->file, def->fields, kPassword);
  platform::TableCreate(folder / "zzk.edb", accounts::VoucherTableDef().fields, kPassword);
}

// `password` is what the books will open tables with; the tables themselves are created under
// `kPassword`, so passing another value gives books whose password does not match them.
core::UnitBooks BooksOver(const std::string& folder, const std::string& password) {
  core::InstallationSettings settings;
  settings.tablePassword = password;
  return core::UnitBooks(folder, "演示单位", "1001", core::CopyTablePassword(core::BuildPasswordStore(settings)),
                         folder);
}

// Each line becomes a blank record that is then filled, so a field not named here keeps whatever
// the blank record holds.
void Unit::AddLines(const std::string& file, const std::vector<Line>& lines) const {
  platform::TableHandle h = platform::TableOpen(Path(file), kPassword);
  for (const Line& l : lines) {
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, {{"年", platform::Value(l.year)},
                                 {"月", platform::Value(l.month)},
                                 {"号", platform::Value(l.number)},
                                 {"总账科目", platform::Value(l.account)},
                                 {"核算科目", platform::Value(l.carrying)},
                                 {"明细科目", platform::Value(l.detail)},
                                 {"借方金额", platform::Value(l.debit)},
                                 {"贷方金额", platform::Value(l.credit)},
                                 {"方向", platform::Value(l.direction)}});
  }
  platform::TableClose(h);
}

core::UnitBooks VoucherBooks(const Unit& unit, int year, int month) {
  core::InstallationSettings settings;
  settings.settingsPassword = "settings-secret";
  settings.tablePassword = kPassword;
  core::UnitBooks books(unit.folder.path(), "演示单位", "1001",
                        core::CopyTablePassword(core::BuildPasswordStore(settings)), unit.folder.path());
  platform::CreateFolder(books.AllocationWorkFolder());
  std::filesystem::remove(unit.Path("zzk.edb"));
  // EXPECT rather than ASSERT: a fatal assertion returns without a value and so cannot stand in a
  // function that returns the books.
  EXPECT_TRUE(vouchers::BuildMonthTable(books, year, month).has_value()) << platform::TableLastError();
  return books;
}

// Amounts are whole cents, so 12345 stands for 123.45. The booked account is set to the same
// account as the line's own.
vouchers::VoucherLine AccountLine(const std::string& account, std::int64_t debitCents, std::int64_t creditCents,
                                  const std::string& side) {
  vouchers::VoucherLine l;
  l.kind = vouchers::kOrdinaryLine;
  l.account = account;
  l.bookedAccount = account;
  l.direction = side;
  l.debit = core::Money::Cents(debitCents);
  l.credit = core::Money::Cents(creditCents);
  return l;
}

void SaveVoucher(const core::UnitBooks& books, int year, int month, int day, int number, vouchers::VoucherLines lines) {
  constexpr const char* kClerk = "张会计";
  // `lines` is the function's own copy, so numbering from 1 overwrites any line numbers given
  // without touching the caller's lines.
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].lineNo = static_cast<int>(i + 1);
  const vouchers::VoucherCommandResult r =
      vouchers::SaveVoucher(books,
                            {std::to_string(year), std::to_string(month), std::to_string(day), std::to_string(number),
                             "1", "", "", "", kClerk},
                            lines, kClerk);
  EXPECT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages.back());
}

// The fatal assertions end only this function, not the calling test. They come in this order
// because `lines` is dereferenced after the first, and the postings are saved only if the summary
// reported no message.
void SummariseVouchers(const core::UnitBooks& books, int year, int month, int first, int last) {
  const auto lines = vouchers::ReadMonthLines(books, year, month);
  ASSERT_TRUE(lines);
  const vouchers::SummaryResult summary = vouchers::SummariseVouchers({std::to_string(year),
                                                                       std::to_string(month),
                                                                       std::to_string(first),
                                                                       std::to_string(last),
                                                                       "1",
                                                                       {"张", "", "", ""}},
                                                                      *lines, 28);
  ASSERT_EQ(summary.message, "");
  ASSERT_EQ(vouchers::SaveSummary(books, summary.postings), vouchers::SummarySave::Saved);
}

void Unit::AddBalances(const std::string& file, const std::vector<ledgers::BalanceRow>& rows) const {
  platform::TableHandle h = platform::TableOpen(Path(file), kPassword);
  ledgers::AppendBalanceRows(h, rows);
  platform::TableClose(h);
}

void Unit::InstallShippedLayouts() const {
  platform::CreateFolder(folder / "grf");
  for (const char* source : {"balance_sheet", "cash_flow_statement", "income_statement", "profit_distribution"}) {
    std::string text, error;
    platform::ReadFileBytes(std::string(TAVRIN_SOURCE_DIR) + "/resources/statements/" + source + ".txt", text);
    statements::StatementLayout layout;
    // The grid file is named after the name inside the layout, not after the source file, so the
    // two may differ.
    if (statements::ReadStatementLayoutSource(text, layout, &error))
      platform::grid::SaveGridFile(layout.grid, folder / ("grf/" + layout.name + ".egd"));
  }
}

// The find leaves the table on the matching record, which the read then uses; the text is taken
// before the table is closed.
std::string Unit::StatementData(const std::string& name) const {
  platform::TableHandle h = platform::TableOpen(Path("bbzt.edb"), kPassword);
  std::string data = "(no row)";
  if (platform::TableFind(h, [&](const platform::Record& r) { return r.Text("名称") == name; }))
    data = platform::TableReadText(h, "数据");
  platform::TableClose(h);
  return data;
}

// The balance is derived from the two amounts and the direction, so a test cannot give a row whose
// balance disagrees with them.
ledgers::BalanceRow Row(int year, int month, const std::string& account, const std::string& detail, double debit,
                        double credit, const std::string& direction) {
  const core::Money d = core::Money::FromDouble(debit), c = core::Money::FromDouble(credit);
  return {year, month, account, detail, d, c, ledgers::BalanceBySide(d, c, direction), direction};
}

// Row 0 and column 0 are copied too, although `LiteralStatement` skips their formulas, so an index
// in a formula is the same index in the grid.
Cells CellTexts(const platform::grid::GridModel& grid) {
  Cells cells(grid.rowCount(), std::vector<std::string>(grid.columnCount()));
  for (int r = 0; r < grid.rowCount(); ++r)
    for (int c = 0; c < grid.columnCount(); ++c) cells[r][c] = grid.text(r, c);
  return cells;
}

namespace {

// Years and months are compared as doubles, within the same 1e-7 that the month limit in
// `LiteralTerm` allows.
bool Same(double a, double b) { return std::fabs(a - b) <= 1e-7; }

// Without a detail, the term's account is looked up in the line's general account; with one, in
// its carrying account, and the detail must be equal as well.
bool Matches(const ledgers::PostedLine& line, const AccountTerm& t) {
  return t.detail.empty() ? line.account == t.account : line.carryingAccount == t.account && line.detail == t.detail;
}

// Both kinds of balance row keep their account in one field, so the detail only narrows the match.
// `LiteralTerm` has already picked the table that fits the term.
bool Matches(const ledgers::BalanceRow& row, const AccountTerm& t) {
  return row.account == t.account && (t.detail.empty() || row.detail == t.detail);
}

// One term as the period and side name it, scanning everything each time.
double LiteralTerm(const AccountTerm& t, const std::vector<ledgers::PostedLine>& source,
                   const std::vector<ledgers::BalanceRow>& accountBalances,
                   const std::vector<ledgers::BalanceRow>& detailBalances, statements::StatementPeriod p) {
  const std::vector<ledgers::BalanceRow>& balances = t.detail.empty() ? accountBalances : detailBalances;
  // The opening figures come from December of the year before: for any month of 2024, rows of 2023
  // with month 12.
  const auto lastDecember = [&](const ledgers::BalanceRow& row) {
    return Same(row.year, p.year - 1) && Same(row.month, 12) && Matches(row, t);
  };
  core::Money d, c;
  if (t.period == "本月合计" || t.period == "本年累计") {
    for (const ledgers::PostedLine& line : source) {
      // The running year takes the months up to and including the period's: for month 3, lines of
      // months 1, 2 and 3 count, while the month total takes month 3 alone.
      const bool month = t.period == "本月合计" ? Same(line.month, p.month) : line.month - p.month <= 1e-7;
      if (Same(line.year, p.year) && month && Matches(line, t)) {
        d += line.debit;
        c += line.credit;
      }
    }
    if (t.period == "本年累计")
      for (const ledgers::BalanceRow& row : balances)
        if (lastDecember(row)) {
          d += row.debit;
          c += row.credit;
          break;  // the first one only
        }
  } else if (t.period == "上年结转") {
    // Here every matching December row is added, unlike the running year above, which stops at the
    // first. With two such rows of 100 and 50 debit this gives 150, the other 100.
    for (const ledgers::BalanceRow& row : balances)
      if (lastDecember(row)) {
        d += row.debit;
        c += row.credit;
      }
  } else {
    // An unknown period counts as 0, as does an unknown side below, so the term still takes part
    // in the formula.
    return 0;
  }
  if (t.side == "借方") return d.ToDouble();
  if (t.side == "贷方") return c.ToDouble();
  // With debit 100 and credit 30, direction "1" gives 70 and any other text gives -70.
  if (t.side == "余额") return (t.direction == "1" ? d - c : c - d).ToDouble();
  return 0;
}

// An index that is negative, beyond the table or not whole reads as 0. The row is tested against
// the size before `cells[0]` is touched, so an empty table is covered too.
double Number(const Cells& cells, double r, double c) {
  if (r < 0 || c < 0 || r >= cells.size() || c >= cells[0].size() || r != std::floor(r) || c != std::floor(c)) return 0;
  return platform::ToNumber(cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

}  // namespace

// The passes must run in this order: account cells first, then row calculations, which may read
// them, then column calculations, which may read both. Thousands formatting waits until the end so
// that the calculations work on plain numbers.
Cells LiteralStatement(Cells cells, const std::vector<ledgers::PostedLine>& source,
                       const std::vector<ledgers::BalanceRow>& accountBalances,
                       const std::vector<ledgers::BalanceRow>& detailBalances, statements::StatementPeriod period) {
  using statements::CellKind;
  using statements::Products;
  const std::size_t rows = cells.size(), columns = cells.empty() ? 0 : cells[0].size();
  std::vector<std::vector<bool>> computed(rows, std::vector<bool>(columns, false));
  std::vector<std::string> horizontal;
  std::vector<std::string> vertical;
  for (std::size_t r = 1; r < rows; ++r)
    for (std::size_t c = 1; c < columns; ++c) {
      const std::string text = cells[r][c];
      const std::string prefix = text.substr(0, 2), rest = text.size() > 2 ? text.substr(2) : "";
      if (prefix == "1|") {
        cells[r][c] = rest;
      } else if (prefix == "2|") {
        std::string shown;
        // A formula that cannot be parsed leaves the cell empty, yet it still counts as computed.
        if (const auto terms = statements::ParseAccountTerms(rest)) {
          // Terms are joined strictly from left to right onto 0. An unknown sign yields no value,
          // and `value_or` then keeps the result so far, which skips that term.
          double result = 0;
          for (const AccountTerm& t : *terms)
            result =
                statements::JoinBySign(result, t.sign, LiteralTerm(t, source, accountBalances, detailBalances, period),
                                       Products::AsComputed)
                    .value_or(result);
          shown = platform::ToText(result);
        }
        cells[r][c] = shown;
        computed[r][c] = true;
      } else if (prefix == "3|") {
        horizontal.push_back(rest);
        // Cleared at once so that the formula text is not read as a number; the cell stays blank
        // unless a calculation writes into it.
        cells[r][c] = "";
      } else if (prefix == "4|") {
        // The cell's own position goes in front, because the total is written back there:
        // "5*+*9*7" in row 12, column 3 is kept as "12|3|5*+*9*7".
        vertical.push_back(std::to_string(r) + "|" + std::to_string(c) + "|" + rest);
        cells[r][c] = "";
      }
    }
  // Entries run in reading order on the live table, so a later one sees the results of the earlier
  // ones.
  for (const std::string& entry : horizontal) {
    const statements::RowCalculation h = statements::ParseRowCalculation(entry);
    for (double r = h.first; r <= h.last; r += 1) {
      if (statements::IsLeftOut(r, h.leftOut)) continue;
      const auto v =
          statements::JoinBySign(Number(cells, r, h.left), h.sign, Number(cells, r, h.right), Products::RoundedToCents);
      // Without a valid sign, or with a target outside the table, nothing is written and the
      // target keeps its text.
      if (!v || r < 0 || r >= rows || h.result < 0 || h.result >= columns || r != std::floor(r) ||
          h.result != std::floor(h.result))
        continue;
      cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(h.result)] = platform::ToText(*v);
      computed[static_cast<std::size_t>(r)][static_cast<std::size_t>(h.result)] = true;
    }
  }
  for (const std::string& entry : vertical) {
    const std::vector<std::string> parts = platform::SplitText(entry, "|");
    const std::size_t R = std::stoul(parts[0]), K = std::stoul(parts[1]);
    double total = 0;
    // The formula starts after both position parts and their two bars: for "12|3|5*+*9*7" that is
    // 2 + 1 + 2 = 5 bytes in.
    for (const statements::ColumnTerm& t :
         statements::ParseColumnTerms(entry.substr(parts[0].size() + parts[1].size() + 2))) {
      // The sign applies to each row within the term's own subtotal: "-" over rows holding 10 and
      // 4 gives -14, which is then added to the total.
      double s = 0;
      for (double r = t.first; r <= t.last; r += 1)
        if (!statements::IsLeftOut(r, t.leftOut))
          s = statements::JoinBySign(s, t.sign, Number(cells, r, K), Products::RoundedToCents).value_or(s);
      total = platform::AddExactly(total, s);
    }
    cells[R][K] = platform::ToText(total);
    computed[R][K] = true;
  }
  // Only computed cells are formatted, so a fixed text that happens to look like 1234.5 stays as
  // written.
  for (std::size_t r = 1; r < rows; ++r)
    for (std::size_t c = 1; c < columns; ++c)
      if (computed[r][c]) cells[r][c] = statements::StatementCellText(cells[r][c]);
  return cells;
}

// The rows are collected in full before the table is closed.
std::vector<ledgers::PostedLine> ReadLines(const Unit& unit, const std::string& file) {
  platform::TableHandle h = platform::TableOpen(unit.Path(file), kPassword);
  std::vector<ledgers::PostedLine> lines = testsupport::Whole(ledgers::ReadPostedLines(h));
  platform::TableClose(h);
  return lines;
}

std::vector<ledgers::BalanceRow> ReadBalances(const Unit& unit, const std::string& file) {
  platform::TableHandle h = platform::TableOpen(unit.Path(file), kPassword);
  std::vector<ledgers::BalanceRow> rows = testsupport::Whole(ledgers::ReadBalanceRows(h));
  platform::TableClose(h);
  return rows;
}

}  // namespace statementfixture
