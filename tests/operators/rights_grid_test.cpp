#include "operators/rights_grid.h"

#include <gtest/gtest.h>

namespace {

using namespace operators;

std::vector<RightsGridRow> Rows() {
  PermissionCatalogue catalogue;
  BuildPermissionCatalogue(catalogue, 21);
  return RightsGridRows(catalogue);
}

TEST(RightsGrid, SeventeenRowsWithFourTitles) {
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 17u);
  std::vector<std::string> titles;
  for (const auto& r : rows)
    if (r.title) titles.push_back(r.name);
  EXPECT_EQ(titles, (std::vector<std::string>{"财务管理", "数据管理", "人事工资", "核心权限"}));
  EXPECT_EQ(rows[2].name, "会计帐薄");
  EXPECT_EQ(rows[16].name, "管理员权");
}

TEST(RightsGrid, TextRoundTripKeepsTitlesUnticked) {
  auto rows = Rows();
  // A stored list that (wrongly) flags a title: titles never take a tick.
  ApplyRightFlags(rows, "1|1|0|0|0|0|1|0|1|0|0|0|0|0|0|0|1");
  const RightTexts texts = RightsGridToText(rows);
  EXPECT_EQ(texts.flags, "0|1|0|0|0|0|1|0|1|0|0|0|0|0|0|0|1");
  EXPECT_EQ(texts.names.substr(0, std::string("财务管理|会计凭证").size()), "财务管理|会计凭证");

  auto again = Rows();
  ApplyRightFlags(again, texts.flags);
  EXPECT_EQ(RightsGridToText(again).flags, texts.flags);

  // A short list refuses the rights it has no entry for.
  ApplyRightFlags(again, "0|1");
  EXPECT_EQ(RightsGridToText(again).flags, "0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

TEST(RightsGrid, SelectAndCloseAllLeaveTitlesAlone) {
  auto rows = Rows();
  SetAllRights(rows, true);
  EXPECT_EQ(RightsGridToText(rows).flags, "0|1|1|1|1|1|1|0|1|1|1|1|0|1|1|0|1");
  SetAllRights(rows, false);
  EXPECT_EQ(RightsGridToText(rows).flags, "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

}  // namespace
