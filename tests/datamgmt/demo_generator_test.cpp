// The demo-data generator: what each mode rewrites, the row counts, the
// composed texts, determinism under a fixed random source, and a failed
// append leaving the tables as they were.
#include "datamgmt/demo_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "datamgmt_demo_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"
#include "platform/text/pinyin_initials.h"
#include "support/test_support.h"

namespace {

using namespace datamgmt_test;

// Handed to FixedSources with a seed, so a run depends on neither the clock nor chance.
const platform::DateTime kToday = platform::MakeDateTime(2026, 12, 13, 9, 30);

// The folder holds a few rows the generator must leave: other detail accounts,
// a goods table of two records and a commission staff list of one name.
void WriteTemplateTables(const testsupport::ScopedProgramFolder& folder) {
  // The 银行存款 row is one a full run keeps and the 应付账款 row one it replaces, so this table shows
  // both effects.
  WriteTable(folder / "hsk/slkm.edb", {"代码", "级次", "总账科目", "明细科目", "金额:n", "方向"},
             {{"", "", "银行存款", "工商银行", "100", "真 "}, {"", "", "应付账款", "旧供货商", "5", "假 "}});
  WriteTable(folder / "spk/spkc.edb", {"商品编号", "商品名称", "表头", "提成比例", "方式:b", "K1数量", "K1金额"},
             {{"S1", "甲", "", "", "", "", ""}, {"S2", "乙", "红!蓝&S!M!L", "", "", "", ""}});
  // This one name plus the 447 generated staff makes the 448 rows the full mode is checked for.
  WriteTable(folder / "rsk/tcyg.edb", {"姓名"}, {{"老员工"}});
}

std::size_t CountOf(const std::vector<std::string>& column, const std::string& value) {
  return static_cast<std::size_t>(std::count(column.begin(), column.end(), value));
}

TEST(DemoGenerator, FullModeWritesEveryTableWithItsCounts) {
  testsupport::ScopedProgramFolder folder;
  WriteTemplateTables(folder);
  std::string error;
  ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(folder.path(), 21), FixedSources(7, kToday), &error)) << error;

  // Some counts follow from others: 2000 suppliers are 200 for each of ten provinces, and 1500
  // customers are 300 for each of five industries. EXPECT lets every wrong table be reported in
  // one run.
  const struct {
    const char* table;
    std::size_t rows;
  } kCounts[] = {{"rsk/rsbm.edb", 175}, {"gyk/gyfl.edb", 110},  {"gyk/gysz.edb", 2000}, {"khk/fqsz.edb", 5},
                 {"khk/khjb.edb", 5},   {"khk/khsz.edb", 1500}, {"rsk/hmc.edb", 447},   {"tck/fcbl.edb", 5},
                 {"tck/glyg.edb", 9},   {"tck/tcb.edb", 2},     {"rsk/tcyg.edb", 448}};
  for (const auto& expected : kCounts)
    EXPECT_EQ(ReadRows(folder / expected.table).size(), expected.rows) << expected.table;

  const std::vector<std::string> accounts = ReadColumn(folder / "hsk/slkm.edb", "总账科目");
  EXPECT_EQ(CountOf(accounts, "应付账款"), 2000u);
  EXPECT_EQ(CountOf(accounts, "应收账款"), 1500u);
  EXPECT_EQ(CountOf(accounts, "银行存款"), 1u);  // other rows stay
  // Zero here, with exactly 2000 payable rows above, shows the old supplier was replaced rather
  // than added to.
  EXPECT_EQ(CountOf(ReadColumn(folder / "hsk/slkm.edb", "明细科目"), "旧供货商"), 0u);

  // Codes run without gaps: staff from 10000, suppliers from 900000, customers from 800000.
  const struct {
    const char* table;
    const char* field;
    int first;
  } kCodes[] = {
      {"rsk/hmc.edb", "档案编号", 10000}, {"gyk/gysz.edb", "单位编号", 900000}, {"khk/khsz.edb", "单位编号", 800000}};
  for (const auto& codes : kCodes) {
    const std::vector<std::string> column = ReadColumn(folder / codes.table, codes.field);
    // Comparing by position catches a gap, a duplicate and a wrong order alike: the third staff
    // row has to be 10000 + 2 = 10002.
    for (std::size_t i = 0; i < column.size(); ++i)
      ASSERT_EQ(column[i], std::to_string(codes.first + static_cast<int>(i))) << codes.table;
  }
  EXPECT_EQ(platform::IniRead(folder / "tck/tc.ini", "tcfa", "xzfa"), "2");
  for (const char* index : {"dwbh.enx", "dwmc.enx", "qy.enx"})
    EXPECT_TRUE(platform::FileExists(folder / (std::string("khk/") + index)));
}

