/*
 * Checks how operators are created, read, changed and protected in real table files inside a
 * temporary program folder. The DefaultOperators tests prepare the empty tables an installation
 * starts from, run CreateDefaultOperators and read the results back, including runs where one step
 * fails and the others must still take effect. The remaining tests cover rights and password
 * updates per group, and the hashing itself. Reading back goes through the table password, so
 * these checks also prove which password protects a file.
 */
#include "operators/operator_store.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "operators/login.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

using namespace operators;

class DefaultOperators : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders must exist before the tables are created in them.
    ASSERT_TRUE(platform::CreateFolder(folder / "cdk"));
    ASSERT_TRUE(platform::CreateFolder(folder / "ys/spk"));
    // The group template is protected from the start, while the operator table below has no
    // password yet; CreateDefaultOperators is what gives it one.
    ASSERT_TRUE(platform::TableCreate(GroupTemplatePath(folder / "ys"), OperatorGroupTableDef().fields,
                                      fixture::kTablePassword));
    ASSERT_TRUE(platform::TableCreate(OperatorTablePath(folder.path()), OperatorTableDef().fields));
  }

  // Edition 21 is the case with a demo unit; the test below passes 11 to get the other.
  DefaultOperatorsSetup Setup(int edition = 21) {
    return {folder.path(), folder / "ys", fixture::kTablePassword, "168", fixture::kCheap, edition};
  }

  testsupport::ScopedProgramFolder folder;
};

std::size_t CountRecords(const std::string& path, const std::string& password = fixture::kTablePassword) {
  platform::TableHandle h = platform::TableOpen(path, password);
  // A fatal assertion is not possible in a function that returns a value, so a failed open is
  // recorded and the function goes on.
  EXPECT_NE(h, 0) << path << ": " << platform::TableLastError();
  std::size_t n = platform::TableRecordCount(h);
  platform::TableClose(h);
  return n;
}

TEST_F(DefaultOperators, AdministratorWithEveryRightTheDemoUnitAndAHashedPassword) {
  std::string error;
  ASSERT_TRUE(CreateDefaultOperators(Setup(), &error)) << error;

  std::vector<OperatorRecord> records;
  ASSERT_TRUE(ReadOperatorRecords(OperatorTablePath(folder.path()), fixture::kTablePassword, records));
  ASSERT_EQ(records.size(), 1u);
  const auto& admin = records[0];
  EXPECT_EQ(admin.group, "管理员");
  EXPECT_EQ(admin.names, std::vector<std::string>{"yyy"});
  EXPECT_EQ(admin.unitLists, std::vector<std::string>{"演示单位!1001"});
  ASSERT_EQ(admin.passwordHashes.size(), 1u);
  EXPECT_NE(admin.passwordHashes[0], "168");
  // The hash must differ from the plain text and still verify against it.
  EXPECT_TRUE(VerifyOperatorPassword(admin.passwordHashes[0], "168"));
  EXPECT_EQ(HasRight(ParseRights(admin.rightNames, admin.rightFlags), "会计帐薄"), 1);

  // The operator table is now protected by the table password.
  EXPECT_EQ(platform::TableOpen(OperatorTablePath(folder.path()), "wrong"), 0);

  // One group row 管理员: value 1, flag 3, level 1.
  platform::TableHandle groups = platform::TableOpen(OperatorGroupTablePath(folder.path()), fixture::kTablePassword);
  ASSERT_NE(groups, 0);
  ASSERT_EQ(platform::TableRecordCount(groups), 1u);
  // Moves to the first record, which the reads below take their fields from.
  platform::TableFirst(groups);
  EXPECT_EQ(platform::TableReadText(groups, "标题"), "管理员");
  EXPECT_EQ(platform::TableReadNumber(groups, "项目数值"), 1);
  EXPECT_EQ(platform::TableReadNumber(groups, "标志"), 3);
  EXPECT_EQ(platform::TableReadNumber(groups, "层次"), 1);
  platform::TableClose(groups);

  platform::TableHandle units = platform::TableOpen(UnitTablePath(folder.path()), fixture::kTablePassword);
  ASSERT_NE(units, 0);
  ASSERT_TRUE(platform::TableFirst(units));
  EXPECT_EQ(platform::TableReadNumber(units, "单位代码"), 1001);
  EXPECT_EQ(platform::TableReadText(units, "单位名称"), "演示单位");
  platform::TableClose(units);

  // The default operator signs in with the default password.
  EXPECT_TRUE(CheckLogin(records, "管理员", "yyy", "168", "演示单位").ok);
}

TEST_F(DefaultOperators, OtherEditionsGetASecondGroupAndNoUnit) {
  ASSERT_TRUE(CreateDefaultOperators(Setup(11)));
  EXPECT_EQ(CountRecords(OperatorGroupTablePath(folder.path())), 2u);
  std::vector<OperatorRecord> records;
  ASSERT_TRUE(ReadOperatorRecords(OperatorTablePath(folder.path()), fixture::kTablePassword, records));
  ASSERT_EQ(records.size(), 1u);
  // The operator exists but has no unit list, and the unit table file is not even created.
  EXPECT_TRUE(records[0].unitLists.empty());
  EXPECT_FALSE(platform::FileExists(UnitTablePath(folder.path())));
}

