#pragma once
// Checks of texts that go into the operator table's "|", "&" and "!" lists,
// which have no escape, and into its fixed-width 分组.
#include <string>
#include <string_view>
#include <vector>

namespace operators {

// Whether the text holds "|", "&" or "!".
bool HasListSeparator(std::string_view text);

// "" when a group path fits the operator table's 分组 field, else the
// refusal naming `what` and the width.
std::string GroupWidthRefusal(std::string_view what, std::string_view path);

// "" when an operator name fits 制单 of the voucher lines, with which every
// line the operator makes is signed (the operator table keeps names in a memo);
// else the refusal naming the width.
std::string OperatorNameWidthRefusal(std::string_view name);

// The items joined by `separator`.
std::string JoinTexts(const std::vector<std::string>& items, std::string_view separator);

}  // namespace operators
