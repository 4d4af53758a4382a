// Opening balances in a small unit's tables: the detail accounts' first
// opening, the general grid, saving, re-saving and "重新设置", and saves that
// fail changing nothing.
#include "ledgers/opening_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "accounts/account_tables.h"
#include "core/table_walk.h"
#include "ledger_fixture.h"
#include "platform/fs/file_io.h"
#include "support/failing_writes.h"
#include "support/voucher_copies_check.h"

namespace {

using ledgerfixture::kPassword;
using ledgers::OpeningKind;
using ledgers::OpeningPeriod;
using Fields = std::vector<std::pair<std::string, platform::FieldValue>>;

// Turns a figure written in yuan into the money type the store works with. The cases pass whole
// yuan, so going through a double loses nothing and the comparisons can be exact.
core::Money StoreYuan(double yuan) { return core::Money::FromDouble(yuan); }

// What a record of "pz.edb" holds, as texts by field name.
using TextsByKey = std::map<std::string, std::string>;

// Fixture for the store cases; gtest builds a new one for each case. SetUp creates the three chart
// tables only: "bb.edb", "mxbb.edb" and "pz.edb" have to come with the unit, since a save refuses
// a missing table instead of creating it.
class OpeningStore : public ::testing::Test {
 protected:
  // The chart: 银行存款 and 应付账款 have three-column details, 管理费用
  // multi-column ones (and 银行存款 one more), the others none.
  void SetUp() override {
    // Built from the program's own table definitions, so field names and widths are the real ones;
    // the case with an over-long account name depends on that width. The file names inside the
    // definitions must agree with the literal ones used below.
    for (const auto* def :
         {&accounts::AccountTableDef(), &accounts::DetailAccountTableDef(), &accounts::MultiColumnAccountTableDef()})
      platform::TableCreate(unit.Path(def->file), def->fields, kPassword);
    // The order counts: the grid cases look accounts up by index. "真" puts an account in the
    // assets half, "假" in the liabilities half, so 管理费用, charted last, is assets[2] and 实收资本 is
    // liabilities[2].
    for (const auto& [account, side] : std::vector<std::pair<const char*, const char*>>{{"库存现金", "真"},
                                                                                        {"银行存款", "真"},
                                                                                        {"短期借款", "假"},
                                                                                        {"应付账款", "假"},
                                                                                        {"实收资本", "假"},
                                                                                        {"管理费用", "真"}})
      Add("zzkm.edb", {{"总账科目", platform::Value(account)}, {"方向", platform::Value(side)}});
    AddDetail("slkm.edb", "银行存款", "工商银行", "真");
    AddDetail("slkm.edb", "银行存款", "建设银行", "真");
    AddDetail("slkm.edb", "应付账款", "甲公司", "假");
    // Gives 银行存款 both kinds of detail account, with the opposite side here. The cases then show
    // that the three-column table wins: the owner is listed as "真", and 外币户 gets no opening row.
    AddDetail("dlkm.edb", "银行存款", "外币户", "假");
    AddDetail("dlkm.edb", "管理费用", "工资", "真");
    AddDetail("dlkm.edb", "管理费用", "办公费", "真");
    books = unit.Books();
  }

  // Appends one record: the blank record becomes the current one and the fields are written into
  // it. The handle is closed again before returning, so the store under test finds the table free.
  void Add(const std::string& file, const Fields& fields) const {
    platform::TableHandle h = platform::TableOpen(unit.Path(file), kPassword);
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, fields);
    platform::TableClose(h);
  }
  void AddDetail(const std::string& file, const char* account, const char* detail, const char* side) const {
    Add(file, {{"总账科目", platform::Value(account)},
               {"明细科目", platform::Value(detail)},
               {"方向", platform::Value(side)}});
  }