TEST(DemoGenerator, PersonnelModesRewriteOnlyDepartmentsAndStaff) {
  for (int mode : {5, 6, 7}) {
    // A new folder for each mode, so that no mode is checked against what the one before it wrote.
    testsupport::ScopedProgramFolder folder;
    WriteTemplateTables(folder);
    // A single supplier put there beforehand makes a rewrite visible; the customer table is left
    // out, so its mere existence later would be the sign.
    WriteTable(folder / "gyk/gysz.edb", {"单位编号", "单位名称"}, {{"1", "模板供货商"}});
    ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(folder.path(), mode), FixedSources(1, kToday)));
    EXPECT_EQ(ReadRows(folder / "rsk/rsbm.edb").size(), 175u);
    EXPECT_EQ(ReadRows(folder / "rsk/hmc.edb").size(), 447u);
    EXPECT_EQ(ReadColumn(folder / "gyk/gysz.edb", "单位名称"), std::vector<std::string>{"模板供货商"});
    EXPECT_EQ(ReadRows(folder / "hsk/slkm.edb").size(), 2u);
    // Still one name although 447 staff were written: these modes do not extend the commission
    // list as the full one does.
    EXPECT_EQ(ReadRows(folder / "rsk/tcyg.edb").size(), 1u);
    EXPECT_FALSE(platform::FileExists(folder / "khk/khsz.edb"));
    EXPECT_FALSE(platform::FileExists(folder / "tck/tc.ini"));
  }
}

