#pragma once
// Opening balances, the arithmetic and the checks: which period a choice
// means, the balance of an entry by its side, the checks an entry passes
// before it is written (in the order the operator meets their messages) and
// the totals row of the general grid. No tables and no widgets here: the
// window reads its boxes into these structures, opening_store.* writes.
#include <optional>
#include <string>

#include "core/money.h"
#include "core/opening_line.h"
#include "core/typed_period.h"

namespace ledgers {

// What the figures of a tab are: none chosen yet, last year's closing
// balances ("上年结转数", the balance tables), or this year's movements from
// January to last month ("本年元月-上月累计(不含上年)", opening lines of "pz.edb").
enum class OpeningKind { None = 0, LastYearClosing = 1, YearToDate = 2 };

inline constexpr const char* kLastYearClosingCaption = "上年结转数";
inline constexpr const char* kYearToDateCaption = "本年元月-上月累计(不含上年)";

// The 摘要 that marks an opening line of "pz.edb" (号 0, 颜色 "假").
using core::kOpeningLineSummary;

// Messages of the detail tab.
inline constexpr const char* kChooseDataKindMessage = "请选择设置数据类型";
inline constexpr const char* kFillPeriodMessage = "请填写会计期间";
inline constexpr const char* kChooseSideMessage = "请选择科目方向";
inline constexpr const char* kFillDetailPeriodMessage = "请填写上年（月）余额时间";
inline constexpr const char* kChooseGeneralAccountMessage = "请选择总账科目名称";
inline constexpr const char* kChooseDetailAccountMessage = "请选择明细科目名称";
inline constexpr const char* kDetailEntryWrongMessage = "数据填列错误";
// Messages of the general tab.
inline constexpr const char* kFillYearMessage = "请填写会计年度";
inline constexpr const char* kChooseResetPeriodMessage = "请选择综合打开余额的会计时间";
inline constexpr const char* kResetQuestion = "真的要删除当前余额并重新设置吗？";
inline constexpr const char* kChoosePeriodMessage = "请选择会计时间";
inline constexpr const char* kFillGeneralPeriodMessage = "请填写上年12月余额时间";
inline constexpr const char* kChooseAccountMessage = "请选择科目名称";
inline constexpr const char* kGeneralEntryWrongMessage = "借贷余不相等，请修改";
inline constexpr const char* kMissingTableMessage = "请点击综合打开按钮以创建数据库";
// Both tabs: a period box that is filled but gives no year 1..9999 or month 1..12.
inline constexpr const char* kWrongYearMessage = core::kWrongYearMessage;
inline constexpr const char* kWrongMonthMessage = core::kWrongMonthMessage;
// The detail tab: the listed detail accounts are another account's.
inline constexpr const char* kDetailsOfAnotherAccountMessage = "所列明细科目不属于所选总账科目，请重新选择总账科目";

// The year and month boxes a choice fills, today being (year, month): last
// year's December for the closing balances; last month for the year to date,
// which in January is last year's December too. Both empty for none.
struct PeriodBoxes {
  std::string year;
  std::string month;
  bool operator==(const PeriodBoxes&) const = default;
};
PeriodBoxes PeriodBoxesFor(OpeningKind kind, int year, int month);

// A chosen period as the tables store it.
struct OpeningPeriod {
  OpeningKind kind = OpeningKind::None;
  int year = 0;
  int month = 0;
};

// The boxes as a period: none when either is empty or is not a whole year
// 1..9999 and month 1..12 (a typed "13" or "2025.5" would store figures that
// no ledger ever reads).
std::optional<OpeningPeriod> ReadOpeningPeriod(OpeningKind kind, const std::string& yearText,
                                               const std::string& monthText);
// Why ReadOpeningPeriod gives none: `emptyMessage` when a box is empty, else
// which box holds no year or month.
std::string PeriodRefusal(const std::string& yearText, const std::string& monthText, const char* emptyMessage);

// An amount as the grid, the lists and the 合计 box show it: money with
// thousands separators ("1,000,000.00", "-0.50", "0.00").
std::string AmountText(core::Money amount);
// A shown amount as an entry box takes it for typing: two decimals, no
// separators ("1000000.00"); a blank text stays blank.
std::string EntryBoxText(const std::string& shown);
// A typed amount (core::StoredAmountOf) where nothing can be refused (the
// balance boxes computed on focus, cells added up): anything that is not an
// amount counts as 0.
core::Money AmountOrZero(const std::string& text);

// The balance of an entry by its side: debit − credit for "真" (assets),
// credit − debit for "假" (liabilities and equity); none for any other side.
std::optional<core::Money> SideBalance(core::Money debit, core::Money credit, const std::string& side);

// The text a balance box shows for the typed debit and credit (anything not
// an amount counting as 0), as EntryBoxText; none for a side that is neither.
std::optional<std::string> BalanceBoxText(const std::string& debitText, const std::string& creditText,
                                          const std::string& side);

// One entry, checked and ready to be written.
struct OpeningEntry {
  OpeningPeriod period;
  std::string account;  // 总账科目
  std::string detail;   // 明细科目; empty for a general account
  core::Money debit;
  core::Money credit;
  core::Money balance;
  std::string side;  // "真" or "假"
};

// The outcome of the checks: the text the balance box shows afterwards (the
// computed balance once the side is known, else the box as it was), and
// either the message that stops the save or the entry.
struct EntryCheck {
  std::string balanceText;
  std::string message;
  std::optional<OpeningEntry> entry;
};

// The detail tab's boxes and selections as 添加修改 reads them.
struct DetailEntryInput {
  bool assetSide = false;      // 资产类 checked
  bool liabilitySide = false;  // 负债权益类 checked
  OpeningKind kind = OpeningKind::None;
  std::string yearText, monthText;
  std::string account;  // the chosen general account, empty when none
  std::string detail;   // the chosen detail account, empty when none
  std::string debitText, creditText, balanceText;
};
// "请选择科目方向" (neither or both sides), the balance computed, "请填写上年
// （月）余额时间", "请选择总账科目名称", "请选择明细科目名称", an amount that
// cannot be stored named by the detail account and its side (core::StoredAmountRefusal).
EntryCheck CheckDetailEntry(const DetailEntryInput& input);

enum class GridHalf { Assets, Liabilities };
// The side a half writes: "真" for the assets, "假" for the liabilities.
std::string HalfSide(GridHalf half);

// The general tab's boxes and grid row as 添加 of one half reads them.
struct GeneralEntryInput {
  GridHalf half = GridHalf::Assets;
  OpeningKind kind = OpeningKind::None;
  std::string yearText, monthText;
  int currentRow = -1;  // -1 when the grid has no current row
  int rowCount = 1;     // the header row, the account rows, the totals row
  std::string account;  // the half's account cell of the current row
  std::string debitText, creditText, balanceText;
};
// The balance computed, "请选择会计时间", "请填写上年12月余额时间", "请选择科目
// 名称" (no current row, the header or totals row, or no account in this half
// of the row: a save there would write an account named after the totals), an
// amount that cannot be stored named by the account and its side (core::StoredAmountRefusal).
EntryCheck CheckGeneralEntry(const GeneralEntryInput& input);

// The three amounts of a grid half or a detail row.
struct OpeningAmounts {
  core::Money debit;
  core::Money credit;
  core::Money balance;
  bool operator==(const OpeningAmounts&) const = default;
};

// The totals row after a save: the row's old amounts taken out, its new ones
// put in. None when a sum leaves the amount range.
std::optional<OpeningAmounts> ReplaceInTotals(const OpeningAmounts& totals, const OpeningAmounts& before,
                                              const OpeningAmounts& after);

}  // namespace ledgers
