// Record semantics: order, numbering, the current record, marks and purge,
// conditions and aggregates.
#include <gtest/gtest.h>

#include "table_fixture.h"

using namespace platform;
using tabletest::Line;
using tabletest::TableDb;

namespace {

// n is captured by value because the condition outlives this call.
Condition NumberIs(int n) {
  return [n](const Record& r) { return SameNumber(r.Num("号"), n); };
}
// The cast is needed because % takes integers only. On kSix this picks 2, 4 and 6.
Condition EvenNumber() {
  return [](const Record& r) { return static_cast<int>(r.Num("号")) % 2 == 0; };
}

// As built, 号 equals the record number and the debit is ten times it, so a wrong record shows up
// in either figure. The months split the lines in half: January holds 1 to 3 (sum 60), February 4
// to 6 (sum 150).
const std::vector<Line> kSix = {{2026, 1, 1, "甲", 10}, {2026, 1, 2, "乙", 20}, {2026, 1, 3, "丙", 30},
                                {2026, 2, 4, "丁", 40}, {2026, 2, 5, "戊", 50}, {2026, 2, 6, "己", 60}};

}  // namespace

TEST_F(TableDb, NavigationWalksRecordsInAppendOrder) {
  TableHandle h = OpenLines("t.edb", kSix);
  EXPECT_EQ(TableRecordCount(h), 6u);
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // After the walk the table is at its end: record number = count + 1.
  EXPECT_TRUE(TableAtEnd(h));
  EXPECT_EQ(TableRecordNumber(h), 7u);
  // The end position is not a record: skipping on from it fails, and a text read there gives an
  // empty string and sets the last error.
  EXPECT_FALSE(TableSkip(h));
  EXPECT_EQ(TableReadText(h, "摘要"), "");
  EXPECT_FALSE(TableLastError().empty());

  struct Move {
    std::size_t from;
    int by;
    bool ok;
    std::size_t to;
  };
  // Each row gives a start, a distance, the expected result and the landing place. Going too far
  // stops at the border and returns false: 6 by 1 lands on 7, the end position, while 2 by -5
  // lands on 1, as there is no position before the first record. A skip by 0 on a record succeeds
  // and stays.
  for (const Move& m : std::vector<Move>{
           {1, 1, true, 2}, {1, 5, true, 6}, {6, 1, false, 7}, {3, -2, true, 1}, {2, -5, false, 1}, {6, 0, true, 6}}) {
    ASSERT_TRUE(TableGoTo(h, m.from));
    EXPECT_EQ(TableSkip(h, m.by), m.ok) << m.from << " by " << m.by;
    EXPECT_EQ(TableRecordNumber(h), m.to) << m.from << " by " << m.by;
  }
  // The last move above left the cursor on 6, which the check after the two refusals relies on.
  // GoTo accepts 1 to the record count, so it refuses 7 even though a skip can reach it.
  EXPECT_FALSE(TableGoTo(h, 0));
  EXPECT_FALSE(TableGoTo(h, 7));
  EXPECT_EQ(TableRecordNumber(h), 6u) << "a refused GoTo leaves the cursor";
}

TEST_F(TableDb, EmptyTableIsAtItsEnd) {
  TableHandle h = OpenLines("t.edb", {});
  EXPECT_FALSE(TableFirst(h));
  EXPECT_TRUE(TableAtEnd(h));
  // The end position is count + 1, which is 0 + 1 here.
  EXPECT_EQ(TableRecordNumber(h), 1u);
  // An empty condition matches any record, so this fails purely because there is none to match.
  EXPECT_FALSE(TableFind(h, {}));
  // Zero is a real figure here: an optional without a value would not equal 0.0, so these lines
  // also check that the table could be read.
  EXPECT_EQ(tabletest::SumOf(h, "借方金额"), 0.0);
  EXPECT_EQ(tabletest::MaxOf(h, "号"), 0.0);
  EXPECT_EQ(tabletest::MinOf(h, "号"), 0.0);
  EXPECT_EQ(tabletest::CountOf(h), 0u);
  EXPECT_FALSE(TableWriteField(h, "号", Value(1)));
}

