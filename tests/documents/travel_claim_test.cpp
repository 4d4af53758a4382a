// The claim's stored texts (header, grid rows, escaped separators), the claim
// number, trip days and row totals.
#include "documents/travel_claim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/money.h"
#include "documents/travel_text_codec.h"

namespace {

using documents::TravelHeader;
using platform::MakeDateTime;

TravelHeader Header() {
  TravelHeader h;
  h.claimDate = MakeDateTime(2024, 3, 9);
  h.name = "张三";
  h.post = "会计";
  h.department = "财务部";
  h.departure = MakeDateTime(2024, 3, 5);
  h.returned = MakeDateTime(2024, 3, 7);
  h.attachments = 4;
  h.purpose = "参加培训";
  h.advance = core::Money::Yuan(500);
  h.days = 2;
  return h;
}

TEST(TravelHeaderText, FieldsStandInTheirStoredOrder) {
  EXPECT_EQ(documents::TravelHeaderText(Header()), "2024,3,9,张三,会计,2024,财务部,3,5,2024,3,7,4,参加培训,500,2");
}

TEST(TravelHeaderText, TextsWithSeparatorsReadBackIntact) {
  TravelHeader h = Header();
  h.purpose = "开会,验收&培训!";
  h.name = "李|四";
  h.department = "\x1B";
  const std::string text = documents::TravelHeaderText(h);
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 15);
  EXPECT_EQ(documents::ParseTravelHeaderText(text), h);
}

TEST(TravelHeaderText, OldAndDamagedTextsArePaddedOrCut) {
  // Written before texts were escaped: the "," in 事由 shifted the last fields.
  const TravelHeader shifted =
      documents::ParseTravelHeaderText("2024,3,9,张三,会计,2024,财务部,3,5,2024,3,7,4,开会,培训,500,2");
  EXPECT_EQ(shifted.purpose, "开会");
  EXPECT_EQ(shifted.advance, std::nullopt) << "培训 is no advance";
  EXPECT_EQ(shifted.days, 500);
  EXPECT_EQ(shifted.returned, MakeDateTime(2024, 3, 7));

  const TravelHeader shortText = documents::ParseTravelHeaderText("2024,2,30,王五");
  EXPECT_TRUE(shortText.claimDate.IsEmpty());  // 30 February is no date
  EXPECT_EQ(shortText.name, "王五");
  EXPECT_TRUE(shortText.departure.IsEmpty());
  EXPECT_EQ(shortText.days, std::nullopt);

  EXPECT_EQ(documents::ParseTravelHeaderText(""), TravelHeader{});
}

TEST(TravelHeaderText, EmptyDatesGiveEmptyFields) {
  TravelHeader h;
  h.name = "赵六";
  EXPECT_EQ(documents::TravelHeaderText(h), ",,,赵六,,,,,,,,,,,,");
}

// A leg holds its figures as read: the texts of a row make none.
static_assert(
    !std::is_constructible_v<documents::ClaimLeg, std::string, std::string, std::string, std::string, std::string>);
static_assert(!std::is_constructible_v<documents::ClaimLeg, const char*, const char*, const char*, const char*,
                                       const char*, const char*, const char*, const char*>);

TEST(ClaimContentText, LegsRoundTripWithSeparatorsAndEmptyLastCells) {
  using core::Money;
  const std::vector<documents::ClaimLeg> legs = {
      {"3", "5", "北京!西站", "上海&虹桥", Money::Yuan(120), Money::Yuan(80), Money(), 2, Money::Yuan(30), 1,
       Money::Yuan(50)},
      {"3", "7", "上海", "北京"},
      {},
  };
  const std::string text = documents::ClaimContentText(legs);
  EXPECT_EQ(std::count(text.begin(), text.end(), '&'), 3);
  // The table keeps the title row and each leg's cells as the grid shows them.
  EXPECT_EQ(text.substr(0, text.find('&')), "月!日!起!止!!!!天数!标准!金额!天数!标准!金额! ");
  EXPECT_NE(text.find("&3!5!"), std::string::npos);
  EXPECT_NE(text.find("!120!80!0!2!30!60.00!1!50!50.00!310&"), std::string::npos) << text;
  EXPECT_EQ(documents::ParseClaimContentText(text), legs);
}

