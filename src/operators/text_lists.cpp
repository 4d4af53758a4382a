/*
 * Guards texts before they are stored: separators would split an entry in two, and widths are read
 * from the table definitions rather than repeated here.
 */
#include "text_lists.h"

#include "core/field_width.h"
#include "core/unit_tables.h"
#include "operators/operator_tables.h"

namespace operators {

bool HasListSeparator(std::string_view text) { return text.find_first_of("|&!") != std::string_view::npos; }

std::string GroupWidthRefusal(std::string_view what, std::string_view path) {
  return core::WidthRefusal(what, path, core::TextFieldWidth(OperatorTableDef(), "分组"));
}

std::string OperatorNameWidthRefusal(std::string_view name) {
  return core::WidthRefusal("操作员姓名", name, core::TextFieldWidth(core::VoucherTableDef(), "制单"));
}

// The separator precedes every item but the first, so an empty list gives "" and empty items keep
// their place.
std::string JoinTexts(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace operators
