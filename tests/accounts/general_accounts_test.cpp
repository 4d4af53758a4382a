/*
 * Covers adding, reading, changing and deleting general accounts, whose names serve as keys across
 * many tables and as the start of ledger file names. A rename therefore has to reach records in
 * several tables and also move files. The tests check the order of the refusals, that a failure
 * part way puts back what was changed, and that a rename cut off by a kill is completed or dropped
 * by FinishPendingAccountRename. That call relies on the note kmgm.pending, which must be gone
 * afterwards.
 */
#include "accounts/general_accounts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "chart_fixture.h"
#include "platform/fs/file_io.h"

namespace {

using accounts::GeneralAccountForm;
using chartfixture::Account;
using chartfixture::Detail;
using chartfixture::Line;
using chartfixture::Unit;
using Rows = std::vector<std::vector<std::string>>;

// A chart of two accounts, one of them with a detail account.
void TwoAccounts(const Unit& unit) {
  // The order matters: 应付账款 is the second record, and later tests find it, or its new name, at
  // index 1.
  unit.Append("zzkm.edb", {Account("库存现金", "真", "kcxj", "1001", 1), Account("应付账款", "假", "yfzk", "2202", 2)});
  unit.Append("slkm.edb", {Detail("应付账款", "甲公司")});
}

// Gives a form that passes the checks when name and number are free, so a test changes just the
// part it is about. The asset box is ticked and the shortcut filled because a form lacking either
// is refused.
GeneralAccountForm Form(std::string name, std::string number, std::string shortcut = "x") {
  GeneralAccountForm f;
  f.name = std::move(name);
  f.number = std::move(number);
  f.shortcut = std::move(shortcut);
  f.asset = true;
  return f;
}

TEST(AddGeneralAccount, ChecksInOrderAndRefusesBeforeWriting) {
  struct Case {
    const char* what;
    GeneralAccountForm form;
    std::string message;
  };
  GeneralAccountForm noFundType = Form("银行存款", "1002");
  // With neither asset nor liability ticked, the form has no direction to store.
  noFundType.asset = false;
  // When two checks would fail, the earlier one decides: 库存现金 with the taken number 2202 reports
  // the name, not the number. Path characters are refused because the name becomes part of file
  // names such as 应付账款fzpz.edb. Widths count GBK bytes, so ten Chinese characters make 20 and
  // exceed the 18 of the name field.
  const Case cases[] = {
      {"no name", Form("", "1002"), "请填写科目名称"},
      {"no fund type", noFundType, "请选择资金类型"},
      {"no shortcut", Form("银行存款", "1002", ""), "请输入快捷方式"},
      {"name first, even with a new number", Form("库存现金", "9999"), "名称重复"},
      {"name and number both taken", Form("库存现金", "2202"), "名称重复"},
      {"number taken", Form("银行存款", "2202"), "编号重复"},
      {"a path separator", Form("a/b", "1003"), "科目名称不能含有 / \\ : * ? \" < > | 或控制字符"},
      {"a parent folder", Form("..现金", "1003"), "科目名称不能以“.”开头或含有“..”"},
      {"wider than its field", Form("一二三四五六七八九十", "1003"), "科目名称太长：最多18个字节（9个汉字）"},
      {"a number wider than its field", Form("银行存款", std::string(21, '1')),
       "科目编号太长：最多20个字节（10个汉字）"},
      {"a shortcut wider than its field", Form("银行存款", "1003", std::string(21, 'y')),
       "快捷方式太长：最多20个字节（10个汉字）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit unit;
    TwoAccounts(unit);
    const accounts::ChartOutcome outcome = accounts::AddGeneralAccount(unit.tables, c.form);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}).size(), 2u);
  }
}

TEST(AddGeneralAccount, TextsThatFillTheirFieldsAreSaved) {
  Unit unit;
  TwoAccounts(unit);
  // Sits exactly on the limits: nine Chinese characters are 18 bytes, and number and shortcut have
  // 20 each. One character more in any of them is a refusal in the test above.
  ASSERT_TRUE(
      accounts::AddGeneralAccount(unit.tables, Form("一二三四五六七八九", std::string(20, '1'), std::string(20, 'y')))
          .ok);
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}).size(), 3u);
}