TEST_F(DefaultOperators, EarlierOperatorsAreReplacedAndAMissingTemplateIsReported) {
  // An unprotected table that still holds a group of an earlier installation.
  fixture::WriteOperatorTable(OperatorTablePath(folder.path()), {fixture::Group("旧组", {{"旧人", "x", ""}})}, "");
  // Without the template the group table cannot be made, so the call must fail and name that table
  // in its error.
  platform::DeleteFileAt(GroupTemplatePath(folder / "ys"));

  std::string error;
  EXPECT_FALSE(CreateDefaultOperators(Setup(), &error));
  EXPECT_NE(error.find("分组表"), std::string::npos) << error;
  // The operator table and the unit table are written all the same.
  std::vector<OperatorRecord> records;
  ASSERT_TRUE(ReadOperatorRecords(OperatorTablePath(folder.path()), fixture::kTablePassword, records));
  // One record means that 旧组 is gone and not merely joined by the new group.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].group, "管理员");
  EXPECT_EQ(CountRecords(UnitTablePath(folder.path())), 1u);
}

TEST_F(DefaultOperators, AFailedAppendShowsTheTableErrorAndStillProtectsTheTable) {
  // An operator table of the wrong shape: the default operator's record does not fit.
  ASSERT_TRUE(platform::TableCreate(OperatorTablePath(folder.path()), {{"分组", platform::FieldType::Text, 30}}));
  std::vector<std::string> shown;
  DefaultOperatorsSetup setup = Setup();
  // The callback writes into a local vector by reference, so shown has to outlive the call below.
  setup.message = [&](const std::string& text) { shown.push_back(text); };
  std::string error;
  EXPECT_FALSE(CreateDefaultOperators(setup, &error));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].empty());
  // The text shown to the user must also be part of the returned error.
  EXPECT_NE(error.find(shown[0]), std::string::npos) << error;
  EXPECT_EQ(platform::TableOpen(OperatorTablePath(folder.path()), "wrong"), 0) << "the password is set all the same";
  // Opens with the table password, so besides the empty table it proves that this very password
  // was set.
  EXPECT_EQ(CountRecords(OperatorTablePath(folder.path())), 0u);
}

TEST(OperatorStore, RightsAndPasswordsOfAGroup) {
  testsupport::ScopedProgramFolder folder;
  const std::string path = folder / "pswd.edb";
  fixture::WriteOperatorTable(path, {fixture::Group("管理员", {{"yyy", "1", "u!1"}}, "会计凭证|管理员权", "1|1"),
                                     fixture::Group("会计", {{"a", "2", "u!1"}, {"b", "3", "u!1"}}, "会计凭证", "1")});
  EXPECT_EQ(LoadOperatorRights(path, fixture::kTablePassword, "会计").names, std::vector<std::string>{"会计凭证"});
  // An unknown group and a wrong table password both end in an empty list of rights.
  EXPECT_TRUE(LoadOperatorRights(path, fixture::kTablePassword, "不存在").names.empty());
  EXPECT_TRUE(LoadOperatorRights(path, "wrong", "会计").names.empty());

  // The strings are stored as given, without hashing: "keep" is no hash and must come back
  // unchanged.
  auto hashes = std::vector<std::string>{HashOperatorPassword("x", fixture::kCheap), "keep"};
  ASSERT_TRUE(WriteOperatorPasswords(path, fixture::kTablePassword, "会计", hashes));
  std::vector<OperatorRecord> records;
  ASSERT_TRUE(ReadOperatorRecords(path, fixture::kTablePassword, records));
  // Only the named group changes. Its names stay as they were, and the administrator's password
  // still verifies.
  EXPECT_EQ(records[1].passwordHashes, hashes);
  EXPECT_EQ(records[1].names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(VerifyOperatorPassword(records[0].passwordHashes[0], "1"));

  std::string error;
  EXPECT_FALSE(WriteOperatorPasswords(path, fixture::kTablePassword, "不存在", hashes, &error));
  EXPECT_FALSE(ReadOperatorRecords(path, "wrong", records, &error));
}

// Hashing the same password twice gives different texts, so hashes cannot be compared with each
// other; a password has to be checked through VerifyOperatorPassword.
TEST(OperatorPassword, SaltedHashesThatOnlyTheirPasswordMatches) {
  auto a = HashOperatorPassword("168", fixture::kCheap);
  auto b = HashOperatorPassword("168", fixture::kCheap);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find("168"), std::string::npos);
  EXPECT_TRUE(VerifyOperatorPassword(a, "168"));
  EXPECT_TRUE(VerifyOperatorPassword(b, "168"));
  EXPECT_FALSE(VerifyOperatorPassword(a, "169"));
  EXPECT_FALSE(VerifyOperatorPassword(a, ""));
  EXPECT_FALSE(VerifyOperatorPassword("168", "168"));  // a password stored in the clear never matches
  EXPECT_FALSE(VerifyOperatorPassword("", ""));
  auto withBar = HashOperatorPassword("a|b", fixture::kCheap);
  EXPECT_EQ(withBar.find('|'), std::string::npos);  // safe inside the "|"-joined list
  EXPECT_TRUE(VerifyOperatorPassword(withBar, "a|b"));
}

}  // namespace
