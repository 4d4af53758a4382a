/*
 * Checks the lookups behind the document window: pick lists, a party's stored or computed balance,
 * detail accounts, and two settings read from text. The table tests write small tables into a
 * temporary program folder and compare what the lookups return. The supplier table is written
 * afresh before each DocumentLookups test, while staff and account tables are written by the one
 * test that needs them. The computed balance is checked twice, against a written figure and
 * against the ledger's own addition.
 */
#include "documents/document_lookups.h"

#include <gtest/gtest.h>

#include "core/scoped_table.h"
#include "core/unit_tables.h"
#include "document_fixture.h"
#include "ledgers/balance_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace {

using platform::Value;

// Each row must list its values in the order of the fields, and rows are stored in the order
// given, which the order checks rely on. A failed ASSERT leaves only this helper; the calling test
// goes on.
void WriteTable(const std::string& path, const std::vector<platform::FieldDef>& fields,
                const std::vector<std::vector<std::string>>& rows) {
  ASSERT_TRUE(platform::CreateFolder(platform::FolderOfPath(path)));
  ASSERT_TRUE(platform::TableCreate(path, fields, documentfixture::kTablePassword));
  platform::TableHandle h = platform::TableOpen(path, documentfixture::kTablePassword);
  for (const auto& row : rows) {
    std::vector<platform::FieldValue> values;
    for (const auto& v : row) values.push_back(Value(v));
    ASSERT_TRUE(platform::TableAppendRecord(h, values));
  }
  platform::TableClose(h);
}

std::vector<platform::FieldDef> TextFields(std::initializer_list<const char*> names) {
  std::vector<platform::FieldDef> fields;
  for (const char* n : names) fields.push_back({n, platform::FieldType::Text, 40});
  return fields;
}

class DocumentLookups : public ::testing::Test {
 protected:
  // Runs after the members are built, so the folder is already there. The shortcuts are chosen so
  // that "A" fits the first and third records and "AB" the third alone.
  void SetUp() override {
    WriteTable(folder_ / "gyk/gysz.edb", TextFields({"单位编号", "单位名称", "快捷方式", "上次单据号", "挂账金额"}),
               {{"G01", "安达公司", "AD", "FH1", "100"},
                {"G02", "北方公司", "BF", "", ""},
                {"G03", "安邦公司", "ABG", "FH9", "7.5"}});
  }
  testsupport::ScopedProgramFolder folder_;
  documents::DocumentPlace place_ = documentfixture::MakePlace(folder_);
};

// The typed text must be the start of the shortcut: "AB" fits ABG but not AD, and "ABGX" is longer
// than any. Empty text lists nobody rather than everybody, and a table that does not exist gives
// an empty list.
TEST_F(DocumentLookups, ShortcutSearchByPrefixInTableOrder) {
  const documents::PickList suppliers = documents::ReadCounterpartyPickList(place_, folder_ / "gyk/gysz.edb");
  ASSERT_EQ(suppliers.size(), 3u);
  EXPECT_EQ(documents::FilterByShortcut(suppliers, "A"), (std::vector<std::string>{"安达公司", "安邦公司"}));
  EXPECT_EQ(documents::FilterByShortcut(suppliers, "AB"), (std::vector<std::string>{"安邦公司"}));
  EXPECT_TRUE(documents::FilterByShortcut(suppliers, "").empty());
  EXPECT_TRUE(documents::FilterByShortcut(suppliers, "ABGX").empty());
  EXPECT_TRUE(documents::ReadCounterpartyPickList(place_, folder_ / "gyk/none.edb").empty());
}

TEST_F(DocumentLookups, PartyFoundByItsNameNotItsPosition) {
  // 安邦公司 is the first match of "A" in a filtered list, yet the third record.
  const auto party = documents::LookUpPartyBalance(place_, folder_ / "gyk/gysz.edb", "安邦公司");
  ASSERT_TRUE(party);
  // The three texts are joined so that one comparison shows they come from the same record; a mix
  // of two records would fail.
  EXPECT_EQ(party->code + "/" + party->lastNumber + "/" + party->balance, "G03/FH9/7.5");
  EXPECT_FALSE(documents::LookUpPartyBalance(place_, folder_ / "gyk/gysz.edb", "无此单位"));
  EXPECT_FALSE(documents::LookUpPartyBalance(place_, folder_ / "gyk/gysz.edb", ""));
}

