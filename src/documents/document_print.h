#pragma once
// The printed form of a document: which of the four forms a type prints on,
// and the one record of 15 or 17 values the form shows.
#include <string>
#include <vector>

#include "documents/document_entry.h"
#include "documents/document_types.h"
#include "platform/report/report_api.h"
#include "printing/report_templates.h"

namespace documents {

// The form of a type: receipt, payment voucher, bank form or expense claim.
printing::ReportTemplate DocumentForm(DocumentKind kind);

// The names of the form's record fields, in order (17; the receipt and the bank
// form use the first 15).
const std::vector<std::string>& DocumentPrintFieldNames();

// The values of the form's record; none for a type text that names no type or
// an amount box whose text is no amount (the form prints amounts in words).
// The organisation receives (收款单位) every document.
std::vector<std::string> DocumentPrintFields(const DocumentEntry& entry, const std::string& organisation);

// A report of the entry's form that shows the document as its one record;
// none (with the reason in *error) when the type names no form or the form
// cannot be loaded.
platform::report::ReportHandle MakeDocumentReport(const DocumentEntry& entry, const std::string& organisation,
                                                  std::string* error = nullptr);
// The form written as a PDF file.
bool DocumentPrintToPdf(const DocumentEntry& entry, const std::string& organisation, const std::string& path,
                        std::string* error = nullptr);

}  // namespace documents
