// Summarising a number range per account, the summary's 摘要 and the summary
// window's texts, and saving a summary into "zzk.edb".
#include "vouchers/voucher_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/table/table.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"

namespace {

using core::Money;
using vouchers::SummaryBoxes;
using vouchers::SummaryLines;
using vouchers::SummaryPosting;
using vouchers::SummaryRequest;
using vouchers::VoucherLine;
using vouchers::VoucherLines;

// The fixture's line supplies account and amounts, and the period, day, number and direction are
// set over it. The month comes first in the arguments, the day after the number.
VoucherLine At(int month, int number, int day, const std::string& account, std::int64_t debitCents,
               std::int64_t creditCents, const std::string& direction = "真") {
  VoucherLine line = voucherfixture::Line(account, debitCents, creditCents);
  line.year = 2024;
  line.month = month;
  line.day = day;
  line.number = number;
  line.direction = direction;
  return line;
}

// The lines as a summary reads them from the table.
SummaryLines AsRead(const VoucherLines& lines) {
  // The values are matched to the summary line by position, so their order here must follow the
  // order of its fields.
  SummaryLines read;
  for (const VoucherLine& l : lines)
    read.push_back({l.year, l.month, l.day, l.number, l.account, l.direction, l.debit, l.credit});
  return read;
}

// May 2024: vouchers 1 to 4, a detail line without 总账科目, an April voucher.
VoucherLines MayLines() {
  // Tests below change these lines by index: 0 and 1 are voucher 1, 2 to 4 voucher 2, 5 and 6
  // voucher 3, 7 voucher 4 and 8 the April one. A line inserted before the end shifts them. The
  // refusal cases also rely on May ending at number 4.
  return {At(5, 1, 3, "库存现金", 10000, 0, "真"),
          At(5, 1, 3, "应收账款", 0, 10000, "假"),
          At(5, 2, 9, "应收账款", 5000, 0, "假"),
          At(5, 2, 9, "库存现金", 0, 5000, "真"),
          At(5, 2, 9, "", 7000, 0),
          At(5, 3, 28, "管理费用", 2000, 0, "真"),
          At(5, 3, 28, "管理费用", 0, 2000, "真"),
          At(5, 4, 30, "银行存款", 300, 0),
          At(4, 2, 1, "库存现金", 99900, 0)};
}

// The default 3 is the summary's own number, not a voucher's. It comes after the range in the
// boxes.
SummaryBoxes Request(const std::string& first, const std::string& last, const std::string& number = "3") {
  return {"2024", "5", first, last, number, {"张", "李", "王", ""}};
}

// Neither the boxes' texts nor unread numbers make a request: only SummaryRequest::Read does.
static_assert(!std::is_constructible_v<SummaryRequest, vouchers::SummaryBoxes>);
static_assert(!std::is_constructible_v<SummaryRequest, std::string, std::string, std::string, std::string, std::string,
                                       std::array<std::string, 4>>);
// A request made from nothing, or filled field by field in braces, would carry a period and range
// that had not been checked, so both ways are closed as well.
static_assert(!std::is_default_constructible_v<SummaryRequest>);
static_assert(!std::is_aggregate_v<SummaryRequest>);

TEST(SummaryRequest, ReadsTheBoxesOnceOrSaysWhy) {
  struct Case {
    SummaryBoxes boxes;
    // The order differs from the boxes, where the summary number stands after the range: boxes
    // 2024, 5, 1, 3, 7 are expected here as 2024, 5, 7, 1, 3.
    std::optional<std::array<int, 5>> read;  // year, month, number, first, last
    std::string refusal;
  };
  const Case cases[] = {
      {{"2024", "5", "1", "3", "7", {}}, std::array{2024, 5, 7, 1, 3}, ""},
      {{" 2024", "05", "01", "3 ", "", {}}, std::array{2024, 5, 0, 1, 3}, ""},  // 保存 asks for the number
      {{"abc", "5", "1", "3", "7", {}}, std::nullopt, "会计年度填写错误"},
      {{"2024", "abc", "1", "3", "7", {}}, std::nullopt, "会计月份填写错误"},
      {{"2024", "5", "abc", "3", "7", {}}, std::nullopt, "凭证号序列错误"},
      {{"2024", "5", "1", "3", "abc", {}}, std::nullopt, "汇总号应为0至2147483647的整数：abc"},
      {{"2024", "5", "", "3", "7", {}}, std::nullopt, "年月起始号码不能空"},
  };
  for (const Case& c : cases) {
    const core::Reading<SummaryRequest> request = SummaryRequest::Read(c.boxes);
    SCOPED_TRACE(c.boxes.year + "/" + c.boxes.month + " " + c.boxes.first + "-" + c.boxes.last + " 汇" +
                 c.boxes.summaryNumber);
    EXPECT_EQ(request.Refusal(), c.refusal);
    // This must stop the case on a mismatch, because the lines below dereference both the request
    // and the expected array.
    ASSERT_EQ(bool(request), c.read.has_value());
    if (!request) continue;
    const vouchers::SummaryKey& key = request->Key();
    EXPECT_EQ((std::array{key.year, key.month, key.number, request->First(), request->Last()}), *c.read);
    // The memo keeps the range as typed.
    EXPECT_EQ(request->FirstTyped(), c.boxes.first);
    // Read value and typed text part ways in the second case: the box "3 " gives 3 from Last() but
    // stays "3 " with its blank here.
    EXPECT_EQ(request->LastTyped(), c.boxes.last);
  }
}

// Eight parts are joined by seven separators, and an empty signer keeps its place, so four empty
// ones still leave "&&&&" at the end. Nothing is normalised: "01" keeps its zero, and the blank
// after the last day is passed in with it.
TEST(SummaryMemo, JoinsRangeDaysAndSigners) {
  EXPECT_EQ(vouchers::SummaryMemo("1", "12", "3", "28 ", {"张", "李", "王", ""}), "1&12&3&28 &张&李&王&");
  EXPECT_EQ(vouchers::SummaryMemo("01", "2", "5", "5 ", {"", "", "", ""}), "01&2&5&5 &&&&");
}

// Four different boxes can give the same "年月起始号码不能空", so the box index is checked beside the
// message. A box of blanks counts as empty. A reversed range such as 3 to 2 is blamed on the first
// number, while a range running past the month's last voucher, 1 to 5 or 5 to 9, is blamed on the
// last.
TEST(SummariseVouchers, RefusalsAndSilentEnds) {
  // Each refusal names the box to mend: 0 year, 1 month, 2 first, 3 last number.
  struct Case {
    SummaryBoxes request;
    std::string message;
    int box;
  } cases[] = {
      {{"2024", "5", " ", "3", "1", {}}, "年月起始号码不能空", 2},
      {{"2024", "5", "1", "", "1", {}}, "年月起始号码不能空", 3},
      {{" ", "5", "1", "3", "1", {}}, "年月起始号码不能空", 0},
      {{"2024", "  ", "1", "3", "1", {}}, "年月起始号码不能空", 1},
      {Request("3", "2"), "凭证号序列错误", 2},
      {Request("1", "5"), "凭证尾号超出范围，请修改", 3},  // the month ends at 4
      {Request("5", "9"), "凭证尾号超出范围，请修改", 3},  // nothing in the range
      // A period or a number that is none is told, never summarised as a month of no vouchers.
      {Request("-3", "0"), "凭证号序列错误", 2},
      {Request("1.5", "3"), "凭证号序列错误", 2},
      {Request("1", "abc"), "凭证号序列错误", 3},
      {{"abc", "5", "1", "3", "1", {}}, "会计年度填写错误", 0},
      {{"2024", "13", "1", "3", "1", {}}, "会计月份填写错误", 1},
      {{"2024", "abc", "1", "3", "1", {}}, "会计月份填写错误", 1},
      {{"2024", "1,2", "1", "3", "1", {}}, "会计月份填写错误", 1},
  };
  for (const Case& c : cases) {
    // The April line is passed in too, so choosing the month is left to the summary.
    const vouchers::SummaryResult r = vouchers::SummariseVouchers(c.request, AsRead(MayLines()), 12);
    EXPECT_EQ(r.message, c.message) << c.request.first << ".." << c.request.last;
    EXPECT_EQ(r.refusedBox, c.box) << c.message << " for " << c.request.first << ".." << c.request.last;
    // A refusal comes without partial postings, so a caller has nothing to store by mistake.
    EXPECT_TRUE(r.postings.empty()) << c.request.first << ".." << c.request.last;
  }
}

// For vouchers 1 to 3, 库存现金 gets its debit of 10000 from voucher 1 and its credit of 5000 from
// voucher 2. Postings follow the first appearance of an account in the range, which is why 应收账款
// leads when voucher 2 is summarised alone. The last day carries a trailing blank, "28 ", and the
// first day does not.
TEST(SummariseVouchers, OnePostingPerAccountWithANonZeroTotal) {
  struct Expected {
    std::string account;
    std::int64_t debitCents, creditCents;
    std::string direction;
  };
  struct Case {
    std::string first, last;
    std::vector<Expected> postings;
    std::string firstDay, lastDay;
  } cases[] = {
      // Both sides kept apart, never netted; 管理费用 nets to zero but has totals on both sides.
      {"1",
       "3",
       {{"库存现金", 10000, 5000, "真"}, {"应收账款", 5000, 10000, "假"}, {"管理费用", 2000, 2000, "真"}},
       "3",
       "28 "},
      // One voucher; the detail line without 总账科目 does not count.
      {"2", "2", {{"应收账款", 5000, 0, "假"}, {"库存现金", 0, 5000, "真"}}, "9", "9 "},
      {"4", "4", {{"银行存款", 300, 0, "真"}}, "30", "30 "},
  };
  for (const Case& c : cases) {
    const vouchers::SummaryResult r = vouchers::SummariseVouchers(Request(c.first, c.last), AsRead(MayLines()), 12);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.firstDay, c.firstDay);
    EXPECT_EQ(r.lastDay, c.lastDay);
    // The sizes must match before the loop, which indexes the postings by the expected list.
    ASSERT_EQ(r.postings.size(), c.postings.size()) << c.first << ".." << c.last;
    for (std::size_t i = 0; i < c.postings.size(); ++i) {
      const SummaryPosting& p = r.postings[i];
      EXPECT_EQ(p.account, c.postings[i].account);
      EXPECT_EQ(p.debit, Money::Cents(c.postings[i].debitCents)) << p.account;
      EXPECT_EQ(p.credit, Money::Cents(c.postings[i].creditCents)) << p.account;
      EXPECT_EQ(p.direction, c.postings[i].direction) << p.account;
      EXPECT_EQ(p.year, 2024);
      EXPECT_EQ(p.month, 5);
      EXPECT_EQ(p.day, 12);  // the day summarised on, not a voucher's
      // This is the number from the summary box; the vouchers' own numbers survive only as the
      // range in the memo.
      EXPECT_EQ(p.number, 3);
      // All postings of one summary carry the same memo, with the range as typed and the days
      // found. The later checks depend on it to learn which vouchers a stored summary covers.
      EXPECT_EQ(p.memo, vouchers::SummaryMemo(c.first, c.last, c.firstDay, c.lastDay, {"张", "李", "王", ""}));
    }
  }
}

