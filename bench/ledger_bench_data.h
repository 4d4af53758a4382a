#pragma once
// A generated unit for the ledger benchmark: a chart of general accounts (some
// with detail accounts), one year of vouchers in "pz.edb", last December's
// rows in "bb.edb" and "mxbb.edb", and the same postings as a plain-text
// journal for the `ledger` command-line tool.
#include <cstddef>
#include <string>

namespace ledgerbench {

inline constexpr int kYear = 2026;
inline constexpr int kGeneralAccounts = 150;

// The generated names: general accounts "G000".."G149", detail accounts
// "D<account><nn>" under the accounts that have them.
std::string GeneralName(int account);
std::string DetailName(int account, int detail);
bool HasDetails(int account);

struct GeneratedUnit {
  std::size_t voucherLines = 0;
  std::string busiestAccount;  // the general account with the most lines
  std::string busiestDetail;   // its detail account with the most lines
};

// Writes the unit's tables into `unitFolder` (under `password`) and the
// journal to `journalPath`. About `lines` voucher lines; the seed is fixed.
// False with a message on stderr when a table cannot be written.
bool GenerateUnit(const std::string& unitFolder, const std::string& password, const std::string& journalPath,
                  std::size_t lines, GeneratedUnit& out);

}  // namespace ledgerbench
