// Copies between tables and index files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/file_io.h"
#include "platform/table/table_reshape.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::Line;
using tabletest::TableDb;

namespace {

const std::vector<Line> kLines = {{2026, 1, 3, "张", 30},
                                  {2026, 1, 1, "李", 10},
                                  {2026, 2, 2, "王", 20},
                                  {2026, 2, 1, "赵", 40},
                                  {2025, 12, 9, "钱", 50}};

std::vector<std::string> Summaries(TableHandle h) {
  std::vector<std::string> out;
  for (bool on = TableFirst(h); on; on = TableSkip(h)) out.push_back(TableReadText(h, "摘要"));
  return out;
}

std::vector<std::string> FieldNames(TableHandle h) {
  std::vector<std::string> out;
  for (int i = 1; i <= TableFieldCount(h); ++i) out.push_back(TableFieldName(h, i));
  return out;
}

}  // namespace

TEST_F(TableDb, CopyRecordsReplacesTheTargetWithTheSelection) {
  TableHandle src = OpenLines("src.edb", kLines, "口令");
  TableGoTo(src, 1);
  TableWriteField(src, "备注", Value("张的备注"));
  TableGoTo(src, 2);
  TableDeleteCurrent(src);  // marked records are not copied
  // A target that exists with other content is replaced whole.
  TableHandle old = OpenLines("dst.edb", {{1, 1, 1, "旧", 1}, {1, 1, 2, "旧", 2}});
  TableClose(old);

  ASSERT_TRUE(TableCopyRecords(src, Path("dst.edb"), [](const Record& r) { return r.Num("年") == 2026; }))
      << TableLastError();
  EXPECT_EQ(TableRecordNumber(src), 2u) << "the source cursor stays";
  EXPECT_EQ(TableOpen(Path("dst.edb")), 0) << "the copy keeps the source's password";
  TableHandle dst = TableOpen(Path("dst.edb"), "口令");
  ASSERT_NE(dst, 0) << TableLastError();
  EXPECT_EQ(Summaries(dst), (std::vector<std::string>{"张", "王", "赵"}));
  EXPECT_EQ(TableFields(dst).size(), tabletest::LineFields().size());
  TableFirst(dst);
  EXPECT_EQ(TableReadText(dst, "备注"), "张的备注");
  TableClose(dst);

  // A field list picks and orders the fields.
  ASSERT_TRUE(TableCopyRecords(src, Path("dst.edb"), {}, {"摘要", "号", "备注"}));
  dst = TableOpen(Path("dst.edb"), "口令");
  EXPECT_EQ(FieldNames(dst), (std::vector<std::string>{"摘要", "号", "备注"}));
  EXPECT_EQ(TableFieldWidth(dst, "摘要"), 20);
  EXPECT_EQ(TableRecordCount(dst), 4u);
  TableFirst(dst);
  EXPECT_EQ(TableReadText(dst, 1), "张");
  EXPECT_EQ(TableReadNumber(dst, 2), 3);
  EXPECT_EQ(TableReadText(dst, 3), "张的备注");

  // Refusals leave the target as it was.
  const std::string before = [&] {
    std::string b;
    ReadFileBytes(Path("dst.edb"), b);
    return b;
  }();
  EXPECT_FALSE(TableCopyRecords(src, Path("dst.edb"))) << "target is open";
  TableClose(dst);
  EXPECT_FALSE(TableCopyRecords(src, Path("dst.edb"), {}, {"摘要", "不存在"}));
  EXPECT_NE(TableLastError().find("不存在"), std::string::npos);
  EXPECT_FALSE(TableCopyRecords(src, Path("src.edb")));
  std::string after;
  ReadFileBytes(Path("dst.edb"), after);
  EXPECT_EQ(after, before);
}

