#include "operators/rights.h"

#include <gtest/gtest.h>

namespace {

using operators::BuildPermissionCatalogue;
using operators::BuildRightTexts;
using operators::HasRight;
using operators::ParseRights;
using operators::PermissionCatalogue;

TEST(PermissionCatalogue, EditionsGiveTheirGroups) {
  PermissionCatalogue c;
  BuildPermissionCatalogue(c, 21);
  EXPECT_EQ(c.titles, (std::vector<std::string>{"财务管理", "数据管理", "人事工资", "核心权限"}));
  PermissionCatalogue c22;
  BuildPermissionCatalogue(c22, 22);
  EXPECT_EQ(c22.text, c.text);

  PermissionCatalogue c31;
  BuildPermissionCatalogue(c31, 31);
  EXPECT_EQ(c31.text, "数据备份|数据清理|数据修复|数据转移*人事档案|工资管理*管理员权");
  EXPECT_EQ(c31.titles.size(), 3u);

  PermissionCatalogue other{"keep", {"keep"}};
  BuildPermissionCatalogue(other, 7);
  EXPECT_EQ(other.text, "keep");
  EXPECT_EQ(other.titles, std::vector<std::string>{"keep"});
}

TEST(PermissionCatalogue, AdministratorTextsHoldTitlesAtZeroAndEveryRightGranted) {
  PermissionCatalogue c;
  BuildPermissionCatalogue(c, 21);
  auto texts = BuildRightTexts(c, true);
  EXPECT_EQ(
      texts.names,
      "财务管理|会计凭证|会计帐薄|会计报表|科目设置|差旅专管|凭证汇总|数据管理|数据备份|数据清理|数据修复|数据转移|"
      "人事工资|人事档案|工资管理|核心权限|管理员权");
  EXPECT_EQ(texts.flags, "0|1|1|1|1|1|1|0|1|1|1|1|0|1|1|0|1");
  EXPECT_EQ(BuildRightTexts(c, false).flags, "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

TEST(HasRight, ByExactNameInTheList) {
  PermissionCatalogue c;
  BuildPermissionCatalogue(c, 21);
  auto texts = BuildRightTexts(c, true);
  auto admin = ParseRights(texts.names, texts.flags);
  struct Case {
    const char* right;
    int expected;
  } cases[] = {
      {"会计帐薄", 1},                       // the catalogue's spelling
      {"会计账簿", 0},                       // the tile's caption is not a right
      {"管理员权", 1},     {"财务管理", 0},  // a title, listed with flag 0
      {"不存在的权限", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HasRight(admin, c.right), c.expected) << c.right;
}

TEST(HasRight, FlagsOtherThanOneRefuseAndTheFirstOccurrenceDecides) {
  auto rights = ParseRights("会计凭证|会计报表|科目设置|凭证汇总|会计凭证", "0|1 ||1|1");
  EXPECT_EQ(rights.flags, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(HasRight(rights, "会计凭证"), 0);
  EXPECT_EQ(HasRight(rights, "会计报表"), 0);  // "1 " is not "1"
  EXPECT_EQ(HasRight(rights, "凭证汇总"), 1);
  // A 权限 list shorter than 名称 refuses the rest.
  EXPECT_EQ(HasRight(ParseRights("会计凭证|会计报表", "1"), "会计报表"), 0);
  EXPECT_EQ(HasRight({}, "会计凭证"), 0);
}

}  // namespace