  // Reads "pz.edb" in record order, which is why cases can say lines[1] for the second record.
  // Values come as text, so an amount of 350 is compared as "350".
  std::vector<TextsByKey> Lines() const {
    std::vector<TextsByKey> lines;
    platform::TableHandle h = platform::TableOpen(unit.Path("pz.edb"), kPassword);
    const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
      TextsByKey line;
      // One case compares a whole map, so a field added to this list must be added to its expected
      // values as well.
      for (const char* field : {"年", "月", "日", "号", "行次", "颜色", "摘要", "总账科目", "核算科目", "明细科目",
                                "借方金额", "贷方金额", "方向", "余额", "制单"})
        line[field] = r.Text(field);
      lines.push_back(line);
    });
    // An EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
    // broken walk fails the case but still closes the table and returns the lines read so far.
    EXPECT_TRUE(walk) << walk.Refusal();
    platform::TableClose(h);
    return lines;
  }

  // The raw file content, for showing that a failed operation left a table untouched down to the
  // byte, which comparing the rows read back would not prove.
  std::string Bytes(const std::string& file) const {
    std::string bytes;
    platform::ReadFileBytes(unit.Path(file), bytes);
    return bytes;
  }

  // Builds a consistent entry, deriving the balance from the side: 5000 debit and 2000 credit on
  // "真" give 3000, and 2000 debit and 5000 credit on "假" give 3000 too. The result is dereferenced
  // unchecked, so pass figures and a side for which a balance exists.
  static ledgers::OpeningEntry Entry(OpeningPeriod period, const char* account, const char* detail, double debit,
                                     double credit, const char* side) {
    ledgers::OpeningEntry entry;
    entry.period = period;
    entry.account = account;
    entry.detail = detail;
    entry.debit = StoreYuan(debit);
    entry.credit = StoreYuan(credit);
    entry.balance = *ledgers::SideBalance(entry.debit, entry.credit, side);
    entry.side = side;
    return entry;
  }

  ledgerfixture::Unit unit;
  core::UnitBooks books;
  // The two kinds of period live in different tables: closing balances in "bb.edb" and, for detail
  // accounts, "mxbb.edb"; year-to-date figures as lines of "pz.edb". Cases use both to show that
  // one kind leaves the other's records alone.
  const OpeningPeriod closing{OpeningKind::LastYearClosing, 2025, 12};
  const OpeningPeriod toDate{OpeningKind::YearToDate, 2026, 2};
};

TEST_F(OpeningStore, ListsEachOwnerOfDetailAccountsOnceThreeColumnOwnersFirst) {
  std::string error;
  // 银行存款 owns three detail records, two three-column and one multi-column, and still appears once.
  EXPECT_EQ(ledgers::ListDetailOwners(books, &error),
            (std::vector<ledgers::DetailOwner>{{"银行存款", "真"}, {"应付账款", "假"}, {"管理费用", "真"}}));
  EXPECT_EQ(error, "");
}