TEST(DemoGenerator, ComposedTextsFollowThePools) {
  testsupport::ScopedProgramFolder folder;
  WriteTemplateTables(folder);
  ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(folder.path(), 21), FixedSources(3, kToday)));

  const std::vector<std::string> departments = ReadColumn(folder / "rsk/rsbm.edb", "标题");
  const std::vector<std::string> expectedStart{"集团总部", "办公室", "企管部", "财务部",
                                               "行政部",   "企划部", "劳资部", "河北省唐山分公司"};
  // std::equal with three iterators compares as many titles as expectedStart holds, eight, so the
  // table needs at least that many rows. The rest of the table is free to differ.
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), departments.begin()));
  // Branches keep the city pool's blanks; factories are trimmed.
  for (const char* title :
       {"辽宁省沈阳 分公司", "江苏省 连云港市分公司", "唐山第1制造厂", "秦皇岛第2制造厂", "沈阳第1制造厂"})
    EXPECT_EQ(CountOf(departments, title) > 0, true) << title;

  const std::vector<std::vector<std::string>> suppliers = ReadRows(folder / "gyk/gysz.edb");
  EXPECT_EQ(suppliers[0][1], "河北省唐山伊利服装供货公司");
  // One letter for each part of the name: 河北省 h, 唐山 t, 伊利 y, 服装 f.
  EXPECT_EQ(suppliers[0][2], "htyf");
  EXPECT_EQ(suppliers[0][8], "河北省\\唐山");
  // Two numbers without leading zeros follow the prefix, 1 to 12 and 1 to 30, so the text has 8 to
  // 10 characters: 3 and 7 give CG201037, 12 and 30 give CG20101230.
  const std::regex supplierNumber("CG2010([1-9]|1[0-2])([1-9]|[12][0-9]|30)");
  // The closing numerals are alternatives, not a bracket set, because std::regex over char matches
  // single bytes and each numeral takes several in UTF-8.
  const std::regex contact("[^ ]+(壹|贰|叁|肆|伍|陆|柒|捌|玖)");
  for (const auto& s : suppliers) {
    ASSERT_EQ(s[1].find(' '), std::string::npos) << s[1];
    ASSERT_EQ(s[7].find(' '), std::string::npos) << s[7];
    ASSERT_TRUE(std::regex_match(s[5], supplierNumber)) << s[5];
    ASSERT_TRUE(std::regex_match(s[3], contact)) << s[3];
    ASSERT_EQ(s[4].size(), 11u);
    const int amount = std::stoi(s[6]);
    ASSERT_TRUE(amount >= 900 && amount <= 6880);
  }
  // Index 1000 is the first supplier of the sixth province, since 1000 / 200 = 5 counting from 0.
  EXPECT_EQ(suppliers[1000][1].find("福建省"), 0u);  // 200 suppliers per province

  // Customers: level, region and discount follow the industry; the amount's
  // sixth and half are rounded to cents; the detail row carries the amount.
  const std::vector<std::vector<std::string>> customers = ReadRows(folder / "khk/khsz.edb");
  // Indexed by the customer's position modulo 5: customer 7 takes row 2, so 酒业, 三级会员, 西区 and 0.85.
  const char* kIndustryTerms[5][4] = {{"服装", "一级会员", "东区", "0.75"},
                                      {"糖业", "二级会员", "南区", "0.8"},
                                      {"酒业", "三级会员", "西区", "0.85"},
                                      {"香烟", "四级会员", "北区", "0.9"},
                                      {"蔬菜", "五级会员", "中心区", "0.95"}};
  const std::regex customerNumber("PF2010([1-9]|1[0-2])([1-9]|[12][0-9]|30)");
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const auto& c = customers[i];
    const auto& terms = kIndustryTerms[i % 5];
    ASSERT_NE(c[1].find(terms[0]), std::string::npos) << c[1];
    ASSERT_EQ(c[3], terms[1]);
    ASSERT_EQ(c[10], terms[2]);
    ASSERT_EQ(c[14], terms[3]);
    ASSERT_EQ(c[5], "K" + c[0]);
    ASSERT_TRUE(std::regex_match(c[4], customerNumber)) << c[4];
    const double amount = std::stod(c[11]);
    // The expected text is built with the same rounding and formatting calls, so an amount of 1000
    // stands for 166.67 here and 500 in the next check.
    ASSERT_EQ(c[7], platform::ToText(platform::RoundNumber(amount / 6, 2)));
    ASSERT_EQ(c[8], platform::ToText(platform::RoundNumber(amount / 2, 2)));
  }
  EXPECT_EQ(customers[0][1], "河北省唐山伊利服装销售公司");
  EXPECT_EQ(customers[0][13], "htyf");
  const std::vector<std::vector<std::string>> details = ReadRows(folder / "hsk/slkm.edb");
  // The table also holds bank and supplier rows, so the search goes by account name; the first
  // receivable row is taken to belong to the first customer.
  const auto firstCustomer =
      std::find_if(details.begin(), details.end(), [](const auto& r) { return r[2] == "应收账款"; });
  ASSERT_NE(firstCustomer, details.end());
  EXPECT_EQ((*firstCustomer)[3], customers[0][1]);
  EXPECT_EQ((*firstCustomer)[4], customers[0][11]);
  EXPECT_EQ((*firstCustomer)[5], "真 ");

  // Staff: three per department without sub-departments, their paths from the top.
  const std::vector<std::vector<std::string>> staff = ReadRows(folder / "rsk/hmc.edb");
  const std::vector<std::string> paths = ReadColumn(folder / "rsk/hmc.edb", "部门");
  EXPECT_EQ(paths[0], "集团总部\\办公室");
  // Three staff to a department makes 447 / 3 = 149 departments with staff, so 26 of the 175 have
  // others below them and get none.
  EXPECT_EQ(paths[2], paths[0]);
  EXPECT_EQ(CountOf(paths, "集团总部\\劳资部"), 0u);  // it has the first branch's departments below it
  EXPECT_EQ(CountOf(paths, "集团总部\\劳资部\\办公室"), 3u);
  for (const auto& s : staff) ASSERT_EQ(s[0].size(), 5u);
  const std::vector<std::string> ids = ReadColumn(folder / "rsk/hmc.edb", "身份证号码");
  for (const auto& id : ids) ASSERT_EQ(id.size(), 18u) << id;
}

