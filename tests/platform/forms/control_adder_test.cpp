// Controls laid out through ControlAdder land where the adder says: plain on
// the form, inside a group box, or on a tab box's page, with the caller's own
// properties kept.
#include "platform/forms/control_adder.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <array>

using namespace platform::forms;

namespace {

TEST(ControlAdder, PlacesControlsOnTheFormInAGroupOrOnATabPage) {
  FormDefinition d;
  d.width = 400;
  d.height = 300;
  const ControlAdder add(d);
  add("选项卡", ControlKind::TabBox, 4, 4, 380, 280, {{"tabs", "甲\n乙"}});
  add("分组框1", ControlKind::GroupBox, 10, 10, 200, 100, {{"text", "组"}, {"parent", "选项卡"}, {"page", "0"}});
  const ControlAdder inGroup(d, "分组框1");
  inGroup("编辑框1", ControlKind::Edit, 8, 20, 100, 24, {{"readonly", "1"}});
  const ControlAdder onSecondPage(d, "选项卡", 1);
  onSecondPage("按钮1", ControlKind::Button, 20, 30, 80, 28, {{"text", "打开"}, {"page", "0"}});

  ASSERT_EQ(d.controls.size(), 4u);
  const ControlDefinition& box = d.controls[2];
  EXPECT_EQ(box.name, "编辑框1");
  EXPECT_EQ(box.kind, ControlKind::Edit);
  EXPECT_EQ((std::array<int, 4>{box.x, box.y, box.width, box.height}), (std::array<int, 4>{8, 20, 100, 24}));
  EXPECT_EQ(box.properties, (ControlProperties{{"parent", "分组框1"}, {"readonly", "1"}}));
  // The adder's page wins over a stray one in the properties.
  EXPECT_EQ(d.controls[3].properties, (ControlProperties{{"parent", "选项卡"}, {"page", "1"}, {"text", "打开"}}));
  EXPECT_EQ(d.controls[1].properties.at("page"), "0") << "a plain adder leaves the caller's properties alone";

  Form form(d);
  EXPECT_EQ(form.Control("编辑框1")->parentWidget(), form.Control("分组框1"));
  EXPECT_EQ(form.Geometry("编辑框1"), QRect(8, 20, 100, 24));
  // Each page's controls sit on their own page, not on the form itself.
  QWidget* firstPage = form.Control("分组框1")->parentWidget();
  QWidget* secondPage = form.Control("按钮1")->parentWidget();
  ASSERT_NE(firstPage, nullptr);
  ASSERT_NE(secondPage, nullptr);
  EXPECT_NE(firstPage, secondPage);
  EXPECT_NE(secondPage, form.Window());
}

}  // namespace
