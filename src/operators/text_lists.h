#pragma once
// Checks of texts that go into the operator table's "|", "&" and "!" lists,
// which have no escape.
#include <string>
#include <string_view>
#include <vector>

namespace operators {

// Whether the text holds "|", "&" or "!".
bool HasListSeparator(std::string_view text);

// Whether a group path fits the 30-byte 分组 field (counted in GBK bytes).
bool FitsGroupField(std::string_view path);

// The items joined by `separator`.
std::string JoinTexts(const std::vector<std::string>& items, std::string_view separator);

}  // namespace operators
