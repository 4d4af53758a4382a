/*
 * Turns a travel claim between three shapes: the texts typed into boxes and grid cells, the typed
 * header and leg values, and the two texts the claim table stores. Typed and stored cells both
 * pass through LegOfCells, so a figure is read by one set of rules wherever it comes from; the
 * callers differ in whether an unreadable figure stops them or is left blank. Allowances and
 * totals are worked out from the leg again each time, not taken from the cells that show them. For
 * storage each text is escaped before joining, and reading splits first and unescapes afterwards.
 */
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

// Must equal the number of texts TravelHeaderFields makes; ParseTravelHeaderText resizes to it and
// then indexes up to f[15] without further checks.
constexpr std::size_t kHeaderFields = 16;

// Year, month and day of a date as texts, or three empty texts.
std::vector<std::string> DateParts(const platform::DateTime& date) {
  if (date.IsEmpty()) return {"", "", ""};
  return {platform::ToText(date.year), platform::ToText(date.month), platform::ToText(date.day)};
}

platform::DateTime DateFromParts(const std::string& year, const std::string& month, const std::string& day) {
  int y = 0, m = 0, d = 0;
  // These ranges only sift each part by itself: 31 February passes them, so whether the three make
  // a real date is left to MakeDateTime.
  if (!platform::ParseInteger(year, 1, 9999, y) || !platform::ParseInteger(month, 1, 12, m) ||
      !platform::ParseInteger(day, 1, 31, d))
    return {};
  return platform::MakeDateTime(y, m, d);
}

std::string CountText(const std::optional<int>& count) { return count ? std::to_string(*count) : std::string(); }

// An empty text counts as blank too, since find_first_not_of then gives npos.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool IsDaysColumn(int column) { return column == kClaimTravelDays || column == kClaimStayDays; }