TEST_F(TableDb, AppendMakesTheNewRecordCurrentAndLeavesOmittedFieldsBlank) {
  TableHandle h = OpenLines("t.edb", kSix);
  // Starts away from the end, so that record number 7 below can only come from the append moving
  // the cursor.
  ASSERT_TRUE(TableGoTo(h, 2));
  // Positions 1, 2 and 5 omitted, trailing positions not given at all.
  ASSERT_TRUE(TableAppendRecord(h, {NoValue(), NoValue(), Value(9), Value("新")}));
  EXPECT_EQ(TableRecordCount(h), 7u);
  EXPECT_EQ(TableRecordNumber(h), 7u);
  EXPECT_EQ(TableReadNumber(h, "号"), 9);
  EXPECT_EQ(TableReadText(h, "摘要"), "新");
  EXPECT_EQ(TableReadNumber(h, "年"), 0);
  EXPECT_EQ(TableReadValue(h, "方向"), FieldValue(false));
  EXPECT_EQ(TableReadText(h, "备注"), "");

  ASSERT_TRUE(TableAppendBlank(h));
  EXPECT_EQ(TableRecordNumber(h), 8u);
  EXPECT_EQ(TableReadText(h, "摘要"), "");

  // A value that does not fit appends nothing and keeps the current record.
  EXPECT_FALSE(TableAppendRecord(h, {Value(1), Value("x")}));
  EXPECT_NE(TableLastError().find("月"), std::string::npos) << TableLastError();
  // Eight values for a table of seven fields: the surplus refuses the whole record.
  EXPECT_FALSE(TableAppendRecord(h, std::vector<FieldValue>(8, Value(1))));
  EXPECT_EQ(TableRecordCount(h), 8u);
  EXPECT_EQ(TableRecordNumber(h), 8u);
}

TEST_F(TableDb, FindSearchesForwardFromTheCurrentRecord) {
  TableHandle h = OpenLines("t.edb", kSix);
  auto february = [](const Record& r) { return SameNumber(r.Num("月"), 2); };
  struct Case {
    std::size_t start;
    Condition condition;
    bool found;
    std::size_t at;
  };
  // Each row gives a start, a condition, the expected result and the landing place. A failed find
  // doesn't return to its start but leaves the cursor at the end, 7, so a caller who needs the old
  // position must note it first. The empty condition accepts the record it starts on.
  for (const Case& c : std::vector<Case>{{1, february, true, 4},
                                         {4, february, true, 4},  // the current record counts
                                         {6, february, true, 6},
                                         {5, NumberIs(3), false, 7},  // behind the cursor: not found
                                         {1, NumberIs(99), false, 7},
                                         {1, {}, true, 1}}) {
    ASSERT_TRUE(TableGoTo(h, c.start));
    EXPECT_EQ(TableFind(h, c.condition), c.found) << "from " << c.start;
    EXPECT_EQ(TableRecordNumber(h), c.at) << "from " << c.start;
    EXPECT_EQ(TableAtEnd(h), !c.found);
  }
  // The usual loop: find, use, skip, find again.
  std::vector<int> seen;
  TableFirst(h);
  while (TableFind(h, february)) {
    seen.push_back(static_cast<int>(TableReadNumber(h, "号")));
    // Find tests the current record too, so without this skip the loop would find record 4 for
    // ever. After record 6 the skip reaches the end, where the next find fails and ends the loop.
    TableSkip(h);
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
}

TEST_F(TableDb, MarkedRecordsKeepTheirNumbersUntilPurged) {
  TableHandle h = OpenLines("t.edb", kSix);
  std::size_t marked = 0;
  ASSERT_TRUE(TableDeleteWhere(h, EvenNumber(), &marked));
  EXPECT_EQ(marked, 3u);

  // Counted and reachable by number, but passed over by walks, finds and aggregates.
  EXPECT_EQ(TableRecordCount(h), 6u);
  for (std::size_t r = 1; r <= 6; ++r) {
    ASSERT_TRUE(TableGoTo(h, r));
    EXPECT_EQ(TableIsDeleted(h), r % 2 == 0) << r;
    EXPECT_EQ(TableReadNumber(h, "号"), static_cast<double>(r)) << "marked records stay readable";
  }
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 3, 5}));
  TableFirst(h);
  EXPECT_FALSE(TableFind(h, NumberIs(2)));
  EXPECT_EQ(tabletest::CountOf(h), 3u);
  // Records 1, 3 and 5 remain: 10 + 30 + 50 = 90. The largest 号 is 5 because 6 is marked.
  EXPECT_EQ(tabletest::SumOf(h, "借方金额"), 90.0);
  EXPECT_EQ(tabletest::MaxOf(h, "号"), 5.0);
  ASSERT_TRUE(TableGoTo(h, 5));
  EXPECT_TRUE(TableSkip(h, -1));
  EXPECT_EQ(TableRecordNumber(h), 3u) << "a backward skip passes over marked records too";

  // Marking again matches only unmarked records; a delete matching nothing succeeds.
  EXPECT_TRUE(TableDeleteWhere(h, EvenNumber(), &marked));
  EXPECT_EQ(marked, 0u);
  EXPECT_TRUE(TableDeleteWhere(h, NumberIs(99), &marked));
  EXPECT_EQ(marked, 0u);

  // Recall brings back the chosen marked records.
  std::size_t recalled = 0;
  ASSERT_TRUE(TableRecallWhere(h, NumberIs(4), &recalled));
  EXPECT_EQ(recalled, 1u);
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 3, 4, 5}));

  // Purge removes the rest and renumbers; the first record becomes current.
  TableGoTo(h, 5);
  ASSERT_TRUE(TablePurge(h));
  EXPECT_EQ(TableRecordCount(h), 4u);
  EXPECT_EQ(TableRecordNumber(h), 1u);
  std::vector<int> byNumber;
  // Goes by record number because Numbers passes over marked records and could not tell a removed
  // record from one that is still marked.
  for (std::size_t r = 1; r <= 4; ++r) {
    TableGoTo(h, r);
    EXPECT_FALSE(TableIsDeleted(h));
    byNumber.push_back(static_cast<int>(TableReadNumber(h, "号")));
  }
  EXPECT_EQ(byNumber, (std::vector<int>{1, 3, 4, 5}));

  ASSERT_TRUE(TableRecallWhere(h));  // nothing marked: still fine
  // The loop left the cursor on record 4. Marking doesn't move it, so the checks below look at
  // that same record, and a recall without a condition takes its mark off again.
  ASSERT_TRUE(TableDeleteCurrent(h));
  EXPECT_TRUE(TableIsDeleted(h));
  ASSERT_TRUE(TableRecallWhere(h));
  EXPECT_FALSE(TableIsDeleted(h));
}

