#pragma once
// The documents window's work outside its widgets: the document being typed,
// the form's layout for the chosen type, the pick lists, and the handlers of
// choosing a type, a fund type, a settlement direction, a date and a party,
// drawing up (开单) and saving. The window shows what this holds.
#include <string>
#include <vector>

#include "documents/document_draw_up.h"
#include "documents/document_entry.h"
#include "documents/document_lookups.h"
#include "documents/document_save.h"
#include "documents/document_tables.h"

namespace documents {

// What the module entry hands over besides the books.
struct DocumentsModuleSettings {
  std::string operatorName;
  std::string organisation;     // printed as 收款单位
  std::string personnelFolder;  // "hmc.edb"
  VoucherMakingMode mode = VoucherMakingMode::Plain;
};

// The parts of the form a type lays out.
struct DocumentLayout {
  std::string title;                          // 标签40
  std::string partyLabel;                     // 标签2
  std::string amountLabel;                    // 标签10
  std::string expenseLabel = "抵作费用金额";  // 标签5
  std::string expenseAccountLabel;            // 标签3
  unsigned groups = 0;                        // DocumentGroup bits
  bool bankGroup = false;                     // 图片框3, shown by a fund type other than 现金
  std::vector<std::string> partyNames;        // the list of 单位名称框
  std::vector<std::string> expenseAccounts;   // the list of 费用明细科目框
};

// A message for the window: its text and icon, and the box it is about (the keyboard goes
// there after it).
struct DocumentMessage {
  std::string text;
  MessageIcon icon = MessageIcon::None;
  EntryBox box = nullptr;
};

struct DrawUpOutcome {
  std::vector<DocumentMessage> messages;
  bool preview = false;  // the form is to be shown
};

class DocumentSession {
 public:
  DocumentSession(DocumentPlace place, DocumentsModuleSettings settings, const platform::DateTime& today);

  DocumentEntry& Entry() { return entry_; }
  const DocumentEntry& Entry() const { return entry_; }
  const DocumentLayout& Layout() const { return layout_; }
  const DocumentPlace& Place() const { return place_; }
  const DocumentsModuleSettings& Settings() const { return settings_; }
  const PickList& Staff() const { return staff_; }

  // Numbers typed by hand (ticked) or made by 开单.
  bool numberingByHand = false;

  // A type chosen in the type box: the entry is emptied (signers, remark,
  // department, attachments and date stay) and the form laid out; a
  // separator gives "请选择类型名称".
  std::optional<DocumentMessage> ChooseType(int index);
  // The fund type (现金, 银行存款, 支票, 其他) becomes 资金科目框's text; any
  // but 现金 shows the bank account group.
  void ChooseFundType(int index, const std::string& text);
  // The settlement direction of a loan settlement; none chosen: "请选择类型".
  std::optional<DocumentMessage> ChooseFundBalance(int index);
  // The date picker: the three date boxes follow it. Fields the calendar lacks (30 February)
  // leave the entry without a date, the boxes showing the figures typed.
  void ChangeDate(const platform::DateTime& date);
  // A party chosen by name: its code, last document number and balance from
  // its counterparty table (the staff file number for 其他收入).
  void ChooseParty(const std::string& name);
  // The names the shortcut search lists for the typed text.
  std::vector<std::string> SearchParties(const std::string& typed) const;
  // The bank accounts (detail accounts of 银行存款), read afresh.
  std::vector<std::string> BankAccounts() const;

  // 开单: checks, the reconciliation text, the number when numbering is automatic.
  DrawUpOutcome DrawUp();
  // 保存 (制作凭证).
  DocumentSaveResult Save();

 private:
  const PickList* PartyList() const;
  // With vouchers only, no borrower, customer or supplier table is kept: a
  // staff loan or a loan settlement takes the borrower's balance (上次金额框)
  // from the books (其他应收款), a goods receipt the customer's (应收账款), a
  // goods payment the supplier's (应付账款; empty when the books hold none for
  // the party). Why it cannot be read (as an error); none when it was taken or is not needed.
  // After 开单, the lines it read stand while "pz.edb" is unchanged.
  std::optional<DocumentMessage> TakePartyBalanceFromBooks(bool afterDrawUp);

  DocumentPlace place_;
  DocumentsModuleSettings settings_;
  DocumentEntry entry_;
  DocumentLayout layout_;
  PickList suppliers_, customers_, borrowers_, staff_;
  std::optional<PartyLinesRead> partyLines_;  // the last read of the party's lines
};

}  // namespace documents