TEST(AddGeneralAccount, AppendsTheRecordFromTheBoxes) {
  Unit unit;
  TwoAccounts(unit);
  // The liability box becomes direction 假 and the multi-column box becomes kind 3, as the record
  // read back at the end shows.
  GeneralAccountForm form = Form("短期借款", "");
  form.asset = false;
  form.liability = true;
  form.multiColumn = true;
  ASSERT_TRUE(accounts::AddGeneralAccount(unit.tables, form).ok);
  // An empty number is a number like any other: the second one is refused.
  EXPECT_EQ(accounts::AddGeneralAccount(unit.tables, Form("长期借款", "")).message, "编号重复");
  std::vector<accounts::GeneralAccount> chart;
  // The new account must come back last, because records are appended and the two from the fixture
  // keep their places.
  ASSERT_TRUE(accounts::ReadGeneralAccounts(unit.tables, chart));
  ASSERT_EQ(chart.size(), 3u);
  EXPECT_EQ(chart[2], (accounts::GeneralAccount{"短期借款", "假", "x", "", 3}));
}

TEST(ReadGeneralAccounts, PassesOverRecordsWithoutAName) {
  Unit unit;
  // The first record lacks a name and is skipped. The second lacks only its direction, which is no
  // reason to drop it.
  unit.Append("zzkm.edb", {Account("", "真", "", "1", 1), Account("现金", "", "xj", "2", 1)});
  std::vector<accounts::GeneralAccount> chart;
  ASSERT_TRUE(accounts::ReadGeneralAccounts(unit.tables, chart));
  EXPECT_EQ(chart, (std::vector<accounts::GeneralAccount>{{"现金", "", "xj", "2", 1}}));
  EXPECT_EQ(accounts::FundTypeText(""), "");
}

// A unit where 应付账款 appears in every table that holds account names.
void RenameFixture(const Unit& unit) {
  TwoAccounts(unit);
  // The three lines name the account in both fields, in 核算科目 only and in 总账科目 only, so a rename
  // that handles the two fields together would be caught.
  unit.Append("pz.edb", {Line(1, "应付账款", "应付账款", "甲公司", 10, 0), Line(2, "", "应付账款", "甲公司", 0, 5),
                         Line(3, "应付账款", "库存现金", "", 0, 0)});
  unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("应付账款")}});
  unit.Append("fpfa.edb", {{platform::Value("应付账款"), platform::Value("方案一")}});
  platform::TableCreate(unit.Path("zzk.edb"), {{"总账科目", platform::FieldType::Text, 18}}, chartfixture::kPassword);
  unit.Append("zzk.edb", {{platform::Value("应付账款")}, {platform::Value("库存现金")}});
  // The multi-column ledger is a file with the account's name in front, so renaming the account
  // has to move this file as well as change records.
  platform::TableCreate(unit.Path("应付账款fzpz.edb"), accounts::MultiColumnLedgerFixedFields(),
                        chartfixture::kPassword);
}

TEST(ModifyGeneralAccount, ARenameReachesEveryTableHoldingTheName) {
  Unit unit;
  RenameFixture(unit);
  // The number 2202 is the account's own, and keeping it must not count as a duplicate.
  GeneralAccountForm form = Form("应付款项", "2202", "yfkx");
  form.asset = false;
  form.liability = true;
  form.threeColumn = true;
  ASSERT_TRUE(accounts::ModifyGeneralAccount(unit.tables, "应付账款", form).ok);

  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目", "方向", "快捷方式", "编号", "属性"}),
            (Rows{{"库存现金", "真", "kcxj", "1001", "1"}, {"应付款项", "假", "yfkx", "2202", "2"}}));
  EXPECT_EQ(unit.Read("slkm.edb", {"总账科目", "明细科目"}), (Rows{{"应付款项", "甲公司"}}));
  // 总账科目 and 核算科目 are renamed each on its own.
  EXPECT_EQ(unit.Read("pz.edb", {"总账科目", "核算科目"}),
            (Rows{{"应付款项", "应付款项"}, {"", "应付款项"}, {"应付款项", "库存现金"}}));
  EXPECT_EQ(unit.Read("dlkm.edb", {"总账科目"}), (Rows{{"应付款项"}}));
  EXPECT_EQ(unit.Read("fpfa.edb", {"总账科目"}), (Rows{{"应付款项"}}));
  // The neighbouring record 库存现金 shows that just the matching records are changed.
  EXPECT_EQ(unit.Read("zzk.edb", {"总账科目"}), (Rows{{"应付款项"}, {"库存现金"}}));
  EXPECT_TRUE(platform::FileExists(unit.Path("应付款项fzpz.edb")));
  EXPECT_FALSE(platform::FileExists(unit.Path("应付账款fzpz.edb")));
}

