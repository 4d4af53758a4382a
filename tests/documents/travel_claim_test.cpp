// The claim's stored texts (header, grid rows, escaped separators), the claim
// number, trip days and row totals.
#include "documents/travel_claim.h"

#include <gtest/gtest.h>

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
  h.attachments = "4";
  h.purpose = "参加培训";
  h.advance = "500";
  h.days = "2";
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
  EXPECT_EQ(shifted.advance, "培训");
  EXPECT_EQ(shifted.days, "500");
  EXPECT_EQ(shifted.returned, MakeDateTime(2024, 3, 7));

  const TravelHeader shortText = documents::ParseTravelHeaderText("2024,2,30,王五");
  EXPECT_TRUE(shortText.claimDate.IsEmpty());  // 30 February is no date
  EXPECT_EQ(shortText.name, "王五");
  EXPECT_TRUE(shortText.departure.IsEmpty());
  EXPECT_EQ(shortText.days, "");

  EXPECT_EQ(documents::ParseTravelHeaderText(""), TravelHeader{});
}

TEST(TravelHeaderText, EmptyDatesGiveEmptyFields) {
  TravelHeader h;
  h.name = "赵六";
  EXPECT_EQ(documents::TravelHeaderText(h), ",,,赵六,,,,,,,,,,,,");
}

TEST(ClaimContentText, RowsRoundTripWithSeparatorsAndEmptyLastCells) {
  const core::TextTable rows = {
      {"月", "日", "起", "止", "", "", "", "天数", "标准", "金额", "天数", "标准", "金额", ""},
      {"3", "5", "北京!西站", "上海&虹桥", "120", "80", "0", "2", "30", "60.00", "1", "50", "50.00", "310"},
      {"3", "7", "上海", "北京", "", "", "", "", "", "", "", "", "", ""},
  };
  const std::string text = documents::ClaimContentText(rows);
  EXPECT_EQ(std::count(text.begin(), text.end(), '&'), 2);
  EXPECT_EQ(documents::ParseClaimContentText(text), rows);
}

TEST(ClaimContentText, PlainOldTextsAndShortRowsRead) {
  const core::TextTable rows = documents::ParseClaimContentText("月!日!起!止! &3!5!北京");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 14u);
  EXPECT_EQ(rows[0][3], "止");
  EXPECT_EQ(rows[1][2], "北京");
  EXPECT_EQ(rows[1][13], "");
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

TEST(TripDays, CountsFromDepartureToReturn) {
  struct Case {
    platform::DateTime away, back;
    std::int64_t days;
  };
  for (const Case& c : {Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 7), 2},
                        Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 5), 0},
                        Case{MakeDateTime(2024, 3, 5), MakeDateTime(2024, 3, 4), -1},
                        Case{MakeDateTime(2024, 2, 28), MakeDateTime(2024, 3, 1), 2},  // leap year
                        Case{MakeDateTime(2023, 12, 30), MakeDateTime(2024, 1, 2), 3},
                        Case{MakeDateTime(2024, 3, 5, 18, 0), MakeDateTime(2024, 3, 6, 8, 0), 1},
                        Case{platform::DateTime{}, MakeDateTime(2024, 3, 6), 0}}) {
    EXPECT_EQ(documents::TripDays(c.away, c.back), c.days) << platform::DateToText(c.away);
  }
}

TEST(ClaimRowTotal, AddsFaresLodgingSundriesAndAllowances) {
  auto row = [](const char* fares, const char* lodging, const char* sundries, const char* travel, const char* stay) {
    std::vector<std::string> cells(14);
    cells[4] = fares, cells[5] = lodging, cells[6] = sundries, cells[9] = travel, cells[12] = stay;
    cells[7] = "9", cells[8] = "9", cells[10] = "9", cells[11] = "9";  // days and rates count only as products
    return cells;
  };
  struct Case {
    std::vector<std::string> cells;
    const char* total;
  };
  for (const Case& c :
       {Case{row("120", "80", "0", "60.00", "50.00"), "310"}, Case{row("0.1", "0.2", "", "", ""), "0.3"},
        Case{row("", "", "", "", ""), "0"}, Case{row("12.5元", "abc", "-2", "", ""), "10.5"},
        Case{row("99999999.99", "0.01", "", "", ""), "100000000"}}) {
    EXPECT_EQ(documents::ClaimRowTotal(c.cells).ToText(), c.total);
  }
}

}  // namespace
