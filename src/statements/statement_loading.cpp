/*
 * Loads a statement's layout into a grid and has its formulas computed from a unit's tables.
 * LoadStatement fills the grid, GatherTotals notes the terms its cells want and then reads the
 * tables, and ComputeStatementGrid comes last, using those totals. Because the terms are collected
 * first, one walk of a table serves all the account formulas. StatementSourceNotice stands apart
 * and only builds a text.
 */
#include "statements/statement_loading.h"

#include <cstdint>
#include <functional>
#include <optional>

#include "core/scoped_table.h"
#include "core/typed_reading.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "ledgers/summary_reading.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_file.h"
#include "platform/table/table.h"
#include "statements/statement_formula.h"
#include "statements/statement_passes.h"
#include "statements/statement_table.h"

namespace statements {

namespace {

// One heading row and two columns: the scan for formulas starts at row 1, so it finds none in this
// grid.
void MakeEmpty(platform::grid::GridModel& grid) {
  grid.clear();
  grid.setRowCount(1);
  grid.setColumnCount(2);
  for (int c = 0; c < 2; ++c) grid.setText(0, c, "");
}

// Opens a unit table and hands it to `read`; a table not there yet reads as
// nothing. False with the reason in *error when it exists but cannot be opened
// or read whole.
bool ReadTable(const core::UnitBooks& books, const std::string& path,
               const std::function<core::Reading<std::size_t>(platform::TableHandle)>& read, std::string* error) {
  // A missing file counts as success, with `read` not called and *error untouched.
  if (!platform::FileExists(path)) return true;
  const core::ScopedTable table = books.Open(path);
  if (!table) {
    if (error != nullptr) *error = platform::TableErrorText(platform::TableLastReason(), path);
    return false;
  }
  // `table` stays open until this function returns, so the handle is meant for use inside `read`
  // and not for keeping.
  const core::Reading<std::size_t> walk = read(*table);
  if (!walk && error != nullptr) *error = walk.Refusal();
  return static_cast<bool>(walk);
}

// The account formulas' sums: one pass over the source and, when asked for,
// the balance tables.
bool GatherTotals(const platform::grid::GridModel& grid, const core::UnitBooks& books, const StatementRequest& request,
                  AccountTotals& totals, std::string* error) {
  for (int r = 1; r < grid.rowCount(); ++r)
    for (int c = 1; c < grid.columnCount(); ++c) {
      const StatementCell cell = ReadStatementCell(grid.text(r, c));
      if (cell.kind != CellKind::Accounts) continue;
      // Content that does not parse adds no terms and does not stop the load.
      if (const auto terms = ParseAccountTerms(cell.content))
        for (const AccountTerm& term : *terms) totals.Want(term);
    }
  // A layout with no account terms ends here, before a table is opened, so it loads even when the
  // books cannot be read.
  if (!totals.WantsAnything()) return true;
  const bool summaries = request.source == StatementSource::Summaries;
  // Last December's rows are those of a whole year before; a year that is no
  // whole number has none.
  const std::optional<std::int64_t> year = request.period.Key(false).year;
  const auto balances = [&](const std::string& path, bool detail) {
    return !year || books.WalkIfPresent(
                        path, [&totals, detail](const platform::Record& r) { totals.AddLastDecemberRow(r, detail); },
                        error, ledgers::LastDecemberOf(*year));
  };
  // The chain stops at the first failure, which leaves that table's reason in *error. With
  // summaries as the source, the voucher lines are walked as well, for the openings; otherwise
  // they are the source and are walked once. Detail balances are read only when some term names a
  // detail account.
  return ReadTable(
             books, summaries ? books.Summaries() : books.VoucherLines(),
             [&](platform::TableHandle h) { return totals.AddSourceLines(h); }, error) &&
         (!summaries || ReadTable(
                            books, books.VoucherLines(),
                            [&](platform::TableHandle h) { return totals.AddOpeningLines(h); }, error)) &&
         balances(books.AccountBalances(), false) && (!totals.WantsDetails() || balances(books.DetailBalances(), true));
}

}  // namespace

std::string StatementLayoutFile(const std::string& programFolder, const std::string& name) {
  return platform::InstalledPath(programFolder, "grf/" + name + ".egd");
}

bool LoadStatement(platform::grid::GridModel& grid, const core::UnitBooks& books, const StatementRequest& request,
                   std::string* error, bool* detailTermsOverSummaries) {
  // Set before the early returns, so a failed load leaves false here and not the caller's old
  // value.
  if (detailTermsOverSummaries != nullptr) *detailTermsOverSummaries = false;
  const std::string file = StatementLayoutFile(books.ProgramFolder(), request.name);
  // The name is tested before the disk is asked. An unusable name or a missing file gives the
  // empty grid and can still return true; a file that exists but does not load returns false.
  if (!IsUsableStatementName(request.name) || !platform::FileExists(file)) {
    MakeEmpty(grid);
  } else if (!platform::grid::LoadGridFile(grid, file)) {
    MakeEmpty(grid);
    if (error != nullptr) *error = platform::grid::GridFileLastError();
    return false;
  }
  // Zero width hides column 0, whatever width the layout file gave it.
  grid.setColumnWidth(0, 0);
  AccountTotals totals(request.period);
  // On this failure the grid already holds the layout with its formulas not yet computed, so
  // callers must check the result before showing it.
  if (!GatherTotals(grid, books, request, totals, error)) return false;
  if (detailTermsOverSummaries != nullptr)
    *detailTermsOverSummaries = request.source == StatementSource::Summaries && totals.WantsDetails();
  ComputeStatementGrid(grid, [&totals](const std::string& content) { return EvaluateAccountFormula(content, totals); });
  return true;
}

std::string StatementSourceNotice(const core::UnitBooks& books, const StatementRequest& request) {
  if (request.source != StatementSource::Summaries) return {};
  const std::optional<std::int64_t> year = request.period.Key(false).year;
  const std::optional<std::int64_t> month = request.period.Key(true).month;
  if (!year || !month) return {};
  const std::string notice =
      ledgers::SummariesNotice(books, static_cast<int>(*year), static_cast<int>(*month), kSummarySourceAdvice);
  // An empty notice stays empty, so the statement's name is never shown without a message after
  // it.
  return notice.empty() ? notice : "报表“" + request.name + "”：" + notice;
}

}  // namespace statements