TEST_F(TableDb, CopyStructureGivesAnEmptyTableWithTheSameFields) {
  TableHandle src = OpenLines("src.edb", kLines, "口令");
  ASSERT_TRUE(TableCopyStructure(src, Path("empty.edb")));
  TableHandle e = TableOpen(Path("empty.edb"), "口令");
  ASSERT_NE(e, 0) << TableLastError();
  EXPECT_EQ(TableRecordCount(e), 0u);
  EXPECT_EQ(FieldNames(e), FieldNames(src));
  EXPECT_EQ(TableFieldType(e, "方向"), FieldType::Logical);
}

TEST_F(TableDb, SortIntoOrdersStablyByTheKey) {
  TableHandle src = OpenLines("src.edb", kLines);
  struct Case {
    const char* key;
    bool ascending;
    Condition condition;
    std::vector<std::string> want;
  };
  for (const Case& c : std::vector<Case>{
           {"号", true, {}, {"李", "赵", "王", "张", "钱"}},  // equal keys keep table order
           {"号", false, {}, {"钱", "张", "王", "李", "赵"}},
           {"月", true, [](const Record& r) { return r.Num("年") == 2026; }, {"张", "李", "王", "赵"}},
           // Texts sort by their GBK bytes: 李 C0EE < 钱 C7AE < 王 CDF5 < 张 D5C5 < 赵 D5D4.
           {"摘要", true, {}, {"李", "钱", "王", "张", "赵"}},
       }) {
    ASSERT_TRUE(TableSortInto(src, Path("sorted.edb"), c.key, c.condition, c.ascending)) << TableLastError();
    TableHandle s = TableOpen(Path("sorted.edb"));
    EXPECT_EQ(Summaries(s), c.want) << c.key << (c.ascending ? " up" : " down");
    TableClose(s);
  }
  EXPECT_FALSE(TableSortInto(src, Path("sorted.edb"), "没有"));
}

TEST_F(TableDb, AppendFromMatchesFieldsByName) {
  TableHandle src = OpenLines("src.edb", kLines);
  TableGoTo(src, 1);
  TableWriteField(src, "备注", Value("备注一"));
  // The target has some of the source's fields, in another order, another type
  // for 号, and one field of its own.
  ASSERT_TRUE(TableCreate(Path("dst.edb"), {{"备注", FieldType::Memo, 0},
                                            {"号", FieldType::Double, 0},
                                            {"自有", FieldType::Text, 8},
                                            {"摘要", FieldType::Text, 20}}));
  TableHandle dst = TableOpen(Path("dst.edb"));
  ASSERT_TRUE(TableAppendRecord(dst, {Value("原有")}));
  std::size_t appended = 0;
  ASSERT_TRUE(TableAppendFrom(
      dst, src, [](const Record& r) { return r.Num("月") <= 2; }, &appended))
      << TableLastError();
  EXPECT_EQ(appended, 4u);
  EXPECT_EQ(TableRecordCount(dst), 5u);
  EXPECT_EQ(TableRecordNumber(dst), 5u) << "the last appended record is current";
  TableGoTo(dst, 2);
  EXPECT_EQ(TableReadText(dst, "备注"), "备注一");
  EXPECT_EQ(TableReadValue(dst, "号"), Value(3.0));
  EXPECT_EQ(TableReadText(dst, "自有"), "");
  EXPECT_EQ(TableReadText(dst, "摘要"), "张");

  // A value that does not fit the target appends nothing at all.
  ASSERT_TRUE(TableCreate(Path("narrow.edb"), {{"摘要", FieldType::Text, 2}}));
  TableHandle narrow = TableOpen(Path("narrow.edb"));
  TableGoTo(src, 3);
  TableWriteField(src, "摘要", Value("王五"));
  EXPECT_FALSE(TableAppendFrom(narrow, src));
  EXPECT_NE(TableLastError().find("摘要"), std::string::npos);
  EXPECT_EQ(TableRecordCount(narrow), 0u);

  // A table appended to itself takes its records once.
  ASSERT_TRUE(TableAppendFrom(src, src));
  EXPECT_EQ(TableRecordCount(src), 10u);
}