// The rename of an account with both multi-column tables, killed after each of
// its steps (the note, the commit, each table moved) and then opened again:
// the chart and the tables' names always agree.
TEST(ModifyGeneralAccount, ARenameKilledBetweenItsStepsLeavesChartAndTablesInAgreement) {
  // Steps 1 and 2 are the note and the commit, 3 and 4 the two tables moved. A fifth step never
  // comes, so the last round runs the rename to its end.
  for (int killAfter = 1; killAfter <= 5; ++killAfter) {
    SCOPED_TRACE("killed after step " + std::to_string(killAfter));
    Unit unit;
    RenameFixture(unit);
    platform::TableCreate(unit.Path("应付账款fzpzmb.edb"), accounts::MultiColumnLedgerFixedFields(),
                          chartfixture::kPassword);
    // The rename runs in a child process so that it can be killed for real: SIGKILL allows no
    // destructor or handler to tidy up, and the parent then finds the files as they were at that
    // moment.
    const pid_t child = ::fork();
    if (child == 0) {
      int steps = 0;
      // Set in the child only, so the parent's recovery further down runs without the hook.
      accounts::SetAccountRenameStepHook([&] {
        if (++steps == killAfter) ::raise(SIGKILL);
      });
      accounts::ModifyGeneralAccount(unit.tables, "应付账款", Form("应付款项", "2202"));
      ::_exit(0);  // fewer steps than killAfter: the rename ran to its end
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Rounds 1 to 4 must end by the signal and round 5 by the normal exit. Otherwise the number of
    // steps has changed and the loop no longer covers each of them.
    EXPECT_EQ(WIFSIGNALED(status), killAfter <= 4);

    // Stands for the next opening of the unit: it reads the note and settles the rename one way or
    // the other.
    ASSERT_TRUE(accounts::FinishPendingAccountRename(unit.tables));
    const Rows chart = unit.Read("zzkm.edb", {"总账科目"});
    ASSERT_EQ(chart.size(), 2u);
    const std::string kept = chart[1][0], gone = kept == "应付账款" ? "应付款项" : "应付账款";
    // The commit decides. After step 1 only the note exists, so the old name stays. From step 2 on
    // the chart has the new name, and the tables not yet moved must follow it.
    EXPECT_EQ(kept, killAfter == 1 ? "应付账款" : "应付款项");
    EXPECT_EQ(unit.Read("slkm.edb", {"总账科目"}), (Rows{{kept}}));
    for (const char* table : {"fzpz.edb", "fzpzmb.edb"}) {
      EXPECT_TRUE(platform::FileExists(unit.Path(kept + table))) << table;
      EXPECT_FALSE(platform::FileExists(unit.Path(gone + table))) << table;
    }
    EXPECT_FALSE(platform::FileExists(unit.Path("kmgm.pending")));
  }
}

// A note that names no safe account is dropped without moving anything.
TEST(FinishPendingAccountRename, ADamagedNoteMovesNothing) {
  // A whole note is the old name and the new name, each ended by a newline. These are an empty
  // note, one without a new name, one whose new name leaves the folder and one without an old
  // name.
  for (const char* note : {"", "应付账款\n", "应付账款\n../应付款项\n", "\n应付款项\n"}) {
    SCOPED_TRACE(note);
    Unit unit;
    RenameFixture(unit);
    platform::WriteFileBytes(unit.Path("kmgm.pending"), note);
    // Dropping an unusable note counts as success, so it does not fail the call.
    EXPECT_TRUE(accounts::FinishPendingAccountRename(unit.tables));
    EXPECT_TRUE(platform::FileExists(unit.Path("应付账款fzpz.edb")));
    EXPECT_FALSE(platform::FileExists(unit.Path("kmgm.pending")));
  }
}

TEST(ModifyGeneralAccount, RefusesToMergeTwoAccounts) {
  Unit unit;
  RenameFixture(unit);
  const accounts::ChartOutcome outcome =
      accounts::ModifyGeneralAccount(unit.tables, "应付账款", Form("库存现金", "2202"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "名称重复");
  EXPECT_EQ(unit.Read("slkm.edb", {"总账科目"}), (Rows{{"应付账款"}}));
}

TEST(ModifyGeneralAccount, AMissingAccountIsNotWrittenOverAnother) {
  Unit unit;
  TwoAccounts(unit);
  // Neither the name nor the number of the form is taken, so the change fails purely because there
  // is no record to change.
  const accounts::ChartOutcome outcome = accounts::ModifyGeneralAccount(unit.tables, "不存在", Form("银行存款", "1"));
  EXPECT_EQ(outcome.message, "修改失败");
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}), (Rows{{"库存现金"}, {"应付账款"}}));
}

