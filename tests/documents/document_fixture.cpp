/*
 * Builds a unit's folders and tables on disk for the document tests, fills in sample entries and
 * voucher lines, and reads tables back for comparison. MakePlace comes first for the helpers that
 * take a place, since they open the tables under it. Each helper opens its own handle with the
 * shared password and closes it before returning, so none stays open between calls. Set-up
 * failures are mostly recorded with EXPECT, which marks the test failed but lets the helper run
 * on.
 */
#include "document_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/table_walk.h"
#include "core/unit_tables.h"
#include "documents/document_types.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "ledgers/running_ledger.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/posting_chart.h"
#include "support/whole_reading.h"

namespace documentfixture {

using platform::Value;

namespace {

// The place wants the password in the program's own wrapped form, so it is passed through a
// password store. It has to start from kTablePassword, because the helpers here open the same
// files with that constant directly.
core::ModuleTablePassword TablePassword() {
  core::InstallationSettings settings;
  settings.settingsPassword = "settings-secret";
  settings.tablePassword = kTablePassword;
  return core::CopyTablePassword(core::BuildPasswordStore(settings));
}

}  // namespace

documents::DocumentPlace MakePlace(const testsupport::ScopedProgramFolder& folder,
                                   const vouchers::VoucherLines& stored) {
  documents::DocumentPlace place{{folder / "hsk/1001", "演示单位", "1001", TablePassword(), folder.path()},
                                 folder / "khk"};
  // The folders are made first, so that the chart and the voucher table have somewhere to be
  // written.
  EXPECT_TRUE(platform::CreateFolder(place.books.Folder()));
  EXPECT_TRUE(platform::CreateFolder(place.DocumentsFolder()));
  testsupport::WritePostingChart(place.books);
  EXPECT_TRUE(platform::TableCreate(place.books.VoucherLines(), core::VoucherTableDef().fields, kTablePassword));
  platform::TableHandle pz = platform::TableOpen(place.books.VoucherLines(), kTablePassword);
  // Lines go in as given, without sorting or checks. With none given the table exists and is
  // empty, which is not the same as a missing file.
  for (const auto& line : stored) EXPECT_TRUE(platform::TableAppendRecord(pz, vouchers::LineToValues(line)));
  platform::TableClose(pz);
  return place;
}

// Party has no name field, so the name is made from the code: G01 is stored as 单位G01, and a test
// must look the party up under that name. The balance is stored as text, just as given.
void WriteParties(const std::string& path, const std::vector<Party>& parties) {
  EXPECT_TRUE(platform::CreateFolder(platform::FolderOfPath(path)));
  EXPECT_TRUE(platform::TableCreate(path,
                                    {{"单位编号", platform::FieldType::Text, 20},
                                     {"单位名称", platform::FieldType::Text, 60},
                                     {"上次单据号", platform::FieldType::Text, 30},
                                     {"挂账金额", platform::FieldType::Text, 20}},
                                    kTablePassword));
  platform::TableHandle h = platform::TableOpen(path, kTablePassword);
  for (const Party& p : parties)
    EXPECT_TRUE(
        platform::TableAppendRecord(h, {Value(p.code), Value("单位" + p.code), Value(p.lastNumber), Value(p.balance)}));
  platform::TableClose(h);
}

std::vector<Party> ReadParties(const std::string& path) {
  std::vector<Party> parties;
  platform::TableHandle h = platform::TableOpen(path, kTablePassword);
  EXPECT_TRUE(core::WalkTable(h, [&](const platform::Record& r) {
    parties.push_back({r.Text("单位编号"), r.Text("上次单据号"), r.Text("挂账金额")});
  }));
  platform::TableClose(h);
  return parties;
}

// An unknown type gets index -1 and no prefix, leaving the number as 100305t1. The three date
// boxes and the date field state the same day, so a test that changes one should mind the other.
// Fund, last balance, expense and cash direction keep their defaults.
documents::DocumentEntry Entry(const std::string& type, const std::string& party, const std::string& amount) {
  documents::DocumentEntry e;
  e.typeText = type;
  const documents::DocumentType* t = documents::DocumentTypeNamed(type);
  e.typeIndex = t ? t->index : -1;
  e.number = std::string(t ? t->prefix : "") + "100305t1";
  e.yearText = "2010";
  e.monthText = "3";
  e.dayText = "5";
  e.date = platform::MakeDateTime(2010, 3, 5);
  e.party = party;
  e.amountText = amount;
  e.purpose = "三月";
  e.maker = kOperator;
  // Sample wording only: it reads as a receipt whatever the type, and is not composed from the
  // amount.
  e.reconciliation = "\r\n    今收到" + party + "交来货款";
  return e;
}

// Each field is followed by a bar, so two fields a and b give "a|b|". A missing file and one that
// does not open each give a marker row, which keeps them apart from an empty table's empty list.
std::vector<std::string> Rows(const std::string& path) {
  if (!platform::FileExists(path)) return {"<missing>"};
  std::vector<std::string> rows;
  platform::TableHandle h = platform::TableOpen(path, kTablePassword);
  if (!h) return {"<unreadable>"};
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
    std::string row;
    // Field numbers start at 1, so the count itself is the last field.
    for (int f = 1; f <= platform::TableFieldCount(h); ++f) row += platform::TableReadText(h, f) + "|";
    rows.push_back(row);
  }
  platform::TableClose(h);
  return rows;
}

