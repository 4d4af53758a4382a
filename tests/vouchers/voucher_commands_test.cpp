// Save, show, modify and delete over a small unit, the refusals, and a write
// failure that leaves every table as it was.
#include "vouchers/voucher_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "accounts/account_tables.h"
#include "ledgers/posted_lines.h"
#include "ledgers/running_ledger.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/read_only_folder.h"
#include "support/table_damage.h"
#include "support/test_support.h"
#include "support/whole_reading.h"
#include "voucher_fixture.h"
#include "vouchers/allocation_tables.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_lines_write.h"
#include "vouchers/voucher_summary.h"

namespace {

using core::Money;
using platform::Value;
using voucherfixture::kOperator;
using voucherfixture::Line;
using voucherfixture::Rows;
using vouchers::VoucherHeaderBoxes;
using vouchers::VoucherId;
using vouchers::VoucherLines;

// The maker defaults to the operator the tests act as, because a header made by anyone else is
// refused. Tests of that refusal pass another name.
VoucherHeaderBoxes Header(const std::string& number, const std::string& maker = kOperator) {
  return {"2026", "3", "15", number, "2", "王主管", "赵出纳", "", maker};
}

using testsupport::Repeated;

// Debit and credit are given apart so that a test can unbalance the voucher. The line numbers are
// set because an apportioning is matched to its line by them; the narration sits on the first line
// only, which shows whether lines keep their own text.
VoucherLines TwoLines(std::int64_t debitCents, std::int64_t creditCents) {
  VoucherLines lines{Line("库存现金", debitCents, 0), Line("银行存款", 0, creditCents)};
  lines[0].lineNo = 1;
  lines[1].lineNo = 2;
  lines[0].narration = "提现";
  return lines;
}

// Each test gets its own unit in its own folder. AllTables is the yardstick for "nothing written":
// it is taken before a command and compared afterwards. The apportioning tests must call
// MakeMultiColumnLedger before PrepareApportioning, which borrows the field list the former fills
// in.
class VoucherCommands : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so no table is still open when folder_ goes.
  void TearDown() override { platform::TableCloseAll(); }

  // Covers the voucher lines, the month table and one allocation ledger, but not the allocation
  // work table or the summaries; tests that care about those check them separately. The ledger
  // exists only after MakeMultiColumnLedger, and a table that cannot be read yields a row
  // "<unreadable>", which still compares equal before and after.
  std::vector<std::vector<std::string>> AllTables() const {
    return {Rows(place_.VoucherLines()), Rows(place_.VoucherMonthTable()), Rows(place_.AllocationLedger("管理费用"))};
  }

  // "管理费用" as a multi-column account with one column and a ledger.
  void MakeMultiColumnLedger() {
    // Kept in a member because the work table must have the same columns as the ledger. The last
    // field, 办公费, is the account's single column.
    fields_ = {{"年", platform::FieldType::Integer},      {"月", platform::FieldType::Integer},
               {"日", platform::FieldType::Integer},      {"号", platform::FieldType::Integer},
               {"摘要", platform::FieldType::Text, 200},  {"借方金额", platform::FieldType::Double},
               {"贷方金额", platform::FieldType::Double}, {"余额", platform::FieldType::Double},
               {"行次", platform::FieldType::Integer},    {"方向", platform::FieldType::Text, 2},
               {"办公费", platform::FieldType::Double}};
    ASSERT_TRUE(platform::TableCreate(place_.AllocationLedger("管理费用"), fields_, voucherfixture::kTablePassword));
  }

  // Puts one apportioned row into the work table, as if the user had divided a line's amount over
  // the columns. The table is created at the first call and later calls add to it, so rows from an
  // earlier attempt stay until a save uses them up or ClearAllocationWork removes them. The amount
  // is in yuan, unlike Line, which takes cents: 300 here belongs to 30000 there.
  void PrepareApportioning(int number, int lineNo, double amount) {
    const std::string work = vouchers::AllocationWorkPath(place_, "管理费用");
    if (!platform::FileExists(work)) {
      ASSERT_TRUE(platform::TableCreate(work, fields_, voucherfixture::kTablePassword));
    }
    platform::TableHandle h = platform::TableOpen(work, voucherfixture::kTablePassword);
    // The values follow the order of fields_. The amount appears twice, as the debit and in the
    // 办公费 column, so the one column carries the whole of it.
    ASSERT_TRUE(
        platform::TableAppendRecord(h, {Value(2026), Value(3), Value(15), Value(number), Value("x"), Value(amount),
                                        Value(0.0), Value(0.0), Value(lineNo), Value("真"), Value(amount)}));
    platform::TableClose(h);
  }

  // Declared before place_, which is built from it: members are initialised in the order they are
  // declared, and destroyed in reverse.
  testsupport::ScopedProgramFolder folder_;
  core::UnitBooks place_ = voucherfixture::MakeUnit(folder_);
  std::vector<platform::FieldDef> fields_;
};

