#include "printing/column_print_setup_window.h"

#include "platform/forms/dialogs.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"
#include "printing/layout_block.h"
#include "setup_window_fixture.h"

namespace printing {
namespace {

using platform::forms::Form;
using Widths = std::vector<std::string>;

class ColumnPrintSetupTest : public testing::SetupWindowTest {
 protected:
  void SetUp() override {
    SetupWindowTest::SetUp();
    platform::GridSetColumnCount(grid, 4);
    platform::GridSetRowCount(grid, 3);
    const int widths[] = {100, 0, 80, 60};  // column 2 hidden
    for (int c = 0; c < 4; ++c) platform::GridSetColumnWidth(grid, c, widths[c]);
  }

  std::vector<int> GridWidths() {
    std::vector<int> out;
    for (int c = 0; c < 4; ++c) out.push_back(platform::GridColumnWidth(grid, c));
    return out;
  }

  ColumnPrintSetup Setup(int fixed) { return {ini, "科目汇总表", "", defaults, &current, &grid, fixed}; }

  platform::grid::GridControl grid;
  Widths defaults = {"120", "30", "100", "20"};
  Widths current = {"100", "50", "80", "60"};
};

TEST_F(ColumnPrintSetupTest, ScalingCompoundsPerKeystrokeAndSkipsHiddenColumns) {
  Run([&] { OpenColumnPrintSetup(Setup(0)); },
      [&](Form& f) {
        EXPECT_EQ(f.Text(kLeftBox), "20");  // the window's own default layout
        EXPECT_EQ(f.Text(kHeaderBox), "8");
        f.SetText(kScaleBox, "1");   // x 1.01
        f.SetText(kScaleBox, "10");  // x 1.10 on top
        EXPECT_EQ(GridWidths(), (std::vector<int>{111, 0, 88, 66}));
        f.SetText(kLeftBox, "25");
        f.SetListIndex("方向", 1);
        f.Click(kSaveButton);
        Screenshot(f, "column_print_setup");
        f.Click(kExitButton);
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "完成");
  EXPECT_EQ(messages[0].style, platform::forms::kIconInformation);
  EXPECT_FALSE(messages[0].kit);
  EXPECT_EQ(platform::IniRead(ini, "科目汇总表", kColumnWidthsKey), "111,50,88,66");
  EXPECT_EQ(platform::IniRead(ini, "科目汇总表", kLayoutKey), "25,20,15,15,8,5,1,A4,21.0,29.7");
  EXPECT_EQ(current, (Widths{"100", "50", "80", "60"}));  // scaling alone hands nothing back

  Run([&] { OpenColumnPrintSetup(Setup(0)); },
      [&](Form& f) {
        EXPECT_EQ(f.Text(kLeftBox), "25");
        EXPECT_EQ(f.ListIndex("方向"), 1);
        EXPECT_EQ(f.Text(kScaleBox), "");
      });
}

TEST_F(ColumnPrintSetupTest, PastedPercentageAndRestoredDefaults) {
  Run([&] { OpenPersonnelPrintSetup(Setup(0)); },
      [&](Form& f) {
        f.SetText(kScaleBox, "-50");  // one change: every visible column halved
        EXPECT_EQ(GridWidths(), (std::vector<int>{50, 0, 40, 30}));
        f.SetText(kScaleBox, "");  // empty: x 1
        EXPECT_EQ(GridWidths(), (std::vector<int>{50, 0, 40, 30}));
        f.Click(kRestoreWidthsButton);
        EXPECT_EQ(GridWidths(), (std::vector<int>{120, 30, 100, 20}));
      });
  EXPECT_EQ(current, defaults);  // handed back after the window closed
}

// A percentage is read as a figure: a text on the way to one ("-") or none at all
// scales nothing, and 保存 names it; a kept width that does not read leaves its
// column as it is.
TEST_F(ColumnPrintSetupTest, APercentageThatDoesNotReadScalesNothingAndIsNamed) {
  current = {"100", "50", "abc", "60"};
  Run([&] { OpenColumnPrintSetup(Setup(0)); },
      [&](Form& f) {
        for (const char* typed : {"-", "abc", "1,5", "5%"}) {
          f.SetText(kScaleBox, typed);
          EXPECT_EQ(GridWidths(), (std::vector<int>{100, 0, 80, 60})) << typed;
        }
        f.SetText(kScaleBox, "-");
        f.SetText(kScaleBox, "-50");
        EXPECT_EQ(GridWidths(), (std::vector<int>{50, 0, 80, 30})) << "the unread width keeps its column";
        f.SetText(kScaleBox, "5%");
        f.Click(kSaveButton);
        f.Click(kExitButton);
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "同步缩放列宽应为-100至1000之间的数：5%");
  EXPECT_EQ(platform::IniRead(ini, "科目汇总表", kColumnWidthsKey, "<none>"), "<none>") << "nothing saved";
}

TEST_F(ColumnPrintSetupTest, FixedColumnsIgnoreScalingAndRestoring) {
  current = {"120", ""};
  Run([&] { OpenColumnPrintSetup(Setup(1)); },
      [&](Form& f) {
        f.SetText(kScaleBox, "50");
        f.Click(kRestoreWidthsButton);
        EXPECT_EQ(GridWidths(), (std::vector<int>{100, 0, 80, 60}));
        f.Click(kSaveButton);
      });
  EXPECT_EQ(current, (Widths{"120", ""}));
  // an empty last width keeps its comma and a blank (the reader trims the blank)
  EXPECT_EQ(ColumnWidthsText(current), "120, ");
  EXPECT_EQ(platform::IniRead(ini, "科目汇总表", kColumnWidthsKey, "<none>"), "120,");
}

TEST_F(ColumnPrintSetupTest, NoGridAndAFailedSave) {
  ColumnPrintSetup setup{home.path(), "花名册", "边距文本", {}, &current, nullptr, 0};
  Run([&] { OpenPersonnelPrintSetup(setup); },
      [&](Form& f) {
        f.SetText(kScaleBox, "20");  // no grid: nothing to scale
        f.Click(kRestoreWidthsButton);
        f.Click(kSaveButton);
      });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "保存失败");
  EXPECT_EQ(messages[0].style, platform::forms::kIconError);
  EXPECT_TRUE(current.empty());  // the roster's empty defaults handed back
}

}  // namespace
}  // namespace printing
