/*
 * Holds the state behind the documents window and turns each choice made there into changes of one
 * shared entry and its form layout. Choosing a type resets both, and the later choices of fund
 * type, direction, date and party fill them in. Drawing up then checks the entry, composes its
 * texts and numbers it, and saving hands the same entry to SaveDocument. The chosen type's index
 * steers the party lists and lookups, so a type has to be chosen before a party. In Plain mode the
 * party's last balance is taken from the books at drawing up and again at saving.
 */
#include "documents/document_session.h"

#include "documents/document_lookups.h"
#include "documents/document_types.h"
#include "ledgers/balance_tables.h"

namespace documents {

namespace {

std::string Digits(int n) { return std::to_string(n); }

}  // namespace

// The parameters are moved into the members, so the body has to read place_ and settings_. The
// counterparty lists are loaded in WithCounterparty mode only; in Plain mode they stay empty, and
// SearchParties has nothing to filter. Lists are read once here and not refreshed by later
// choices.
DocumentSession::DocumentSession(DocumentPlace place, DocumentsModuleSettings settings, const platform::DateTime& today)
    : place_(std::move(place)), settings_(std::move(settings)) {
  if (settings_.mode == VoucherMakingMode::WithCounterparty) {
    suppliers_ = ReadCounterpartyPickList(place_, place_.SupplierFolder() + "/gysz.edb");
    customers_ = ReadCounterpartyPickList(place_, place_.customerFolder + "/khsz.edb");
    borrowers_ = ReadCounterpartyPickList(place_, place_.SupplierFolder() + "/yssz.edb");
  }
  staff_ = ReadStaffPickList(place_, settings_.personnelFolder + "/hmc.edb");
  entry_.maker = settings_.operatorName;
  ChangeDate(today);
}

// Points into the session's own lists, so the result lives no longer than the session. Null means
// the type takes its names from accounts or no valid type is chosen; an empty list is still a
// non-null result.
const PickList* DocumentSession::PartyList() const {
  const DocumentType* type = DocumentTypeAt(entry_.typeIndex);
  if (!type) return nullptr;
  switch (type->names) {
    case PartyNames::Customers: return &customers_;
    case PartyNames::Suppliers: return &suppliers_;
    case PartyNames::Borrowers: return &borrowers_;
    case PartyNames::Staff: return &staff_;
    default: return nullptr;
  }
}

std::optional<DocumentMessage> DocumentSession::ChooseType(int index) {
  DocumentEntry& e = entry_;
  for (std::string* text :
       {&e.number, &e.fundText, &e.amountText, &e.party, &e.expenseText, &e.expenseAccount, &e.reconciliation,
        &e.handler, &e.runningBalance, &e.purpose, &e.lastNumber, &e.lastAmountText, &e.bankAccount})
    text->clear();
  e.balanceIndex = -1;
  e.fundIndex = -1;
  // Cleared before the index is checked: after a separator the other labels and lists of the
  // former type stay in the layout, but the bank group is hidden.
  layout_.bankGroup = false;
  const DocumentType* type = DocumentTypeAt(index);
  if (!type) {
    e.typeText.clear();
    e.typeIndex = -1;
    return DocumentMessage{"请选择类型名称"};
  }
  e.typeText = type->name;
  // Has to be set before PartyList() is called below, which finds the type through this index.
  e.typeIndex = index;
  // Starting from a fresh layout brings back the default expense label and drops the group bits
  // that ChooseFundBalance may have added for an earlier settlement.
  layout_ = DocumentLayout{};
  layout_.title = type->title;
  layout_.partyLabel = type->partyLabel;
  layout_.amountLabel = type->amountLabel;
  layout_.groups = type->groups;
  if (const PickList* list = PartyList())
    for (const PickRow& row : *list) layout_.partyNames.push_back(row.name);
  if (type->names == PartyNames::BankAccounts) layout_.partyNames = BankAccounts();
  const std::vector<std::string> expenses = DetailAccountsOf(place_, place_.books.MultiColumnAccounts(), "管理费用");
  if (type->names == PartyNames::ExpenseAccounts) layout_.partyNames = expenses;
  if (type->kind == DocumentKind::LoanSettlement) {
    layout_.expenseAccountLabel = "费用科目";
    layout_.expenseAccounts = expenses;
  }
  return std::nullopt;
}

void DocumentSession::ChooseFundType(int index, const std::string& text) {
  entry_.fundIndex = index;
  entry_.fundText = text;
  // Index 0 is cash, and -1 means nothing is selected; both hide the bank group.
  layout_.bankGroup = index > 0;
}

std::optional<DocumentMessage> DocumentSession::ChooseFundBalance(int index) {
  // Refused before anything is assigned, so the earlier direction and labels stand.
  if (index != kCashReturned && index != kCashPaidOut) return DocumentMessage{"请选择类型"};
  entry_.balanceIndex = index;
  layout_.amountLabel = index == kCashReturned ? "收回现金数" : "退给现金数";
  layout_.partyLabel = "原借款人";
  layout_.expenseLabel = "票据总额";
  // Added to the type's own groups, not put in their place. Switching between the two directions
  // sets the same bits again, so it changes nothing here.
  layout_.groups |= kAmountAndParty | kFundBalance;
  return std::nullopt;
}

void DocumentSession::ChangeDate(const platform::DateTime& date) {
  // The time of day is dropped so that documents of one day compare equal when they are counted
  // for numbering.
  entry_.date = platform::DateOnly(date);
  entry_.yearText = Digits(date.year);
  entry_.monthText = Digits(date.month);
  entry_.dayText = Digits(date.day);
}

void DocumentSession::ChooseParty(const std::string& name) {
  entry_.party = name;
  const DocumentType* type = DocumentTypeAt(entry_.typeIndex);
  if (!type) return;
  if (type->kind == DocumentKind::OtherIncome) {
    // Cleared first, so a name that is not in the staff list ends with no code. Among staff of the
    // same name the first row gives the code.
    entry_.partyCode.clear();
    for (const PickRow& row : staff_)
      if (row.name == name) {
        entry_.partyCode = row.second;
        break;
      }
    return;
  }
  std::string table;
  switch (type->kind) {
    case DocumentKind::GoodsReceipt: table = place_.customerFolder + "/khsz.edb"; break;
    case DocumentKind::GoodsPayment: table = place_.SupplierFolder() + "/gysz.edb"; break;
    case DocumentKind::StaffLoan:
    case DocumentKind::LoanSettlement: table = place_.SupplierFolder() + "/yssz.edb"; break;
    default: return;  // accounts: drawing up gives their fixed codes
  }
  // A name without a record leaves no earlier party's code behind.
  const PartyBalance found = LookUpPartyBalance(place_, table, name).value_or(PartyBalance{});
  // These three are replaced together, so code, last number and balance belong to the same party.
  // In Plain mode the balance is replaced again from the books at drawing up and at saving.
  entry_.partyCode = found.code;
  entry_.lastNumber = found.lastNumber;
  entry_.lastAmountText = found.balance;
}

std::vector<std::string> DocumentSession::SearchParties(const std::string& typed) const {
  const DocumentType* type = DocumentTypeAt(entry_.typeIndex);
  if (!type) return {};
  if (type->kind == DocumentKind::GoodsPayment) return FilterByShortcut(suppliers_, typed);
  if (type->kind == DocumentKind::GoodsReceipt) return FilterByShortcut(customers_, typed);
  return {};
}

std::vector<std::string> DocumentSession::BankAccounts() const {
  return DetailAccountsOf(place_, place_.books.DetailAccounts(), "银行存款");
}

// Returns nothing both when the balance was taken and when none is needed: in WithCounterparty
// mode, without a known type or party, or for kinds other than loans, settlements, goods receipts
// and goods payments. A returned message means the balance could not be taken, and both callers
// stop on it.
std::optional<DocumentMessage> DocumentSession::TakePartyBalanceFromBooks(bool afterDrawUp) {
  const DocumentType* type = DocumentTypeNamed(entry_.typeText);
  if (settings_.mode != VoucherMakingMode::Plain || !type || entry_.party.empty()) return std::nullopt;
  const bool loan = type->kind == DocumentKind::StaffLoan || type->kind == DocumentKind::LoanSettlement;
  const bool receipt = type->kind == DocumentKind::GoodsReceipt;
  if (!loan && !receipt && type->kind != DocumentKind::GoodsPayment) return std::nullopt;
  const std::optional<int> year = DocumentYear(entry_.yearText);
  if (!year) return DocumentMessage{"请填写正确的日期", MessageIcon::Error, &DocumentEntry::yearText};
  std::string why;
  // 开单 reads the lines afresh; saving takes what it read while they are unchanged.
  if (!afterDrawUp) partyLines_.reset();
  // Advances to staff and customers' debts are assets and are read on the debit side; debts to
  // suppliers are liabilities and are read on the credit side. Account and side have to be changed
  // together, or the balance would come out with the wrong sign.
  const char* account = loan ? "其他应收款" : receipt ? "应收账款" : "应付账款";
  const char* side = loan || receipt ? ledgers::kDebitSide : ledgers::kCreditSide;
  const std::optional<PartyInBooks> party =
      PartyBalanceInBooks(place_, account, side, entry_.party, *year, why, &partyLines_);
  if (!party) return DocumentMessage{why, MessageIcon::Error};
  // A loan starts from nothing; a customer or supplier the books know nothing of shows no figure.
  entry_.lastAmountText = party->held || loan ? party->balance.ToText() : std::string();
  return std::nullopt;
}

// The balance is taken first, so the checks and the composed text work on an entry that already
// holds it. A refusal in either of the first two steps returns without a preview. A numbering
// failure only adds its message: the entry keeps the number it had and the form is still shown.
DrawUpOutcome DocumentSession::DrawUp() {
  DrawUpOutcome out;
  if (std::optional<DocumentMessage> refused = TakePartyBalanceFromBooks(false)) {
    out.messages.push_back(std::move(*refused));
    return out;
  }
  EntryBox named = nullptr;
  if (std::optional<std::string> why = CheckDrawUp(entry_, &named)) {
    out.messages.push_back({*why, MessageIcon::Question, named});
    return out;
  }
  const DrawnUpText text = ComposeReconciliation(entry_);
  if (!text.notice.empty()) out.messages.push_back({text.notice});
  // A text that was not composed leaves the entry's field as it stands, so what was typed or
  // looked up earlier survives.
  if (text.reconciliation) entry_.reconciliation = *text.reconciliation;
  if (text.runningBalance) entry_.runningBalance = *text.runningBalance;
  if (text.partyCode) entry_.partyCode = *text.partyCode;
  // The number is one more than the count of documents stored for the date: with three stored, the
  // fourth is offered. Nothing reserves it; SaveDocument checks again that it is free.
  if (!numberingByHand) {
    const std::optional<std::string> table = DocumentTablePath(place_, entry_.yearText);
    std::string why;
    const std::optional<int> stored = table ? CountDocumentsOn(place_, *table, entry_.date, &why) : std::nullopt;
    if (!table)
      out.messages.push_back({"请填写正确的日期", MessageIcon::Question, &DocumentEntry::yearText});
    else if (!stored)
      out.messages.push_back({why, MessageIcon::Error});
    else
      entry_.number = DocumentNumber(DocumentNumberPrefix(entry_.typeIndex), entry_.yearText, entry_.monthText,
                                     entry_.dayText, *stored + 1);
  }
  out.preview = true;
  return out;
}

DocumentSaveResult DocumentSession::Save() {
  // Saving stops here when the books cannot give the balance, with the reason followed by the same
  // closing message as a failed write. In WithCounterparty mode this step returns at once, and
  // SaveDocument reads the party's stored balance itself.
  if (std::optional<DocumentMessage> why = TakePartyBalanceFromBooks(true)) {
    DocumentSaveResult refused;
    refused.messages = {why->text, "保存失败"};
    refused.icon = MessageIcon::Error;
    refused.box = why->box;
    return refused;
  }
  return SaveDocument(place_, entry_, settings_.operatorName, settings_.mode);
}

}  // namespace documents