TEST(ClaimContentText, PlainOldTextsShortRowsAndFiguresThatDoNotReadComeBack) {
  const std::vector<documents::ClaimLeg> legs =
      documents::ParseClaimContentText("月!日!起!止! &3!5!北京&4!1!天津!!abc!80!!2!x");
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0], (documents::ClaimLeg{"3", "5", "北京", ""}));
  // A stored figure that does not read comes back blank, as the header's do.
  EXPECT_EQ(legs[1].fares, std::nullopt);
  EXPECT_EQ(legs[1].lodging, core::Money::Yuan(80));
  EXPECT_EQ(legs[1].travelDays, 2);
  EXPECT_EQ(legs[1].travelRate, std::nullopt);
  EXPECT_TRUE(documents::ParseClaimContentText("").empty());
}

TEST(TravelTextCodec, PlainTextsAndUnknownEscapesStayAsTheyAre) {
  for (const std::string text : {"", "差旅费", "a\x1B", "a\x1Bz", "\x1B\x1B"}) {
    EXPECT_EQ(documents::UnescapeTravelText(documents::EscapeTravelText(text)), text) << text;
  }
  EXPECT_EQ(documents::UnescapeTravelText("a\x1Bzb"), "a\x1Bzb");
  EXPECT_EQ(documents::UnescapeTravelText("北京"), "北京");
}

TEST(ClaimNumber, WholeNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t number;
  };
  for (const Case& c :
       {Case{"5", true, 5}, Case{"5.0", true, 5}, Case{" 12 ", true, 12}, Case{"0", true, 0},
        Case{"2147483647", true, 2147483647}, Case{"", false, 0}, Case{"  ", false, 0}, Case{"5.5", false, 0},
        Case{"abc", false, 0}, Case{"5号", false, 0}, Case{"2147483648", false, 0}}) {
    std::int32_t n = -1;
    EXPECT_EQ(documents::ParseClaimNumber(c.text, n), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n, c.number) << c.text;
    }
  }
}

// A trip counts its days between two dates that read, within what a claim keeps;
// any other pair is refused naming both dates, never shown as a count.
TEST(TripDays, CountsFromDepartureToReturnOrSaysWhyNot) {
  struct Case {
    platform::DateTime away, back;
    std::optional<int> days;
    const char* refusal;
  };
  for (const Case& c : {
           Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 7), 2, ""},
           Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 5), 0, ""},
           Case{MakeDateTime(2024, 2, 28), MakeDateTime(2024, 3, 1), 2, ""},  // leap year
           Case{MakeDateTime(2023, 12, 30), MakeDateTime(2024, 1, 2), 3, ""},
           Case{MakeDateTime(2024, 3, 5, 18, 0), MakeDateTime(2024, 3, 6, 8, 0), 1, ""},
           Case{platform::DateTime{}, MakeDateTime(2024, 3, 6), std::nullopt, ""},  // the date box says why
           Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 4), std::nullopt,
                "回来日期早于出差日期：2024-03-05至2024-03-04"},
           Case{MakeDateTime(1985, 3, 20), MakeDateTime(2026, 12, 15), std::nullopt,
                "出差日期至回来日期超过9999天：1985-03-20至2026-12-15"},
           Case{MakeDateTime(2000, 1, 1), platform::AddDays(MakeDateTime(2000, 1, 1), 9999), 9999, ""},
       }) {
    SCOPED_TRACE(platform::DateToText(c.away) + " " + platform::DateToText(c.back));
    EXPECT_EQ(documents::TripDays(c.away, c.back), c.days);
    EXPECT_EQ(documents::TripRefusal(c.away, c.back), c.refusal);
  }
}