TEST(SummariseVouchers, AccountWhoseTotalsAreBothZeroGetsNoPosting) {
  // 库存现金 appears in both vouchers with zero on both sides, so it is dropped. That differs from
  // 管理费用 above, whose 2000 against 2000 nets to zero but is kept.
  const VoucherLines lines{At(5, 1, 2, "库存现金", 0, 0), At(5, 1, 2, "应收账款", 100, 0),
                           At(5, 2, 2, "库存现金", 0, 0)};
  const vouchers::SummaryResult r = vouchers::SummariseVouchers(Request("1", "2"), AsRead(lines), 1);
  ASSERT_EQ(r.postings.size(), 1u);
  EXPECT_EQ(r.postings[0].account, "应收账款");
}

// The check receives stored postings and current lines but no range, so the range has to come from
// the postings themselves. What is then compared is the figures per account, not the vouchers'
// text, days or order.
TEST(SummaryStillAgrees, OnlyAChangeOfTheFiguresInTheRangeCounts) {
  // Stored: vouchers 1 to 3 of May as summary 3.
  const SummaryLines may = AsRead(MayLines());
  const std::vector<SummaryPosting> stored = vouchers::SummariseVouchers(Request("1", "3"), may, 31).postings;
  ASSERT_EQ(stored.size(), 3u);
  struct Case {
    const char* what;
    std::function<void(SummaryLines&)> change;
    bool agrees;
  };
  // The month is tested as well as the number, so the April voucher stays. Erasing shifts the
  // later indexes, so a case that uses this does not also change lines by index.
  const auto erase = [](SummaryLines& lines, int number) {
    std::erase_if(lines, [&](const vouchers::SummaryLine& l) { return l.month == 5 && l.number == number; });
  };
  const Case cases[] = {
      {"untouched", [](SummaryLines&) {}, true},
      {"a voucher outside the range changed", [](SummaryLines& l) { l[7].debit = Money::Cents(301); }, true},
      {"an April voucher of a number in the range", [](SummaryLines& l) { l[8].debit = Money::Cents(1); }, true},
      {"a detail line, which no summary counts", [](SummaryLines& l) { l[4].debit = Money::Cents(1); }, true},
      {"the day and line order of a voucher",
       [](SummaryLines& l) {
         // Both lines belong to voucher 1, and with day 4 a new summary would write 4 as its first
         // day where the stored memo says 3. The answer stays true, so the memo's days are not
         // compared.
         std::swap(l[0], l[1]);
         l[0].day = l[1].day = 4;
       },
       true},
      {"an amount one fen more on both sides",
       [](SummaryLines& l) {
         // 应收账款 goes from 5000 to 5001 on the debit side and 库存现金 by the same on the credit side.
         // The voucher still balances, so a check of the balance alone would miss the change.
         l[2].debit = Money::Cents(5001);
         l[3].credit = Money::Cents(5001);
       },
       false},
      {"an account changed, the amounts kept", [](SummaryLines& l) { l[0].account = "银行存款"; }, false},
      {"the first voucher deleted", [&](SummaryLines& l) { erase(l, 1); }, false},
      {"the range's last voucher deleted", [&](SummaryLines& l) { erase(l, 3); }, false},
      {"a voucher added in the range",
       [](SummaryLines& l) {
         // Voucher 3 gains two lines: 银行存款 becomes an account the stored summary lacks, and the
         // credit of 库存现金 rises from 5000 to 5100.
         l.push_back({2024, 5, 9, 3, "银行存款", "真", Money::Cents(100), {}});
         l.push_back({2024, 5, 9, 3, "库存现金", "真", {}, Money::Cents(100)});
       },
       false},
      {"a voucher deleted and typed again with the same figures",
       [](SummaryLines& l) {
         // Matching by number alone also removes April's voucher 2. That does not matter here,
         // since the stored summary is of May.
         std::erase_if(l, [](const vouchers::SummaryLine& x) { return x.number == 2; });
         l.push_back({2024, 5, 9, 2, "应收账款", "假", Money::Cents(5000), {}});
         l.push_back({2024, 5, 9, 2, "库存现金", "真", {}, Money::Cents(5000)});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh copy; a change left over from the case before would move the
    // indexes the next one uses.
    SummaryLines lines = may;
    c.change(lines);
    EXPECT_EQ(vouchers::SummaryStillAgrees(stored, lines), c.agrees);
  }
  // With nothing stored there is no figure to contradict, so the answer is agreement.
  EXPECT_TRUE(vouchers::SummaryStillAgrees({}, {})) << "no summary";
}

// Once voucher 4 is gone the month ends at 3, and summarising 3 to 4 would be refused as beyond
// the last number. The check has to answer plainly all the same: the 300 of 银行存款 is missing, so
// the summary no longer agrees.
TEST(SummaryStillAgrees, AStoredRangeBeyondTheLastVoucherIsNoRefusal) {
  const SummaryLines may = AsRead(MayLines());
  std::vector<SummaryPosting> stored = vouchers::SummariseVouchers(Request("3", "4", "9"), may, 31).postings;
  ASSERT_EQ(stored.size(), 2u);  // 管理费用 on both sides, 银行存款
  EXPECT_TRUE(vouchers::SummaryStillAgrees(stored, may));
  SummaryLines fewer = may;
  std::erase_if(fewer, [](const vouchers::SummaryLine& l) { return l.number == 4; });
  EXPECT_FALSE(vouchers::SummaryStillAgrees(stored, fewer));
  // A blank padding row among the postings is no figure.
  stored.push_back({});
  // Counted as a posting, the blank row would be an account that the vouchers do not give, and
  // would turn this answer to false.
  EXPECT_TRUE(vouchers::SummaryStillAgrees(stored, may));
}

TEST(SummaryHoldsVoucher, TheMemosRangeInItsMonth) {
  // The first posting is enough, because the postings of a summary share one memo. at() throws if
  // the summary came back empty, where an index would read past the end.
  const SummaryPosting posting = vouchers::SummariseVouchers(Request("2", "3"), AsRead(MayLines()), 31).postings.at(0);
  // Both ends of the range 2 to 3 count as held. The number alone is not enough: voucher 2 of
  // another month or year is not held.
  for (auto [year, month, number, holds] : {std::tuple{2024, 5, 1, false},
                                            {2024, 5, 2, true},
                                            {2024, 5, 3, true},
                                            {2024, 5, 4, false},
                                            {2024, 4, 2, false},
                                            {2023, 5, 2, false}})
    EXPECT_EQ(vouchers::SummaryHoldsVoucher(posting, year, month, number), holds)
        << year << "-" << month << " " << number;
  // A blank posting has an empty memo and therefore no range that could hold a number.
  EXPECT_FALSE(vouchers::SummaryHoldsVoucher({}, 2024, 5, 2)) << "a blank row";
}

// The entry takes the range from the memo's first two parts and the days from the next two; the
// signers are not shown. The blank before 日 is the one stored after the last day: "28 " gives
// "3-28 日", while a memo without days gives "-日".
TEST(SummaryTexts, ListEntriesAndMonthLine) {
  struct Case {
    std::string number, memo, entry;
  } cases[] = {
      {"3", "1&12&3&28 &张&李&王&", "汇3号  1-12号  3-28 日"},
      {"03", "1&2&5&5 &&&&", "汇03号  1-2号  5-5 日"},
      {"7", "4&9", "汇7号  4-9号  -日"},  // fewer than four parts: empty ones
      {"8", "", "汇8号  -号  -日"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vouchers::SummaryListEntry(c.number, c.memo), c.entry);
    // The number must be readable back from the entry's text, also where it was written with a
    // leading zero: "汇03号" gives 3.
    EXPECT_EQ(vouchers::SummaryNumberOfEntry(c.entry), std::stoi(c.number)) << c.entry;
  }
  // Text that is no entry, such as the list's hint line, gives 0. That cannot be confused with a
  // listed summary, because number 0 gets no entry.
  EXPECT_EQ(vouchers::SummaryNumberOfEntry("    双击查看汇总记录"), 0);
  EXPECT_EQ(vouchers::SummaryNumberOfEntry(""), 0);
  EXPECT_EQ(vouchers::SummaryCountText("2024", "5", 12), "2024年5月共有凭证12张");
  EXPECT_EQ(vouchers::SummaryCountText("2024", "11", 0), "2024年11月共有凭证0张");
}

TEST(SummaryTexts, OneEntryPerStoredSummaryFromItsFirstPosting) {
  std::vector<SummaryPosting> stored{
      {2024, 5, 1, 3, "1&12&3&28 &张&&&", "库存现金", {}, {}, "真"},
      {2024, 5, 1, 3, "other", "应收账款", {}, {}, "假"},
      {2024, 5, 1, 0, "1&1&1&1 &&&&", "库存现金", {}, {}, "真"},  // number 0: no entry
      {2024, 5, 1, 1, "13&14&29&30 &&&&", "库存现金", {}, {}, "真"},
  };
  // The entries keep the order of the stored rows, 3 before 1, and are not sorted by number. The
  // second row of summary 3 adds no entry, and its memo "other" is ignored.
  EXPECT_EQ(vouchers::SummaryListEntries(stored),
            (std::vector<std::string>{"汇3号  1-12号  3-28 日", "汇1号  13-14号  29-30 日"}));
}

// A month's stored summaries checked at once: only those whose vouchers no
// longer give them are named, in table order, and their list entries marked.
TEST(OutdatedSummaries, NamesAndMarksOnlyTheSummariesTheVouchersNoLongerGive) {
  const SummaryLines may = AsRead(MayLines());
  std::vector<SummaryPosting> stored;
  // The three ranges do not overlap: summary 5 holds voucher 1, summary 2 holds voucher 2, and
  // summary 9 holds vouchers 3 and 4. A changed voucher therefore makes exactly one summary
  // outdated.
  for (const SummaryBoxes& r : {Request("1", "1", "5"), Request("2", "2", "2"), Request("3", "4", "9")})
    for (const SummaryPosting& p : vouchers::SummariseVouchers(r, may, 31).postings) stored.push_back(p);
  stored.push_back({});  // a blank padding row
  struct Case {
    const char* what;
    std::function<void(SummaryLines&)> change;
    std::vector<int> outdated;
  };
  const Case cases[] = {
      {"untouched", [](SummaryLines&) {}, {}},
      {"voucher 2's amount", [](SummaryLines& l) { l[2].debit = l[3].credit = Money::Cents(5001); }, {2}},
      {"vouchers 1 and 4",
       [](SummaryLines& l) {
         l[0].account = "银行存款";
         l[7].debit = Money::Cents(301);
       },
       {5, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SummaryLines lines = may;
    c.change(lines);
    const std::vector<int> outdated = vouchers::OutdatedSummaries(stored, lines);
    EXPECT_EQ(outdated, c.outdated);
    const std::vector<std::string> entries = vouchers::SummaryListEntries(stored, outdated);
    // Three summaries give three entries: the blank padding row adds none, and outdated summaries
    // are marked rather than left out.
    ASSERT_EQ(entries.size(), 3u);
    for (const std::string& entry : entries) {
      // The number is read from the entry with its mark on, so the mark must not disturb the
      // reading back of the number.
      const int number = vouchers::SummaryNumberOfEntry(entry);
      const bool isOutdated = std::find(c.outdated.begin(), c.outdated.end(), number) != c.outdated.end();
      EXPECT_EQ(entry.ends_with(vouchers::kOutdatedEntryMark), isOutdated) << entry;
    }
  }
  EXPECT_TRUE(vouchers::OutdatedSummaries({}, may).empty());
}

// Within one month the numbers are enough. Across months the year and month are put before each,
// because May and June can both have a summary 1, and the number alone would not tell them apart.
TEST(SummaryTexts, SummariseAgainNamesTheSummariesAndTheirMonthsWhenSeveral) {
  EXPECT_EQ(vouchers::SummariseAgainNotice(std::vector<vouchers::SummaryKey>{}), "");
  EXPECT_EQ(vouchers::SummariseAgainNotice({{2024, 5, 3}}), "该凭证已在汇3号中汇总，请重新汇总");
  EXPECT_EQ(vouchers::SummariseAgainNotice({{2024, 5, 1}, {2024, 5, 3}}), "该凭证已在汇1号、汇3号中汇总，请重新汇总");
  EXPECT_EQ(vouchers::SummariseAgainNotice({{2024, 5, 1}, {2024, 6, 1}}),
            "该凭证已在2024年5月汇1号、2024年6月汇1号中汇总，请重新汇总");
}

// A unit on disk whose voucher table holds the May lines and the April one, made anew for each
// test.
class SummaryTableTest : public ::testing::Test {
 protected:
  // Must stay declared before the unit: members are built in this order, and the unit is made
  // inside this folder. The folder is likewise destroyed last.
  testsupport::ScopedProgramFolder folder;
  core::UnitBooks place = voucherfixture::MakeUnit(folder, MayLines());
};

TEST_F(SummaryTableTest, SavedSummaryReadsBackAndADuplicateChangesNothing) {
  // The posting table has to exist before a summary is saved into it.
  ASSERT_TRUE(vouchers::EnsurePostingTable(place));
  const auto lines = vouchers::ReadMonthLines(place, 2024, 5);
  ASSERT_TRUE(lines);
  // Eight of the nine stored lines: April's is left out by the reading, but the detail line
  // without an account is still there and is dropped later by the summary.
  EXPECT_EQ(lines->size(), 8u);
  vouchers::SummaryResult r = vouchers::SummariseVouchers(Request("1", "3"), *lines, 12);
  ASSERT_EQ(r.postings.size(), 3u);
  // The blank rows that pad a printout are never stored.
  std::vector<SummaryPosting> withPadding = r.postings;
  withPadding.insert(withPadding.end(), 5, SummaryPosting{});

  EXPECT_EQ(vouchers::SaveSummary(place, withPadding), vouchers::SummarySave::Saved);
  // The raw rows are kept so that the refused second save can be compared with them in full, not
  // just by count.
  const std::vector<std::string> afterSave = voucherfixture::Rows(place.Summaries());
  EXPECT_EQ(afterSave.size(), 3u);
  // The postings read back equal those computed, with memo, direction and amounts unchanged by
  // storing, and without the five padding rows.
  EXPECT_EQ(vouchers::ReadPostings(place, 2024, 5), r.postings);
  // A month without summaries reads as an empty list, which is distinct from a failed reading.
  EXPECT_EQ(vouchers::ReadPostings(place, 2024, 4)->size(), 0u);

  // The same year, month and number are already stored, so the save is turned down as a whole.
  // Even identical postings neither replace nor double the rows.
  EXPECT_EQ(vouchers::SaveSummary(place, r.postings), vouchers::SummarySave::Duplicate);
  EXPECT_EQ(voucherfixture::Rows(place.Summaries()), afterSave);

  // Another number of the same month is stored beside it.
  r = vouchers::SummariseVouchers(Request("4", "4", "5"), *lines, 13);
  EXPECT_EQ(vouchers::SaveSummary(place, r.postings), vouchers::SummarySave::Saved);
  // The entries come from the stored memos, which shows that the second save left the first
  // summary's rows as they were.
  EXPECT_EQ(vouchers::SummaryListEntries(*vouchers::ReadPostings(place, 2024, 5)),
            (std::vector<std::string>{"汇3号  1-3号  3-28 日", "汇5号  4-4号  30-30 日"}));
}

TEST_F(SummaryTableTest, TableTakesTheVoucherTablesPasswordAndNothingBlankIsSaved) {
  // A list of nothing but blank rows leaves no posting to store, and this is reported as a
  // failure, not as an empty success.
  EXPECT_EQ(vouchers::SaveSummary(place, {SummaryPosting{}}), vouchers::SummarySave::Failed);
  ASSERT_TRUE(vouchers::EnsurePostingTable(place));
  // Opening with the voucher tables' password shows that the new table was created under the same
  // one.
  platform::TableHandle h = platform::TableOpen(place.Summaries(), voucherfixture::kTablePassword);
  ASSERT_TRUE(h);
  std::vector<std::string> names;
  for (const platform::FieldDef& f : platform::TableFields(h)) names.push_back(f.name);
  // The names are copied out before the handle is closed, so the comparison below needs no open
  // table.
  platform::TableClose(h);
  std::vector<std::string> declared;
  for (const platform::FieldDef& f : core::SummaryTableDef().fields) declared.push_back(f.name);
  // Comparing the lists also checks the order of the fields, not just their presence.
  EXPECT_EQ(names, declared);
  // The table made above has its fields but no rows, so the failed save of a blank row left
  // nothing behind.
  EXPECT_EQ(voucherfixture::Rows(place.Summaries()).size(), 0u);
}

}  // namespace
