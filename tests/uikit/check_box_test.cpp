// The drawn check box: toggling, sprite cells, box placement, access key.
#include "control_input.h"
#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_check_box.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

// Each test starts with a 400 x 300 window holding one unchecked box at (20, 40), 160 x 24. Tests
// drive it through Notify or through simulated mouse and key input, then read the result from
// Checked, LastCell and the frame's pixels.
class CheckBoxTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    options.ThemeColour = 0x00A07040;
    window = &AttachedWindow(400, 300, options);
    // An animated redraw reaches the screen only after a timer; with this off, a paint is
    // presented at once.
    window->Record()->AnimateControls = 0;
    box = std::make_unique<DuiCheckBox>(*kit);
    box->Create(Host(), "记住密码(&R)", 20, 40, 160, 24);
    RecordCallbacks(*window);
  }
  void TearDown() override {
    // The box was built on *kit, so it goes before the base fixture tears down.
    box.reset();
    KitTest::TearDown();
  }
  HWND Host() const { return window->Record()->Hwnd; }
  // Looked up on each call, because a control's position shifts when one below it is removed.
  int Index() const { return kit->Registry.ControlIndexById(window->WindowIndex, box->GetId()); }
  void Notify(UINT message) { DispatchControlMessage(*kit, window->WindowIndex, Index(), Host(), message, 0, -1, 1); }
  // True when the box on screen shows the dark check mark.
  bool ShowsCheckMark() {
    const QImage frame = FrameImage(*window);
    const KitRect r = box->BoxRect();
    for (int y = int(r.y); y < int(r.y) + 17; ++y)
      for (int x = int(r.x); x < int(r.x) + 17; ++x) {
        const QColor c = frame.pixelColor(x, y);
        // One matching pixel is enough. The theme fill cannot match: 0x00A07040 is red 64, green
        // 112, blue 160, outside all three limits.
        if (c.red() < 40 && c.green() < 90 && c.blue() > 70 && c.blue() < 140) return true;
      }
    return false;
  }

  DuiWindow* window = nullptr;
  std::unique_ptr<DuiCheckBox> box;
};

TEST_F(CheckBoxTest, AClickTogglesAndShowsTheHighlightedCell) {
  EXPECT_EQ(box->Checked(), 0);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellUnchecked);
  EXPECT_FALSE(ShowsCheckMark());
  Notify(KitNotifyClick);
  EXPECT_EQ(box->Checked(), 1);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellCheckedHot);
  EXPECT_TRUE(ShowsCheckMark());
  Notify(KitNotifyClick);
  EXPECT_EQ(box->Checked(), 0);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellUncheckedHot);
  EXPECT_FALSE(ShowsCheckMark());

  // A real click reaches the application's click callback; the box is toggled by then.
  ClickAt(Host(), 30, 52);
  EXPECT_EQ(box->Checked(), 1);
  // Only the real click is counted; the two sent through Notify toggled the box without reaching
  // this callback.
  EXPECT_EQ(Filtered({"cb:click"}).size(), 1u);
  // Space on the focused box toggles it like a click.
  TapKey(Host(), Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(box->Checked(), 0);
  // And so does its access key.
  TapKey(Host(), Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(box->Checked(), 1);
}

TEST_F(CheckBoxTest, AGreyedBoxNeitherTogglesNorHighlights) {
  // A user data value of 1 is what greys a check box.
  box->UserData(1);
  Notify(KitNotifyClick);
  EXPECT_EQ(box->Checked(), 0);
  MoveMouse(Host(), 30, 52);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellUnchecked);
}

TEST_F(CheckBoxTest, CheckedRepaintsOnlyOnAChange) {
  MoveMouse(Host(), 30, 52);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellUncheckedHot);
  // The pointer still rests on the box, so the hot cell is the probe: a repaint from Checked would
  // draw the plain cell, as the change to 1 does below.
  EXPECT_EQ(box->Checked(0), 0);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellUncheckedHot);  // unchanged: no repaint
  EXPECT_EQ(box->Checked(1), 1);
  EXPECT_EQ(box->LastCell(), DuiCheckBox::kCellChecked);
  EXPECT_TRUE(ShowsCheckMark());
}

// From 3 up, the 17-pixel box is centred in the height: 100 + (40 - 17) / 2 = 111.5, cut to 111.
// Below 3 it sits 2 pixels from the top, at 102. The left inset is 2 either way.
TEST_F(CheckBoxTest, TheBoxIsCentredForAlignmentsFromThree) {
  struct Case {
    int alignment;
    float y;
  };
  for (const Case c : {Case{3, 111}, Case{5, 111}, Case{0, 102}, Case{2, 102}}) {
    DuiCheckBox other(*kit);
    CheckBoxOptions options;
    options.Alignment = c.alignment;
    other.Create(Host(), "对齐", 200, 100, 120, 40, 0, options);
    EXPECT_EQ(other.BoxRect(), (KitRect{202, c.y, 17, 17})) << c.alignment;
  }
}

TEST_F(CheckBoxTest, TheSpriteIsLoadedOnceAndTheScreenshotShowsBothStates) {
  platform::gdip::GpImage* sprite = kit->CheckSprite.GetHandle();
  ASSERT_NE(sprite, nullptr);
  UINT w = 0, h = 0;
  platform::gdip::GdipGetImageWidth(sprite, &w);
  platform::gdip::GdipGetImageHeight(sprite, &h);
  // Four 17-pixel cells side by side: unchecked and checked, each plain and hot.
  EXPECT_EQ(w, 68u);
  EXPECT_EQ(h, 17u);
  DuiCheckBox second(*kit);
  second.Create(Host(), "自动备份数据，每天关闭程序时进行一次", 20, 80, 150, 40, 1);
  EXPECT_EQ(kit->CheckSprite.GetHandle(), sprite);
  DuiCheckBox third(*kit);
  CheckBoxOptions bordered;
  bordered.BorderStyle = 1;
  third.Create(Host(), "带边框", 20, 130, 150, 26, 0, bordered);
  // This point lies in the bordered box, so the screenshot shows that one hovered.
  MoveMouse(Host(), 30, 142);
  ASSERT_TRUE(FrameImage(*window)
                  .copy(0, 0, 400, 300)
                  .save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/check_box.png")));
}

}  // namespace
