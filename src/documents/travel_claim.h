#pragma once
// A travel-expense claim as the claim window holds it and the claim table
// keeps it: the header fields, the grid rows, and the texts both are stored as.
#include <cstdint>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/text_table.h"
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

// The header fields; texts as the boxes hold them.
struct TravelHeader {
  platform::DateTime claimDate;  // 填制日期
  std::string name;              // 姓名
  std::string post;              // 职务
  std::string department;        // 部门
  platform::DateTime departure;  // 出差日期
  platform::DateTime returned;   // 回来日期
  std::string attachments;       // 单据张数
  std::string purpose;           // 出差事由
  std::string advance;           // 预支
  std::string days;              // 出差天数
  bool operator==(const TravelHeader&) const = default;
};

struct TravelClaim {
  std::int32_t number = 0;
  TravelHeader header;
  // Grid rows from the second title row on, each of kClaimColumns cells.
  core::TextTable rows;
};

// The 16 header texts in their stored order: claim year, month, day, name,
// post, departure year, department, departure month, day, return year, month,
// day, attachments, purpose, advance, days. Years, months and days without
// leading zeros; an empty date gives empty texts.
std::vector<std::string> TravelHeaderFields(const TravelHeader& header);
// The fields joined by ",", each escaped (see travel_text_codec.h).
std::string TravelHeaderText(const TravelHeader& header);
// A stored header text back: cut or padded to 16 fields; a date whose fields do
// not make a real date comes back empty.
TravelHeader ParseTravelHeaderText(const std::string& text);

// The grid rows as the claim table keeps them: rows joined by "&", cells by "!",
// each cell escaped; an empty last cell is followed by a blank.
std::string ClaimContentText(const core::TextTable& rows);
// Stored rows back, each held to kClaimColumns cells (missing cells empty), the
// blank after an empty last cell taken off again.
core::TextTable ParseClaimContentText(const std::string& text);

// The claim number typed into the number box: a whole number in the integer
// field's range ("5", "5.0", " 12 "). False for an empty text or anything else.
bool ParseClaimNumber(const std::string& text, std::int32_t& number);

// Days from departure to return (negative when the return lies before it).
std::int64_t TripDays(const platform::DateTime& departure, const platform::DateTime& returned);

// A grid row's total: fares, lodging, sundries and the two allowance amounts
// (the grid keeps those as days times rate), summed exactly. A text that is not
// a number counts as its leading number, or 0.
core::Money ClaimRowTotal(const std::vector<std::string>& cells);

}  // namespace documents