TEST_F(OpeningStore, TheFirstOpeningPreparesZeroRowsThatLaterOpeningsFind) {
  // Last year's closing balances: zero rows in "mxbb.edb", three-column details only.
  ledgers::DetailOpenings first = ledgers::OpenDetailOpenings(books, closing, "银行存款", "真");
  // Not stored means the rows were prepared by this very call; the second opening below finds them
  // and reports them as stored.
  EXPECT_FALSE(first.stored);
  EXPECT_EQ(first.rows, (std::vector<ledgers::DetailOpeningRow>{{"工商银行", {}}, {"建设银行", {}}}));
  EXPECT_EQ(unit.Balances("mxbb.edb"),
            (std::vector<ledgers::BalanceRow>{ledgerfixture::Row(2025, 12, "银行存款", "工商银行", 0, 0, "真"),
                                              ledgerfixture::Row(2025, 12, "银行存款", "建设银行", 0, 0, "真")}));
  ledgers::DetailOpenings again = ledgers::OpenDetailOpenings(books, closing, "银行存款", "真");
  EXPECT_TRUE(again.stored);
  EXPECT_EQ(again.rows, first.rows);
  // Still two rows: a repeated opening must not add a second set of zero rows, or later saves and
  // listings would meet duplicates.
  EXPECT_EQ(unit.Balances("mxbb.edb").size(), 2u);

  // The year to date: opening lines in "pz.edb"; an account with multi-column details only lists those.
  ledgers::DetailOpenings columns = ledgers::OpenDetailOpenings(books, toDate, "管理费用", "真");
  EXPECT_EQ(columns.rows, (std::vector<ledgers::DetailOpeningRow>{{"工资", {}}, {"办公费", {}}}));
  const std::vector<TextsByKey> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Compared as a whole map, so a change to any listed field of a prepared line shows up. Day,
  // number and line are 0, 核算科目 repeats the account, and the summary starts with a single
  // backslash, doubled here as C++ requires.
  EXPECT_EQ(lines[0], (TextsByKey{{"年", "2026"},
                                  {"月", "2"},
                                  {"日", "0"},
                                  {"号", "0"},
                                  {"行次", "0"},
                                  {"颜色", "假"},
                                  {"摘要", "\\并入手工帐数据"},
                                  {"总账科目", "管理费用"},
                                  {"核算科目", "管理费用"},
                                  {"明细科目", "工资"},
                                  {"借方金额", "0"},
                                  {"贷方金额", "0"},
                                  {"方向", "真"},
                                  {"余额", "0"},
                                  {"制单", ""}}));
  EXPECT_TRUE(ledgers::OpenDetailOpenings(books, toDate, "管理费用", "真").stored);

  // An account without detail accounts shows nothing and writes nothing.
  EXPECT_TRUE(ledgers::OpenDetailOpenings(books, closing, "库存现金", "真").rows.empty());
  EXPECT_EQ(unit.Balances("mxbb.edb").size(), 2u);
}

TEST_F(OpeningStore, StoredRowsOfOtherPeriodsAccountsAndOrdinaryLinesNeverShow) {
  // The first row differs from the request in the month, the second in the account; the third
  // alone matches both and may be listed.
  unit.AddBalances("mxbb.edb", {ledgerfixture::Row(2025, 11, "银行存款", "工商银行", 1, 0, "真", 1),
                                ledgerfixture::Row(2025, 12, "应付账款", "甲公司", 0, 5, "假", 5),
                                ledgerfixture::Row(2025, 12, "银行存款", "建设银行", 100, 60, "真", 40)});
  // Stored for one detail account only: listed as stored, no zero row added for the other.
  ledgers::DetailOpenings rows = ledgers::OpenDetailOpenings(books, closing, "银行存款", "真");
  EXPECT_TRUE(rows.stored);
  EXPECT_EQ(rows.rows,
            (std::vector<ledgers::DetailOpeningRow>{{"建设银行", {StoreYuan(100), StoreYuan(60), StoreYuan(40)}}}));
  EXPECT_EQ(unit.Balances("mxbb.edb").size(), 3u);

  // A voucher line of the month is no opening line.
  unit.AddLines({{2026, 2, 3, 5, "", "银行存款", "工商银行", 10, 0, "真", "存现"}});
  ledgers::DetailOpenings toDateRows = ledgers::OpenDetailOpenings(books, toDate, "银行存款", "真");
  EXPECT_FALSE(toDateRows.stored);
  // The voucher line plus two zero lines prepared for 工商银行 and 建设银行: had the voucher line counted
  // as an opening, nothing would have been prepared and one line would remain.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(OpeningStore, TheGeneralGridListsTheChartInTwoHalvesWithTheStoredFigures) {
  unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "库存现金", "", 500, 100, "真", 400),
                              ledgerfixture::Row(2025, 12, "库存现金", "", 9, 9, "真", 0),  // a second: ignored
                              ledgerfixture::Row(2025, 11, "短期借款", "", 0, 7, "假", 7),
                              ledgerfixture::Row(2025, 12, "实收资本", "", 0, 1000, "假", 1000)});
  ledgers::GeneralOpenings grid = ledgers::OpenGeneralOpenings(books, closing);
  EXPECT_EQ(grid.error, "");
  ASSERT_EQ(grid.assets.size(), 3u);
  EXPECT_EQ(grid.assets[0].account, "库存现金");
  EXPECT_EQ(grid.assets[0].amounts, (ledgers::OpeningAmounts{StoreYuan(500), StoreYuan(100), StoreYuan(400)}));
  EXPECT_EQ(grid.assets[2].account, "管理费用");
  // An account without a stored row has no amounts at all, which is different from stored zeros:
  // the grid can leave its cells blank.
  EXPECT_FALSE(grid.assets[1].amounts);
  ASSERT_EQ(grid.liabilities.size(), 3u);
  EXPECT_FALSE(grid.liabilities[0].amounts);  // November's row is another period
  // The ignored duplicate stays out of the sums too: 500 and 100, not 509 and 109.
  EXPECT_EQ(grid.assetTotals, (ledgers::OpeningAmounts{StoreYuan(500), StoreYuan(100), StoreYuan(400)}));
  EXPECT_EQ(grid.liabilityTotals, (ledgers::OpeningAmounts{StoreYuan(0), StoreYuan(1000), StoreYuan(1000)}));
  // The longer half sets the height: three accounts, plus the header and the totals row.
  EXPECT_EQ(grid.RowCount(), 5);

  // The year to date leaves out the accounts with detail accounts.
  ledgers::GeneralOpenings toDateGrid = ledgers::OpenGeneralOpenings(books, toDate);
  // 银行存款 and 管理费用 drop out, the latter although its details are multi-column ones only; 应付账款
  // leaves the other half in the same way.
  ASSERT_EQ(toDateGrid.assets.size(), 1u);
  EXPECT_EQ(toDateGrid.assets[0].account, "库存现金");
  ASSERT_EQ(toDateGrid.liabilities.size(), 2u);
  EXPECT_EQ(toDateGrid.liabilities[1].account, "实收资本");
  EXPECT_EQ(toDateGrid.RowCount(), 4);
}