// A copy into a changed structure: fields matched by name over many blocks
// (written in parts), converted, the new ones blank; a value that does not
// fit leaves the previous target as it was.
TEST_F(TableDb, CopyRecordsAsTakesFieldsByNameIntoTheNewStructure) {
  TableHandle src = OpenLines("src.edb", {}, "口令");
  constexpr int kMany = 40000;  // more than one part of a copy
  for (int i = 0; i < kMany; ++i)
    ASSERT_TRUE(TableAppendRecord(src, {Value(2026), Value(i % 12 + 1), Value(i), Value("行"), Value(i * 0.5),
                                        Value(false), Value(i == 7 ? "第七" : "")}));
  ASSERT_TRUE(TableGoTo(src, 5));
  ASSERT_TRUE(TableDeleteCurrent(src));
  const std::vector<FieldDef> fields = {{"备注", FieldType::Memo, 0},
                                        {"号", FieldType::Double, 0},
                                        {"新列", FieldType::Double, 0},
                                        {"借方金额", FieldType::Text, 12}};
  ASSERT_TRUE(TableCopyRecordsAs(src, Path("dst.edb"), fields)) << TableLastError();
  TableHandle dst = TableOpen(Path("dst.edb"), "口令");
  ASSERT_NE(dst, 0) << "the source's password";
  EXPECT_EQ(TableRecordCount(dst), std::size_t{kMany - 1});
  ASSERT_TRUE(TableGoTo(dst, 7));
  EXPECT_EQ(TableReadText(dst, "备注"), "第七");
  EXPECT_EQ(TableReadValue(dst, "号"), Value(7.0));
  EXPECT_EQ(TableReadValue(dst, "新列"), Value(0.0));
  EXPECT_EQ(TableReadText(dst, "借方金额"), "3.5");
  ASSERT_TRUE(TableGoTo(dst, kMany - 1));
  EXPECT_EQ(TableReadValue(dst, "号"), Value(double(kMany - 1)));
  ASSERT_TRUE(TableClose(dst));

  const std::string before = tabletest::FileBytes(Path("dst.edb"));
  ASSERT_TRUE(TableGoTo(src, kMany - 10));  // in the second part
  ASSERT_TRUE(TableWriteField(src, "摘要", Value("放不下的摘要")));
  EXPECT_FALSE(TableCopyRecordsAs(src, Path("dst.edb"), {{"摘要", FieldType::Text, 4}}));
  EXPECT_NE(TableLastError().find("摘要"), std::string::npos) << TableLastError();
  EXPECT_EQ(tabletest::FileBytes(Path("dst.edb")), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 2) << "no scratch file left";
}

TEST_F(TableDb, IndexFilesNameTheirTableAndKey) {
  TableHandle h = OpenLines("khsz.edb", kLines);
  ASSERT_TRUE(TableIndexCreate(h, Path("dwbh.enx"), "号"));
  ASSERT_TRUE(TableIndexCreate(h, Path("dwmc.enx"), "摘要"));
  EXPECT_FALSE(TableIndexCreate(h, Path("bad.enx"), "没有"));
  EXPECT_FALSE(std::filesystem::exists(Path("bad.enx")));
  ASSERT_TRUE(TableIndexOpen(h, Path("dwbh.enx")));
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(3), Value(10)})) << "appends go on with indexes open";
  ASSERT_TRUE(TableIndexRebuild(h, Path("dwmc.enx")));
  ASSERT_TRUE(TableIndexOpen(h, Path("dwmc.enx")));

  EXPECT_FALSE(TableIndexOpen(h, Path("missing.enx")));
  EXPECT_FALSE(TableIndexRebuild(h, Path("missing.enx")));
  ASSERT_TRUE(WriteFileBytes(Path("junk.enx"), "junk"));
  EXPECT_FALSE(TableIndexOpen(h, Path("junk.enx")));

  // An index of another table is refused.
  TableHandle other = OpenLines("other.edb", kLines);
  EXPECT_FALSE(TableIndexOpen(other, Path("dwbh.enx")));
  EXPECT_NE(TableLastError().find("khsz.edb"), std::string::npos);
}

