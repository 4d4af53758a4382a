/*
 * Measures a document's texts against the table fields that take them and returns the first
 * refusal, so later boxes go unmentioned until that one fits. The number, party and maker are
 * checked once, then the detail accounts and the purpose for each voucher line.
 */
#include "documents/document_widths.h"

#include <algorithm>

#include "core/field_width.h"
#include "core/unit_tables.h"
#include "documents/document_tables.h"
#include "documents/document_types.h"
#include "platform/text/byte_text.h"

namespace documents {

std::string CheckDocumentWidths(const DocumentEntry& e, const std::vector<vouchers::VoucherLine>& lines) {
  const platform::TableDef& record = DocumentTableDef();
  const platform::TableDef& rows = ReconciliationTableDef();
  const platform::TableDef& voucher = core::VoucherTableDef();
  const DocumentType* type = DocumentTypeNamed(e.typeText);
  const std::string partyLabel = type ? type->partyLabel : "单位名称";
  // A text stored in several tables is limited by the narrowest of their fields.
  if (std::string why = core::FirstWidthRefusal(
          {{"单据编号", e.number,
            std::min({core::TextFieldWidth(record, "单据号"), core::TextFieldWidth(rows, "单据号"),
                      core::TextFieldWidth(voucher, "单据编号")})},
           {partyLabel, e.party,
            std::min(core::TextFieldWidth(record, "单位名称"), core::TextFieldWidth(rows, "单位名称"))},
           {"制单人", e.maker, std::min(core::TextFieldWidth(rows, "制单人"), core::TextFieldWidth(voucher, "制单"))}});
      !why.empty())
    return why;
  const int detailWidth = core::TextFieldWidth(voucher, "明细科目");
  const int narrationWidth = core::TextFieldWidth(voucher, "摘要");
  for (const vouchers::VoucherLine& line : lines) {
    const std::pair<std::string, const std::string*> detailBoxes[] = {
        {partyLabel, &e.party}, {"银行账号", &e.bankAccount}, {"费用科目", &e.expenseAccount}};
    for (const auto& [label, text] : detailBoxes) {
      // A box is held to the 明细科目 width only when this line posts to its text; skipping empty
      // boxes keeps them from matching a line that has no detail account.
      if (text->empty() || line.detailAccount != *text) continue;
      if (std::string why = core::WidthRefusal(label, *text, detailWidth); !why.empty()) return why;
    }
    // The words before the purpose ("个人借款。", "提现。", ...) take their part of 摘要.
    const int before = static_cast<int>(platform::TextLength(line.narration) - platform::TextLength(e.purpose));
    // If 摘要 were 40 wide and the narration 6 longer than the purpose, 34 would remain for the
    // purpose. The subtraction relies on the narration containing the whole purpose.
    if (std::string why = core::WidthRefusal("用途", e.purpose, narrationWidth - before); !why.empty()) return why;
  }
  return {};
}

}  // namespace documents
