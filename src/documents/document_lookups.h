#pragma once
// What the documents window offers while a document is typed: the names of
// the party box (counterparties, staff, bank and expense accounts), the
// shortcut search, the party's code and balance, and the currency label.
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "documents/document_tables.h"

namespace documents {

// One name of a pick list with its second column: a counterparty's shortcut
// (快捷方式) or an employee's file number (档案编号).
struct PickRow {
  std::string name;
  std::string second;
};
using PickList = std::vector<PickRow>;

// The rows of a counterparty table (单位名称, 快捷方式) in stored order; empty
// when it is missing or cannot be read.
PickList ReadCounterpartyPickList(const DocumentPlace& place, const std::string& path);
// The staff (姓名, 档案编号) of a personnel table, sorted by name.
PickList ReadStaffPickList(const DocumentPlace& place, const std::string& path);

// The detail accounts of a general account (银行存款 in "slkm.edb", 管理费用 in
// "dlkm.edb") in stored order.
std::vector<std::string> DetailAccountsOf(const DocumentPlace& place, const std::string& table,
                                          const std::string& account);

// The names whose shortcut begins with the typed text, in list order; none for
// an empty text.
std::vector<std::string> FilterByShortcut(const PickList& list, const std::string& typed);

// What the form keeps of the chosen party.
struct PartyBalance {
  std::string code;        // 单位编号
  std::string lastNumber;  // 上次单据号
  std::string balance;     // 挂账金额
};
// The party of that name in a counterparty table: found by its name, so a
// party chosen from a filtered list is the party named, never the record at
// the list's position. None when no record has the name or the table cannot
// be read.
std::optional<PartyBalance> LookUpPartyBalance(const DocumentPlace& place, const std::string& path,
                                               const std::string& name);

// A party's balance as the books hold it: the balance of `account` on `side`
// with the party as its detail account, last year's closing balance plus every
// line of `year`. `held` is false when the books have neither for the party.
// None, with the reason in `why`, when a table cannot be read or the balance
// is beyond the amounts the books hold.
struct PartyInBooks {
  bool held = false;
  core::Money balance;
};
// What one walk of "pz.edb" found of a party's lines in a year, with the note
// the table carried then. A note stays only while the records it was set with
// are there, so while "pz.edb" carries the same note the same question needs
// no second walk.
struct PartyLinesRead {
  std::string linesNote;  // empty: the table had none, and nothing is kept
  int year = 0;
  std::string account, party;  // 核算科目, 明细科目
  bool held = false;           // any line of the party on the account in the year
  core::Money debit, credit;   // of those in months up to 12
};
// With `kept`, a read kept there for the same question and the note "pz.edb"
// still carries stands for the walk; the read made (or taken) is kept there
// afterwards, and nothing when the books could not be read.
std::optional<PartyInBooks> PartyBalanceInBooks(const DocumentPlace& place, const std::string& account,
                                                const std::string& side, const std::string& party, int year,
                                                std::string& why, std::optional<PartyLinesRead>* kept = nullptr);

// A borrower's outstanding loan as the books hold it: the balance of 其他应收款
// with the borrower as its detail account (where staff loans and their
// settlements post); 0 when the books hold none.
std::optional<core::Money> LoanBalanceInBooks(const DocumentPlace& place, const std::string& borrower, int year,
                                              std::string& why);

// The currency label: the first name whose ratio is exactly "1"; "元" when no
// names are set; `shown` when none has ratio 1. Lists are joined by "|".
std::string BaseCurrencyName(const std::string& names, const std::string& ratios, const std::string& shown);

// The skin picture of the window from the stored picture number ("记录" of
// "skin/bl.ini"): the number plus 1, 1 after 5; the default, and a stored
// value that names no picture, give 3.
std::string DocumentSkinPicture(const std::string& stored);

}  // namespace documents
