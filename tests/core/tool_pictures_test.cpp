// The tool picture a button row gives a caption shows what the caption says,
// wherever the button stands in its row.
#include <gtest/gtest.h>

#include "core/kit_image_buttons.h"

namespace {

TEST(ToolPictureOfCaption, EachCaptionGetsThePictureOfWhatItDoes) {
  enum Picture { New = 1, Edit, Delete, Print, Save, WindowSize, Table, Previous, Next, Open, Preview, Setup, Fetch };
  const struct {
    const char* caption;
    int picture;
  } cases[] = {
      {"新建报表", New},    {"删除报表", Delete}, {"保存报表", Save},       {"打印", Print},     {"预览", Preview},
      {"调出", Fetch},      {"打开", Open},       {"打印设置", Setup},      {"彩色打印", Print}, {"自定打印", Print},
      {"修改", Edit},       {"删除", Delete},     {"保存", Save},           {"连打", Print},     {"设置", Setup},
      {"上一个", Previous}, {"下一个", Next},     {"窗口调整", WindowSize}, {"表格扩展", Table}, {"查询", Preview},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ToolPictureOf(c.caption), c.picture) << c.caption;
  EXPECT_EQ(core::ToolPictureOf("不认识的按钮"), 0);
}

}  // namespace
