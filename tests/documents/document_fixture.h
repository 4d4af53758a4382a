#pragma once
// A program folder with one unit for the document tests: the unit's "pz.edb"
// (empty or with the given lines), the documents folder and, on request, the
// supplier and employee balance tables.
#include <string>
#include <vector>

#include "documents/document_entry.h"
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

}  // namespace documentfixture
