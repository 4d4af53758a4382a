#include "text_lists.h"

#include "operators/operator_tables.h"
#include "platform/text/gbk.h"

namespace operators {

bool HasListSeparator(std::string_view text) { return text.find_first_of("|&!") != std::string_view::npos; }

bool FitsGroupField(std::string_view path) {
  const auto& field = OperatorTableDef().fields.front();
  return platform::GbkLength(path) <= static_cast<std::size_t>(field.width);
}

std::string JoinTexts(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace operators