TEST_F(TableDb, PurgeKeepsEachMemoWithItsRecord) {
  TableHandle h = OpenLines("t.edb", kSix);
  for (std::size_t r = 1; r <= 6; ++r) {
    TableGoTo(h, r);
    // The text carries the record's original number, so a memo attached to the wrong record after
    // renumbering would be noticed.
    ASSERT_TRUE(TableWriteField(h, "备注", Value("备注" + std::to_string(r))));
  }
  // Marks 1, 2 and 5, so the survivors move by different distances: 3 becomes 1, 4 becomes 2 and 6
  // becomes 3.
  TableDeleteWhere(h, [](const Record& r) { return r.Num("号") <= 2 || r.Num("号") == 5; });
  ASSERT_TRUE(TablePurge(h));
  std::vector<std::string> memos;
  for (bool on = TableFirst(h); on; on = TableSkip(h)) memos.push_back(TableReadText(h, "备注"));
  EXPECT_EQ(memos, (std::vector<std::string>{"备注3", "备注4", "备注6"}));
  // Closing and reopening checks that the pairing was also saved to the file, not just kept by the
  // open handle.
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("t.edb"));
  memos.clear();
  for (bool on = TableFirst(h); on; on = TableSkip(h)) memos.push_back(TableReadText(h, "备注"));
  EXPECT_EQ(memos, (std::vector<std::string>{"备注3", "备注4", "备注6"}));
}

TEST_F(TableDb, AggregatesTakeConditionsAndLeaveTheCursor) {
  TableHandle h = OpenLines("t.edb", {{2026, 1, 1, "a", -5}, {2026, 1, 2, "b", -2.5}, {2026, 2, 3, "c", 7}});
  auto january = [](const Record& r) { return SameNumber(r.Num("月"), 1); };
  auto none = [](const Record&) { return false; };
  using tabletest::MaxOf, tabletest::MinOf, tabletest::SumOf;
  struct Case {
    const char* what;
    std::optional<double> got;
    double want;
  };
  // Parks the cursor on the middle record; after all the aggregates below it must still be there.
  TableGoTo(h, 2);
  const std::optional<std::size_t> january_count = tabletest::CountOf(h, january);
  // The figures are computed while this list is built, before the first check runs. The total is
  // -5 - 2.5 + 7 = -0.5 and January's is -7.5. January's largest is -2.5, which a maximum that
  // started from 0 would miss. With no matching record the figure is 0, not a missing value. The
  // count is converted by hand so that a missing one stays missing.
  for (const Case& c :
       std::vector<Case>{{"sum all", SumOf(h, "借方金额"), -0.5},
                         {"sum jan", SumOf(h, "借方金额", january), -7.5},
                         {"max jan (all negative)", MaxOf(h, "借方金额", january), -2.5},
                         {"min all", MinOf(h, "借方金额"), -5},
                         {"max none", MaxOf(h, "借方金额", none), 0},
                         {"min none", MinOf(h, "借方金额", none), 0},
                         {"sum none", SumOf(h, "借方金额", none), 0},
                         {"max by position", MaxOf(h, 3), 3},
                         {"count jan", january_count ? std::optional<double>(*january_count) : std::nullopt, 2}}) {
    ASSERT_TRUE(c.got.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*c.got, c.want) << c.what;
  }
  EXPECT_EQ(TableRecordNumber(h), 2u);
  // A field the table lacks gives no figure, never 0; the figure passed in is left alone.
  double sum = 42;
  EXPECT_FALSE(TableSum(h, "没有", sum));
  EXPECT_EQ(sum, 42);
  EXPECT_NE(TableLastError().find("没有"), std::string::npos);
}

