#pragma once
// Saving a financial document: its voucher lines into the unit's "pz.edb" and
// its record into the document table of its year, and with counterparties
// also the party's balance and a reconciliation row; all of it or nothing.
#include <optional>
#include <string>
#include <vector>

#include "documents/document_entry.h"
#include "documents/document_tables.h"
#include "vouchers/voucher_line.h"

namespace documents {

// 1: documents post vouchers only (the main window's mode); 0: they also keep
// the counterparties' balances.
enum class VoucherMakingMode { WithCounterparty = 0, Plain = 1 };

enum class MessageIcon { None, Question, Error };

struct DocumentSaveResult {
  bool done = false;
  std::vector<std::string> messages;     // in the order they are shown
  MessageIcon icon = MessageIcon::None;  // of the last message
  int voucherNumber = 0;                 // of the voucher written
  EntryBox box = nullptr;                // the box a refusal is about
};

// Appends one line to the open voucher table. A reconciliation text longer than the table's field keeps its first whole
// characters there (the document record keeps it whole). False when the table
// refuses the record (the reason in platform::TableLastError()).
bool AppendVoucherLine(platform::TableHandle voucherTable, vouchers::VoucherLine line);

// The voucher number a document of the month gets: the largest number of the
// month's lines in any year, plus 1; none when "pz.edb" cannot be read.
std::optional<int> NextDocumentVoucherNumber(const core::UnitBooks& books, int month, std::string* error = nullptr);

// Saves the document as `operatorName`.
DocumentSaveResult SaveDocument(const DocumentPlace& place, const DocumentEntry& entry, const std::string& operatorName,
                                VoucherMakingMode mode);

}  // namespace documents
