/*
 * Classifies field type codes and turns a FieldValue into text or a double. Both conversions visit
 * the variant with one overload per alternative, and a blank value becomes empty text or 0, so a
 * caller cannot tell a blank from a stored empty text or zero by the result.
 */
#include "platform/table/table_types.h"
#include "platform/text/number_text.h"

namespace platform {

bool IsNumericType(FieldType type) {
  int code = static_cast<int>(type);
  return code >= 1 && code <= 6;
}

// Code 9 is a gap between the two ranges, so 8 and 10 pass while 9 and 0 do not.
bool IsKnownTypeCode(int code) { return (code >= 1 && code <= 8) || (code >= 10 && code <= 12); }

std::string ValueToText(const FieldValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(std::int64_t v) const { return ToText(v); }
    std::string operator()(double v) const { return ToText(v); }
    std::string operator()(bool v) const { return v ? "真" : "假"; }
    std::string operator()(const DateTime& v) const { return DateTimeToText(v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

double ValueToNumber(const FieldValue& value) {
  struct Visitor {
    double operator()(std::monostate) const { return 0; }
    double operator()(std::int64_t v) const { return static_cast<double>(v); }
    double operator()(double v) const { return v; }
    double operator()(bool v) const { return v ? 1 : 0; }
    double operator()(const DateTime&) const { return 0; }
    double operator()(const std::string& v) const { return ToNumber(v); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace platform