TEST_F(VoucherCommands, SaveShowModifyDeleteRoundTrip) {
  VoucherLines lines = TwoLines(10000, 10000);
  auto saved = vouchers::SaveVoucher(place_, Header("1", kOperator), lines, kOperator);
  ASSERT_TRUE(saved.done) << (saved.messages.empty() ? "" : saved.messages.back());
  EXPECT_EQ(saved.messages, std::vector<std::string>{"保存成功"});
  // The result names the voucher as stored, so a caller need not read the number back out of the
  // header's text.
  EXPECT_EQ(saved.written, (VoucherId{2026, 3, 1}));
  EXPECT_EQ(vouchers::BuildMonthTable(place_, 2026, 3), std::vector<int>{1});

  VoucherLines shown = vouchers::ReadVoucher(place_, {2026, 3, 1});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].narration, "提现");
  EXPECT_EQ(shown[0].debit, Money::Yuan(100));
  EXPECT_EQ(shown[1].credit, Money::Yuan(100));
  // The header's values come back on the voucher's lines, which is why day, attachments, chief and
  // maker are looked up there and on either line.
  EXPECT_EQ(shown[0].day, 15);
  EXPECT_EQ(shown[0].attachments, 2);
  EXPECT_EQ(shown[0].chief, "王主管");
  EXPECT_EQ(shown[1].maker, kOperator);

  // Both sides change together to 250.50, since an unbalanced modify would be refused.
  shown[0].debit = Money::Cents(25050);
  shown[1].credit = Money::Cents(25050);
  // The header holds the number wanted and the id names the voucher as it is stored, so this call
  // also renumbers 1 to 4.
  auto modified = vouchers::ModifyVoucher(place_, Header("4"), shown, {2026, 3, 1}, kOperator);
  ASSERT_TRUE(modified.done);
  EXPECT_EQ(modified.messages, std::vector<std::string>{"修改成功"});
  // Renumbering must take the old lines away, or the same amounts would be booked under both
  // numbers.
  EXPECT_TRUE(vouchers::ReadVoucher(place_, {2026, 3, 1}).empty());
  const VoucherLines now = vouchers::ReadVoucher(place_, {2026, 3, 4});
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].debit, Money::Cents(25050));
  // Two rows, not four: the modified lines replace the stored ones.
  EXPECT_EQ(Rows(place_.VoucherLines()).size(), 2u);
  EXPECT_EQ(Rows(place_.VoucherMonthTable()).size(), 2u);

  auto deleted = vouchers::DeleteVoucher(place_, {2026, 3, 4}, kOperator);
  ASSERT_TRUE(deleted.done);
  EXPECT_EQ(deleted.messages, std::vector<std::string>{"删除成功！"});
  // No allocation ledger was made in this test, so an unreadable table is accepted here beside an
  // empty one.
  for (const auto& rows : AllTables()) EXPECT_TRUE(rows.empty() || rows[0] == "<unreadable>");
  // With its only voucher deleted the month's list is empty, and numbering starts at 1 again.
  EXPECT_EQ(vouchers::NextVoucherNumber(*vouchers::BuildMonthTable(place_, 2026, 3)), 1);
}

TEST_F(VoucherCommands, RefusalsWriteNothing) {
  VoucherLines first = TwoLines(10000, 10000);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), first, kOperator).done);
  VoucherLines generated = TwoLines(500, 500);
  // One marked line is enough to make the whole voucher a generated one for modify and delete.
  generated[0].generated = true;
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("2"), generated, kOperator).done);
  const auto before = AllTables();

  // The command is held as a function so that it runs inside the loop, under its own trace and
  // after the snapshot. As no case may write, all of them start from the same two vouchers.
  struct Case {
    const char* name;
    std::function<vouchers::VoucherCommandResult()> run;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases{
      {"duplicate number on save",
       [&] {
         auto l = TwoLines(1, 1);
         return vouchers::SaveVoucher(place_, Header("1"), l, kOperator);
       },
       {"编号重复，请修改"}},
      {"modify onto another voucher's number",
       [&] {
         // Voucher 1 would take the number of voucher 2. The clash is with the number wanted, so
         // it is reported although the voucher being modified is free to change.
         auto l = TwoLines(1, 1);
         return vouchers::ModifyVoucher(place_, Header("2"), l, {2026, 3, 1}, kOperator);
       },
       {"编号重复，请修改"}},
      {"unbalanced save",
       [&] {
         // Debit 100 against credit 90. The totals' message about the difference comes first and
         // the command's own refusal second, and save and modify word the second one differently.
         auto l = TwoLines(10000, 9000);
         return vouchers::SaveVoucher(place_, Header("3"), l, kOperator);
       },
       {"借贷相差10,已复制到剪贴板", "借贷不相等，请修改,有明细科目时必须符合规则"}},
      {"unbalanced modify",
       [&] {
         auto l = TwoLines(9000, 10000);
         return vouchers::ModifyVoucher(place_, Header("1"), l, {2026, 3, 1}, kOperator);
       },
       {"借贷相差-10,已复制到剪贴板", "借贷不相等"}},
      {"another operator saves",
       [&] {
         // The operator's name differs from the maker's by one trailing letter, so the two are
         // compared in full and not by their beginning.
         auto l = TwoLines(1, 1);
         return vouchers::SaveVoucher(place_, Header("3", "李四"), l, "李四x");
       },
       {"不能修改他人制作的凭证"}},
      {"another operator modifies",
       [&] {
         // Header and operator agree here, so the header by itself would pass. The refusal comes
         // from the maker stored with voucher 1.
         auto l = TwoLines(1, 1);
         return vouchers::ModifyVoucher(place_, Header("1", "李四"), l, {2026, 3, 1}, "李四");
       },
       {"不能修改他人制作的凭证"}},
      {"another operator deletes",
       [&] {
         return vouchers::DeleteVoucher(place_, {2026, 3, 1}, "李四");
       },
       {"凭证删除权属于填制人"}},
      {"generated voucher modified",
       [&] {
         auto l = TwoLines(1, 1);
         return vouchers::ModifyVoucher(place_, Header("2"), l, {2026, 3, 2}, kOperator);
       },
       {"该凭证为系统自动生成，不能修改"}},
      {"generated voucher deleted",
       [&] {
         return vouchers::DeleteVoucher(place_, {2026, 3, 2}, kOperator);
       },
       {"该凭证为系统自动生成，不能删除"}},
      {"no number",
       [&] {
         auto l = TwoLines(1, 1);
         return vouchers::SaveVoucher(place_, Header(""), l, kOperator);
       },
       {"请填写凭证号码"}},
      {"missing voucher deleted",
       [&] {
         // Nothing is stored under number 9: the command is not done, yet it has no message to
         // show. The empty grid below ends the same way.
         return vouchers::DeleteVoucher(place_, {2026, 3, 9}, kOperator);
       },
       {}},
      {"a grid without lines",
       [&] {
         VoucherLines l;
         return vouchers::SaveVoucher(place_, Header("3"), l, kOperator);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = c.run();
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.messages, c.messages);
    // Checked after each case and not once at the end, so a command that wrote something is the
    // one named.
    EXPECT_EQ(AllTables(), before);
  }
}

TEST_F(VoucherCommands, ModifyKeepingItsNumberRunsNoDuplicateTest) {
  VoucherLines lines = TwoLines(100, 100);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), lines, kOperator).done);
  lines[0].narration = "改过";
  // Number 1 is found in the tables, but it is this voucher's own. A duplicate test here would
  // refuse every modify that keeps its number.
  ASSERT_TRUE(vouchers::ModifyVoucher(place_, Header("1"), lines, {2026, 3, 1}, kOperator).done);
  EXPECT_EQ(vouchers::ReadVoucher(place_, {2026, 3, 1}).at(0).narration, "改过");
}