TEST(DemoGenerator, SameSeedSameDataAndAnotherSeedSameShape) {
  testsupport::ScopedProgramFolder a, b, c;
  for (const auto* folder : {&a, &b, &c}) WriteTemplateTables(*folder);
  ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(a.path(), 21), FixedSources(11, kToday)));
  ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(b.path(), 21), FixedSources(11, kToday)));
  ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(c.path(), 21), FixedSources(12, kToday)));
  for (const char* table : {"rsk/hmc.edb", "gyk/gysz.edb", "khk/khsz.edb", "tck/tcb.edb"}) {
    EXPECT_EQ(ReadRows(a / table), ReadRows(b / table)) << table;
    // With fixed seeds the inequality gives the same result on each run, so it cannot fail by
    // chance.
    EXPECT_NE(ReadRows(a / table), ReadRows(c / table)) << table;
  }
  EXPECT_EQ(ReadColumn(a / "khk/khsz.edb", "单位编号"), ReadColumn(c / "khk/khsz.edb", "单位编号"));
  // A second run over the same folder replaces instead of adding.
  ASSERT_TRUE(datamgmt::RunDemoSeeds(InputsFor(a.path(), 21), FixedSources(13, kToday)));
  EXPECT_EQ(ReadRows(a / "gyk/gysz.edb").size(), 2000u);
  EXPECT_EQ(CountOf(ReadColumn(a / "hsk/slkm.edb", "总账科目"), "应收账款"), 1500u);
}

TEST(DemoGenerator, AFailedAppendLeavesEveryTableAsItWas) {
  testsupport::ScopedProgramFolder folder;
  WriteTemplateTables(folder);
  // One old department in a table the full mode rewrites: finding it again shows that the rewrite
  // was undone or did not reach the file.
  WriteTable(folder / "rsk/rsbm.edb", {"标题", "项目数值:n", "层次:n"}, {{"旧部门", "1", "1"}});
  // A supplier table whose name field is far too narrow for the names.
  ASSERT_TRUE(platform::CreateFolder(folder / "gyk"));
  ASSERT_TRUE(platform::TableCreate(
      folder / "gyk/gysz.edb",
      {{"单位编号", platform::FieldType::Text, 12}, {"单位名称", platform::FieldType::Text, 6}}, kPassword));
  std::string error;
  EXPECT_FALSE(datamgmt::RunDemoSeeds(InputsFor(folder.path(), 21), FixedSources(5, kToday), &error));
  EXPECT_NE(error.find("gysz.edb"), std::string::npos) << error;
  EXPECT_EQ(ReadColumn(folder / "rsk/rsbm.edb", "标题"), std::vector<std::string>{"旧部门"});
  // The table was created empty, so zero rows means none of the new suppliers stayed behind.
  EXPECT_EQ(ReadRows(folder / "gyk/gysz.edb").size(), 0u);
  EXPECT_EQ(ReadRows(folder / "hsk/slkm.edb").size(), 2u);
  EXPECT_EQ(ReadRows(folder / "rsk/tcyg.edb").size(), 1u);
}

TEST(PinyinInitial, NamesFromTheDemoPools) {
  // In these cases the first character decides: a Chinese one gives its pinyin initial, a Latin
  // letter comes back in lower case, and empty text or a leading punctuation mark gives an empty
  // string.
  const struct {
    const char* text;
    const char* initial;
  } kCases[] = {{"河北省", "h"}, {"秦皇岛", "q"}, {"葫芦岛", "h"}, {"湘潭市", "x"}, {"鄂州", "e"}, {"衢州市", "q"},
                {"岚溪市", "l"}, {"郴州市", "c"}, {"伊利", "y"},   {"五粮液", "w"}, {"雀巢", "q"}, {"可口可乐", "k"},
                {"服装", "f"},   {"蔬菜", "s"},   {"安", "a"},     {"Abc", "a"},    {"", ""},      {"（", ""}};
  for (const auto& c : kCases) EXPECT_EQ(platform::PinyinInitial(c.text), c.initial) << c.text;
}

}  // namespace
