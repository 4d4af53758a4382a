#pragma once
// A travel-expense claim as the claim window holds it and the claim table
// keeps it: the header fields, the grid rows, and the texts both are stored as.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "core/text_table.h"
#include "core/typed_reading.h"
#include "platform/text/date_time.h"

namespace documents {

// Grid columns of a claim row (rows 0 and 1 of the grid are its titles).
enum ClaimColumn : int {
  kClaimMonth = 0,
  kClaimDay = 1,
  kClaimFrom = 2,
  kClaimTo = 3,
  kClaimFares = 4,
  kClaimLodging = 5,
  kClaimSundries = 6,
  kClaimTravelDays = 7,
  kClaimTravelRate = 8,
  kClaimTravelAmount = 9,
  kClaimStayDays = 10,
  kClaimStayRate = 11,
  kClaimStayAmount = 12,
  kClaimRowTotal = 13,
  kClaimColumns = 14,
};
inline constexpr int kClaimTitleRows = 2;
// The second title row, which the claim table keeps before the legs.
inline constexpr const char* kClaimSubtitles[kClaimColumns] = {"月",   "日",   "起",   "止",   "",     "",     "",
                                                               "天数", "标准", "金额", "天数", "标准", "金额", ""};

inline constexpr int kMostClaimCount = 9999;  // days and attached vouchers

// The header fields: the texts as the boxes hold them, the dates, counts and the
// advance as read (none where the box was left blank).
struct TravelHeader {
  platform::DateTime claimDate;        // 填制日期
  std::string name;                    // 姓名
  std::string post;                    // 职务
  std::string department;              // 部门
  platform::DateTime departure;        // 出差日期
  platform::DateTime returned;         // 回来日期
  std::optional<int> attachments;      // 单据张数, 0..kMostClaimCount
  std::string purpose;                 // 出差事由
  std::optional<core::Money> advance;  // 预支, to the fen
  std::optional<int> days;             // 出差天数, 0..kMostClaimCount
  bool operator==(const TravelHeader&) const = default;
};

// One leg of a claim as read from its grid row: the date and places as typed,
// each figure as read (none: its cell was left blank).
struct ClaimLeg {
  std::string month, day, from, to;
  std::optional<core::Money> fares, lodging, sundries;
  std::optional<int> travelDays;
  std::optional<core::Money> travelRate;
  std::optional<int> stayDays;
  std::optional<core::Money> stayRate;
  bool operator==(const ClaimLeg&) const = default;
};

struct TravelClaim {
  std::int32_t number = 0;
  TravelHeader header;
  std::vector<ClaimLeg> legs;  // the grid's rows below its titles
};

// The 16 header texts in their stored order: claim year, month, day, name,
// post, departure year, department, departure month, day, return year, month,
// day, attachments, purpose, advance, days. Years, months and days without
// leading zeros; an empty date gives empty texts.
std::vector<std::string> TravelHeaderFields(const TravelHeader& header);
// The fields joined by ",", each escaped (see travel_text_codec.h).
std::string TravelHeaderText(const TravelHeader& header);
// A stored header text back: cut or padded to 16 fields; a date whose fields do
// not make a real date, or a count or advance that does not read, comes back
// empty.
TravelHeader ParseTravelHeaderText(const std::string& text);

// A leg's kClaimColumns cells as the grid shows them and the claim table keeps
// them: each figure as read ("1200"), the allowances to the fen ("60.00"), the
// total as read ("310"); a leg with nothing typed is all blank.
std::vector<std::string> ClaimLegCells(const ClaimLeg& leg);

// The legs as the claim table keeps them: kClaimSubtitles, then each leg's
// cells; rows joined by "&", cells by "!", each cell escaped; an empty last
// cell is followed by a blank.
std::string ClaimContentText(const std::vector<ClaimLeg>& legs);
// Stored legs back (the title row skipped), each row held to kClaimColumns
// cells (missing cells empty); a figure that does not read comes back blank,
// as the header's do.
std::vector<ClaimLeg> ParseClaimContentText(const std::string& text);

// The claim number typed into the number box: a whole number in the integer
// field's range ("5", "5.0", " 12 "). False for an empty text or anything else.
bool ParseClaimNumber(const std::string& text, std::int32_t& number);

// Days from departure to return; none when a date is empty or the count is no
// 0..kMostClaimCount (a return before the departure, a trip of 15245 days).
std::optional<int> TripDays(const platform::DateTime& departure, const platform::DateTime& returned);
// Why the two dates make no trip a claim keeps, naming both boxes and dates;
// "" when they do or a date is empty (its own box says why).
std::string TripRefusal(const platform::DateTime& departure, const platform::DateTime& returned);

// A count typed into a box or a day cell: a whole number 0..kMostClaimCount;
// none when blank or anything else.
std::optional<int> ReadClaimCount(std::string_view text);
// An amount typed into a box or a figure cell, to the fen ("1,200" is 1200);
// none when blank or anything else.
std::optional<core::Money> ReadClaimAmount(std::string_view text);

// The cells of a leg the operator types a figure into: the three amounts, the
// two allowances' days and rates.
bool IsClaimFigureColumn(int column);

// A text typed into a leg's cell as the cell keeps it, and why it does not
// read (a figure cell only): "" when it does.
struct ClaimCellText {
  std::string kept;     // a figure as read ("1,200" is "1200"), else the text as typed
  std::string refusal;  // "第1行的“杂费”不是金额：abc"
};
// `leg` counts from 0 (the grid's first row below its titles).
ClaimCellText ReadClaimCell(int leg, int column, const std::string& typed);

// The legs (rows of 14 cells below the titles) read once, or why they cannot
// be saved or printed: the first figure cell that does not read, named.
core::Reading<std::vector<ClaimLeg>> ReadClaimLegs(const core::TextTable& rows);

// An allowance's amount, days times rate; none when either does not read, or
// when both are blank (the cell then shows nothing).
std::optional<core::Money> ClaimAllowance(const std::string& days, const std::string& rate);

// A leg's total: fares, lodging, sundries and the two allowances (days times
// rate), summed exactly; a blank cell counts 0. None when a figure cell of the
// leg does not read.
std::optional<core::Money> ClaimRowTotal(const std::vector<std::string>& cells);

}  // namespace documents
