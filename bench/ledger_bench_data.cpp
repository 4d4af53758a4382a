/*
 * Generates a unit's balance and voucher tables together with a plain-text journal of the same
 * postings, so that totals computed from the tables can be compared with those of the `ledger`
 * tool. The opening balances of the previous December come first, then two-legged vouchers spread
 * over the twelve months until the requested number of lines is reached. Lines are counted per
 * account and per detail on the way, and the counts then choose the busiest pair for the caller.
 * Amounts are drawn as whole cents, which the journal prints exactly and the tables take as
 * doubles.
 */
#include "ledger_bench_data.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "accounts/account_tables.h"
#include "ledgers/balance_tables.h"
#include "platform/table/table.h"

namespace ledgerbench {

namespace {

using platform::Value;

constexpr int kDebitSideAccounts = 70;
constexpr int kAccountsWithDetails = 25;
constexpr int kDetailsPerAccount = 40;  // 25 × 40 = 1,000 detail accounts

// Accounts 0 to 69 are on the "真" side, where a balance is debit less credit; the later ones are
// on the "假" side, where it is credit less debit.
const char* Side(int account) { return account < kDebitSideAccounts ? "真" : "假"; }

// The sign is written apart from the digits because -5 / 100 is 0 and would lose it: -5 gives
// "-0.05".
std::string Cents(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                std::llabs(cents) % 100);
  return text;
}

bool Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), platform::TableLastError().c_str());
  return false;
}

}  // namespace

// The fixed width matters: GenerateUnit reads the number back from behind the "G", and the
// benchmark's register query matches an account by prefix, which needs names of equal length.
std::string GeneralName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "G%03d", i);
  return name;
}
std::string DetailName(int account, int i) {
  char name[16];
  std::snprintf(name, sizeof name, "D%03d%02d", account, i);
  return name;
}
// With 150 general accounts the step is 6, so accounts 0, 6, 12 and so on up to 144 have details,
// 25 in all.
bool HasDetails(int account) { return account % (kGeneralAccounts / kAccountsWithDetails) == 0; }

