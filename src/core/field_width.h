#pragma once
// Texts a user types for a fixed-width text field are measured against the
// field's declared width before anything is written, and refused naming the
// box and its limit, never quoting the text (a long name would make the
// message as long as itself):
//
//   const int width = core::TextFieldWidth(UnitTableDef(), "单位名称");
//   if (std::string why = core::WidthRefusal("单位名称", boxes.name, width); !why.empty()) return why;
//
// Widths are GBK bytes, as the tables count them: a Chinese character takes 2.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table_types.h"

namespace core {

// The declared width of the text field `field` among `fields`; 0 when there
// is no text field of that name.
int TextFieldWidth(const std::vector<platform::FieldDef>& fields, std::string_view field);
// The same among the fields of `table`.
int TextFieldWidth(const platform::TableDef& table, std::string_view field);

// "<what>太长：最多N个字节（M个汉字）".
std::string TooLongMessage(std::string_view what, int width);

// TooLongMessage when `text` takes more than `width` GBK bytes, else "".
std::string WidthRefusal(std::string_view what, std::string_view text, int width);

// A box of a window: its label, its text and the width of the field it goes into.
struct BoxText {
  std::string_view what;
  std::string_view text;
  int width = 0;
};
// The refusal of the first box, in the order given, whose text is too long; "" when all fit.
std::string FirstWidthRefusal(std::initializer_list<BoxText> boxes);

}  // namespace core