// 修改 writes the voucher again at the table's end; the ledger still lists it
// in its number's place, with the running balances the book had.
TEST_F(VoucherCommands, AModifiedVoucherKeepsItsPlaceInTheLedger) {
  // The credits to the bank are 10, 20 and 30 yuan, so the balance runs -10, -30, -60. Distinct
  // amounts make a wrong order show in the balances as well as in the numbers.
  for (int number = 1; number <= 3; ++number) {
    VoucherLines lines = TwoLines(number * 1000, number * 1000);
    // The label goes on the bank line, because that is the account whose ledger is built below.
    lines[1].narration = "第" + std::to_string(number) + "张";
    ASSERT_TRUE(vouchers::SaveVoucher(place_, Header(std::to_string(number)), lines, kOperator).done);
  }
  std::vector<int> stored;  // the voucher numbers in table order
  // Builds the bank's ledger for March and, as a side effect, refills stored with the order in the
  // table. Checks of stored therefore describe the latest call.
  const auto cashLedger = [&] {
    const core::ScopedTable table = place_.Open(place_.VoucherLines());
    const std::vector<ledgers::PostedLine> lines = testsupport::Whole(ledgers::ReadPostedLines(*table));
    stored.clear();
    for (const ledgers::PostedLine& line : lines) stored.push_back(line.number);
    std::vector<std::string> rows;
    // The loop runs over a member of a temporary ledger; binding to that member keeps the ledger
    // alive until the loop ends.
    for (const auto& row :
         ledgers::BuildThreeColumnLedger({*ledgers::LedgerPeriod::Of(2026, 3, 3), "银行存款", "", "真"}, lines, {})
             .rows)
      rows.push_back(row.number + " " + row.summary + " " + row.balance.ToText());
    return rows;
  };
  const std::vector<std::string> book = cashLedger();
  EXPECT_EQ(book, (std::vector<std::string>{" 上月结转 0", "1 第1张 -10", "2 第2张 -30", "3 第3张 -60", " 本月合计 -60",
                                            " 累    计 -60"}));

  // Read and written back unchanged, so any difference in the ledger could come only from the
  // place of the lines.
  VoucherLines again = vouchers::ReadVoucher(place_, {2026, 3, 2});
  ASSERT_TRUE(vouchers::ModifyVoucher(place_, Header("2"), again, {2026, 3, 2}, kOperator).done);
  // This call must stand before the check of stored, which it refreshes. The table then ends with
  // voucher 2 while the ledger still reads 1, 2, 3, so the ledger orders by number and not by
  // place in the table.
  EXPECT_EQ(cashLedger(), book);
  EXPECT_EQ(stored, (std::vector<int>{1, 1, 3, 3, 2, 2}));
}