// The staff are stored as 王五, 李四, 张三, so the expected order can only come from sorting.
TEST_F(DocumentLookups, StaffSortedByNameAndAccountsOfAnAccount) {
  WriteTable(folder_ / "rs/hmc.edb", TextFields({"姓名", "档案编号", "部门"}),
             {{"王五", "3", "销售"}, {"李四", "2", "财务"}, {"张三", "1", "财务"}});
  const documents::PickList staff = documents::ReadStaffPickList(place_, folder_ / "rs/hmc.edb");
  std::string order;
  for (const auto& row : staff) order += row.name + row.second + ",";
  EXPECT_EQ(order, "李四2,王五3,张三1,");  // GBK order: 李 (C0EE) < 王 (CDF5) < 张 (D5C5)

  // Only rows whose 总账科目 is the account asked for are returned, so the 应收账款 row between the two
  // banks is left out.
  WriteTable(place_.books.DetailAccounts(), TextFields({"代码", "级次", "总账科目", "明细科目"}),
             {{"", "", "银行存款", "工行001"}, {"", "", "应收账款", "甲"}, {"", "", "银行存款", "建行002"}});
  EXPECT_EQ(documents::DetailAccountsOf(place_, place_.books.DetailAccounts(), "银行存款"),
            (std::vector<std::string>{"工行001", "建行002"}));
  EXPECT_TRUE(documents::DetailAccountsOf(place_, place_.books.MultiColumnAccounts(), "管理费用").empty());
}