// Every figure cell of a leg typed with a text: what the cell keeps, the leg's
// total, or the message that names the cell and the text.
TEST(ClaimCell, AFigureIsKeptAsReadOrNamedAndKeptAsTyped) {
  using documents::ClaimColumn;
  struct Case {
    ClaimColumn column;
    const char* typed;
    const char* kept;
    const char* total;  // of a leg holding 80 住宿费 besides; "" none
    const char* refusal;
  };
  const Case cases[] = {
      {documents::kClaimFares, "1,200", "1200", "1280", ""},
      {documents::kClaimFares, "1200", "1200", "1280", ""},
      {documents::kClaimFares, " 0.5 ", "0.5", "80.5", ""},
      {documents::kClaimFares, "", "", "80", ""},
      {documents::kClaimFares, "abc", "abc", "", "第2行的“飞机车船费”不是金额：abc"},
      {documents::kClaimFares, "1,2003001,000.50", "1,2003001,000.50", "",
       "第2行的“飞机车船费”不是金额：1,2003001,000.50"},
      {documents::kClaimFares, "12.345", "12.345", "", "第2行的“飞机车船费”最多两位小数：12.345"},
      {documents::kClaimFares, "12元", "12元", "", "第2行的“飞机车船费”不是金额：12元"},
      {documents::kClaimSundries, "-20", "-20", "60", ""},
      {documents::kClaimSundries, "1e3", "1e3", "", "第2行的“杂费”不是金额：1e3"},
      // Days are whole days; the allowance is days times the rate of 30 the leg holds.
      {documents::kClaimTravelDays, "2", "2", "140", ""},
      {documents::kClaimTravelDays, "1,000", "1,000", "", "第2行的“途中补助天数”应为0至9999的整数：1,000"},
      {documents::kClaimTravelDays, "1.5", "1.5", "", "第2行的“途中补助天数”应为0至9999的整数：1.5"},
      {documents::kClaimStayDays, "x", "x", "", "第2行的“住勤补助天数”应为0至9999的整数：x"},
      {documents::kClaimStayRate, "1,000.5", "1000.5", "80", ""},  // no stay days: 0 times the rate
      {documents::kClaimStayRate, "五十", "五十", "", "第2行的“住勤补助标准”不是金额：五十"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " \"" + c.typed + "\"");
    const documents::ClaimCellText cell = documents::ReadClaimCell(1, c.column, c.typed);
    EXPECT_EQ(cell.kept, c.kept);
    EXPECT_EQ(cell.refusal, c.refusal);
    std::vector<std::string> leg(14);
    leg[documents::kClaimLodging] = "80";
    leg[documents::kClaimTravelRate] = "30";
    leg[c.column] = cell.kept;
    const std::optional<core::Money> total = documents::ClaimRowTotal(leg);
    EXPECT_EQ(total ? total->ToText() : "", c.total);
    // A claim holding the cell is refused with the same words, and read when it reads.
    const auto legs = documents::ReadClaimLegs({std::vector<std::string>(14), leg});
    EXPECT_EQ(legs.Refusal(), c.refusal);
    EXPECT_EQ(bool(legs), *c.refusal == '\0');
  }
  // The places and dates of a leg are texts: nothing there is a figure.
  EXPECT_EQ(documents::ReadClaimCell(0, documents::kClaimFrom, "1,200").kept, "1,200");
  EXPECT_EQ(documents::ReadClaimCell(0, documents::kClaimMonth, "abc").refusal, "");
}

TEST(ClaimRowTotal, AddsFaresLodgingSundriesAndAllowancesExactly) {
  auto row = [](const char* fares, const char* lodging, const char* sundries, const char* travel, const char* stay) {
    std::vector<std::string> cells(14);
    cells[4] = fares, cells[5] = lodging, cells[6] = sundries;
    cells[7] = travel, cells[8] = "30", cells[10] = stay, cells[11] = "50";
    cells[9] = "999", cells[12] = "999";  // the shown amounts are recomputed, never read
    return cells;
  };
  struct Case {
    std::vector<std::string> cells;
    const char* total;
  };
  for (const Case& c : {Case{row("120", "80", "0", "2", "1"), "310"}, Case{row("0.1", "0.2", "", "", ""), "0.3"},
                        Case{row("", "", "", "", ""), "0"}, Case{row("99999999.99", "0.01", "", "", ""), "100000000"},
                        Case{row("", "", "", "3", ""), "90"}}) {
    const std::optional<core::Money> total = documents::ClaimRowTotal(c.cells);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->ToText(), c.total);
  }
  EXPECT_EQ(documents::ClaimAllowance("3", "33.33"), core::Money::Cents(9999));
  EXPECT_EQ(documents::ClaimAllowance("", ""), std::nullopt) << "an allowance not typed shows nothing";
  EXPECT_EQ(documents::ClaimAllowance("2", "abc"), std::nullopt);
}

}  // namespace