TEST_F(VoucherCommands, AllocationLinesMoveTheirApportioningAndADeleteRemovesIt) {
  MakeMultiColumnLedger();
  VoucherLines lines{Line("管理费用", 30000, 0), Line("银行存款", 0, 30000)};
  // The kind and the colour are both set to those of an allocation line; a later test shows what
  // happens when they disagree.
  lines[0].kind = vouchers::kAllocationLine;
  lines[0].amountColour = vouchers::kAllocationColour;
  lines[0].lineNo = 1;
  lines[1].lineNo = 2;
  // No work table exists yet, which gives the message ending in 1. Once a work table exists but
  // holds nothing for the line, the message ends in 2.
  auto refused = vouchers::SaveVoucher(place_, Header("1"), lines, kOperator);
  EXPECT_EQ(refused.messages, std::vector<std::string>{"发现多栏科目没有分摊，请分摊以后再保存1"});
  PrepareApportioning(1, 5, 300);
  refused = vouchers::SaveVoucher(place_, Header("1"), lines, kOperator);
  EXPECT_EQ(refused.messages, std::vector<std::string>{"发现多栏科目没有分摊，请分摊以后再保存2"});
  // Neither refusal has moved the prepared row into the ledger.
  EXPECT_TRUE(Rows(place_.AllocationLedger("管理费用")).empty());

  // Prepared while the voucher still had number 9: it is stored under the number saved.
  ASSERT_TRUE(vouchers::ClearAllocationWork(place_));
  // The line number fits this time and the voucher number does not. Only the line decides whether
  // a row belongs to the voucher.
  PrepareApportioning(9, 1, 300);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), lines, kOperator).done);
  auto ledger = Rows(place_.AllocationLedger("管理费用"));
  ASSERT_EQ(ledger.size(), 1u);
  // The first twelve characters are the year, month, day and number with their separators, so this
  // shows that 9 was rewritten to 1.
  EXPECT_EQ(ledger[0].substr(0, 12), "2026|3|15|1|");
  // A successful save uses up the work table. Rows left behind would be taken for the next
  // voucher's.
  EXPECT_FALSE(platform::FileExists(vouchers::AllocationWorkPath(place_, "管理费用")));

  // A modify whose line is no longer an allocation line drops the apportioning.
  VoucherLines plain = TwoLines(30000, 30000);
  ASSERT_TRUE(vouchers::ModifyVoucher(place_, Header("1"), plain, {2026, 3, 1}, kOperator).done);
  EXPECT_TRUE(Rows(place_.AllocationLedger("管理费用")).empty());

  // The earlier save consumed the work table and the modify dropped the ledger row, so the line
  // has to be apportioned anew before it can be an allocation line again.
  PrepareApportioning(1, 1, 300);
  ASSERT_TRUE(vouchers::ModifyVoucher(place_, Header("1"), lines, {2026, 3, 1}, kOperator).done);
  EXPECT_EQ(Rows(place_.AllocationLedger("管理费用")).size(), 1u);
  // The voucher's ledger rows go with it; otherwise the allocation ledger would hold amounts no
  // voucher accounts for.
  ASSERT_TRUE(vouchers::DeleteVoucher(place_, {2026, 3, 1}, kOperator).done);
  EXPECT_TRUE(Rows(place_.AllocationLedger("管理费用")).empty());
}

// Kind and colour contradict each other, and the colour wins: the line is stored with the kind "真"
// and needs no apportioning. Its amount of 0 becomes 100 cents, taken from the line without an
// account below it, as for any account line.
TEST_F(VoucherCommands, AnAllocationLinePaintedAsAnAccountLineIsSavedAsOne) {
  VoucherLines lines{Line("应收账款", 0, 0), Line("", 100, 0), Line("银行存款", 0, 100)};
  lines[0].kind = vouchers::kAllocationLine;
  lines[0].amountColour = vouchers::kAccountLineColour;
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), lines, kOperator).done);
  EXPECT_EQ(vouchers::ReadVoucher(place_, {2026, 3, 1}).at(0).kind, "真");
  EXPECT_EQ(vouchers::ReadVoucher(place_, {2026, 3, 1}).at(0).debit, Money::Cents(100));
}

// All three commands are made to fail at the same point, with an apportioning pending for the
// save, so that a write which gets only part of the way would show in one of the compared tables.
TEST_F(VoucherCommands, AFailedWriteLeavesEveryTableAsItWas) {
  MakeMultiColumnLedger();
  VoucherLines first = TwoLines(100, 100);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), first, kOperator).done);
  VoucherLines lines{Line("管理费用", 30000, 0), Line("银行存款", 0, 30000)};
  lines[0].kind = vouchers::kAllocationLine;
  lines[0].lineNo = 1;
  lines[1].lineNo = 2;
  PrepareApportioning(2, 1, 300);
  const auto before = AllTables();

  // The commit cannot replace the tables.
  vouchers::VoucherCommandResult saveResult, modifyResult, deleteResult;
  // Only the commands run while writes fail. The results are kept outside and judged afterwards,
  // when the tables can be used normally again.
  testsupport::WithFileWritesFailing([&] {
    saveResult = vouchers::SaveVoucher(place_, Header("2"), lines, kOperator);
    modifyResult = vouchers::ModifyVoucher(place_, Header("1"), first, {2026, 3, 1}, kOperator);
    deleteResult = vouchers::DeleteVoucher(place_, {2026, 3, 1}, kOperator);
  });

  // Each says why, in the table layer's words.
  for (const auto& [result, what] : {std::pair{&saveResult, "保存失败："}, std::pair{&modifyResult, "修改失败："},
                                     std::pair{&deleteResult, "删除失败："}}) {
    ASSERT_EQ(result->messages.size(), 1u);
    EXPECT_TRUE(result->messages[0].starts_with(what)) << result->messages[0];
    // The cause must be passed on from below, as the command's own prefix says only which action
    // failed.
    EXPECT_NE(result->messages[0].find("写入数据表文件失败"), std::string::npos) << result->messages[0];
    EXPECT_TRUE(result->error);
  }
  // A transaction left open after the failure would swallow the writes of the following commands.
  EXPECT_FALSE(platform::TableInTransaction());
  EXPECT_EQ(AllTables(), before);
  // The prepared apportioning is kept for the next try.
  EXPECT_TRUE(platform::FileExists(vouchers::AllocationWorkPath(place_, "管理费用")));
  // The same lines and the same prepared row now go through, so the failure left no trace of
  // number 2 that would count as a duplicate.
  EXPECT_TRUE(vouchers::SaveVoucher(place_, Header("2"), lines, kOperator).done);
}

