#include "documents/travel_claim.h"

#include <cmath>
#include <limits>

#include "documents/travel_text_codec.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace documents {

namespace {

constexpr std::size_t kHeaderFields = 16;

// Year, month and day of a date as texts, or three empty texts.
std::vector<std::string> DateParts(const platform::DateTime& date) {
  if (date.IsEmpty()) return {"", "", ""};
  return {platform::ToText(date.year), platform::ToText(date.month), platform::ToText(date.day)};
}

platform::DateTime DateFromParts(const std::string& year, const std::string& month, const std::string& day) {
  int y = 0, m = 0, d = 0;
  if (!platform::ParseInteger(year, 1, 9999, y) || !platform::ParseInteger(month, 1, 12, m) ||
      !platform::ParseInteger(day, 1, 31, d))
    return {};
  return platform::MakeDateTime(y, m, d);
}

core::Money Amount(const std::string& text) { return core::Money::FromDouble(platform::ToNumber(text)); }

}  // namespace

std::vector<std::string> TravelHeaderFields(const TravelHeader& h) {
  const std::vector<std::string> made = DateParts(h.claimDate);
  const std::vector<std::string> away = DateParts(h.departure);
  const std::vector<std::string> back = DateParts(h.returned);
  return {made[0], made[1], made[2], h.name,  h.post,        away[0],   h.department, away[1],
          away[2], back[0], back[1], back[2], h.attachments, h.purpose, h.advance,    h.days};
}

std::string TravelHeaderText(const TravelHeader& header) {
  std::string text;
  const std::vector<std::string> fields = TravelHeaderFields(header);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ',';
    text += EscapeTravelText(fields[i]);
  }
  return text;
}

TravelHeader ParseTravelHeaderText(const std::string& text) {
  std::vector<std::string> f = platform::SplitText(text, ",");
  f.resize(kHeaderFields);
  for (std::string& field : f) field = UnescapeTravelText(field);
  TravelHeader h;
  h.claimDate = DateFromParts(f[0], f[1], f[2]);
  h.name = f[3];
  h.post = f[4];
  h.department = f[6];
  h.departure = DateFromParts(f[5], f[7], f[8]);
  h.returned = DateFromParts(f[9], f[10], f[11]);
  h.attachments = f[12];
  h.purpose = f[13];
  h.advance = f[14];
  h.days = f[15];
  return h;
}

std::string ClaimContentText(const core::TextTable& rows) {
  core::TextTable escaped;
  escaped.reserve(rows.size());
  for (const std::vector<std::string>& row : rows) {
    std::vector<std::string>& cells = escaped.emplace_back();
    for (const std::string& cell : row) cells.push_back(EscapeTravelText(cell));
  }
  return core::JoinFrom2D(escaped, "&", "!");
}

core::TextTable ParseClaimContentText(const std::string& text) {
  core::TextTable rows;
  if (text.empty() || text == " ") return rows;
  for (const std::string& stored : platform::SplitText(text, "&")) {
    std::vector<std::string> cells = platform::SplitText(stored, "!");
    // JoinFrom2D puts a blank after an empty last cell so that the cell is kept.
    if (cells.size() > 1 && cells.back() == " ") cells.back().clear();
    cells.resize(kClaimColumns);
    for (std::string& cell : cells) cell = UnescapeTravelText(cell);
    rows.push_back(std::move(cells));
  }
  return rows;
}

bool ParseClaimNumber(const std::string& text, std::int32_t& number) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  double value = 0;
  if (!platform::ParseDecimal(trimmed, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), value))
    return false;
  if (value != std::floor(value)) return false;
  number = static_cast<std::int32_t>(value);
  return true;
}

std::int64_t TripDays(const platform::DateTime& departure, const platform::DateTime& returned) {
  if (departure.IsEmpty() || returned.IsEmpty()) return 0;
  return platform::DaysBetween(departure, returned);
}

core::Money ClaimRowTotal(const std::vector<std::string>& cells) {
  core::Money total;
  for (const int column : {kClaimFares, kClaimLodging, kClaimSundries, kClaimTravelAmount, kClaimStayAmount})
    if (column < static_cast<int>(cells.size())) total += Amount(cells[column]);
  return total;
}

}  // namespace documents
