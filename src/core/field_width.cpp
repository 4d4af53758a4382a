/*
 * Looks up a text field's declared width and words the refusal of a text whose byte length exceeds
 * it; an empty string means the text fits.
 */
#include "core/field_width.h"

#include <algorithm>

#include "platform/text/byte_text.h"

namespace core {

int TextFieldWidth(const std::vector<platform::FieldDef>& fields, std::string_view field) {
  for (const platform::FieldDef& def : fields)
    if (def.type == platform::FieldType::Text && def.name == field) return def.width;
  return 0;
}

int TextFieldWidth(const platform::TableDef& table, std::string_view field) {
  return TextFieldWidth(table.fields, field);
}

std::string TooLongMessage(std::string_view what, int width) {
  // The character count is rounded down: a width of 15 gives 7.
  return std::string(what) + "太长：最多" + std::to_string(width) + "个字节（" + std::to_string(width / 2) + "个汉字）";
}

std::string WidthRefusal(std::string_view what, std::string_view text, int width) {
  // Raising a negative width to 0 keeps the cast from turning it into a huge limit.
  if (platform::TextLength(text) <= static_cast<std::size_t>(std::max(width, 0))) return {};
  return TooLongMessage(what, width);
}

std::string FirstWidthRefusal(std::initializer_list<BoxText> boxes) {
  for (const BoxText& box : boxes)
    if (std::string why = WidthRefusal(box.what, box.text, box.width); !why.empty()) return why;
  return {};
}

}  // namespace core