TEST_F(OpeningStore, FourteenAssetsAndTwentyLiabilitiesMakeTwentyTwoRows) {
  // Creating the table again empties it; with SetUp's accounts still there the assets would number
  // 17, not 14.
  platform::TableCreate(unit.Path("zzkm.edb"), accounts::AccountTableDef().fields, kPassword);
  for (int i = 0; i < 34; ++i)
    Add("zzkm.edb",
        {{"总账科目", platform::Value("科目" + std::to_string(i))}, {"方向", platform::Value(i < 14 ? "真" : "假")}});
  const ledgers::GeneralOpenings grid = ledgers::OpenGeneralOpenings(books, closing);
  // Twenty liabilities are the longer half, and header and totals make 22; the 14 assets do not
  // add to the height.
  EXPECT_EQ(grid.RowCount(), 22);
  EXPECT_EQ(grid.assets.size(), 14u);
  EXPECT_EQ(grid.assetTotals, ledgers::OpeningAmounts{});
}

// The whole sequence on one unit: saves of both kinds, re-saves, "重新设置".
TEST_F(OpeningStore, SaveResaveAndResetTouchOnlyTheirOwnRecords) {
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(closing, "库存现金", "", 5000, 2000, "真")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(closing, "短期借款", "", 2000, 5000, "假")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(closing, "库存现金", "", 6000, 1000, "真")).ok);
  // The third save found the first one's row and replaced it in place, so 库存现金 keeps its position:
  // 6000 less 1000 is 5000.
  EXPECT_EQ(unit.Balances("bb.edb"),
            (std::vector<ledgers::BalanceRow>{ledgerfixture::Row(2025, 12, "库存现金", "", 6000, 1000, "真", 5000),
                                              ledgerfixture::Row(2025, 12, "短期借款", "", 2000, 5000, "假", 3000)}));
  EXPECT_TRUE(Lines().empty());  // the closing balances never touch "pz.edb"

  // The detail tab: first opening, then two saves of one detail account.
  ledgers::OpenDetailOpenings(books, closing, "银行存款", "真");
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(closing, "银行存款", "工商银行", 1000, 300, "真")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(closing, "银行存款", "工商银行", 800, 300, "真")).ok);
  // The saves overwrote the zero row that the opening had prepared, 800 less 300 giving 500, and
  // left 建设银行 at zero.
  EXPECT_EQ(unit.Balances("mxbb.edb"),
            (std::vector<ledgers::BalanceRow>{ledgerfixture::Row(2025, 12, "银行存款", "工商银行", 800, 300, "真", 500),
                                              ledgerfixture::Row(2025, 12, "银行存款", "建设银行", 0, 0, "真")}));

  // The year to date: a general line, a detail line beside it, an ordinary voucher line.
  unit.AddLines({{2026, 2, 9, 3, "库存现金", "库存现金", "", 1, 0, "真", "提现"}});
  // The voucher line above has the same account and month. The save must pass over it and append,
  // which is why the opening lines are found from lines[1] on.
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 300, 100, "真")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "应付账款", "甲公司", 0, 40, "假")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 350, 100, "真")).ok);
  std::vector<TextsByKey> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["明细科目"], "");
  EXPECT_EQ(lines[1]["核算科目"], "库存现金");
  EXPECT_EQ(lines[1]["借方金额"], "350");
  EXPECT_EQ(lines[1]["余额"], "250");
  EXPECT_EQ(lines[1]["颜色"], "假");
  EXPECT_EQ(lines[2]["明细科目"], "甲公司");
  EXPECT_EQ(lines[2]["余额"], "40");
  // A general line of an account with a detail line beside it is a record of its own.
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "应付账款", "", 0, 10, "假")).ok);
  lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2]["余额"], "40");
  EXPECT_EQ(lines[3]["余额"], "10");
  // The sums hold the opening line only: the voucher line's debit of 1 would have made them 351
  // and 251.
  EXPECT_EQ(ledgers::OpenGeneralOpenings(books, toDate).assetTotals,
            (ledgers::OpeningAmounts{StoreYuan(350), StoreYuan(100), StoreYuan(250)}));

  // "重新设置" of the year to date: only the general opening line of that month goes.
  ASSERT_TRUE(ledgers::ResetGeneralOpenings(books, toDate).ok);
  lines = Lines();
  // Of four lines two go, the general ones of 库存现金 and 应付账款. The voucher line and the detail line
  // of 甲公司 stay, though the latter shares its account with a deleted line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["摘要"], "提现");
  EXPECT_EQ(lines[1]["明细科目"], "甲公司");

  // "重新设置" of the closing balances: every "bb.edb" row of that period, charted or not; mxbb stays.
  unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "已删科目", "", 1, 0, "真", 1),
                              ledgerfixture::Row(2024, 12, "库存现金", "", 7, 0, "真", 7)});
  ASSERT_TRUE(ledgers::ResetGeneralOpenings(books, closing).ok);
  // 已删科目 is gone although the chart does not have it, so the reset goes by the period and not by
  // the accounts listed; the row of 2024 survives.
  EXPECT_EQ(unit.Balances("bb.edb"),
            (std::vector<ledgers::BalanceRow>{ledgerfixture::Row(2024, 12, "库存现金", "", 7, 0, "真", 7)}));
  EXPECT_EQ(unit.Balances("mxbb.edb").size(), 2u);
}