bool GenerateUnit(const std::string& unitFolder, const std::string& password, const std::string& journalPath,
                  std::size_t lines, GeneratedUnit& out) {
  // The seed is fixed, so runs with the same line count and standard library get the same data.
  std::mt19937_64 random(20261212);
  const auto between = [&](long long low, long long high) {
    return std::uniform_int_distribution<long long>(low, high)(random);
  };
  std::ofstream journal(journalPath);
  std::map<std::string, std::size_t> accountLines, detailLines;

  // Last December: every general account, and every detail account.
  const std::string bbPath = unitFolder + "/bb.edb", mxbbPath = unitFolder + "/mxbb.edb";
  if (!platform::TableCreate(bbPath, ledgers::AccountBalanceTableDef().fields, password) ||
      !platform::TableCreate(mxbbPath, ledgers::DetailBalanceTableDef().fields, password))
    return Fail("create balance tables");
  platform::TableHandle bb = platform::TableOpen(bbPath, password);
  platform::TableHandle mxbb = platform::TableOpen(mxbbPath, password);
  journal << kYear - 1 << "/12/31 Opening balances\n";
  for (int a = 0; a < kGeneralAccounts; ++a) {
    const long long debit = between(0, 5000000), credit = between(0, 5000000);
    const std::string side = Side(a);
    const double balance = (side == "真" ? debit - credit : credit - debit) / 100.0;
    if (!platform::TableAppendRecord(bb, {Value(kYear - 1), Value(12), Value(GeneralName(a)), Value(debit / 100.0),
                                          Value(credit / 100.0), Value(balance), Value(side)}))
      return Fail("bb.edb");
    // The journal takes debit less credit whatever the side. A "假" account with debit 300.00 and
    // credit 500.00 has balance 200.00 in the table and -200.00 here.
    journal << "    " << GeneralName(a) << "  " << Cents(debit - credit) << "\n";
    // Each detail gets a fortieth of the account's debit: 400,000 cents / 4000.0 is 100.00. The
    // 4000 combines cents per unit with kDetailsPerAccount, so the two must change together.
    for (int d = 0; HasDetails(a) && d < kDetailsPerAccount; ++d)
      if (!platform::TableAppendRecord(
              mxbb, {Value(kYear - 1), Value(12), Value(GeneralName(a)), Value(DetailName(a, d)), Value(debit / 4000.0),
                     Value(0.0), Value(debit / 4000.0), Value(side)}))
        return Fail("mxbb.edb");
  }
  // A posting without an amount makes `ledger` fill in whatever balances the entry.
  journal << "    Equity:Opening\n\n";
  if (!platform::TableClose(bb) || !platform::TableClose(mxbb)) return Fail("write balance tables");

  // Vouchers of two postings: a debit and a credit of the same amount. A
  // posting to an account with details is an account line followed by its
  // detail line (empty 总账科目, the account in 核算科目); the journal posts it
  // to "account:detail".
  const std::string pzPath = unitFolder + "/pz.edb";
  if (!platform::TableCreate(pzPath, accounts::VoucherTableDef().fields, password)) return Fail("create pz.edb");
  platform::TableHandle pz = platform::TableOpen(pzPath, password);
  const auto append = [&](int month, int day, int number, const std::string& account, const std::string& carrying,
                          const std::string& detail, double debit, double credit, const char* side) {
    return platform::TableAppendRecord(
        pz, {Value(kYear), Value(month), Value(day), Value(number), Value(1), Value(""), Value("业务往来款项"),
             Value(account), Value(carrying), Value(detail), Value(debit), Value(credit), Value(side)});
  };
  std::size_t written = 0, flushed = 0;
  // A voucher adds two to four lines and is always finished, so the total can pass `lines` by up
  // to three. Numbers run on through the year without restarting each month.
  for (int number = 1; written < lines; ++number) {
    // Since written < lines, the quotient is at most 11 and the month at most 12; 50,000 of
    // 100,000 lines gives month 7.
    const int month = static_cast<int>((written * 12) / lines) + 1;
    const int day = static_cast<int>(between(1, 28));
    const long long cents = between(1, 10000000);
    char date[32];
    std::snprintf(date, sizeof date, "%d/%02d/%02d", kYear, month, day);
    journal << date << " 凭证" << number << "\n";
    for (int leg = 0; leg < 2; ++leg) {
      // A skewed choice so that one account is clearly the busiest.
      const int a =
          static_cast<int>(std::min<long long>(between(0, kGeneralAccounts - 1), between(0, kGeneralAccounts - 1)));
      const double debit = leg == 0 ? cents / 100.0 : 0, credit = leg == 0 ? 0 : cents / 100.0;
      const std::string account = GeneralName(a);
      if (!append(month, day, number, account, account, "", debit, credit, Side(a))) return Fail("pz.edb");
      ++written;
      ++accountLines[account];
      std::string journalAccount = account;
      if (HasDetails(a)) {
        const std::string detail = DetailName(a, static_cast<int>(between(0, kDetailsPerAccount - 1)));
        // The detail line repeats the amount of the account line but leaves the account column
        // empty, so summing by that column counts the money once.
        if (!append(month, day, number, "", account, detail, debit, credit, Side(a))) return Fail("pz.edb");
        ++written;
        ++detailLines[account + "/" + detail];
        journalAccount += ":" + detail;
      }
      // One posting per leg, debit positive and credit negative, so each voucher sums to zero.
      journal << "    " << journalAccount << "  " << Cents(leg == 0 ? cents : -cents) << "\n";
    }
    journal << "\n";
    // Written as it grows, as a year of saves writes it: the unit's making
    // should not set the benchmark's peak memory.
    if (written - flushed >= 50000) {
      if (!platform::TableFlush(pz)) return Fail("write pz.edb");
      flushed = written;
    }
  }
  if (!platform::TableClose(pz)) return Fail("write pz.edb");
  out.voucherLines = written;

  std::size_t most = 0;
  // Only accounts with details qualify, so that a detail can be chosen below. On a tie the lower
  // name stays, as the map is sorted and the comparison strict.
  for (const auto& [account, count] : accountLines)
    if (HasDetails(std::stoi(account.substr(1))) && count > most) {
      most = count;
      out.busiestAccount = account;
    }
  most = 0;
  // Keys look like "G012/D01207"; the slash in the prefix ends the account name, and the substr
  // drops both.
  for (const auto& [key, count] : detailLines)
    if (key.rfind(out.busiestAccount + "/", 0) == 0 && count > most) {
      most = count;
      out.busiestDetail = key.substr(out.busiestAccount.size() + 1);
    }
  // Stream errors stick, so this one check also catches a journal that could not be opened.
  return journal.good();
}

}  // namespace ledgerbench
