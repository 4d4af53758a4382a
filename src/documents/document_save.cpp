#include "documents/document_save.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/posting_accounts.h"
#include "core/table_walk.h"
#include "core/whole_number.h"
#include "documents/document_postings.h"
#include "documents/document_widths.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "platform/text/byte_text.h"
#include "vouchers/voucher_lines_write.h"

namespace documents {

namespace {

using core::Money;
using platform::Value;

DocumentSaveResult Refused(std::string message, MessageIcon icon, EntryBox box = nullptr) {
  DocumentSaveResult r;
  r.messages.push_back(std::move(message));
  r.icon = icon;
  r.box = box;
  return r;
}

// A failed save: why, then "保存失败".
DocumentSaveResult Failed(const std::string& why) {
  DocumentSaveResult r;
  if (!why.empty()) r.messages.push_back(why);
  r.messages.push_back("保存失败");
  r.icon = MessageIcon::Error;
  return r;
}

// What a document of a kind does to its party's balance and where its
// reconciliation row goes.
struct CounterpartyEffect {
  ReconciliationBook book = ReconciliationBook::None;
  bool changesParty = false;
  Money change;  // added to the party's 挂账金额
};

CounterpartyEffect EffectOf(DocumentKind kind, const DocumentEntry& e, const DocumentAmounts& m) {
  const Money a = m.amount, expense = m.expense;
  switch (kind) {
    case DocumentKind::GoodsReceipt:
    case DocumentKind::OtherIncome:
    case DocumentKind::BankToCash: return {ReconciliationBook::Receipts, false, Money{}};
    case DocumentKind::CashToBank:
    case DocumentKind::Expense: return {ReconciliationBook::Payments, false, Money{}};
    case DocumentKind::GoodsPayment: return {ReconciliationBook::Payments, true, -a};
    case DocumentKind::StaffLoan: return {ReconciliationBook::Payments, true, a};
    case DocumentKind::LoanSettlement:
      // Returned cash settles the loan together with the expenses, as the voucher does.
      if (e.balanceIndex == kCashReturned) return {ReconciliationBook::Receipts, true, -expense - a};
      return {ReconciliationBook::Payments, true, a - expense};
  }
  return {};
}

bool AppendLines(const core::UnitBooks& books, const vouchers::VoucherLines& lines) {
  const core::ScopedTable pz = books.Open(books.VoucherLines());
  if (!pz) return false;
  for (const vouchers::VoucherLine& line : lines)
    if (!AppendVoucherLine(*pz, line)) return false;
  return true;
}

// A record of the party's code in its counterparty table and its balance
// after the document.
struct PartyChange {
  std::size_t recno;
  Money after;
};

// The party's records with their balances moved by `change`, read whole before
// anything is written: a record behind a damaged block would keep its old
// balance. None, with why, when the table cannot be read or a balance is no
// amount. An empty code names no party.
std::optional<std::vector<PartyChange>> ReadPartyChanges(const DocumentPlace& place, const std::string& path,
                                                         const DocumentEntry& e, Money change, std::string& why) {
  const core::ScopedTable parties = place.books.Open(path);
  if (!parties) {
    why = platform::TableErrorText("无法打开：" + platform::TableLastReason(), path);
    return std::nullopt;
  }
  std::vector<PartyChange> changes;
  if (e.partyCode.empty()) return changes;
  std::optional<std::string> unread;  // the first stored balance that is no amount
  const core::Reading<std::size_t> walk = core::WalkTable(*parties, [&](const platform::Record& r) {
    if (r.Text(kPartyCodeField) != e.partyCode || unread) return;
    const std::string stored = r.Text(kPartyBalanceField);
    const std::optional<Money> balance = stored.empty() ? Money{} : Money::Parse(stored);
    const Money after = balance ? *balance + change : Money::Invalid();
    if (!after.IsValid()) unread = stored;
    changes.push_back({r.Number(), after});
  });
  if (!walk) {
    why = walk.Refusal();
    return std::nullopt;
  }
  if (unread) {
    why = "往来单位" + e.partyCode + "的挂账金额无法识别：" + *unread;
    return std::nullopt;
  }
  return changes;
}

// Writes the party's new balances and notes the document as its last one.
bool WritePartyChanges(const DocumentPlace& place, const std::string& path, const DocumentEntry& e,
                       const std::vector<PartyChange>& changes) {
  const core::ScopedTable parties = place.books.Open(path);
  if (!parties) return false;
  for (const PartyChange& c : changes)
    if (!platform::TableGoTo(*parties, c.recno) ||
        !platform::TableSetFields(
            *parties, {{kPartyLastNumberField, Value(e.number)}, {kPartyBalanceField, Value(c.after.ToText())}}))
      return false;
  return true;
}

bool AppendReconciliationRow(const DocumentPlace& place, const std::string& path, const DocumentEntry& e,
                             Money amount) {
  const core::ScopedTable rows = place.books.Open(path);
  const double a = amount.ToDouble();
  return rows && platform::TableAppendRecord(*rows, {Value(platform::DateOnly(e.date)), Value(e.number), Value(e.party),
                                                     Value(e.maker), Value(a), Value(a)});
}

bool AppendDocumentRecord(const DocumentPlace& place, const std::string& path, const DocumentEntry& e, Money amount) {
  const core::ScopedTable documents = place.books.Open(path);
  return documents && platform::TableAppendRecord(
                          *documents, {Value(e.date), Value(e.number), Value(e.party), Value(amount.ToDouble()),
                                       Value(e.reconciliation), Value(DocumentDetailText(e))});
}

// Makes a table (and its folder) that nothing else creates when it is first needed.
bool EnsureTable(const core::UnitBooks& books, const std::string& path, const platform::TableDef& def,
                 std::string& why) {
  if (platform::FileExists(path)) return true;
  if (platform::CreateFolder(platform::FolderOfPath(path)) && books.CreateIfMissing(path, def)) return true;
  why = platform::TableErrorText("无法建立：" + platform::TableLastReason(), path);
  return false;
}

}  // namespace

bool AppendVoucherLine(platform::TableHandle voucherTable, vouchers::VoucherLine line) {
  const int width = platform::TableFieldWidth(voucherTable, "对账信息");
  if (width > 0) line.reconciliation = platform::TextLeft(line.reconciliation, static_cast<std::size_t>(width));
  return platform::TableAppendRecord(voucherTable, vouchers::LineToValues(line));
}

std::optional<int> NextDocumentVoucherNumber(const core::UnitBooks& books, int month, std::string* error) {
  std::optional<double> largest;
  // Only the blocks that can hold lines of the month are read, not the year's
  // vouchers. A voucher table that cannot be read has no largest number: the
  // next one is never guessed.
  if (!books.ReadWholeIfPresent(
          books.VoucherLines(),
          [&](platform::TableHandle h) {
            const core::Reading<std::size_t> walk = core::WalkTable(
                h,
                [&](const platform::Record& r) {
                  const double m = r.Num("月");
                  if (m - month <= 0.0000001 && month - m <= 0.0000001 && (!largest || r.Num("号") > *largest))
                    largest = r.Num("号");
                },
                {std::nullopt, month, std::nullopt});
            return walk;
          },
          error))
    return std::nullopt;
  return core::WholeNumber(largest.value_or(0)) + 1;
}

DocumentSaveResult SaveDocument(const DocumentPlace& place, const DocumentEntry& e, const std::string& operatorName,
                                VoucherMakingMode mode) {
  if (e.typeText.empty()) return Refused("没有保存的内容", MessageIcon::Question);
  if (e.number.empty()) return Refused("请填写单据编号", MessageIcon::Question, &DocumentEntry::number);
  const std::optional<std::string> tablePath = DocumentTablePath(place, e.yearText);
  // The boxes are read as drawing up reads them: a month edited to "1x" posts nothing, never in January.
  const std::optional<DocumentDay> day = ReadDocumentDay(e);
  if (!tablePath || !day || platform::MakeDateTime(day->year, day->month, day->day).IsEmpty() || !e.date.IsValid())
    return Refused(kWrongDocumentDay, MessageIcon::Question,
                   UnreadDayBox(e) ? UnreadDayBox(e) : &DocumentEntry::yearText);

  std::string why;
  // An amount that cannot be read is refused before anything is read or written, never saved as 0.
  EntryBox unread = nullptr;
  const std::optional<DocumentAmounts> amounts = ReadDocumentAmounts(e, why, &unread);
  if (!amounts) return Refused(why, MessageIcon::Error, unread);
  const std::optional<bool> taken = DocumentNumberTaken(place, *tablePath, e.number, &why);
  if (!taken) return Failed(why);
  if (*taken) return Refused("编号重复，不能保存", MessageIcon::Error, &DocumentEntry::number);

  const std::optional<int> voucherNumber = NextDocumentVoucherNumber(place.books, day->month, &why);
  if (!voucherNumber) return Failed(why);
  accounts::PostingChart chart;
  if (!accounts::ReadPostingChart(place.books, chart, &why)) return Failed(why);
  const DocumentPostings postings = PostDocument(e, chart.CashAccount(), operatorName, *voucherNumber);
  if (!postings.refusal.empty()) return Refused(postings.refusal, MessageIcon::None);
  if (std::string tooLong = CheckDocumentWidths(e, postings.lines); !tooLong.empty())
    return Refused(tooLong, MessageIcon::Error);
  std::vector<std::string> posted;
  for (const vouchers::VoucherLine& line : postings.lines) posted.push_back(line.account);
  if (const std::string missing = chart.FirstMissing(posted); !missing.empty())
    return Refused(accounts::MissingAccountMessage(missing), MessageIcon::Error);
  // A line the voucher window would refuse is never posted: the bank or expense books would no
  // longer add up to their account.
  if (std::string why = CheckPostedDetails(postings, chart); !why.empty()) return Refused(why, MessageIcon::Question);

  const bool counterparties = mode == VoucherMakingMode::WithCounterparty;
  const CounterpartyEffect effect = EffectOf(DocumentTypeNamed(e.typeText)->kind, e, *amounts);
  const std::string rowsPath = counterparties ? ReconciliationTablePath(place, effect.book) : "";
  const std::string partyPath =
      counterparties && effect.changesParty ? PartyTablePath(place, DocumentTypeNamed(e.typeText)->kind) : "";
  std::optional<std::vector<PartyChange>> partyChanges;
  if (!partyPath.empty()) {
    partyChanges = ReadPartyChanges(place, partyPath, e, effect.change, why);
    if (!partyChanges) return Failed(why);
  }
  if (!EnsureTable(place.books, *tablePath, DocumentTableDef(), why)) return Failed(why);
  if (!rowsPath.empty() && !EnsureTable(place.books, rowsPath, ReconciliationTableDef(), why)) return Failed(why);

  // The voucher window's copies of "pz.edb" follow in the same transaction.
  vouchers::VoucherLinesWritten saved = vouchers::WriteVoucherLines(place.books, [&](std::string& reason) {
    bool ok = AppendLines(place.books, postings.lines);
    if (ok && partyChanges) ok = WritePartyChanges(place, partyPath, e, *partyChanges);
    if (ok && !rowsPath.empty()) ok = AppendReconciliationRow(place, rowsPath, e, amounts->amount);
    if (ok) ok = AppendDocumentRecord(place, *tablePath, e, amounts->amount);
    if (!ok && reason.empty()) reason = platform::TableLastError();
    return ok;
  });
  if (!saved.written) return Failed(saved.why);

  DocumentSaveResult done;
  done.done = true;
  done.voucherNumber = *voucherNumber;
  done.messages.push_back(counterparties ? "保存成功" : "保存完成");
  // A number freed by a deletion inside a stored summary's range may be taken again.
  if (!saved.summariseAgain.empty()) done.messages.push_back(std::move(saved.summariseAgain));
  return done;
}

}  // namespace documents