TEST(ModifyGeneralAccount, AFailurePartWayLeavesEveryTableAsItWas) {
  Unit unit;
  RenameFixture(unit);
  // The posting table cannot be read: it is reached after the chart, the details and the columns.
  platform::WriteFileBytes(unit.Path("zzk.edb"), "not a table");
  const accounts::ChartOutcome outcome =
      accounts::ModifyGeneralAccount(unit.tables, "应付账款", Form("应付款项", "2202"));
  EXPECT_EQ(outcome.message, "修改失败");
  EXPECT_EQ(outcome.icon, 16);
  // These tables had already been changed when zzk.edb failed, so the old name in them shows that
  // the whole change was taken back. The ledger file must not have moved either.
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}), (Rows{{"库存现金"}, {"应付账款"}}));
  EXPECT_EQ(unit.Read("slkm.edb", {"总账科目"}), (Rows{{"应付账款"}}));
  EXPECT_EQ(unit.Read("dlkm.edb", {"总账科目"}), (Rows{{"应付账款"}}));
  EXPECT_EQ(unit.Read("pz.edb", {"核算科目"}), (Rows{{"应付账款"}, {"应付账款"}, {"库存现金"}}));
  EXPECT_TRUE(platform::FileExists(unit.Path("应付账款fzpz.edb")));
  EXPECT_FALSE(platform::FileExists(unit.Path("应付款项fzpz.edb")));
}

TEST(DeleteGeneralAccount, RefusedWhileAVoucherLineWithAnAmountUsesIt) {
  Unit unit;
  RenameFixture(unit);
  const accounts::ChartOutcome outcome = accounts::DeleteGeneralAccount(unit.tables, "应付账款");
  EXPECT_EQ(outcome.message, accounts::kAccountInUseMessage);
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}).size(), 2u);
  EXPECT_EQ(unit.Read("slkm.edb", {"总账科目"}).size(), 1u);
}

TEST(DeleteGeneralAccount, LinesWithoutAmountsOrNamingItOnlyAsTheirAccountDoNotBlock) {
  Unit unit;
  TwoAccounts(unit);
  // The first line has an amount but names the account only in 总账科目. The second has it as 核算科目,
  // but 1e-8 and -1e-8 are small enough to count as no amount.
  unit.Append("pz.edb", {Line(1, "应付账款", "库存现金", "", 5, 0), Line(2, "", "应付账款", "甲公司", 1e-8, -1e-8)});
  unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("应付账款")}});
  ASSERT_TRUE(accounts::DeleteGeneralAccount(unit.tables, "应付账款").ok);
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}), (Rows{{"库存现金"}}));
  EXPECT_TRUE(unit.Read("slkm.edb", {"总账科目"}).empty());
  EXPECT_TRUE(unit.Read("dlkm.edb", {"总账科目"}).empty());
  // The delete clears the chart, detail and column records but leaves the voucher lines in place.
  EXPECT_EQ(unit.Read("pz.edb", {"核算科目"}).size(), 2u);
}

TEST(DeleteGeneralAccount, AFailureRestoresTheTablesItChanged) {
  Unit unit;
  TwoAccounts(unit);
  unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("应付账款")}});
  // The detail table is reached after the columns were deleted.
  platform::WriteFileBytes(unit.Path("slkm.edb"), "not a table");
  EXPECT_EQ(accounts::DeleteGeneralAccount(unit.tables, "应付账款").message, "删除失败");
  EXPECT_EQ(unit.Read("dlkm.edb", {"总账科目"}), (Rows{{"应付账款"}}));
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}).size(), 2u);
}

}  // namespace