// Conditions written against the handle instead of the record see the record
// under test as the current one.
TEST_F(TableDb, ConditionsMayReadThroughTheHandle) {
  TableHandle h = OpenLines("t.edb", kSix);
  // Ignores the record it is given and reads the current one through h, so it works only if the
  // scan moves the handle's cursor along with it.
  auto february = [h](const Record&) { return SameNumber(TableReadNumber(h, "月"), 2); };
  TableGoTo(h, 5);
  // The scan has to move the cursor to serve the condition, yet it must put it back on 5
  // afterwards. The sum is 40 + 50 + 60 = 150.
  EXPECT_EQ(tabletest::SumOf(h, "借方金额", february), 150.0);
  EXPECT_EQ(tabletest::CountOf(h, february), 3u);
  EXPECT_EQ(TableRecordNumber(h), 5u);
  ASSERT_TRUE(TableCopyRecords(h, Path("copy.edb"), february));
  EXPECT_EQ(TableRecordNumber(h), 5u);
  // Unlike the aggregates and the copy, a find moves the cursor for good. It must start from the
  // first record here, since from 5 it would match 5 itself and not reach 4.
  TableFirst(h);
  ASSERT_TRUE(TableFind(h, february));
  EXPECT_EQ(TableRecordNumber(h), 4u);
  ASSERT_TRUE(TableDeleteWhere(h, february));
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3}));
}

// Consolidation by account the way the voucher summary does it: visit records
// 1..n by number, skip marked ones, sum the account, mark its lines, append the
// total; records appended meanwhile lie beyond n.
TEST_F(TableDb, ConsolidationByRecordNumberWithMarksAndAppends) {
  TableHandle h = OpenLines("t.edb", {{2026, 1, 1, "现金", 10},
                                      {2026, 1, 2, "银行", 5},
                                      {2026, 1, 3, "现金", 1.5},
                                      {2026, 1, 4, "费用", 0},
                                      {2026, 1, 5, "银行", 2}});
  // Taken once, before the loop, so that the totals appended below are not visited and summed
  // again.
  std::size_t n = TableRecordCount(h);
  for (std::size_t i = 1; i <= n; ++i) {
    // Needed on each pass because an append makes the new record current. Records 1 and 3 give 现金
    // 11.5 as record 6, and 2 and 5 give 银行 7 as record 7; 3 and 5 are then skipped as marked.
    ASSERT_TRUE(TableGoTo(h, i));
    if (TableIsDeleted(h)) continue;
    std::string account = TableReadText(h, "摘要");
    auto same = [account](const Record& r) { return r.Text("摘要") == account; };
    double total = 0;
    // The sum must come before the marking, because aggregates pass over marked records. The
    // marking must come before the append, because the total carries the same account and would be
    // marked with its own lines.
    ASSERT_TRUE(TableSum(h, "借方金额", total, same));
    ASSERT_TRUE(TableDeleteWhere(h, same));
    // A zero total leaves no row: 费用 is marked and nothing replaces it. The tolerance allows for
    // rounding in sums of doubles.
    if (std::abs(total) <= 1e-7) continue;
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(99), Value(account), Value(total)}));
  }
  // Removes the five original lines, all marked by now, and leaves the two totals in the order
  // they were appended.
  ASSERT_TRUE(TablePurge(h));
  std::vector<std::pair<std::string, double>> rows;
  for (bool on = TableFirst(h); on; on = TableSkip(h)) {
    rows.emplace_back(TableReadText(h, "摘要"), TableReadNumber(h, "借方金额"));
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, double>>{{"现金", 11.5}, {"银行", 7}}));
}

