/*
 * Checks how a document's number is built and moved to another day, how an incomplete or wrong
 * entry is refused, and how the reconciliation text and new balance are worded. No folder or table
 * is set up: the entries come from the fixture's Entry, have a few fields changed and go straight
 * into the function under test. CheckDrawUp gives a message or nothing, and through its second
 * argument the box concerned. ComposeReconciliation gives optional texts, and the tests keep an
 * absent one apart from an empty one.
 */
#include "documents/document_draw_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document_fixture.h"

namespace {

using documentfixture::Entry;

// The year gives its last two digits, month and day are padded to two, and the sequence is written
// as it is: 2024, 11, 1 and 100 make 241101t100. A one-digit year is not padded, so 9 gives 91231,
// while a month already typed as 03 stays 03.
TEST(DocumentNumber, PrefixDateDigitsAndSequence) {
  struct Case {
    const char* year;
    const char* month;
    const char* day;
    int sequence;
    const char* number;
  };
  const std::vector<Case> cases{{"2010", "3", "5", 3, "SH100305t3"},
                                {"2010", "3", "15", 1, "SH100315t1"},
                                {"2010", "03", "05", 12, "SH100305t12"},
                                {"9", "12", "31", 1, "SH91231t1"},
                                {"2024", "11", "1", 100, "SH241101t100"}};
  for (const Case& c : cases) EXPECT_EQ(documents::DocumentNumber("SH", c.year, c.month, c.day, c.sequence), c.number);
}

// A number the window made moves to another day with its letters and sequence;
// any other number (typed by hand, cut short) is not one to move.
TEST(DocumentNumber, MovesToAnotherDayOnlyInTheWindowsOwnForm) {
  // Only the six date digits change, so SH100315t1 on 9 January 2027 becomes SH270109t1. The whole
  // text must fit the form: a missing sequence, five date digits, small letters, another separator
  // or a trailing letter each give nothing.
  const struct {
    const char* number;
    std::optional<std::string> moved;
  } cases[] = {{"SH100315t1", "SH270109t1"}, {"TJ101231t12", "TJ270109t12"}, {"手工001", std::nullopt},
               {"SH100315t", std::nullopt},  {"SH10031t1", std::nullopt},    {"sh100315t1", std::nullopt},
               {"SH100315x1", std::nullopt}, {"SH100315t1a", std::nullopt},  {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(documents::DocumentNumberOnDay(c.number, 2027, 1, 9), c.moved) << c.number;
}

// The box a refusal names is the one to mend: the first date box that makes no day, the party,
// the amount box left blank or holding no amount; none for a missing type.
TEST(CheckDrawUp, NamesTheBoxToMend) {
  using documents::DocumentEntry;
  // Each change spoils an otherwise valid receipt, and the expected box is a pointer to the
  // entry's member, null when no box is to be named. The expense row leaves the amount at a good
  // 10, which shows that the expense box is checked for this type too: 1.234 has three decimals.
  const struct {
    const char* what;
    std::function<void(DocumentEntry&)> change;
    documents::EntryBox named;
  } cases[] = {
      {"no year", [](DocumentEntry& e) { e.yearText.clear(); }, &DocumentEntry::yearText},
      {"no day", [](DocumentEntry& e) { e.dayText.clear(); }, &DocumentEntry::dayText},
      {"a month of letters", [](DocumentEntry& e) { e.monthText = "1x"; }, &DocumentEntry::monthText},
      {"a day past the month", [](DocumentEntry& e) { e.dayText = "32"; }, &DocumentEntry::dayText},
      {"a short year before a wrong month", [](DocumentEntry& e) { e.yearText = "26", e.monthText = "13"; },
       &DocumentEntry::yearText},
      {"no party", [](DocumentEntry& e) { e.party.clear(); }, &DocumentEntry::party},
      {"no type", [](DocumentEntry& e) { e.typeText.clear(); }, nullptr},
      {"no amount", [](DocumentEntry& e) { e.amountText = " "; }, &DocumentEntry::amountText},
      {"an amount of letters", [](DocumentEntry& e) { e.amountText = "abc"; }, &DocumentEntry::amountText},
      {"an expense of letters", [](DocumentEntry& e) { e.expenseText = "1.234"; }, &DocumentEntry::expenseText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentEntry e = Entry("收货款", "甲公司", "10");
    c.change(e);
    // Starts on a box that no case expects, so a refusal that forgets to set it fails, the null
    // case included.
    documents::EntryBox named = &DocumentEntry::remark;
    EXPECT_TRUE(documents::CheckDrawUp(e, &named));
    EXPECT_EQ(named, c.named);
  }
}

TEST(CheckDrawUp, DateBoxesThenTheEntry) {
  documents::DocumentEntry e = Entry("收货款", "甲公司", "10");
  // The unchanged entry must pass first; otherwise the refusals below would not prove that the
  // changed box caused them.
  EXPECT_EQ(documents::CheckDrawUp(e), std::nullopt);
  documents::DocumentEntry noDay = e;
  noDay.dayText.clear();
  EXPECT_EQ(documents::CheckDrawUp(noDay), "请填写时间");
  documents::DocumentEntry noAmount = e;
  noAmount.amountText.clear();
  EXPECT_EQ(documents::CheckDrawUp(noAmount), "项目填列不完整：请填写金额");
  // The day boxes read as a day, or are named with what they hold.
  const struct {
    const char *year, *month, *day;
  } wrongDays[] = {
      {"2026", "10", "32"}, {"2026", "2", "29"}, {"26", "10", "3"}, {"2026", "13", "1"}, {"2026", "1", "0"}};
  // All of these are numbers, yet none makes a day: 2026 is no leap year, so it has no 29
  // February, and a year typed as 26 is not read as 2026. The message repeats the boxes as typed,
  // without padding.
  for (const auto& d : wrongDays) {
    documents::DocumentEntry wrong = e;
    wrong.yearText = d.year, wrong.monthText = d.month, wrong.dayText = d.day;
    EXPECT_EQ(documents::CheckDrawUp(wrong),
              std::string("日期填写错误：") + d.year + "年" + d.month + "月" + d.day + "日");
  }
  documents::DocumentEntry letters = e;
  letters.amountText = "12元";
  EXPECT_EQ(documents::CheckDrawUp(letters), "金额“12元”不是有效的金额（数字，最多两位小数），请改正");
  documents::DocumentEntry noParty = e;
  noParty.party.clear();
  EXPECT_EQ(documents::CheckDrawUp(noParty), "项目填列不完整");
  // A loan settlement may return no cash.
  documents::DocumentEntry settlement = Entry("借款报销", "王五", "");
  EXPECT_EQ(documents::CheckDrawUp(settlement), std::nullopt);
}

// A receipt lowers what the party owes: 2000 - 1680.32 = 319.68. The text is compared whole, line
// breaks and blanks included, and no party code is set for this type.
TEST(ComposeReconciliation, ReceiptTextWithTheNewBalance) {
  documents::DocumentEntry e = Entry("收货款", "甲公司", "1680.32");
  e.fundText = "现金";
  e.lastNumber = "SH100301t1";
  e.lastAmountText = "2000";
  const documents::DrawnUpText t = documents::ComposeReconciliation(e);
  EXPECT_EQ(t.notice, "");
  EXPECT_EQ(t.runningBalance, "319.68");
  EXPECT_EQ(t.reconciliation,
            "\r\n    今收到甲公司交来货款人民币（大写）：壹仟陆佰捌拾元零叁角贰分。(小写)：￥1680.32元。\r\n\r\n\r\n"
            "往来对账提示：上次单据编号：SH100301t1。上次往来余额：2000元。累计对账余额：319.68元。\r\n\r\n"
            "如有不对，请来人来电与我们联系核对。");
  EXPECT_EQ(t.partyCode, std::nullopt);

  e.typeText = "付货款";
  EXPECT_EQ(documents::ComposeReconciliation(e).reconciliation->rfind("\r\n    向甲公司付出货款人民币（大写）：", 0),
            0u);
}

// Entry leaves the fund empty, and these two types cannot be worded without it. The three texts
// must then be absent, not blank, so that a caller can tell "leave the box" from "clear it".
TEST(ComposeReconciliation, ReceiptOrPaymentWithoutFundLeavesTheBoxes) {
  for (const char* type : {"收货款", "付货款"}) {
    const documents::DrawnUpText t = documents::ComposeReconciliation(Entry(type, "甲公司", "10"));
    EXPECT_EQ(t.notice, "项目填列不完整") << type;
    // This asks whether the optionals hold a value, so even an empty string in one of them would
    // fail.
    EXPECT_FALSE(t.reconciliation || t.runningBalance || t.partyCode) << type;
  }
}

// These types carry a fixed code and no running balance, and they are worded although the fund is
// empty. The blanks at the start count: 存款转现金 has three where 其他收入 has four.
TEST(ComposeReconciliation, FixedCodesAndTextsOfTheOtherTypes) {
  struct Case {
    const char* type;
    const char* code;
    const char* text;
  };
  const std::vector<Case> cases{
      {"其他收入", "610", "\r\n    今收到甲公司交来其他款项人民币（大写）：壹拾元整。(小写)：￥10元。"},
      {"存款转现金", "620", "\r\n   从甲公司取出人民币（大写）：壹拾元整。(小写)：￥10元。"},
      {"现金转存款", "630", "\r\n    向甲公司存入人民币（大写）：壹拾元整。(小写)：￥10元。"},
      {"日常报销", "640", "\r\n费用报销无对账信息,但要记住保存，否则不会入账"},
  };
  for (const Case& c : cases) {
    const documents::DrawnUpText t = documents::ComposeReconciliation(Entry(c.type, "甲公司", "10"));
    EXPECT_EQ(t.partyCode, c.code) << c.type;
    EXPECT_EQ(t.reconciliation, c.text) << c.type;
    EXPECT_EQ(t.runningBalance, std::nullopt) << c.type;
  }
}

// A loan adds to the balance: 50 + 200 = 250. A settlement takes off the expense, then moves by
// the cash in the direction chosen.
TEST(ComposeReconciliation, LoansAndSettlementsMoveTheBalance) {
  documents::DocumentEntry loan = Entry("职工借款", "王五", "200");
  loan.lastAmountText = "50";
  EXPECT_EQ(documents::ComposeReconciliation(loan).runningBalance, "250");

  documents::DocumentEntry s = Entry("借款报销", "王五", "200");
  s.lastAmountText = "1000";
  s.expenseText = "800";
  s.lastNumber = "FJ100301t1";
  // With index 0 the employee hands cash back: 1000 - 800 - 200 = 0, so nothing is left owing.
  s.balanceIndex = 0;
  documents::DrawnUpText returned = documents::ComposeReconciliation(s);
  EXPECT_EQ(returned.runningBalance, "0");
  EXPECT_EQ(returned.reconciliation,
            "\r\n    员工王五共借款￥：1000元，本次报销人民币（大写）：捌佰元整。(小写)：￥800元。归还现金200元。"
            "上次单据编号为：FJ100301t1。尚有往来余额：0。");
  // With index 1 the same 200 is paid out to the employee and counts the other way: 1000 - 800 +
  // 200 = 400.
  s.balanceIndex = 1;
  documents::DrawnUpText paid = documents::ComposeReconciliation(s);
  EXPECT_EQ(paid.runningBalance, "400");
  EXPECT_NE(paid.reconciliation->find("元。退给现金200元。"), std::string::npos);

  // With no direction chosen the sign of the cash is unknown, so a notice is given and no balance
  // or text.
  s.balanceIndex = -1;
  const documents::DrawnUpText none = documents::ComposeReconciliation(s);
  EXPECT_EQ(none.notice, "请确定一种资金平衡情况");
  EXPECT_FALSE(none.reconciliation || none.runningBalance);
}

}  // namespace
