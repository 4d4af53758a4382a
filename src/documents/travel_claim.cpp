#include "documents/travel_claim.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/stored_amount.h"
#include "core/typed_period.h"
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

std::string CountText(const std::optional<int>& count) { return count ? std::to_string(*count) : std::string(); }

bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool IsDaysColumn(int column) { return column == kClaimTravelDays || column == kClaimStayDays; }

// A figure cell as its refusals name it.
const char* FigureColumnName(int column) {
  switch (column) {
    case kClaimFares: return "飞机车船费";
    case kClaimLodging: return "住宿费";
    case kClaimSundries: return "杂费";
    case kClaimTravelDays: return "途中补助天数";
    case kClaimTravelRate: return "途中补助标准";
    case kClaimStayDays: return "住勤补助天数";
    case kClaimStayRate: return "住勤补助标准";
    default: return "";
  }
}

// A figure cell's value as an amount (days count as amounts of whole yuan): 0 when
// blank, none when it does not read.
std::optional<core::Money> CellFigure(int column, const std::string& text) {
  if (Blank(text)) return core::Money();
  if (IsDaysColumn(column)) {
    const std::optional<int> days = ReadClaimCount(text);
    return days ? std::optional(core::Money::Yuan(*days)) : std::nullopt;
  }
  return ReadClaimAmount(text);
}

const std::string& Cell(const std::vector<std::string>& cells, int column) {
  static const std::string kEmpty;
  return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

}  // namespace

std::vector<std::string> TravelHeaderFields(const TravelHeader& h) {
  const std::vector<std::string> made = DateParts(h.claimDate);
  const std::vector<std::string> away = DateParts(h.departure);
  const std::vector<std::string> back = DateParts(h.returned);
  return {made[0],
          made[1],
          made[2],
          h.name,
          h.post,
          away[0],
          h.department,
          away[1],
          away[2],
          back[0],
          back[1],
          back[2],
          CountText(h.attachments),
          h.purpose,
          h.advance ? h.advance->ToText() : std::string(),
          CountText(h.days)};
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
  h.attachments = ReadClaimCount(f[12]);
  h.purpose = f[13];
  h.advance = ReadClaimAmount(f[14]);
  h.days = ReadClaimCount(f[15]);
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

std::optional<int> TripDays(const platform::DateTime& departure, const platform::DateTime& returned) {
  if (departure.IsEmpty() || returned.IsEmpty()) return std::nullopt;
  const std::int64_t days = platform::DaysBetween(departure, returned);
  if (days < 0 || days > kMostClaimCount) return std::nullopt;
  return static_cast<int>(days);
}

std::string TripRefusal(const platform::DateTime& departure, const platform::DateTime& returned) {
  if (departure.IsEmpty() || returned.IsEmpty() || TripDays(departure, returned)) return {};
  const std::string dates = "：" + platform::DateToText(departure) + "至" + platform::DateToText(returned);
  if (returned < departure) return "回来日期早于出差日期" + dates;
  return "出差日期至回来日期超过" + std::to_string(kMostClaimCount) + "天" + dates;
}

std::optional<int> ReadClaimCount(std::string_view text) {
  return core::ReadTypedWholeNumber(text, 0, kMostClaimCount);
}

std::optional<core::Money> ReadClaimAmount(std::string_view text) {
  core::Money amount;
  if (Blank(text) || core::ReadStoredAmount(text, amount) != core::StoredAmountFault::kNone) return std::nullopt;
  return amount;
}

bool IsClaimFigureColumn(int column) { return *FigureColumnName(column) != '\0'; }

ClaimCellText ReadClaimCell(int leg, int column, const std::string& typed) {
  if (!IsClaimFigureColumn(column) || Blank(typed)) return {typed, {}};
  const std::string name = "第" + std::to_string(leg + 1) + "行的“" + FigureColumnName(column) + "”";
  if (IsDaysColumn(column)) {
    if (const std::optional<int> days = ReadClaimCount(typed)) return {std::to_string(*days), {}};
    return {typed, core::WholeNumberRefusal(name, typed, 0, kMostClaimCount)};
  }
  if (const std::optional<core::Money> amount = ReadClaimAmount(typed)) return {amount->ToText(), {}};
  return {typed, core::StoredAmountRefusal(name, typed)};
}

std::string ClaimLegsRefusal(const core::TextTable& legs) {
  for (int leg = 0; leg < static_cast<int>(legs.size()); ++leg)
    for (int column = 0; column < kClaimColumns; ++column)
      if (std::string why = ReadClaimCell(leg, column, Cell(legs[leg], column)).refusal; !why.empty()) return why;
  return {};
}

std::optional<core::Money> ClaimAllowance(const std::string& days, const std::string& rate) {
  if (Blank(days) && Blank(rate)) return std::nullopt;
  const std::optional<core::Money> count = CellFigure(kClaimTravelDays, days);
  const std::optional<core::Money> each = CellFigure(kClaimTravelRate, rate);
  if (!count || !each) return std::nullopt;
  const core::Money amount = each->MultiplyByRatio(count->ToDouble());
  if (!core::FitsStoredAmount(amount)) return std::nullopt;
  return amount;
}

std::optional<core::Money> ClaimRowTotal(const std::vector<std::string>& cells) {
  core::Money total;
  for (const int column : {kClaimFares, kClaimLodging, kClaimSundries}) {
    const std::optional<core::Money> amount = CellFigure(column, Cell(cells, column));
    if (!amount) return std::nullopt;
    total += *amount;
  }
  for (const auto [days, rate] :
       {std::pair{kClaimTravelDays, kClaimTravelRate}, std::pair{kClaimStayDays, kClaimStayRate}}) {
    if (Blank(Cell(cells, days)) && Blank(Cell(cells, rate))) continue;
    const std::optional<core::Money> amount = ClaimAllowance(Cell(cells, days), Cell(cells, rate));
    if (!amount) return std::nullopt;
    total += *amount;
  }
  if (!core::FitsStoredAmount(total)) return std::nullopt;
  return total;
}

}  // namespace documents