TEST_F(TableDb, WritesToTheCurrentRecord) {
  TableHandle h = OpenLines("t.edb", kSix);
  ASSERT_TRUE(TableGoTo(h, 3));
  // Positional overwrite keeps what is not given.
  ASSERT_TRUE(TableWriteRecord(h, {NoValue(), Value(12), NoValue(), Value("改")}));
  EXPECT_EQ(TableReadNumber(h, 1), 2026);
  EXPECT_EQ(TableReadNumber(h, 2), 12);
  EXPECT_EQ(TableReadNumber(h, 3), 3);
  EXPECT_EQ(TableReadText(h, 4), "改");
  EXPECT_EQ(TableReadNumber(h, 5), 30);

  // A field by position; all-or-none sets by name.
  ASSERT_TRUE(TableWriteField(h, 5, Value(31.25)));
  EXPECT_EQ(TableReadNumber(h, "借方金额"), 31.25);
  // 号 comes first and is valid, while the 17 characters for 摘要 exceed its width of 20 bytes. That
  // 号 stays 3 shows that a later failure also holds back the fields before it.
  EXPECT_FALSE(TableSetFields(h, {{"号", Value(30)}, {"摘要", Value("这段文字肯定超过了二十个字节的宽度")}}));
  EXPECT_NE(TableLastError().find("摘要"), std::string::npos) << "names the first field that failed";
  EXPECT_EQ(TableReadNumber(h, "号"), 3) << "nothing changed";
  EXPECT_FALSE(TableSetFields(h, {{"号", Value(30)}, {"不存在", Value(1)}}));
  EXPECT_EQ(TableReadNumber(h, "号"), 3);
  ASSERT_TRUE(TableSetFields(h, {{"号", Value(30)}, {"方向", Value(true)}}));
  EXPECT_EQ(TableReadNumber(h, "号"), 30);
  EXPECT_EQ(TableReadValue(h, "方向"), FieldValue(true));

  // Every record that meets a condition.
  std::size_t changed = 0;
  // Matches records 4, 5 and 6. Record 3 had its month set to 12 above, so it stays out.
  ASSERT_TRUE(TableSetFieldsWhere(
      h, [](const Record& r) { return r.Num("月") == 2; }, {{"摘要", Value("二月")}}, &changed));
  EXPECT_EQ(changed, 3u);
  EXPECT_EQ(tabletest::CountOf(h, [](const Record& r) { return r.Text("摘要") == "二月"; }), 3u);
  // The empty condition selects all records, but text does not fit the integer field. The count
  // below looks for 号 equal to 0, the value a text wrongly turned into a number could leave
  // behind.
  EXPECT_FALSE(TableSetFieldsWhere(h, {}, {{"号", Value("x")}}));
  EXPECT_EQ(tabletest::CountOf(h, [](const Record& r) { return r.Num("号") == 0; }), 0u)
      << "refused update changed nothing";
}

TEST_F(TableDb, HandlesOnOneFileShareRecordsButNotTheCursor) {
  TableHandle a = OpenLines("t.edb", kSix);
  TableHandle b = TableOpen(Path("t.edb"));
  ASSERT_NE(b, 0) << TableLastError();
  EXPECT_EQ(TableSelected(), b) << "an open makes the new handle current";
  ASSERT_TRUE(TableGoTo(a, 4));
  // Each handle has its own cursor: b is still on the first record, where its open put it.
  EXPECT_EQ(TableRecordNumber(b), 1u);
  ASSERT_TRUE(TableAppendRecord(b, {Value(2027), Value(1), Value(7)}));
  EXPECT_EQ(TableRecordCount(a), 7u);
  // The append moves b's cursor to record 7; a sees the larger count but stays on 4.
  EXPECT_EQ(TableRecordNumber(a), 4u);
  TableGoTo(a, 7);
  EXPECT_EQ(TableReadNumber(a, "年"), 2027);
  ASSERT_TRUE(TableSelect(a));
  EXPECT_EQ(TableSelected(), a);
  ASSERT_TRUE(TableSelect(Path("t.edb")));
  EXPECT_EQ(TableSelected(), b) << "by file: the most recently opened handle";
  // A file that isn't open can't be selected, and the refusal leaves the earlier selection in
  // place.
  EXPECT_FALSE(TableSelect(Path("other.edb")));
  EXPECT_EQ(TableSelected(), b);
  // a must be the selected handle before it is closed, to show that closing it leaves nothing
  // selected (0) instead of falling back to b.
  ASSERT_TRUE(TableSelect(a));
  ASSERT_TRUE(TableClose(a));
  EXPECT_EQ(TableSelected(), 0);
  EXPECT_FALSE(TableSelect(a));
  EXPECT_FALSE(TableGoTo(a, 1)) << "a closed handle is refused";
  // Closing a does not affect b, which still reads the shared file with the record it appended.
  EXPECT_EQ(TableRecordCount(b), 7u);
}
