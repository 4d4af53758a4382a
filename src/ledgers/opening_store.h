#pragma once
// Opening balances in the unit's tables. Last year's closing balances are
// rows of "bb.edb" (general accounts) and "mxbb.edb" (detail accounts); this
// year's movements up to last month are opening lines of "pz.edb": 号 0, 颜色
// "假", 摘要 "\并入手工帐数据", 核算科目 = 总账科目, 明细科目 empty for a
// general account. One record per account (and detail account) and period:
// a save finds the first record of its key and overwrites it, else appends.
// Every change is one table transaction: it is made whole or not at all.
#include <optional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "ledgers/opening_balances.h"

namespace ledgers {

// The table a tab's figures live in: "bb.edb" / "mxbb.edb" for last year's
// closing balances, "pz.edb" for the year to date; empty for none.
std::string OpeningTablePath(const core::UnitBooks& books, OpeningKind kind, bool detailTab);

// What a change came to: ok, or the message that says what failed (nothing
// was changed then).
struct StoreOutcome {
  bool ok = true;
  std::string message;
};

// A general account that owns detail accounts, with its 方向: the owners of
// three-column details ("slkm.edb") first, then those of multi-column ones
// ("dlkm.edb"), each once, in order of first appearance, with its first 方向.
struct DetailOwner {
  std::string account;
  std::string side;
  bool operator==(const DetailOwner&) const = default;
};
std::vector<DetailOwner> ListDetailOwners(const core::UnitBooks& books, std::string* error);

struct DetailOpeningRow {
  std::string detail;
  OpeningAmounts amounts;
  bool operator==(const DetailOpeningRow&) const = default;
};

struct DetailOpenings {
  std::vector<DetailOpeningRow> rows;
  bool stored = false;  // the rows were found (not prepared just now)
  std::string error;    // why nothing could be read or prepared
};

// The figures of the account's detail accounts for the period, in stored
// order. When none are stored yet, one zero record per detail account of
// the account ("slkm.edb", else "dlkm.edb") is written with `side`, so that
// the saves find them; rows stored for some detail accounts only are listed
// as they are.
DetailOpenings OpenDetailOpenings(const core::UnitBooks& books, const OpeningPeriod& period, const std::string& account,
                                  const std::string& side);

// One half of a grid row: the account and its stored amounts, if any.
struct GeneralGridEntry {
  std::string account;
  std::optional<OpeningAmounts> amounts;
};

// The general tab's grid: the chart's debit-side accounts ("真") on the left,
// the others on the right, each half from the top (for the year to date only
// the accounts without detail accounts; those are entered on the detail
// tab); the first stored record of each account; the totals of each half.
struct GeneralOpenings {
  std::vector<GeneralGridEntry> assets;
  std::vector<GeneralGridEntry> liabilities;
  OpeningAmounts assetTotals;
  OpeningAmounts liabilityTotals;
  std::string error;
  // The header row, the account rows and the totals row.
  int RowCount() const;
};
GeneralOpenings OpenGeneralOpenings(const core::UnitBooks& books, const OpeningPeriod& period);

// Writes the entry: a balance row (last year's closing) or an opening line
// (year to date), found by period, account, detail account (an empty one for
// a general account) and, for a line, 号 0 and the opening 摘要.
StoreOutcome SaveOpening(const core::UnitBooks& books, const OpeningEntry& entry);

// "重新设置": deletes the period's general-account figures, the rows of
// "bb.edb" of that year and month (whatever account they name) or the opening
// lines of "pz.edb" without a detail account; detail figures stay.
StoreOutcome ResetGeneralOpenings(const core::UnitBooks& books, const OpeningPeriod& period);

}  // namespace ledgers