// A folder that cannot be written is said as such, never as a refusal of the
// voucher: a new number saves, a modify and a delete of a stored voucher, each
// told the folder is read-only, and every table stays as it was.
TEST_F(VoucherCommands, WritesIntoAReadOnlyFolderSayTheFolderIsReadOnly) {
  VoucherLines first = TwoLines(100, 100);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), first, kOperator).done);
  const auto before = AllTables();
  // Closes what the save opened, so the commands have to open the tables anew in the read-only
  // folder instead of using handles obtained while it was writable.
  platform::TableCloseAll();

  // The body hands back a single string, so the three outcomes are packed into it, one to a line:
  // the last message, then "!" if the error flag is set. The checks after the call take them apart
  // again.
  const std::optional<std::string> said = testsupport::InReadOnlyFolder(folder_.path(), [&] {
    VoucherLines lines = TwoLines(200, 200);
    VoucherLines changed = TwoLines(300, 300);
    std::string out;
    // The elements of a braced list are evaluated from left to right, so the commands run as save,
    // modify, delete, the order in which the prefixes are compared below.
    for (const vouchers::VoucherCommandResult& r :
         {vouchers::SaveVoucher(place_, Header("2"), lines, kOperator),
          vouchers::ModifyVoucher(place_, Header("1"), changed, {2026, 3, 1}, kOperator),
          vouchers::DeleteVoucher(place_, {2026, 3, 1}, kOperator)})
      out += (r.messages.empty() ? std::string() : r.messages.back()) + (r.error ? "!" : "") + "\n";
    return out;
  });
  // Without a value there is nothing to split, and reading through the empty optional would be
  // undefined.
  ASSERT_TRUE(said.has_value());
  std::vector<std::string> messages;
  // Every entry ends with a newline, so the loop stops after the last one without adding an empty
  // piece: "a!\nb!\n" gives "a!" and "b!".
  for (std::size_t from = 0, at; (at = said->find('\n', from)) != std::string::npos; from = at + 1)
    messages.push_back(said->substr(from, at - from));
  // Guards the index into the three prefixes below.
  ASSERT_EQ(messages.size(), 3u) << *said;
  const char* const whats[] = {"保存失败：", "修改失败：", "删除失败："};
  for (std::size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(messages[i]);
    EXPECT_TRUE(messages[i].starts_with(whats[i]));
    // The reason must be the folder. A message about numbers or makers would send the user to mend
    // a voucher that is in order.
    EXPECT_NE(messages[i].find("只读"), std::string::npos);
    EXPECT_TRUE(messages[i].ends_with("!")) << "shown with the error icon";
  }
  EXPECT_EQ(AllTables(), before);
}

TEST(NextVoucherNumber, LastOfTheListPlusOne) {
  EXPECT_EQ(vouchers::NextVoucherNumber({}), 1);
  EXPECT_EQ(vouchers::NextVoucherNumber({1, 2, 5}), 6);
  // The last entry counts, not the largest: after 5, 3 comes 4. The list is therefore expected in
  // ascending order, as BuildMonthTable gives it, and a gap such as the one between 2 and 5 is not
  // filled.
  EXPECT_EQ(vouchers::NextVoucherNumber({5, 3}), 4);
  EXPECT_EQ(vouchers::NextVoucherNumber({0}), 1);
}

TEST(BuildMonthTable, DistinctNumbersOfTheYearAndMonthInOrder) {
  testsupport::ScopedProgramFolder folder;
  // Makes a line that differs only in year, month and number; the amounts play no part in the
  // list.
  auto at = [](int year, int month, int number) {
    auto l = Line("库存现金", 0, 0);
    l.year = year;
    l.month = month;
    l.number = number;
    return l;
  };
  const auto place = voucherfixture::MakeUnit(
      folder, {at(2026, 3, 5), at(2026, 3, 2), at(2026, 3, 5), at(2026, 4, 1), at(2025, 3, 7), at(2026, 3, 0)});
  // Of the six lines, April's and 2025's drop out, the two of number 5 become one, and the rest is
  // sorted though it was stored as 5, 2, 5, 0. A stored number 0 is listed like any other.
  EXPECT_EQ(vouchers::BuildMonthTable(place, 2026, 3), (std::vector<int>{0, 2, 5}));
  // A month without vouchers gives an empty list, which is a successful answer and not a failed
  // read.
  EXPECT_EQ(vouchers::BuildMonthTable(place, 2026, 6), std::vector<int>{});
}

}  // namespace