vouchers::VoucherLines StoredLines(const documents::DocumentPlace& place) {
  vouchers::VoucherLines lines;
  platform::TableHandle h = platform::TableOpen(place.books.VoucherLines(), kTablePassword);
  EXPECT_TRUE(core::WalkTable(h, [&](const platform::Record& r) { lines.push_back(vouchers::LineFromRecord(r)); }));
  platform::TableClose(h);
  return lines;
}

// The month is not checked, so a test can ask for months such as 0 or 13 that no calendar has.
vouchers::VoucherLine BareLine(int year, int month, int number) {
  vouchers::VoucherLine line;
  line.year = year;
  line.month = month;
  line.day = 1;
  line.number = number;
  line.lineNo = 1;
  line.kind = vouchers::kOrdinaryLine;
  line.direction = "真";
  return line;
}

vouchers::VoucherLine PartyLine(int year, int month, int number, const std::string& account, const std::string& party,
                                core::Money debit, core::Money credit) {
  vouchers::VoucherLine line = BareLine(year, month, number);
  line.narration = "往来";
  line.bookedAccount = account;
  line.detailAccount = party;
  line.debit = debit;
  line.credit = credit;
  return line;
}

// The reference figure for the program's own lookup: it reads the year's lines on the account and
// the closing rows, then lets the ledger code add them up.
std::string PartyBalanceByTheLedger(const documents::DocumentPlace& place, const std::string& account,
                                    const std::string& side, const std::string& party, int year) {
  std::vector<ledgers::PostedLine> lines;
  std::vector<ledgers::BalanceRow> closing;
  // The closing rows are read only once the lines have been read, and a failure of either gives
  // "unreadable" instead of a partial balance.
  const bool read = place.books.ReadIfPresent(place.books.VoucherLines(), [&](platform::TableHandle h) {
    lines = testsupport::Whole(ledgers::ReadPostedLines(
        h, [&](int y, std::string_view, std::string_view c) { return y == year && c == account; }));
  }) && place.books.ReadIfPresent(place.books.DetailBalances(), [&](platform::TableHandle h) {
    closing = testsupport::Whole(ledgers::ReadBalanceRows(h));
  });
  if (!read) return "unreadable";
  // Whether the party occurs is found apart from the sum, since a party can be in the books with a
  // balance of 0. For 2010 a closing row counts only if it is of December 2009.
  bool held = std::any_of(lines.begin(), lines.end(), [&](const ledgers::PostedLine& l) { return l.detail == party; });
  for (const ledgers::BalanceRow& r : closing)
    held = held || (r.year == year - 1 && r.month == 12 && r.account == account && r.detail == party);
  const core::Money balance = ledgers::LedgerPeriodTotals(lines, closing, year, 13, account, party, side,
                                                          ledgers::LedgerSelection::DetailAccount)
                                  .balance;
  return std::string(held ? "held " : "none ") + balance.ToText();
}

// No answer and a party not held stay apart: the first gives "unreadable", the second "none" with
// its balance.
std::string PartyBalanceText(const std::optional<documents::PartyInBooks>& found) {
  if (!found) return "unreadable";
  return std::string(found->held ? "held " : "none ") + found->balance.ToText();
}

}  // namespace documentfixture
