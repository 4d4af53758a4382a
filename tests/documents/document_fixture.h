#pragma once
// A program folder with one unit for the document tests: the unit's "pz.edb"
// (empty or with the given lines), the documents folder and, on request, the
// supplier and employee balance tables.
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "documents/document_entry.h"
#include "documents/document_lookups.h"
#include "documents/document_tables.h"
#include "support/test_support.h"
#include "vouchers/voucher_line.h"

namespace documentfixture {

inline constexpr const char* kTablePassword = "unit-secret";
inline constexpr const char* kOperator = "张会计";

documents::DocumentPlace MakePlace(const testsupport::ScopedProgramFolder& folder,
                                   const vouchers::VoucherLines& stored = {});

// A counterparty record: code, last document number, balance text.
struct Party {
  std::string code;
  std::string lastNumber;
  std::string balance;
};
// Writes a counterparty table ("gysz.edb" or "yssz.edb" of the supplier folder).
void WriteParties(const std::string& path, const std::vector<Party>& parties);
std::vector<Party> ReadParties(const std::string& path);

// A document of 5 March 2010 of that type, party and amount, numbered "X100305t1".
documents::DocumentEntry Entry(const std::string& type, const std::string& party, const std::string& amount);

// The records of a table as text rows ("<missing>" when there is no file).
std::vector<std::string> Rows(const std::string& path);
// The stored voucher lines.
vouchers::VoucherLines StoredLines(const documents::DocumentPlace& place);

// A line of voucher `number` of that month, dated the 1st, with no account or amounts.
vouchers::VoucherLine BareLine(int year, int month, int number);
// A detail line of voucher `number`: the party as 明细科目 of `account` (核算科目).
vouchers::VoucherLine PartyLine(int year, int month, int number, const std::string& account, const std::string& party,
                                core::Money debit, core::Money credit = {});
// A party's balance as the ledgers add it from every line of the year and
// last December's detail balances: "held 12.5", "none 0" or "unreadable".
std::string PartyBalanceByTheLedger(const documents::DocumentPlace& place, const std::string& account,
                                    const std::string& side, const std::string& party, int year);
// The same shape of text for what documents::PartyBalanceInBooks gave.
std::string PartyBalanceText(const std::optional<documents::PartyInBooks>& found);

}  // namespace documentfixture