// Vouchers the grid can hold but the tables cannot store as shown: refused with the reason,
// nothing written; what is stored always balances.
TEST_F(VoucherCommands, LinesThatWouldNotBeStoredAsShownAreRefused) {
  // A stored voucher is needed because each case is tried twice, as a new voucher and as a modify
  // of this one.
  VoucherLines first = TwoLines(10000, 10000);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), first, kOperator).done);
  const auto before = AllTables();

  // Inserted as the second line, hence 第2行 in the message. With a credit of 10000 it evens out the
  // 10000 debit, so a check of the totals alone might let it through; with a debit of 500 the
  // voucher is unbalanced as well, yet the missing account is what gets reported.
  auto withAccountless = [](std::int64_t debitCents, std::int64_t creditCents) {
    VoucherLines l = TwoLines(10000, 0);
    vouchers::VoucherLine noAccount;  // an amount typed on a line whose account was never picked
    noAccount.debit = Money::Cents(debitCents);
    noAccount.credit = Money::Cents(creditCents);
    l.insert(l.begin() + 1, noAccount);
    return l;
  };
  // An account with detail accounts picked, its amount typed, and no detail chosen.
  auto withOpenAccountLine = [] {
    VoucherLines l = TwoLines(10000, 10000);
    l[1].kind = vouchers::kAccountLine;
    l[1].amountColour = vouchers::kAccountLineColour;
    l[1].account = "应交税费";
    return l;
  };
  // The limit counts a Chinese character as two bytes, so 101 of them make 202 and are refused,
  // while 100 make exactly 200 and are saved further down.
  auto withNarration = [](const std::string& narration) {
    VoucherLines l = TwoLines(100, 100);
    l[1].narration = narration;
    return l;
  };
  auto withChief = [](const std::string& chief) {
    VoucherHeaderBoxes h = Header("2");
    h.chief = chief;
    return h;
  };
  // The credit itself stays 0 and the text sits beside it, so the line looks as if it had no
  // amount. The refusal must come from the kept text, which the message quotes.
  auto withRefusedCredit = [](const std::string& typed) {
    VoucherLines l = TwoLines(100, 0);
    l[1].refusedCredit = typed;  // typed into the grid and refused there
    return l;
  };
  // Two details of 应收账款 under its account line, whose sum the account line takes.
  auto withDetailsSummingTo = [](std::int64_t eachCents) {
    // Two debits and two credits of the same size, so the voucher balances for any amount. The
    // account line starts at 0 and takes twice eachCents.
    VoucherLines l{Line("应收账款", 0, 0), Line("", eachCents, 0), Line("", eachCents, 0),
                   Line("银行存款", 0, eachCents), Line("库存现金", 0, eachCents)};
    l[0].kind = vouchers::kAccountLine;
    l[0].amountColour = vouchers::kAccountLineColour;
    l[1].detailAccount = "甲公司";
    l[2].detailAccount = "乙公司";
    // Numbers the lines by their place, as these were not made by TwoLines.
    for (std::size_t i = 0; i < l.size(); ++i) l[i].lineNo = static_cast<int>(i) + 1;
    return l;
  };
  // A line on 应收账款 (details 甲公司, 乙公司) as a hand could never pick it.
  auto withReceivable = [](const std::string& detail, bool underAccountLine) {
    // Both forms end with three lines and the receivable last, so each is refused at 第3行. Plain:
    // cash, bank, receivable. Under an account line: cash, the account line, receivable, the bank
    // line having been erased.
    VoucherLines l = TwoLines(10000, 0);
    vouchers::VoucherLine receivable = Line(underAccountLine ? "" : "应收账款", 0, 10000);
    // A detail line shows no account of its own, so the account it is booked on is given
    // separately; the detail is checked against that one.
    receivable.bookedAccount = "应收账款";
    receivable.detailAccount = detail;
    if (underAccountLine) {
      l.push_back(Line("应收账款", 0, 0));
      l.back().kind = vouchers::kAccountLine;
      l.back().amountColour = vouchers::kAccountLineColour;
      l.erase(l.begin() + 1);
    }
    l.push_back(receivable);
    for (std::size_t i = 0; i < l.size(); ++i) l[i].lineNo = static_cast<int>(i) + 1;
    return l;
  };
  const std::string largest = "（最大9,999,999,999,999.99）";
  struct Case {
    const char* name;
    VoucherHeaderBoxes header;
    VoucherLines lines;
    std::string message;  // empty: saved
  };
  // The largest amount is 999,999,999,999,999 cents. The plain case has 1,000,000,000,000,001 on
  // each side and the first line is named. In the summed case every detail of 600,000,000,000,000
  // fits by itself, but together they make 1,200,000,000,000,000, so the account line is refused
  // and the limit has to be tested after summing.
  const std::vector<Case> cases{
      {"an account-less credit balancing the voucher", Header("2"), withAccountless(0, 10000),
       "第2行有金额但没有会计科目，请选择科目或删除该行"},
      {"an account-less debit", Header("2"), withAccountless(500, 0),
       "第2行有金额但没有会计科目，请选择科目或删除该行"},
      {"an account line without a detail line", Header("2"), withOpenAccountLine(),
       "第2行的“应交税费”有明细科目，请选择明细科目"},
      {"a 摘要 of 101 Chinese characters", Header("2"), withNarration(Repeated("账", 101)),
       "第2行的摘要太长：最多200个字节（100个汉字）"},
      {"a 摘要 of 201 letters", Header("2"), withNarration(std::string(201, 'a')),
       "第2行的摘要太长：最多200个字节（100个汉字）"},
      {"a 会计主管 of 11 characters", withChief(Repeated("王", 11)), TwoLines(100, 100),
       "会计主管太长：最多20个字节（10个汉字）"},
      {"an amount cell holding a refused text", Header("2"), withRefusedCredit("0.001"),
       "第2行贷方金额“0.001”不是有效的金额（最多两位小数），请改正"},
      {"an account with detail accounts on a plain line without one", Header("2"), withReceivable("", false),
       "第3行的“应收账款”有明细科目，请选择明细科目"},
      {"a detail the account does not have", Header("2"), withReceivable("丙公司", false),
       "第3行的“丙公司”不是“应收账款”的明细科目，请重新选择明细科目"},
      {"a detail line naming a detail its account does not have", Header("2"), withReceivable("丙公司", true),
       "第3行的“丙公司”不是“应收账款”的明细科目，请重新选择明细科目"},
      {"every amount 0", Header("2"), TwoLines(0, 0), "金额为零，不能保存"},
      {"an amount beyond what a table keeps to the fen", Header("2"),
       TwoLines(1'000'000'000'000'001, 1'000'000'000'000'001), "第1行借方金额超出金额范围" + largest},
      {"details whose sum the account line cannot keep", Header("2"), withDetailsSummingTo(600'000'000'000'000),
       "第1行借方金额超出金额范围" + largest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each command gets a fresh copy, since it may write sums into the lines it is given and the
    // second attempt must start from what was typed.
    VoucherLines lines = c.lines;
    const auto saved = vouchers::SaveVoucher(place_, c.header, lines, kOperator);
    EXPECT_FALSE(saved.done);
    // Exactly one message: where such a voucher is also unbalanced, the difference is not reported
    // on top.
    EXPECT_EQ(saved.messages, std::vector<std::string>{c.message});
    VoucherLines again = c.lines;
    // The same header is used, so a passing modify would have moved voucher 1 to number 2. Both
    // ways of writing must apply the same checks and give the same words.
    const auto modified = vouchers::ModifyVoucher(place_, c.header, again, {2026, 3, 1}, kOperator);
    EXPECT_FALSE(modified.done);
    EXPECT_EQ(modified.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(AllTables(), before);
  }

  // Within the widths, and a blank line without an amount (dropped): saved.
  VoucherLines fits = withNarration(Repeated("账", 100));
  // A line with neither account nor amount is no fault. It is left out of the stored voucher,
  // which the count of two confirms.
  fits.emplace_back();
  ASSERT_TRUE(vouchers::SaveVoucher(place_, withChief(Repeated("王", 10)), fits, kOperator).done);
  EXPECT_EQ(vouchers::ReadVoucher(place_, {2026, 3, 2}).size(), 2u);
  // The largest amount a table keeps, on an account line summed from its details: stored exactly.
  VoucherLines largestSum = withDetailsSummingTo(499'999'999'999'999);
  // Twice 499,999,999,999,999 is one cent short of the limit. The cent goes on one detail and on
  // one credit, so the sum reaches the limit exactly and the voucher still balances.
  largestSum[1].debit += Money::Cents(1);
  largestSum[3].credit += Money::Cents(1);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("3"), largestSum, kOperator).done);
  // Compared for equality, so not even a cent may be lost at the upper end of the range.
  EXPECT_EQ(vouchers::ReadVoucher(place_, {2026, 3, 3}).front().debit, core::kLargestStoredAmount);
}

