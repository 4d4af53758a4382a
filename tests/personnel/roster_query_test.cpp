// The roster's queries: exact text, a date range with both ends, a department
// with the departments below it (and not its look-alike siblings).
#include "personnel/roster_query.h"

#include <gtest/gtest.h>

#include "personnel_card_fixture.h"

using namespace personnel::editing;
using personnelcard::StaffFolder;
using platform::MakeDateTime;

namespace {

// Built on the first call and kept for the tests in this file that use it. They share one result
// table, and a query that is accepted replaces its contents.
StaffFolder& Folder() {
  // The records are near misses of each other. 本科在读 starts with 本科, 本 科 has a space inside, and
  // 销售部二组 starts with the text of 销售部 without lying below it. A004 has no date of birth.
  static StaffFolder folder({
      {"A001", "张三", "本科", MakeDateTime(1980, 5, 6), "集团总部\\销售部"},
      {"A002", "李四", "本科在读", MakeDateTime(1985, 1, 1), "集团总部\\销售部\\销售一部"},
      {"A003", "王五", "本 科", MakeDateTime(1990, 12, 31), "集团总部\\销售部二组"},
      {"A004", "赵六", "大专", {}, "分公司"},
  });
  return folder;
}

QueryTables Tables() { return {Folder().books(), Folder().staffTable(), Folder().resultTable()}; }

// Reads the shared result table rather than the QueryResult, so it has to be called before another
// query replaces the rows.
std::vector<std::string> Found(const QueryResult& result) {
  EXPECT_TRUE(result.ok) << result.message;
  return Folder().Numbers(Folder().resultTable());
}

using Numbers = std::vector<std::string>;

}  // namespace

TEST(RosterQuery, ColumnsOfferedByType) {
  const QueryColumns columns = ReadQueryColumns(Tables());
  EXPECT_EQ(columns.text, (Numbers{"档案编号", "姓名", "文化程度"}));
  EXPECT_EQ(columns.dates, (Numbers{"出生年月", "入本单位时间"}));
}

TEST(RosterQuery, TextQueryComparesWholeValues) {
  struct Case {
    const char* column;
    const char* value;
    Numbers found;
  };
  // The comparison is of whole values, so 张 does not find 张三. An unusable or empty column name is
  // still an accepted query that finds nothing.
  const Case cases[] = {
      {"文化程度", "本科", {"A001"}},
      {"文化程度", "本科在读", {"A002"}},
      {"姓名", "张", {}},
      {"部门", "分公司", {}},  // not a text column
      {"", "本科", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + "=" + c.value);
    const QueryResult result = QueryByText(Tables(), c.column, c.value);
    EXPECT_EQ(Found(result), c.found);
    EXPECT_EQ(result.description, std::string(c.column) + "：" + c.value);
  }
}

TEST(RosterQuery, DateQueryIncludesBothEnds) {
  struct Case {
    platform::DateTime first, last;
    Numbers found;
  };
  // In the second row the start is one day after A001's birthday, which drops it, and the end lies
  // at 8 o'clock on A003's birthday, which keeps it.
  const Case cases[] = {
      {MakeDateTime(1980, 5, 6), MakeDateTime(1985, 1, 1), {"A001", "A002"}},
      {MakeDateTime(1980, 5, 7), MakeDateTime(1990, 12, 31, 8), {"A002", "A003"}},
      {MakeDateTime(1990, 1, 1), MakeDateTime(1980, 1, 1), {}},  // start after end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(QueryByDate(Tables(), "出生年月", c.first, c.last)), c.found);
  }
  EXPECT_EQ(QueryByDate(Tables(), "出生年月", MakeDateTime(1980, 5, 6), MakeDateTime(1985, 1, 1)).description,
            "出生年月：1980年5月6日-1985年1月1日");
  EXPECT_EQ(Found(QueryByDate(Tables(), "姓名", MakeDateTime(1900, 1, 1), MakeDateTime(2100, 1, 1))), Numbers{});
}

TEST(RosterQuery, DepartmentQueryTakesTheDepartmentAndWhatLiesBelow) {
  // A003 is left out because after 集团总部\销售部 its path goes on with 二组 and not with a backslash.
  EXPECT_EQ(Found(QueryByDepartment(Tables(), "集团总部\\销售部")), (Numbers{"A001", "A002"}));
  EXPECT_EQ(Found(QueryByDepartment(Tables(), "集团总部")), (Numbers{"A001", "A002", "A003"}));
  EXPECT_EQ(QueryByDepartment(Tables(), "集团总部").description, "部门：集团总部");
}

TEST(RosterQuery, EmptyQuestionsAreRefusedAndKeepTheLastResult) {
  // Leaves A004 in the result table. The refused queries run while the array below is filled, and
  // the last check finds A004 still there.
  ASSERT_TRUE(QueryByText(Tables(), "文化程度", "大专").ok);
  struct Case {
    QueryResult result;
    const char* message;
  };
  const Case cases[] = {
      {QueryByText(Tables(), "文化程度", ""), "没有填写查询内容"},
      {QueryByDate(Tables(), "", MakeDateTime(1980, 1, 1), MakeDateTime(1990, 1, 1)), "没有填写查询内容"},
      {QueryByDepartment(Tables(), ""), "没有选择任何部门"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result.ok);
    EXPECT_EQ(c.result.message, c.message);
    EXPECT_EQ(c.result.icon, 32);
  }
  EXPECT_EQ(Folder().Numbers(Folder().resultTable()), Numbers{"A004"});
}