TEST_F(OpeningStore, OverwritingAnOpeningLineKeepsTheFieldsItDoesNotWrite) {
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 300, 100, "真")).ok);
  // Changes the stored line behind the store's back, giving it values a fresh opening line does
  // not have. It is the table's sole record, so the first one is the right one.
  platform::TableHandle h = platform::TableOpen(unit.Path("pz.edb"), kPassword);
  platform::TableFirst(h);
  platform::TableSetFields(
      h, {{"日", platform::Value(15)}, {"行次", platform::Value(4)}, {"制单", platform::Value("张三")}});
  platform::TableClose(h);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 400, 100, "真")).ok);
  std::vector<TextsByKey> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["日"], "15");
  EXPECT_EQ(lines[0]["行次"], "4");
  EXPECT_EQ(lines[0]["制单"], "张三");
  EXPECT_EQ(lines[0]["借方金额"], "400");
}

TEST_F(OpeningStore, AFailedSaveOrResetChangesNothingAndSaysSo) {
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(closing, "库存现金", "", 5000, 2000, "真")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 5, 0, "真")).ok);
  // Taken after both good saves, so the comparison at the end covers the over-long name as well as
  // the two failed commits.
  const std::string bb = Bytes("bb.edb");
  const std::string pz = Bytes("pz.edb");

  // A name wider than the table's field cannot be stored.
  const ledgers::StoreOutcome wide =
      ledgers::SaveOpening(books, Entry(closing, "一个名字特别特别长的科目", "", 1, 0, "真"));
  EXPECT_FALSE(wide.ok);
  // rfind from position 0 tests that the message starts with this text; the reason that follows it
  // is left open.
  EXPECT_EQ(wide.message.rfind("保存失败，余额没有改动：", 0), 0u) << wide.message;

  // No commit can replace a table.
  ledgers::StoreOutcome save, reset;
  // The outcomes are kept outside and checked afterwards, so that file writes fail during these
  // two calls and no longer when the tables are read for comparison.
  testsupport::WithFileWritesFailing([&] {
    save = ledgers::SaveOpening(books, Entry(closing, "库存现金", "", 9000, 0, "真"));
    reset = ledgers::ResetGeneralOpenings(books, toDate);
  });

  EXPECT_FALSE(save.ok);
  EXPECT_EQ(save.message.rfind("保存失败，余额没有改动：", 0), 0u) << save.message;
  EXPECT_FALSE(reset.ok);
  EXPECT_EQ(reset.message.rfind("重新设置失败，余额没有改动：", 0), 0u) << reset.message;
  // A failed operation must also end its transaction, not just leave the files alone.
  EXPECT_FALSE(platform::TableInTransaction());
  EXPECT_EQ(Bytes("bb.edb"), bb);
  EXPECT_EQ(Bytes("pz.edb"), pz);
  EXPECT_EQ(ledgers::OpenGeneralOpenings(books, closing).assetTotals,
            (ledgers::OpeningAmounts{StoreYuan(5000), StoreYuan(2000), StoreYuan(3000)}));
}