// A modify that changes the year would move the voucher out of the open year's lists, and one
// that changes the month would leave its apportionings behind: both are refused, writing nothing.
TEST_F(VoucherCommands, AModifyKeepsTheVoucherInItsYearAndMonth) {
  VoucherLines lines = TwoLines(100, 100);
  ASSERT_TRUE(vouchers::SaveVoucher(place_, Header("1"), lines, kOperator).done);
  const auto before = AllTables();
  // The first two dates are valid in themselves and are refused only because they differ from the
  // stored voucher's. Month 13 is no month at all, and the header check reports that instead of a
  // move.
  const struct {
    std::string year, month, refusal;
    int box;  // where the keyboard goes to mend it
  } cases[] = {{"2025", "3", "修改不能改变凭证的年份", VoucherHeaderBoxes::kYear},
               {"2026", "10", "修改不能把3月的凭证改到10月", VoucherHeaderBoxes::kMonth},
               {"2026", "13", "会计月份填写错误", VoucherHeaderBoxes::kMonth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year + "/" + c.month);
    VoucherHeaderBoxes moved = Header("1");
    moved.year = c.year;
    moved.month = c.month;
    const auto r = vouchers::ModifyVoucher(place_, moved, lines, {2026, 3, 1}, kOperator);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.refusal});
    // The box lets the caller put the keyboard where the mistake is, so it must name the part that
    // changed and not merely the date.
    EXPECT_EQ(r.refusedBox, c.box);
    EXPECT_EQ(AllTables(), before);
  }
}

// Stored summaries stay as they were kept; a save, modify or delete that
// leaves one of them no longer given by its vouchers names it.
TEST_F(VoucherCommands, ACorrectionInsideAStoredSummarySaysWhichToSummariseAgain) {
  // Vouchers 1 to 4 come to 100, 200, 300 and 400 yuan. All differ, so a range that loses or
  // changes one of them no longer gives its stored sums.
  for (int number = 1; number <= 4; ++number) {
    VoucherLines lines = TwoLines(10000 * number, 10000 * number);
    ASSERT_TRUE(vouchers::SaveVoucher(place_, Header(std::to_string(number)), lines, kOperator).done);
  }
  const core::Reading<vouchers::SummaryLines> month = vouchers::ReadMonthLines(place_, 2026, 3);
  ASSERT_TRUE(month);
  // Summary 1 covers vouchers 1 to 2, summary 2 covers 3 to 4 and summary 5 covers 1 to 4. Every
  // voucher lies in two ranges and outside the third, which shows that only the ranges concerned
  // are named.
  for (auto [first, last, number] : {std::tuple{"1", "2", "1"}, {"3", "4", "2"}, {"1", "4", "5"}})
    ASSERT_EQ(vouchers::SaveSummary(
                  place_, vouchers::SummariseVouchers({"2026", "3", first, last, number, {}}, *month, 20).postings),
              vouchers::SummarySave::Saved);
  // Taken once all three are kept, to be compared at the very end: the commands may report a
  // summary but not rewrite it.
  const std::vector<std::string> summaries = Rows(place_.Summaries());
  using Texts = std::vector<std::string>;

  // A new 摘要 changes no figure.
  VoucherLines fourth = vouchers::ReadVoucher(place_, {2026, 3, 4});
  // The amounts and accounts stay the same, so the summaries still follow from their vouchers and
  // "修改成功" stands alone.
  fourth[0].narration = "备用金";
  EXPECT_EQ(vouchers::ModifyVoucher(place_, Header("4"), fourth, {2026, 3, 4}, kOperator).messages, Texts{"修改成功"});

  VoucherLines first = vouchers::ReadVoucher(place_, {2026, 3, 1});
  // Debit and credit both become 100.01, one cent more than summarised. That is enough for
  // summaries 1 and 5; summary 2 does not reach voucher 1.
  first[0].debit = first[1].credit = Money::Cents(10001);
  EXPECT_EQ(vouchers::ModifyVoucher(place_, Header("1"), first, {2026, 3, 1}, kOperator).messages,
            (Texts{"修改成功", "该凭证已在汇1号、汇5号中汇总，请重新汇总"}));

  // Summary 1 is still out of date from the step before but goes unnamed, because voucher 3 lies
  // outside it. A notice speaks only of the voucher at hand.
  EXPECT_EQ(vouchers::DeleteVoucher(place_, {2026, 3, 3}, kOperator).messages,
            (Texts{"删除成功！", "该凭证已在汇2号、汇5号中汇总，请重新汇总"}));

  // Number 3 typed again as it was: 汇2 is given again, 汇5 still is not.
  VoucherLines third = TwoLines(30000, 30000);
  // Summary 2 has its 300 and 400 back. Summary 5 also includes voucher 1 with its extra cent, so
  // it stays wrong.
  EXPECT_EQ(vouchers::SaveVoucher(place_, Header("3"), third, kOperator).messages,
            (Texts{"保存成功", "该凭证已在汇5号中汇总，请重新汇总"}));

  // Moved out of every range: the range it left is named.
  VoucherLines second = vouchers::ReadVoucher(place_, {2026, 3, 2});
  // Number 9 lies in none of the ranges, so judging by the new number alone would find nothing.
  // The old number, 2, leads to summaries 1 and 5.
  EXPECT_EQ(vouchers::ModifyVoucher(place_, Header("9"), second, {2026, 3, 2}, kOperator).messages,
            (Texts{"修改成功", "该凭证已在汇1号、汇5号中汇总，请重新汇总"}));

  EXPECT_EQ(Rows(place_.Summaries()), summaries) << "no stored summary changes";
}