// A party's balance is last December's detail balance plus the year's lines of
// the party on the account, exactly as the ledger adds every line of the year.
TEST(PartyBalanceInBooks, TheLedgersFigureForEachPartyAccountAndYear) {
  using core::Money;
  using documentfixture::PartyLine;
  testsupport::ScopedProgramFolder folder;
  // For 甲公司 on 应收账款 in 2010 the sum is 30000 from last December + 5000 debit - 1200.50 credit =
  // 33799.5. The other lines each differ in one respect, such as party, account, year or month,
  // that must keep them out of it.
  const documents::DocumentPlace place = documentfixture::MakePlace(
      folder, {PartyLine(2010, 0, 0, "应收账款", "丁公司", Money::Yuan(700)),  // this year's opening line
               PartyLine(2010, 3, 1, "应收账款", "甲公司", Money::Yuan(5000)),
               PartyLine(2010, 4, 2, "应收账款", "甲公司", {}, Money::Cents(120050)),
               PartyLine(2009, 5, 3, "应收账款", "乙公司", Money::Yuan(800)),
               PartyLine(2010, 5, 4, "其他应收款", "甲公司", Money::Yuan(77)),
               PartyLine(2010, 5, 4, "应付账款", "戊公司", {}, Money::Yuan(300)),
               PartyLine(2010, 6, 5, "应收账款", "己公司", Money::Yuan(400)),  // deleted below
               PartyLine(2010, 13, 6, "应收账款", "庚公司", Money::Yuan(10)),  // no month of the year
               PartyLine(2010, 7, 7, "应收账款", "", Money::Yuan(9))});
  {
    // The block ends the handle's life before the lookups open the same table.
    const core::ScopedTable pz = place.books.Open(place.books.VoucherLines());
    ASSERT_TRUE(pz);
    ASSERT_TRUE(
        platform::TableDeleteWhere(*pz, [](const platform::Record& r) { return r.Text("明细科目") == "己公司"; }));
  }
  ASSERT_TRUE(place.books.CreateIfMissing(place.books.DetailBalances(), core::DetailBalanceTableDef()));
  {
    const core::ScopedTable balances = place.books.Open(place.books.DetailBalances());
    ASSERT_TRUE(balances);
    // Only December of the year before may count. The November row must not reach 乙公司 in 2010, and
    // the row of December 2008 serves 丙公司 in 2009.
    ASSERT_TRUE(
        ledgers::AppendBalanceRows(*balances, {{2009, 12, "应收账款", "甲公司", Money::Yuan(30000), {}, {}, "真"},
                                               {2009, 11, "应收账款", "乙公司", Money::Yuan(999), {}, {}, "真"},
                                               {2008, 12, "应收账款", "丙公司", Money::Yuan(500), {}, {}, "真"}}));
  }
  // "held" says that the party occurs, not that it owes anything. 庚公司 has only a line of month 13,
  // which makes it held while its 10 is not added, so the result is "held 0". On the credit side a
  // credit counts as positive, which gives 戊公司 its 300.
  const struct {
    const char* account;
    const char* side;
    const char* party;
    int year;
    const char* balance;
  } cases[] = {
      {"应收账款", ledgers::kDebitSide, "甲公司", 2010, "held 33799.5"},
      {"其他应收款", ledgers::kDebitSide, "甲公司", 2010, "held 77"},  // the same party on another account
      {"应收账款", ledgers::kDebitSide, "甲公司", 2011, "none 0"},     // no closing row of 2010
      {"应收账款", ledgers::kDebitSide, "乙公司", 2010, "none 0"},     // a line of 2009, a row of November
      {"应收账款", ledgers::kDebitSide, "乙公司", 2009, "held 800"},   // that line's own year
      {"应收账款", ledgers::kDebitSide, "丙公司", 2009, "held 500"},   // the closing row alone
      {"应收账款", ledgers::kDebitSide, "丁公司", 2010, "held 700"},   // the opening line alone
      {"应付账款", ledgers::kCreditSide, "戊公司", 2010, "held 300"},  // credit side
      {"应付账款", ledgers::kCreditSide, "甲公司", 2010, "none 0"},    // another account's party
      {"应收账款", ledgers::kDebitSide, "己公司", 2010, "none 0"},     // only a deleted line
      {"应收账款", ledgers::kDebitSide, "庚公司", 2010, "held 0"},     // held, but by no month's line
  };
  for (const auto& c : cases) {
    std::string why;
    const std::string found = documentfixture::PartyBalanceText(
        documents::PartyBalanceInBooks(place, c.account, c.side, c.party, c.year, why));
    EXPECT_EQ(found, c.balance) << c.party << c.account << c.year << why;
    // The ledger has to reach the same text from the same tables, so a change to either way of
    // adding shows up here.
    EXPECT_EQ(found, documentfixture::PartyBalanceByTheLedger(place, c.account, c.side, c.party, c.year)) << c.party;
  }
}

// Names and rates are matched by position, and the name whose rate is written exactly "1" is the
// base: "6.8|1" picks the second. "1.0" does not count, so the fallback is returned, while two
// empty settings give 元.
TEST(DocumentSettings, CurrencyLabelAndSkinPicture) {
  EXPECT_EQ(documents::BaseCurrencyName("元|美元", "1|6.8", "?"), "元");
  EXPECT_EQ(documents::BaseCurrencyName("元|美元", "6.8|1", "?"), "美元");
  EXPECT_EQ(documents::BaseCurrencyName("", "", "?"), "元");
  EXPECT_EQ(documents::BaseCurrencyName("元|美元", "6.8", "?"), "?");
  EXPECT_EQ(documents::BaseCurrencyName("元|美元", "6.8|1.0", "?"), "?");

  // Stored 5 and 0 give picture 1, and 4 gives 5. The rest fall to 3, including blank text, a
  // negative number and 1e300, which is far too large for an integer.
  const std::vector<std::pair<const char*, const char*>> pictures{{"", "3"},  {"2", "3"}, {"5", "1"},     {"0", "1"},
                                                                  {"4", "5"}, {"6", "3"}, {"1e300", "3"}, {"-9", "3"}};
  for (auto [stored, picture] : pictures) EXPECT_EQ(documents::DocumentSkinPicture(stored), picture) << stored;
}

}  // namespace