// A figure cell as its refusals name it.
const char* FigureColumnName(int column) {
  // The cases also define what a figure column is: IsClaimFigureColumn tests for the empty name,
  // so a case added here makes ReadClaimCell start reading that column as a figure.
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

const std::string& Cell(const std::vector<std::string>& cells, int column) {
  // Static because the function returns a reference, which must outlive the call. A row shorter
  // than the grid thus reads as blank in its missing cells.
  static const std::string kEmpty;
  return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

// Where each figure cell of a row goes in a leg.
constexpr std::pair<int, std::optional<core::Money> ClaimLeg::*> kAmountCells[] = {
    {kClaimFares, &ClaimLeg::fares},
    {kClaimLodging, &ClaimLeg::lodging},
    {kClaimSundries, &ClaimLeg::sundries},
    {kClaimTravelRate, &ClaimLeg::travelRate},
    {kClaimStayRate, &ClaimLeg::stayRate}};
// Separate from kAmountCells because the member types differ. The two allowance amounts and the
// row total are in neither table, so whatever those cells hold is ignored and worked out again.
constexpr std::pair<int, std::optional<int> ClaimLeg::*> kDayCells[] = {{kClaimTravelDays, &ClaimLeg::travelDays},
                                                                        {kClaimStayDays, &ClaimLeg::stayDays}};

// A row's cells read into a leg (`leg` from 0 names it): a figure that does not
// read stays none, and the first of them is why (*refusal; "" when all read).
ClaimLeg LegOfCells(int leg, const std::vector<std::string>& cells, std::string* refusal) {
  // Fills the first four members in their declared order; the figures after them start as none.
  ClaimLeg read{Cell(cells, kClaimMonth), Cell(cells, kClaimDay), Cell(cells, kClaimFrom), Cell(cells, kClaimTo)};
  const auto refuse = [&](int column) {
    // Only the first refusal is kept. The cell is read again through ReadClaimCell just to get the
    // wording, which works because both use the same two readers. Amount cells are checked before
    // day cells, so a row bad in both reports the amount.
    if (refusal && refusal->empty()) *refusal = ReadClaimCell(leg, column, Cell(cells, column)).refusal;
  };
  for (const auto& [column, field] : kAmountCells) {
    // A blank figure is allowed: it stays none and gives no refusal, unlike a text that fails to
    // read.
    if (Blank(Cell(cells, column))) continue;
    read.*field = ReadClaimAmount(Cell(cells, column));
    if (!(read.*field)) refuse(column);
  }
  for (const auto& [column, field] : kDayCells) {
    if (Blank(Cell(cells, column))) continue;
    read.*field = ReadClaimCount(Cell(cells, column));
    if (!(read.*field)) refuse(column);
  }
  return read;
}

// An allowance, days times rate (a blank one counting 0); none when both are
// blank or the amount is more than a table keeps.
std::optional<core::Money> Allowance(const std::optional<int>& days, const std::optional<core::Money>& rate) {
  // One blank side still gives an amount: 3 days at 20 make 60, while 3 days with no rate make 0,
  // not none.
  if (!days && !rate) return std::nullopt;
  const core::Money amount = rate.value_or(core::Money()).MultiplyByRatio(days.value_or(0));
  if (!core::FitsStoredAmount(amount)) return std::nullopt;
  return amount;
}

// Fares, lodging, sundries and the allowances summed exactly; none when an
// allowance or the sum is more than a table keeps.
std::optional<core::Money> LegTotal(const ClaimLeg& leg) {
  core::Money total =
      leg.fares.value_or(core::Money()) + leg.lodging.value_or(core::Money()) + leg.sundries.value_or(core::Money());
  for (const auto& [days, rate] : {std::pair{leg.travelDays, leg.travelRate}, std::pair{leg.stayDays, leg.stayRate}}) {
    // Skipped before calling Allowance, whose none would otherwise mean either "both blank" or
    // "too large". After this test it can only mean too large, and that voids the whole total.
    if (!days && !rate) continue;
    const std::optional<core::Money> amount = Allowance(days, rate);
    if (!amount) return std::nullopt;
    total += *amount;
  }
  // Checked again because parts that each fit can still add up to more than the table keeps. Fares
  // 200, lodging 50 and 3 days at 20 give 310.
  if (!core::FitsStoredAmount(total)) return std::nullopt;
  return total;
}

std::string AmountText(const std::optional<core::Money>& amount) { return amount ? amount->ToText() : std::string(); }

std::string AllowanceText(const std::optional<int>& days, const std::optional<core::Money>& rate) {
  const std::optional<core::Money> amount = Allowance(days, rate);
  // Written with CentsText, so 60 shows as "60.00", while typed amounts go through AmountText and
  // keep their short form.
  return amount ? core::CentsText(*amount) : std::string();
}

// The rows as the claim table keeps them, each held to kClaimColumns cells.
core::TextTable ParseClaimRows(const std::string& text) {
  core::TextTable rows;
  if (text.empty() || text == " ") return rows;
  for (const std::string& stored : platform::SplitText(text, "&")) {
    std::vector<std::string> cells = platform::SplitText(stored, "!");
    // JoinFrom2D puts a blank after an empty last cell so that the cell is kept.
    if (cells.size() > 1 && cells.back() == " ") cells.back().clear();
    // Gives later code a full row to index: missing cells become empty and extra ones are dropped.
    cells.resize(kClaimColumns);
    // Unescaping waits until both splits are done, so a separator restored here stays text inside
    // its cell.
    for (std::string& cell : cells) cell = UnescapeTravelText(cell);
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace

std::vector<std::string> TravelHeaderFields(const TravelHeader& h) {
  const std::vector<std::string> made = DateParts(h.claimDate);
  const std::vector<std::string> away = DateParts(h.departure);
  const std::vector<std::string> back = DateParts(h.returned);
  // The departure year stands before the department and its month and day after it.
  // ParseTravelHeaderText picks the fields by the same positions, so the two must change together
  // or stored headers are misread.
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
    // Blank fields still get their comma, which keeps every later field at its fixed position.
    if (i > 0) text += ',';
    text += EscapeTravelText(fields[i]);
  }
  return text;
}

TravelHeader ParseTravelHeaderText(const std::string& text) {
  std::vector<std::string> f = platform::SplitText(text, ",");
  // Short or damaged texts are padded with empty fields, which then read as empty dates, counts
  // and texts.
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

std::vector<std::string> ClaimLegCells(const ClaimLeg& leg) {
  // Without this an untouched row would show a total of 0, since LegTotal counts blanks as 0. A
  // leg with only a month typed does show that 0.
  if (leg == ClaimLeg{}) return std::vector<std::string>(kClaimColumns);
  const std::optional<core::Money> total = LegTotal(leg);
  return {leg.month,
          leg.day,
          leg.from,
          leg.to,
          AmountText(leg.fares),
          AmountText(leg.lodging),
          AmountText(leg.sundries),
          CountText(leg.travelDays),
          AmountText(leg.travelRate),
          AllowanceText(leg.travelDays, leg.travelRate),
          CountText(leg.stayDays),
          AmountText(leg.stayRate),
          AllowanceText(leg.stayDays, leg.stayRate),
          AmountText(total)};
}

std::string ClaimContentText(const std::vector<ClaimLeg>& legs) {
  core::TextTable escaped;
  escaped.reserve(legs.size() + 1);
  // The title row takes row 0, and ParseClaimContentText skips that row unread; leaving it out
  // would lose the first leg on loading.
  escaped.emplace_back(std::begin(kClaimSubtitles), std::end(kClaimSubtitles));
  for (const ClaimLeg& leg : legs) {
    std::vector<std::string>& cells = escaped.emplace_back();
    for (const std::string& cell : ClaimLegCells(leg)) cells.push_back(EscapeTravelText(cell));
  }
  return core::JoinFrom2D(escaped, "&", "!");
}

std::vector<ClaimLeg> ParseClaimContentText(const std::string& text) {
  const core::TextTable rows = ParseClaimRows(text);
  std::vector<ClaimLeg> legs;
  // The null refusal means an unreadable stored figure comes back blank while the rest of the leg
  // is kept. With no rows at all the loop does not run and there are no legs.
  for (std::size_t r = 1; r < rows.size(); ++r) legs.push_back(LegOfCells(static_cast<int>(r - 1), rows[r], nullptr));
  return legs;
}

bool ParseClaimNumber(const std::string& text, std::int32_t& number) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  double value = 0;
  // A double holds every 32-bit integer exactly, so the range limits and the cast below lose
  // nothing.
  if (!platform::ParseDecimal(trimmed, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), value))
    return false;
  // Lets "5.0" through as 5 and turns down "5.5". On any refusal `number` is left as it was.
  if (value != std::floor(value)) return false;
  number = static_cast<std::int32_t>(value);
  return true;
}

std::optional<int> TripDays(const platform::DateTime& departure, const platform::DateTime& returned) {
  if (departure.IsEmpty() || returned.IsEmpty()) return std::nullopt;
  const std::int64_t days = platform::DaysBetween(departure, returned);
  // A return before the departure gives a negative count and ends here too. The range is checked
  // before the count is narrowed to int.
  if (days < 0 || days > kMostClaimCount) return std::nullopt;
  return static_cast<int>(days);
}

std::string TripRefusal(const platform::DateTime& departure, const platform::DateTime& returned) {
  if (departure.IsEmpty() || returned.IsEmpty() || TripDays(departure, returned)) return {};
  const std::string dates = "：" + platform::DateToText(departure) + "至" + platform::DateToText(returned);
  // Past the first test both dates are set and TripDays gave none, so the trip either runs
  // backwards or is too long; this comparison tells which.
  if (returned < departure) return "回来日期早于出差日期" + dates;
  return "出差日期至回来日期超过" + std::to_string(kMostClaimCount) + "天" + dates;
}

std::optional<int> ReadClaimCount(std::string_view text) {
  return core::ReadTypedWholeNumber(text, 0, kMostClaimCount);
}

std::optional<core::Money> ReadClaimAmount(std::string_view text) {
  if (Blank(text)) return std::nullopt;
  return core::StoredAmountOf(text);
}

bool IsClaimFigureColumn(int column) { return *FigureColumnName(column) != '\0'; }

ClaimCellText ReadClaimCell(int leg, int column, const std::string& typed) {
  // Places, dates and the worked-out amounts pass through untouched, as does a blank figure, with
  // no refusal.
  if (!IsClaimFigureColumn(column) || Blank(typed)) return {typed, {}};
  // `leg` counts from 0 but the operator's rows from 1, so leg 0 is named 第1行.
  const std::string name = "第" + std::to_string(leg + 1) + "行的“" + FigureColumnName(column) + "”";
  if (IsDaysColumn(column)) {
    if (const std::optional<int> days = ReadClaimCount(typed)) return {std::to_string(*days), {}};
    return {typed, core::WholeNumberRefusal(name, typed, 0, kMostClaimCount)};
  }
  if (const std::optional<core::Money> amount = ReadClaimAmount(typed)) return {amount->ToText(), {}};
  // The refused text is handed back as typed, so the cell keeps what the operator wrote.
  return {typed, core::StoredAmountRefusal(name, typed)};
}

core::Reading<std::vector<ClaimLeg>> ReadClaimLegs(const core::TextTable& rows) {
  std::vector<ClaimLeg> legs;
  for (int leg = 0; leg < static_cast<int>(rows.size()); ++leg) {
    std::string why;
    legs.push_back(LegOfCells(leg, rows[leg], &why));
    // One bad figure refuses the whole claim, and later rows are not read. An empty table is no
    // refusal; it gives an empty list of legs.
    if (!why.empty()) return core::Reading<std::vector<ClaimLeg>>::Refused(why);
  }
  return legs;
}

std::optional<core::Money> ClaimAllowance(const std::string& days, const std::string& rate) {
  std::string why;
  // Seven blanks put the days in column 7 and the rate in column 8, the travel pair. The stay
  // allowance can be worked out the same way, as only the product is returned.
  const ClaimLeg leg = LegOfCells(0, {"", "", "", "", "", "", "", days, rate}, &why);
  // An unreadable cell is none in the leg and would count as 0, so days "3" with rate "abc" must
  // stop here and not give 0.
  if (!why.empty()) return std::nullopt;
  return Allowance(leg.travelDays, leg.travelRate);
}

std::optional<core::Money> ClaimRowTotal(const std::vector<std::string>& cells) {
  std::string why;
  // Row 0 is only a filler, because the refusal text is tested and then dropped. A wholly blank
  // row gives 0 here, not none.
  const ClaimLeg leg = LegOfCells(0, cells, &why);
  if (!why.empty()) return std::nullopt;
  return LegTotal(leg);
}

}  // namespace documents