// A save inside a stored summary whose notice cannot be judged, because
// "zzk.edb" or a block of "pz.edb" cannot be read, stays saved and says that
// nobody can tell, naming the table: never "保存成功" alone, which reads as
// "no summary holds it".
TEST_F(VoucherCommands, ASaveWhoseSummariesCannotBeReadSaysSoNamingTheTable) {
  // The voucher is stored before its summaries are judged, so damage in either table can spoil the
  // notice without undoing the save. Each case has its own unit, as the damage lasts.
  const struct {
    const char* what;
    bool summariesDamaged;  // else a block of "pz.edb" amid other years' lines
  } cases[] = {{"zzk.edb damaged", true}, {"a block of pz.edb amid other years damaged", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedProgramFolder folder;
    const core::UnitBooks place = voucherfixture::MakeUnit(folder);
    for (int number = 1; number <= 4; ++number) {
      VoucherLines lines = TwoLines(10000 * number, 10000 * number);
      ASSERT_TRUE(vouchers::SaveVoucher(place, Header(std::to_string(number)), lines, kOperator).done);
    }
    const core::Reading<vouchers::SummaryLines> month = vouchers::ReadMonthLines(place, 2026, 3);
    ASSERT_TRUE(month) << month.Refusal();
    ASSERT_EQ(vouchers::SaveSummary(place,
                                    vouchers::SummariseVouchers({"2026", "3", "1", "4", "1", {}}, *month, 20).postings),
              vouchers::SummarySave::Saved);
    // Removed after it was summarised, so that number 3 is free again and the save below falls
    // inside summary 1.
    ASSERT_TRUE(vouchers::DeleteVoucher(place, {2026, 3, 3}, kOperator).done);
    // Another year's vouchers after March's: blocks the save of March does not write.
    const vouchers::VoucherLinesWritten older = vouchers::WriteVoucherLines(place, [&](std::string&) {
      core::ScopedTable lines = place.Open(place.VoucherLines());
      // March has six lines left, so 900 more put the middle of the table well inside the other
      // year's lines, where the damage is then done.
      for (int i = 0; i < 900; ++i)
        if (!lines || !platform::TableAppendRecord(
                          *lines, vouchers::LineToValues(voucherfixture::MayLine(i + 1, 3, "库存现金", 100, 0))))
          return false;
      return lines.Close();
    });
    ASSERT_TRUE(older.written) << older.why;
    // The files are damaged directly, so no table may be open on them while that happens.
    platform::TableCloseAll();
    if (c.summariesDamaged)
      testsupport::DamageRecordBlocks(place.Summaries());
    else
      testsupport::DamageMiddleRecordBlock(place.VoucherLines());

    // 301 yuan where 300 was summarised: the summary really is out of date, so a notice is due
    // even when everything needed can be read.
    VoucherLines third = TwoLines(30100, 30100);
    const vouchers::VoucherCommandResult saved = vouchers::SaveVoucher(place, Header("3"), third, kOperator);
    // An unreadable summary must not turn into a failed save, because the voucher is already in
    // the table.
    ASSERT_TRUE(saved.done) << (saved.messages.empty() ? "" : saved.messages.back());
    ASSERT_EQ(saved.messages.size(), 2u) << saved.messages.front();
    EXPECT_EQ(saved.messages.front(), "保存成功");
    const std::string& notice = saved.messages.back();
    if (c.summariesDamaged) {
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // notice begins with these words.
      EXPECT_EQ(notice.rfind("无法核对", 0), 0u) << notice;
      EXPECT_NE(notice.find("zzk.edb"), std::string::npos) << notice;
    } else {
      // Read by its key, March needs none of the other year's blocks: the summary is judged.
      EXPECT_TRUE(notice == "该凭证已在汇1号中汇总，请重新汇总" || notice.find("pz.edb") != std::string::npos)
          << notice;
    }
    // Closed inside the loop, because this case's folder goes at the end of the round, before the
    // fixture's TearDown runs.
    platform::TableCloseAll();
  }
}
