#include "core/typed_period.h"

#include <charconv>
#include <initializer_list>

namespace core {

std::optional<int> ReadTypedWholeNumber(std::string_view text, int low, int high) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // from_chars takes a leading minus: a count or a period is typed as digits only.
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int> ReadTypedYear(std::string_view text) { return ReadTypedWholeNumber(text, 1, 9999); }
std::optional<int> ReadTypedMonth(std::string_view text) { return ReadTypedWholeNumber(text, 1, 12); }

std::string PeriodBoxesRefusal(std::string_view year, std::initializer_list<std::string_view> months) {
  if (!ReadTypedYear(year)) return kWrongYearMessage;
  for (std::string_view month : months)
    if (!ReadTypedMonth(month)) return kWrongMonthMessage;
  return {};
}

}  // namespace core
