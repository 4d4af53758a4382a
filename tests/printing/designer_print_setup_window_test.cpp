/*
 * Works a print setup window through its named controls and checks what reaches the grid's print
 * settings. The fixture loads the window hidden over its own grid; a test shows it, fills boxes
 * and clicks 确定按钮 or 取消按钮, then reads the settings back from the grid's model. One window serves a
 * whole test, so text left by one showing is still there at the next.
 */
#include "printing/designer_print_setup_window.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "support/key_typing.h"
#include "support/test_support.h"

namespace printing {
namespace {

using platform::forms::Form;

class DesignerPrintSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = LoadDesignerPrintSetup(grid);
    ASSERT_NE(form, nullptr);
  }
  // Google Test runs this even when the assertion in SetUp has failed, hence the null check. The
  // form is closed here because it was loaded over the grid, a member destroyed after TearDown.
  void TearDown() override {
    if (form) {
      form->Window()->hide();  // hidden, so the frame lets it close
      platform::forms::CloseForm(form);
    }
  }
  const platform::grid::PrintSettings& Settings() const { return grid.model().printSettings(); }

  platform::grid::GridControl grid;
  Form* form = nullptr;
};

TEST_F(DesignerPrintSetupTest, LoadsHiddenAndAppliesTheBoxes) {
  EXPECT_FALSE(form->Window()->isVisible());
  ShowDesignerPrintSetup(*form);
  EXPECT_TRUE(form->Window()->isVisible());
  EXPECT_EQ(form->Text("左编辑框"), "19.05");
  form->SetText("表头名称编辑框", "资产负债表");
  form->SetText("字体名称编辑框", "黑体");
  form->SetText("字体尺寸编辑框", "10.5");
  form->SetChecked("加粗选择框", true);
  form->SetChecked("右对齐单选框", true);
  form->SetText("左编辑框", "30");
  form->SetChecked("显示打印对话框选择框", true);
  form->SetChecked("显示打印按钮选择框", false);
  // The picture is taken before 确定按钮, which hides the window.
  EXPECT_TRUE(
      platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("printing") + "/designer_print_setup.png"));
  form->Click("确定按钮");
  EXPECT_FALSE(form->Window()->isVisible());
  EXPECT_EQ(Settings().headingText, "资产负债表");
  EXPECT_EQ(Settings().headingFont, "黑体");
  // The fraction is dropped: 10.5 typed gives 10.
  EXPECT_EQ(Settings().headingSize, 10);
  EXPECT_TRUE(Settings().headingBold);
  EXPECT_EQ(Settings().headingAlignment, 3);
  // A margin loses its fraction before it is turned into tenths: 30 gives 300, while the untouched
  // 19.05 becomes 19 and then 190.
  EXPECT_EQ(Settings().marginLeft, 300);  // tenths of a millimetre; each box sets only its own side
  EXPECT_EQ(Settings().marginRight, 190);
  EXPECT_EQ(Settings().marginTop, 190);
  EXPECT_EQ(Settings().marginBottom, 190);
  EXPECT_TRUE(Settings().showPrintDialog);
  EXPECT_FALSE(Settings().previewPrintButton);
}

TEST_F(DesignerPrintSetupTest, NoAlignmentAndCancelKeepTheGrid) {
  ShowDesignerPrintSetup(*form);
  form->Click("确定按钮");
  EXPECT_EQ(Settings().headingAlignment, 0);
  EXPECT_EQ(Settings().marginLeft, 190);
  // A full copy, since Settings() returns a reference into the live model and would compare equal
  // to itself.
  const platform::grid::PrintSettings before = Settings();
  ShowDesignerPrintSetup(*form);
  form->SetText("表头名称编辑框", "不要的标题");
  form->Click("取消按钮");
  EXPECT_FALSE(form->Window()->isVisible());
  EXPECT_EQ(Settings(), before);
  ShowDesignerPrintSetup(*form);
  EXPECT_EQ(form->Text("表头名称编辑框"), "不要的标题");  // the boxes keep what was entered
}

// A size or a margin typed by keys that is no figure is named; the window stays
// open with the text in its box and the grid keeps its settings.
TEST_F(DesignerPrintSetupTest, ABoxThatIsNoFigureIsNamedAndNothingIsApplied) {
  std::vector<std::string> messages;
  platform::forms::ScopedModalHandler handler([&](const platform::forms::ModalRequest& request) {
    messages.push_back(request.text);
    return platform::forms::ModalAnswer{};
  });
  const struct {
    const char* box;
    const char* typed;
    std::string refusal;  // "" applied
    // Rows with a refusal leave this out, so it is zero there and is not compared.
    int applied;          // the heading size or the margin in tenths of a millimetre
  } cases[] = {
      {"字体尺寸编辑框", "12", "", 12},
      {"字体尺寸编辑框", "10.5", "", 10},
      {"字体尺寸编辑框", "abc", "字体尺寸应为1至1000之间的数：abc"},
      {"字体尺寸编辑框", "1,234", "字体尺寸应为1至1000之间的数：1,234"},
      {"字体尺寸编辑框", "-5", "字体尺寸应为1至1000之间的数：-5"},
      {"左编辑框", "25.4", "", 250},
      {"左编辑框", "abc", "左边距应为0至100之间的数：abc"},
      {"左编辑框", "1,234", "左边距应为0至100之间的数：1,234"},
      {"左编辑框", "", "请填写左边距"},
      {"下编辑框", "-5", "下边距应为0至100之间的数：-5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    ShowDesignerPrintSetup(*form);
    // The rows share one window, so the boxes a row may have spoilt are reset first. An empty
    // heading size is accepted; an empty margin is not, so the margins get a figure.
    form->SetText("字体尺寸编辑框", "");
    for (const char* margin : {"左编辑框", "右编辑框", "上编辑框", "下编辑框"}) form->SetText(margin, "19.05");
    // Typed as keys rather than set, so the text passes through the box's own key handling.
    testsupport::TypeOver(form->Control(c.box), c.typed);
    const platform::grid::PrintSettings before = Settings();
    messages.clear();
    form->Click("确定按钮");
    if (!c.refusal.empty()) {
      EXPECT_EQ(messages, std::vector<std::string>{c.refusal});
      EXPECT_TRUE(form->Window()->isVisible());
      EXPECT_EQ(form->Text(c.box), c.typed);
      EXPECT_EQ(Settings(), before);
      continue;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(form->Window()->isVisible());
    // Accepted rows name either the left margin or the heading size. An accepted row for another
    // margin would need its own branch here, or it would be compared with the heading size.
    EXPECT_EQ(std::string(c.box) == "左编辑框" ? Settings().marginLeft : Settings().headingSize, c.applied);
  }
}

}  // namespace
}  // namespace printing
