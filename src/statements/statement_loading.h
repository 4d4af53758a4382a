#pragma once
// A statement shown in a grid: its layout file loaded, its formulas computed
// for the chosen year, month and source. Nothing is written back.
#include <string>

#include "core/unit_books.h"
#include "platform/grid/grid_model.h"
#include "statements/account_totals.h"

namespace statements {

// Where the amounts come from: the voucher summaries ("zzk.edb", 总分类账,
// with the opening lines of "pz.edb", which no summary holds) or the voucher
// lines ("pz.edb", 凭证).
enum class StatementSource { Summaries, Vouchers };

inline constexpr const char* kSummariesSource = "总分类账";
inline constexpr const char* kVouchersSource = "凭证";

struct StatementRequest {
  std::string name;
  StatementPeriod period;
  StatementSource source = StatementSource::Summaries;
};

// The layout of a statement: the program folder's own "grf/<name>.egd" when it
// has one, else the one shipped beside the executable; one for every unit.
std::string StatementLayoutFile(const std::string& programFolder, const std::string& name);

// Loads the books' program folder's layout (StatementLayoutFile) into the grid (a missing file gives an
// empty grid of one row and two columns), hides column 0 and computes the
// cells. A source or balance table not written yet reads as empty. False, with
// the reason in *error, when the layout file is damaged (the grid is then
// empty) or a table exists but cannot be read (the layout is shown uncomputed).
// *detailTermsOverSummaries (when given) tells whether the statement has
// detail-account terms and was computed over the summaries, which carry no
// detail accounts: those terms then hold only the opening balances.
bool LoadStatement(platform::grid::GridModel& grid, const core::UnitBooks& books, const StatementRequest& request,
                   std::string* error, bool* detailTermsOverSummaries = nullptr);

// What is said beside a statement computed for `request`: over the summaries
// of months 1 to the request's month, when they are not the books
// (ledgers::SummariesNotice with the advice to summarise again or take the
// vouchers), "报表“<name>”：" and that notice; over the vouchers, nothing.
inline constexpr const char* kSummarySourceAdvice = "请重新汇总或改选数据来源“凭证”";
std::string StatementSourceNotice(const core::UnitBooks& books, const StatementRequest& request);

}  // namespace statements