// This year's figures are lines of "pz.edb": each save and reset changes the
// voucher window's copies with it, so that its next open copies no month.
TEST_F(OpeningStore, YearToDateFiguresFollowIntoTheVoucherWindowsCopies) {
  // Saved before the copies are made, so they start out holding this line. The next two saves then
  // cover both ways of following: 库存现金 changes a copied line, 短期借款 adds one the copies have not
  // seen.
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 5, 0, "真")).ok);
  // The year and month must be those of the period saved, or the check would look at copies the
  // saves do not concern.
  ASSERT_TRUE(testsupport::MakeVoucherCopies(books, kPassword, 2026, 2));
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "库存现金", "", 7, 0, "真")).ok);
  ASSERT_TRUE(ledgers::SaveOpening(books, Entry(toDate, "短期借款", "", 0, 3, "假")).ok);
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books, kPassword, 2026, 2));
  ASSERT_TRUE(ledgers::ResetGeneralOpenings(books, toDate).ok);
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books, kPassword, 2026, 2));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(OpeningStore, AMissingBalanceTableIsReportedAndReadsAsEmpty) {
  std::filesystem::remove(unit.Path("bb.edb"));
  const ledgers::StoreOutcome save = ledgers::SaveOpening(books, Entry(closing, "短期借款", "", 0, 1, "假"));
  EXPECT_FALSE(save.ok);
  EXPECT_EQ(save.message, "请点击综合打开按钮以创建数据库");
  // The refusal must not leave a new, empty table behind.
  EXPECT_FALSE(platform::FileExists(unit.Path("bb.edb")));
  const ledgers::GeneralOpenings grid = ledgers::OpenGeneralOpenings(books, closing);
  // Reading is more lenient than saving: without the table the grid still lists the accounts,
  // which come from the chart, and shows them without figures instead of reporting an error.
  EXPECT_EQ(grid.error, "");
  EXPECT_EQ(grid.assets.size(), 3u);
  EXPECT_FALSE(grid.assets[0].amounts);
}

}  // namespace