namespace {

// Every field of each record, as texts.
std::string RecordText(TableHandle h) {
  std::string text;
  for (int f = 1; f <= TableFieldCount(h); ++f) text += TableReadText(h, f) + "|";
  return text;
}

std::vector<std::string> RecordTexts(TableHandle h, const std::vector<std::size_t>& recnos) {
  std::vector<std::string> out;
  for (std::size_t r : recnos) out.push_back(TableGoTo(h, r) ? RecordText(h) : "<none>");
  return out;
}

std::vector<std::string> AllRecordTexts(TableHandle h) {
  std::vector<std::string> out;
  for (bool on = TableFirst(h); on; on = TableSkip(h)) out.push_back(RecordText(h));
  return out;
}

}  // namespace

// A copy takes a source block whose records it takes all in its stored form.
// Whole blocks, a block with the gaps a purge left, blocks with a marked
// record or a change not saved yet (copied record by record) and a selection
// that starts inside a block: every record once, in order, with every field;
// the copy is then looked up, changed and saved like any table.
TEST_F(TableDb, ACopyOfWholeBlocksKeepsEveryRecordOnce) {
  std::vector<Line> lines;
  for (int i = 0; i < 2000; ++i)
    lines.push_back({i < 300 ? 2025 : 2026, i % 12 + 1, i + 1, "行" + std::to_string(i % 7), double(i)});
  TableHandle h = OpenLines("src.edb", lines, "口令");
  for (std::size_t r : {5, 600})
    ASSERT_TRUE(TableGoTo(h, r) && TableWriteField(h, "备注", Value("备注" + std::to_string(r))));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("src.edb"), "口令");
  ASSERT_TRUE(TableDeleteWhere(h, [](const Record& r) { return r.Num("借方金额") >= 800 && r.Num("借方金额") < 810; }));
  ASSERT_TRUE(TablePurge(h) && TableClose(h));
  h = TableOpen(Path("src.edb"), "口令");
  ASSERT_TRUE(TableGoTo(h, 1300) && TableDeleteCurrent(h) && TableClose(h));
  h = TableOpen(Path("src.edb"), "口令");
  ASSERT_TRUE(TableGoTo(h, 1700) && TableWriteField(h, "摘要", Value("改过")));  // not saved

  std::vector<std::size_t> recnos;
  ASSERT_TRUE(TableFindKeyed(h, {2026, std::nullopt, std::nullopt}, recnos));
  ASSERT_EQ(recnos.size(), 2000u - 300 - 10 - 1);
  std::vector<std::string> expected = RecordTexts(h, recnos);
  ASSERT_TRUE(TableCopyRecords(h, Path("copy.edb"), [](const Record& r) { return r.Num("年") == 2026; }))
      << TableLastError();
  TableCloseAll();

  TableHandle copy = TableOpen(Path("copy.edb"), "口令");
  ASSERT_NE(copy, 0) << TableLastError();
  EXPECT_EQ(AllRecordTexts(copy), expected);
  std::vector<std::size_t> march;
  ASSERT_TRUE(TableFindKeyed(copy, {2026, 3, std::nullopt}, march));
  EXPECT_EQ(march.size(), std::count_if(expected.begin(), expected.end(),
                                        [](const std::string& t) { return t.starts_with("2026|3|"); }));

  ASSERT_TRUE(TableGoTo(copy, 1) && TableWriteField(copy, "摘要", Value("首")));
  ASSERT_TRUE(TableGoTo(copy, 400) && TableDeleteCurrent(copy) && TablePurge(copy));
  ASSERT_TRUE(TableAppendRecord(copy, {Value(2026), Value(1), Value(9999), Value("尾"), Value(1.0)}));
  const std::vector<std::string> changed = AllRecordTexts(copy);
  ASSERT_TRUE(TableClose(copy));
  copy = TableOpen(Path("copy.edb"), "口令");
  ASSERT_NE(copy, 0) << TableLastError();
  EXPECT_EQ(AllRecordTexts(copy), changed);
  expected.erase(expected.begin() + 399);
  expected.push_back(changed.back());
  expected.front() = changed.front();
  EXPECT_EQ(changed, expected);
}
