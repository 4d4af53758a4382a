#include <charconv>
#include <cmath>

#include "platform/table/table_types.h"

namespace platform {

bool IsNumericType(FieldType type) {
  int code = static_cast<int>(type);
  return code >= 1 && code <= 6;
}

bool IsKnownTypeCode(int code) { return (code >= 1 && code <= 8) || (code >= 10 && code <= 12); }

namespace {

std::string NumberText(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string ValueToText(const FieldValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return NumberText(v); }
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
    double operator()(const std::string& v) const {
      std::size_t b = v.find_first_not_of(" \t");
      if (b == std::string::npos) return 0;
      const char* first = v.data() + b;
      if (*first == '+') ++first;
      double out = 0;
      auto result = std::from_chars(first, v.data() + v.size(), out);
      return result.ec == std::errc() ? out : 0;
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace platform
