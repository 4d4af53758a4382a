#include "documents/document_entry.h"

#include "platform/text/number_text.h"

namespace documents {

core::Money AmountOf(std::string_view text) {
  if (std::optional<core::Money> typed = core::Money::Parse(text)) return *typed;
  const core::Money leading = core::Money::FromDouble(platform::ToNumber(text));
  return leading.IsValid() ? leading : core::Money{};
}

namespace {

// A "$" typed into a box would shift every later part: it is kept as the full-width "＄".
std::string DetailPart(const std::string& text) {
  std::string part;
  for (char c : text) part += c == '$' ? std::string("＄") : std::string(1, c);
  return part;
}

}  // namespace

std::string DocumentDetailText(const DocumentEntry& e) {
  std::string text;
  for (const std::string* part : {&e.accountant, &e.cashier, &e.reviewer, &e.handler, &e.maker, &e.purpose, &e.remark,
                                  &e.department, &e.attachments})
    text += DetailPart(*part) + "$";
  return text + std::to_string(e.typeIndex);
}

}  // namespace documents
